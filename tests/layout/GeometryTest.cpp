/*
 * Checks the grid geometry from a theme's line width, separator width, separator step and cell
 * size. It covers where lines and cells fall, how clue areas and the grid sit in the panel, and
 * how pixels map back to cells, clue positions and edge zones. It also covers clue-token
 * placement, clue font sizing, the step frame, picture fitting, zoom limits, command enabling per
 * mode and the setup sample document. Some tests sweep a list of themes and sizes and check
 * invariants such as gap-free tiling, and others use a 6 x 4 layout with worked pixel offsets.
 */
#include "layout/Geometry.h"
#include "layout/SetupSample.h"
#include "layout/ViewCommands.h"

#include "model/DocumentOps.h"

#include <gtest/gtest.h>

#include <memory>

#include <string>
#include <vector>

namespace tg {
namespace {

// The argument order is line, separator, step, cell, matching the letters Describe prints.
GridMetrics Metrics(int line, int sep, int step, int cell) {
    return {line, sep, step, cell};
}

// Used in failure messages to name the theme that broke an invariant.
std::string Describe(const GridMetrics& m) {
    return "L" + std::to_string(m.line) + " S" + std::to_string(m.sep) + " k" + std::to_string(m.step) +
           " c" + std::to_string(m.cell);
}

// Themes as users make them: thin, thick, no step, step longer than the puzzle, lines of 0.
const std::vector<GridMetrics> kThemes = {
    Metrics(1, 2, 5, 10),  Metrics(1, 2, 5, 5),    Metrics(1, 1, 1, 16), Metrics(2, 4, 3, 7),
    Metrics(3, 7, 10, 30), Metrics(1, 3, 200, 12), Metrics(0, 0, 5, 8),  Metrics(7, 1, 2, 50),
};

TEST(Geometry, FiveColumnsOfTenWithThinLinesAndSeparatorsAre58PixelsWide) {
    // Five cells of 10, four inner lines of 1 and two outer separators of 2 give 50 + 4 + 4 = 58.
    EXPECT_EQ(GridLength(Metrics(1, 2, 5, 10), 5), 58);
}

TEST(Geometry, SeparatorPatterns) {
    struct Case {
        GridMetrics m;
        int n;
        std::string separators; // one letter per grid line 0..n: S separator, l ordinary line
    };
    const std::vector<Case> cases = {
        {Metrics(1, 2, 5, 10), 12, "SllllSllllSlS"},
        {Metrics(1, 2, 1, 10), 4, "SSSSS"},    // step 1: every line
        {Metrics(1, 2, 20, 10), 6, "SlllllS"}, // step beyond the size: first and last only
        {Metrics(1, 2, 3, 10), 6, "SllSllS"},
    };
    for (const Case& c : cases) {
        std::string seen;
        for (int i = 0; i <= c.n; ++i)
            seen += IsSeparator(c.m, i, c.n) ? 'S' : 'l';
        EXPECT_EQ(seen, c.separators) << Describe(c.m);
    }
}

// Lines and cells tile the area without gap or overlap, whatever the theme.
TEST(Geometry, LinesAndCellsTileTheArea) {
    // Lines and cells are walked in turn while their widths are summed. Each LinePosition and
    // CellStart must equal the running total, and GridLength must equal the final total.
    for (const GridMetrics& m : kThemes)
        for (int n : {1, 4, 5, 6, 19, 120}) {
            int x = 0;
            for (int i = 0; i <= n; ++i) {
                ASSERT_EQ(LinePosition(m, i, n), x) << Describe(m) << " n" << n << " line " << i;
                x += LineWidth(m, i, n);
                // There are n + 1 lines but only n cells, so the walk stops after the last line.
                if (i == n) break;
                ASSERT_EQ(CellStart(m, i), x) << Describe(m) << " n" << n << " cell " << i;
                x += m.cell;
            }
            EXPECT_EQ(GridLength(m, n), x) << Describe(m) << " n" << n;
        }
}

// A step of 0 or below becomes 1 and the separator narrows to the line width. Three cells of 9
// plus four lines of 2 then make 35.
TEST(Geometry, AGridStepBelowOneMeansEveryLineAsThinAsTheOthers) {
    ThemeRecord theme;
    theme.linewid = 2;
    theme.sepwid = 5;
    for (int step : {0, -3}) {
        theme.sepstep = step;
        const GridMetrics m = MetricsFor(theme, 9);
        EXPECT_EQ(m.step, 1);
        EXPECT_EQ(m.sep, 2);
        EXPECT_EQ(GridLength(m, 3), 3 * 9 + 4 * 2);
    }
    // A negative line width becomes 0 and an oversized separator is limited to kMaxLineWidth.
    theme.linewid = -4;
    theme.sepwid = 100000;
    theme.sepstep = 5;
    const GridMetrics wild = MetricsFor(theme, 9);
    EXPECT_EQ(wild.line, 0);
    EXPECT_EQ(wild.sep, kMaxLineWidth);
}

TEST(Geometry, LayoutPlacesClueAreasLeftAndAboveTheGrid) {
    ViewLayout l;
    // Each clue cell takes one cell and one line, 11 pixels here. Two row-clue cells are therefore
    // 22 wide and four column-clue cells 44 high, and the panel width is 22 + 58 = 80.
    ASSERT_TRUE(LayoutView(Metrics(1, 2, 5, 10), 5, 3, 2, 4, l));
    EXPECT_EQ(l.rowClues, (PixelRect{0, 44, 22, GridLength(Metrics(1, 2, 5, 10), 3)}));
    EXPECT_EQ(l.columnClues, (PixelRect{22, 0, 58, 44}));
    EXPECT_EQ(l.grid, (PixelRect{22, 44, 58, l.rowClues.height}));
    EXPECT_EQ(l.panelWidth, 80);
    EXPECT_EQ(l.panelHeight, 44 + l.grid.height);
    EXPECT_EQ(ClueCellStart(Metrics(1, 2, 5, 10), 1), 12);

    // Each call below returns false: 121 columns, zero rows and a cell of 51 are refused. The
    // unchanged panel width shows that l was not rewritten.
    ViewLayout untouched = l;
    EXPECT_FALSE(LayoutView(Metrics(1, 2, 5, 10), 121, 3, 2, 4, l));
    EXPECT_FALSE(LayoutView(Metrics(1, 2, 5, 10), 5, 0, 2, 4, l));
    EXPECT_FALSE(LayoutView(Metrics(1, 2, 5, 51), 5, 3, 2, 4, l));
    EXPECT_EQ(l.panelWidth, untouched.panelWidth);
}

// Every pixel of a cell maps to that cell; a pixel on a line goes to one of its two neighbours.
TEST(HitTest, GridIndexAgreesWithTheCellsForEveryPixel) {
    for (const GridMetrics& m : kThemes)
        for (int n : {1, 5, 7, 33, 120}) {
            const int length = GridLength(m, n);
            for (int v = 0; v <= length; ++v) {
                // The index is clamped before comparing, so this test does not fix what
                // GridIndexAt returns on the outer lines.
                const int j = std::clamp(GridIndexAt(m, v, n), 0, n - 1);
                int cell = -1;
                for (int k = 0; k < n; ++k)
                    if (v >= CellStart(m, k) && v < CellStart(m, k) + m.cell) cell = k;
                if (cell >= 0) {
                    ASSERT_EQ(j, cell) << Describe(m) << " n" << n << " v" << v;
                } else {
                    // On a line: the cell before it or the cell after it.
                    const bool before = j < n && v >= CellStart(m, j) + m.cell;
                    const bool after = v < CellStart(m, j);
                    ASSERT_TRUE(before || after || j == 0 || j == n - 1)
                        << Describe(m) << " n" << n << " v" << v;
                    // A pixel on a line must lie within half a cell, plus the wider of the two
                    // line widths, plus one, of the chosen cell's centre.
                    ASSERT_LE(std::abs(v - (CellStart(m, j) + m.cell / 2)),
                              m.cell / 2 + std::max(m.line, m.sep) + 1)
                        << Describe(m) << " n" << n << " v" << v;
                }
            }
        }
}

// Every pixel of clue cells 0 to 7 must map back to that cell's position.
TEST(HitTest, CluePositionAgreesWithTheClueCells) {
    for (const GridMetrics& m : kThemes)
        for (int p = 0; p < 8; ++p)
            for (int v = ClueCellStart(m, p); v < ClueCellStart(m, p) + m.cell; ++v)
                ASSERT_EQ(CluePositionAt(m, v), p) << Describe(m) << " v" << v;
}

TEST(HitTest, CellEdgesSeparatorsAndClamping) {
    // 6 x 4 puzzle, 3 row-clue cells, 2 column-clue cells, L1 S2 k5 c10.
    // Grid columns start at 2, 13, 24, 35, 46, 58 (a separator before column 5), the grid at (33, 22).
    ViewLayout l;
    // The grid starts at 33 = 3 x 11 across and 22 = 2 x 11 down. Columns step by 11 from 2, but
    // column 5 starts at 46 + 10 + 2 = 58 because the separator before it is 2 wide.
    ASSERT_TRUE(LayoutView(Metrics(1, 2, 5, 10), 6, 4, 3, 2, l));
    ASSERT_EQ(l.grid.x, 33);
    ASSERT_EQ(l.grid.y, 22);
    struct Case {
        int x, y;
        HitResult expected;
    };
    // Hits outside the grid return clue positions counted from the panel edge. A miss returns -1
    // for both indices.
    const std::vector<Case> cases = {
        {33 + 2, 22 + 2, {HitGrid, 0, 0, EdgeLeft}},
        {33 + 11, 22 + 2, {HitGrid, 0, 0, EdgeTop}},   // first pixel of the line after a cell
        {33 + 12, 22 + 12, {HitGrid, 0, 0, EdgeNone}}, // still on that line, left of column 1
        {33 + 13, 22 + 13, {HitGrid, 1, 1, EdgeNone}}, // first pixel of column 1
        {33 + 57, 22 + 24, {HitGrid, 5, 2, EdgeNone}}, // on the separator before column 5
        {33 + 58, 22 + 35, {HitGrid, 5, 3, EdgeNone}},
        {l.grid.right(), l.grid.bottom(), {HitGrid, 5, 3, EdgeRight}}, // last pixel line, inclusive
        {0, 22 + 13, {HitRowClues, 0, 1, EdgeNone}},
        {32, 22 + 13, {HitRowClues, 2, 1, EdgeNone}},
        {33 + 24, 0, {HitColumnClues, 2, 0, EdgeNone}},
        {33 + 24, 21, {HitColumnClues, 2, 1, EdgeNone}}, // the top band lies inside the grid
        {5, 5, {HitNone, -1, -1, EdgeNone}},             // the empty corner
        {l.panelWidth + 3, 30, {HitNone, -1, -1, EdgeNone}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HitTest(l, c.x, c.y), c.expected) << c.x << "," << c.y;
}

TEST(HitTest, MovingASelectionReadsEveryPointAgainstTheGrid) {
    ViewLayout l;
    ASSERT_TRUE(LayoutView(Metrics(1, 2, 5, 10), 6, 4, 3, 2, l));
    // With the last argument true, points outside the grid read as the nearest grid cell. Here x 3
    // reads as column 0 and (500, -40) reads as column 5, row 0.
    EXPECT_EQ(HitTest(l, 3, 22 + 13, true), (HitResult{HitGrid, 0, 1, EdgeNone}));
    EXPECT_EQ(HitTest(l, 500, -40, true), (HitResult{HitGrid, 5, 0, EdgeNone}));
}

TEST(HitTest, EdgeZonesAreFivePixelsInsideTheGrid) {
    ViewLayout l;
    ASSERT_TRUE(LayoutView(Metrics(1, 2, 5, 10), 6, 4, 3, 2, l));
    const PixelRect& g = l.grid;
    struct Case {
        int x, y, zone;
    };
    // Each zone tests one coordinate: any x from g.x to g.x + 4 is EdgeLeft, even above the grid
    // at y 3. A y within the top band is EdgeTop, even at x 2.
    const std::vector<Case> cases = {
        {g.x, g.y + 20, EdgeLeft},
        {g.x + 4, g.y + 20, EdgeLeft},
        {g.x + 5, g.y + 20, EdgeNone},
        {g.x + 2, 3, EdgeLeft},
        {g.x - 1, g.y + 20, EdgeNone},
        {g.x + 30, g.y, EdgeTop},
        {2, g.y + 1, EdgeTop},
        {g.right(), g.y + 20, EdgeRight},
        {g.right() - 5, g.y + 20, EdgeNone},
        {g.x + 30, g.bottom(), EdgeBottom},
        {g.x + 30, g.bottom() - 4, EdgeBottom},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EdgeZoneAt(l, c.x, c.y), c.zone) << c.x << "," << c.y;
}

TEST(ClueLayout, TokensEndInTheLastClueCellAndGroupsTakeACellPerBlock) {
    // The typed tokens are parsed into a ClueLine and closed with EndOfLine, as the layout needs.
    auto line = [](std::vector<std::string> typed) {
        ClueLine l{};
        for (std::size_t i = 0; i < typed.size(); ++i)
            EXPECT_TRUE(ParseToken(typed[i], l[i])) << typed[i];
        l[typed.size()] = EndOfLine;
        return l;
    };
    struct Case {
        std::vector<std::string> typed;
        int depth;
        std::vector<int> firstCells;
    };
    // Tokens are packed against the last cell: at depth 6, X takes cell 5, the group spans cells 2
    // to 4 and "2" takes cell 1. When the line is too deep, the first token gets -1 but is still
    // counted.
    const std::vector<Case> cases = {
        {{"3", "1"}, 5, {3, 4}},
        {{"2", "3&*7", "X"}, 6, {1, 2, 5}},
        {{"1", "2", "3", "4"}, 3, {-1, 0, 1, 2}}, // too deep: the first does not fit
    };
    for (const Case& c : cases) {
        std::array<PlacedClue, kMaxLineTokens> placed;
        const int count = LayoutClueLine(line(c.typed), c.depth, placed);
        ASSERT_EQ(count, static_cast<int>(c.firstCells.size()));
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(placed[i].firstCell, c.firstCells[i]) << c.typed[i];
    }
    // A token that does not decode keeps its cell.
    ClueLine bad{};
    // A group token with nothing after it still takes one cell and is marked invalid. At depth 3
    // it sits in cell 1, with 4 in cell 2.
    bad[0] = GroupFlag; // no count, no total
    bad[1] = 4;
    std::array<PlacedClue, kMaxLineTokens> placed;
    ASSERT_EQ(LayoutClueLine(bad, 3, placed), 2);
    EXPECT_FALSE(placed[0].valid);
    EXPECT_EQ(placed[0].firstCell, 1);
    EXPECT_EQ(placed[1].firstCell, 2);
}

TEST(ClueLayout, FontSizesFollowTheCellAndTheReduction) {
    // A font whose characters are as wide as 0.6 of their size and as high as 1.2 of it.
    auto width = [](int size, int chars) { return size * 6 * chars / 10; };
    auto extent = [&](int chars) {
        return [=](int size) { return std::pair{width(size, chars), size * 12 / 10}; };
    };
    EXPECT_EQ(BaseClueFontSize(5, [&](int s) { return width(s, 2); }), 4); // never below 4 for "88"
    // At size 17 "88" is 20 pixels wide and fits the 20-pixel cell, while size 18 would be 21
    // wide.
    EXPECT_EQ(BaseClueFontSize(20, [&](int s) { return width(s, 2); }), 17);

    struct Case {
        int cell, chars, dxfont;
        int size, x, y;
    };
    const std::vector<Case> cases = {
        {20, 1, 0, 17, 5, 1},   // "7": w 10, h 20
        {20, 2, 0, 17, 0, 1},   // "88": w 20
        {20, 3, 0, 11, 0, 4},   // "120" shrinks until it fits: w 19, an odd remainder of 1 stays
        {20, 1, 4, 13, 7, 3},   // a reduction of 4: w 7, the odd remainder above 3 adds one
        {20, 1, 50, 6, 9, 7},   // the reduction is limited to 11 (half a cell and one)
        {20, 1, -2, 19, 5, -1}, // a negative reduction enlarges; h 22 > c: one row up
        {20, 1, -5, 21, 4, -1}, // h 26 > c + 3: one point smaller once more
    };
    // The size starts at base minus the reduction: 17 - 4 = 13, 17 + 2 = 19, and 17 - 11 = 6 once
    // 50 is limited to 11.
    for (const Case& c : cases) {
        const int base = BaseClueFontSize(c.cell, [&](int s) { return width(s, 2); });
        const ClueTextBox box = PlaceClueText(c.cell, 0, 0, base, c.dxfont, extent(c.chars));
        EXPECT_EQ(box.size, c.size) << c.chars << " chars dx " << c.dxfont;
        EXPECT_EQ(box.x, c.x) << c.chars << " chars dx " << c.dxfont;
        EXPECT_EQ(box.y, c.y) << c.chars << " chars dx " << c.dxfont;
        // In every case the text is at most one pixel wider than the cell.
        EXPECT_LE(box.width, c.cell + 1);
    }
}

TEST(StepFrame, EnclosesTheLineAndItsClues) {
    ViewLayout l;
    ASSERT_TRUE(LayoutView(Metrics(1, 2, 5, 10), 6, 4, 3, 2, l));
    const StepFrameLines row = StepFrame(l, true, 1, 2);
    EXPECT_EQ(row.penWidth, 2);
    // Row 1 starts at 13: y1 = 12, y2 = 24.
    EXPECT_EQ(row.grid, (FrameLine{{{0, 12}, {l.grid.width, 12}, {l.grid.width, 24}, {0, 24}}}));
    // The clue part uses panel coordinates and starts at the grid's left edge, x 33.
    EXPECT_EQ(row.clues, (FrameLine{{{33, 12}, {33 - 23, 12}, {33 - 23, 24}, {33, 24}}}));
    const StepFrameLines column = StepFrame(l, false, 5, 1);
    // Column 5 starts at 58, so its frame sits at 57 and 58 + 10 + 1 = 69.
    EXPECT_EQ(column.grid, (FrameLine{{{57, 0}, {57, l.grid.height}, {69, l.grid.height}, {69, 0}}}));
    EXPECT_EQ(column.clues, (FrameLine{{{57, 22}, {57, 22 - 12}, {69, 22 - 12}, {69, 22}}}));
}

TEST(Pictures, CentredAndProportionalPlacement) {
    // Centred 40 x 80 sits at x (100 - 40) / 2 = 30, with y held at 0 instead of -15.
    EXPECT_EQ(CentredPicture(100, 50, 40, 80), (PixelRect{30, 0, 40, 80}));
    // Scaling by 50 / 80 gives 25 x 50 at x (100 - 25) / 2 = 37.
    EXPECT_EQ(ProportionalPicture(100, 50, 40, 80), (PixelRect{37, 0, 25, 50}));   // taller: fit the height
    // Scaling to width 100 gives height 25 at y (50 - 25) / 2 = 12.
    EXPECT_EQ(ProportionalPicture(100, 50, 200, 50), (PixelRect{0, 12, 100, 25})); // wider: fit the width
}

TEST(WindowView, ZoomAndFontReductionStopAtTheirLimits) {
    // Zoom is held between 5 and 50.
    EXPECT_EQ(ZoomedIn(49), 50);
    EXPECT_EQ(ZoomedIn(50), 50);
    EXPECT_EQ(ZoomedOut(6), 5);
    EXPECT_EQ(ZoomedOut(5), 5);
    int reduction = 0;
    for (int i = 0; i < 20; ++i)
        reduction = FontReducedMore(reduction, 16);
    // Twenty steps with 16 stop at a reduction of 8. The reverse steps stop at -1.
    EXPECT_EQ(reduction, 8);
    for (int i = 0; i < 20; ++i)
        reduction = FontReducedLess(reduction);
    EXPECT_EQ(reduction, -1);
    // (200 - 100) / 2 = 50.
    EXPECT_EQ(CentredPanelOffset(200, 100), 50);
    EXPECT_EQ(CentredPanelOffset(100, 100), 2 * kFrameBevel); // does not fit: at the edge
    EXPECT_EQ(FittedClientExtent(100), 100 + 4 * kFrameBevel + 5);
}

TEST(WindowView, CellSizeKeysBySizeClass) {
    // Sizes up to 40 fall into the classes 20, 25, 30 and 40, and 41 falls into Celxx.
    EXPECT_EQ(CellSizeKey(20, 20), "Cel20");
    EXPECT_EQ(CellSizeKey(25, 17), "Cel25");
    EXPECT_EQ(CellSizeKey(30, 25), "Cel30");
    EXPECT_EQ(CellSizeKey(40, 40), "Cel40");
    EXPECT_EQ(CellSizeKey(41, 40), "Celxx");
}

TEST(ViewCommands, ModesBringTheirCommandsAndBusyWindowsRefuseThem) {
    const ModeCommandSet table = CommandSetForMode(ModeTable, true);
    const ModeCommandSet picture = CommandSetForMode(ModePicture, true);
    const ModeCommandSet game = CommandSetForMode(ModeGame, false);
    EXPECT_TRUE(table.steps.visible);
    EXPECT_FALSE(table.pictureToolbar);
    EXPECT_FALSE(picture.steps.visible);
    EXPECT_TRUE(picture.pictureToolbar);
    // Game mode is built with aids off, so its solve, logic and full menus stay disabled.
    EXPECT_EQ(game.logic.picture, 13);

    ViewCommandState idle;
    const CommandEnabling t = EnableCommands(ModeTable, idle, table);
    EXPECT_TRUE(t.solve && t.conversion && t.clueEditor && t.stepMenu);
    const CommandEnabling p = EnableCommands(ModePicture, idle, picture);
    EXPECT_FALSE(p.conversion || p.clueEditor || p.stepMenu);
    EXPECT_TRUE(p.logicMenu);
    const CommandEnabling g = EnableCommands(ModeGame, idle, game);
    EXPECT_FALSE(g.solve || g.logicMenu || g.fullMenu); // aids not allowed

    // Each busy flag is set alone through a member pointer. Every one of them must disable
    // solving, sizing, undo/redo, mode changes and conversion.
    for (bool ViewCommandState::*busy :
         {&ViewCommandState::solverRunning, &ViewCommandState::conversionRunning,
          &ViewCommandState::buildRunning, &ViewCommandState::hintRunning, &ViewCommandState::stepMode}) {
        ViewCommandState s;
        s.*busy = true;
        const CommandEnabling e = EnableCommands(ModeTable, s, table);
        EXPECT_FALSE(e.solve || e.size || e.undoRedo || e.modes || e.conversion);
    }
    ViewCommandState building;
    building.buildRunning = true;
    EXPECT_TRUE(EnableCommands(ModeTable, building, table)
                    .clueEditor); // only solving, converting or stepping block it
}

TEST(SetupSample, EveryClueReadsAndTheWordShowsTheDisplayStates) {
    auto doc = std::make_unique<PuzzleDocument>();
    // The sample is 15 by 15 with clue depth 5, and its row and column clue lines are identical.
    MakeSetupSample(*doc);
    EXPECT_EQ(doc->width, 15);
    EXPECT_EQ(doc->rowClueDepth, 5);
    for (int line = 0; line < 15; ++line) {
        const int expected = line == 14 ? 1 : line == 11 ? 4 : 5;
        EXPECT_EQ(LineTokenCount(doc->RowClues[line]), expected) << line;
        EXPECT_EQ(doc->RowClues[line], doc->ColumnClues[line]);
    }
    EXPECT_EQ(doc->RowClues[14][1], EndOfLastLine);
    EXPECT_EQ(FormatToken(doc->RowClues[3][4]), "%5");
    // Counts how many cells carry each work-grid state, so that every state from 0 to 6 can be
    // shown to appear.
    std::array<int, 10> seen{};
    for (int r = 0; r < 15; ++r)
        for (int c = 0; c < 15; ++c)
            ++seen[doc->WorkGrid[CellIndex(r, c)]];
    for (int state = 0; state <= 6; ++state)
        EXPECT_GT(seen[state], 0) << state;
}

} // namespace
} // namespace tg
