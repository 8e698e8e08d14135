/*
 * Tests the print layout helpers. They cover which stored cell size a puzzle's size class uses,
 * and how print settings are read from and written back to a key-value file. They also cover the
 * zoom and font step limits, the copies field, page and device scaling, block sizes and default
 * block placement, which block is on top and takes the pointer, and the print theme built from the
 * window's theme. Each test builds its own input and checks only return values, so no state passes
 * from one test to another.
 */
#include "layout/PrintLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tg::test {
namespace {

// The key follows the number of cells, not the shape. 400x1 has 400 cells like 20x20, so both give
// "cell20". 1x401 has 401 cells and 21x20 has 420, so both give "cell25". 45x45 (2025 cells) is
// the last "cell45", and 46x45 (2070) already gives "cellxx".
TEST(PrintCellKey, SizeClassesByNumberOfCells) {
    struct Case {
        int width, height;
        std::string_view key;
    };
    const std::vector<Case> cases = {
        {20, 20, "cell20"}, {21, 20, "cell25"},   {1, 1, "cell20"},   {25, 25, "cell25"},
        {30, 30, "cell30"}, {35, 35, "cell35"},   {40, 40, "cell40"}, {45, 45, "cell45"},
        {46, 45, "cellxx"}, {120, 120, "cellxx"}, {400, 1, "cell20"}, {1, 401, "cell25"},
    };
    // The streamed size names the failing case, since the table has no case names.
    for (const Case& c : cases)
        EXPECT_EQ(PrintCellKey(c.width, c.height), c.key) << c.width << "x" << c.height;
}

TEST(PrintSettings, CellSizesAreRememberedPerSizeClass) {
    PrintSettings s;
    s.StoreCell(20, 20, 12);
    // 21x20 is in the "cell25" class, so storing 9 here leaves the 12 stored for 20x20 untouched,
    // as the next three checks show.
    s.StoreCell(21, 20, 9);
    EXPECT_EQ(s.CellFor(20, 20), 12);
    EXPECT_EQ(s.CellFor(10, 40), 12); // 400 cells: the same class
    EXPECT_EQ(s.CellFor(21, 20), 9);
    EXPECT_EQ(s.CellFor(60, 60, 7), 7); // nothing stored for the class
    s.StoreCell(60, 60, 99);            // a hand-edited file: kept within the zoom limits
    // The stored 99 reads back as kPrintMaxCell, not 99, so CellFor caps what it returns and not
    // only what it is given.
    EXPECT_EQ(s.CellFor(60, 60), kPrintMaxCell);
}

TEST(PrintSettings, ReadWriteKeepsUnknownLinesAndReadsBack) {
    // The parsed file has a comment line, a key the settings do not know ("future") and a cell
    // size for the "cell25" class.
    KeyValueFile file = KeyValueFile::Parse("# mine\nfont=Old\nfuture=7\ncell25=8\n");
    PrintSettings s = ReadPrintSettings(file);
    EXPECT_EQ(s.font, "Old");
    EXPECT_EQ(s.CellFor(21, 20), 8);
    // With no key in the file, panelLeft tests false; the -10 assigned later and read back shows
    // that it can also hold a number when set.
    EXPECT_FALSE(s.panelLeft);
    s.font = "DejaVu Sans";
    s.dxfont = 3;
    s.bold = s.landscape = s.framed = s.themeColours = true;
    s.panelLeft = -10;
    s.pictureTop = 400;
    s.windowWidth = 900;
    s.StoreCell(20, 20, 14);
    WritePrintSettings(s, file);
    const std::string text = file.Text();
    // Position 0 proves the written text keeps the comment and the unknown key in their original
    // order, and the new font replaces the old value on its own line rather than being appended.
    EXPECT_EQ(text.find("# mine\nfont=DejaVu Sans\nfuture=7\ncell25=8\n"), 0u) << text;
    EXPECT_EQ(text.find("\npaneltop"), std::string::npos) << "absent values are not written";

    const PrintSettings back = ReadPrintSettings(KeyValueFile::Parse(text));
    EXPECT_EQ(back.font, "DejaVu Sans");
    EXPECT_EQ(back.dxfont, 3);
    EXPECT_TRUE(back.bold && back.landscape && back.framed && back.themeColours);
    EXPECT_FALSE(ReadPrintSettings(KeyValueFile::Parse("")).themeColours) << "black ink by default";
    EXPECT_FALSE(back.italic);
    EXPECT_EQ(back.panelLeft, -10);
    EXPECT_EQ(back.pictureTop, 400);
    EXPECT_EQ(back.windowWidth, 900);
    // 14 was stored in this session for the "cell20" class, while the 8 at the next line survives
    // from the original file text.
    EXPECT_EQ(back.CellFor(20, 20), 14);
    EXPECT_EQ(back.CellFor(21, 20), 8);
}

// Zoom in stops at 30 and zoom out at 5. The font offset goes down when the font gets larger and
// stops at -3, and it goes up when the font gets smaller and stops at 5.
TEST(PrintLimits, ZoomAndFontStopAtTheirBounds) {
    EXPECT_EQ(PrintZoomedIn(29), 30);
    EXPECT_EQ(PrintZoomedIn(30), 30);
    EXPECT_EQ(PrintZoomedOut(6), 5);
    EXPECT_EQ(PrintZoomedOut(5), 5);
    EXPECT_EQ(PrintFontLarger(-2), -3);
    EXPECT_EQ(PrintFontLarger(-3), -3);
    EXPECT_EQ(PrintFontSmaller(4), 5);
    EXPECT_EQ(PrintFontSmaller(5), 5);
    EXPECT_FALSE(PictureBlockOffered(false));
    EXPECT_TRUE(PictureBlockOffered(true));
}

// The cases show surrounding spaces and a leading plus are accepted. "0" stays 0, a negative value
// gives 1, and anything above 100, even past the range of int, gives 100. Empty text, trailing
// letters and decimals give no value.
TEST(PrintCopies, FieldText) {
    struct Case {
        std::string text;
        std::optional<int> copies;
    };
    const std::vector<Case> cases = {
        {"3", 3}, {" 7 ", 7}, {"0", 0},  {"-4", 1},   {"101", 100}, {"99999999999999999999", 100},
        {"", {}}, {"3a", {}}, {"x", {}}, {"2.5", {}}, {"+2", 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CopiesFromText(c.text), c.copies) << '"' << c.text << '"';
}

TEST(PrintPage, LandscapeSwapsAndScaleMapsPreviewToDevice) {
    // 210 mm at 4 pixels per millimetre gives 840 pixels and 297 mm gives 1188. Landscape only
    // exchanges the two.
    const double r = 4.0; // pixels per millimetre
    EXPECT_EQ(PagePixels(210, 297, r, false), (PageSize{840, 1188}));
    EXPECT_EQ(PagePixels(210, 297, r, true), (PageSize{1188, 840}));
    // A 600 dpi printer across 210 mm: 4961 pixels for 840 preview pixels.
    EXPECT_NEAR(DeviceScale(4961, 210, r), 4961.0 / 840, 1e-9);
}

// The layout that places the clue areas and BlockSize must agree on the panel size. A cell of 9
// must give a narrower block than a cell of 10.
TEST(PrintBlocks, SizeFollowsCellLinesAndClueDepth) {
    // 10 x 5 with 2 row clue cells and 3 column clue cells, period 5, cell 10: every clue cell is
    // a line and a cell wide; the grid adds lines of 1 and separators of 2.
    const BlockShape shape{.width = 10, .height = 5, .rowDepth = 2, .columnDepth = 3, .sepstep = 5};
    ViewLayout layout;
    ASSERT_TRUE(LayoutBlock(shape, 10, layout));
    EXPECT_EQ(layout.rowClues.width, ClueAreaLength(PrintMetrics(10, 5), 2));
    const PageSize size = BlockSize(shape, 10);
    EXPECT_EQ(size.width, layout.panelWidth);
    EXPECT_EQ(size.height, layout.panelHeight);
    EXPECT_LT(BlockSize(shape, 9).width, size.width);
    // WithTitle moves the top up by two title heights and grows the fourth field by the same
    // amount, so the block's lower edge stays where it was.
    EXPECT_EQ(WithTitle({100, 200, 50, 60}),
              (SheetRect{100, 200 - 2 * kPrintTitleHeight, 50, 60 + 2 * kPrintTitleHeight}));
}

// A stored left is kept while half the block stays on the page. With size 100, left -50 leaves 50
// on the page and passes, while -51 leaves 49 and fails. At the far edge the top check is one
// pixel stricter: 750 passes for left but fails for top, and 749 passes both.
TEST(PrintBlocks, StoredPositionsMustKeepHalfTheBlockOnThePage) {
    struct Case {
        int at, size, page;
        bool left, top;
    };
    const std::vector<Case> cases = {
        {0, 100, 800, true, true},    {-50, 100, 800, true, true}, {-51, 100, 800, false, false},
        {750, 100, 800, true, false}, {749, 100, 800, true, true}, {751, 100, 800, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StoredLeftFits(c.at, c.size, c.page), c.left) << c.at;
        EXPECT_EQ(StoredTopFits(c.at, c.size, c.page), c.top) << c.at;
    }
}

// A 300x300 puzzle leaves room below on an 1100-high page, so the picture goes below it at the
// same left. For a 300x700 puzzle the picture goes to the right at the same top. A 500x700 puzzle
// takes neither, and the picture is shifted by kPrintPictureOffset on both axes.
TEST(PrintBlocks, PicturePlacedBelowRightOrOffset) {
    const PageSize page{800, 1100};
    const SheetRect puzzle = DefaultPuzzleBlock({300, 300});
    EXPECT_EQ(puzzle.left, kPrintPageMargin);
    // The title strip, not the puzzle itself, starts at the page margin.
    EXPECT_EQ(WithTitle(puzzle).top, kPrintPageMargin);
    const SheetRect below = DefaultPictureBlock(puzzle, {300, 300}, page);
    EXPECT_EQ(below.left, puzzle.left);
    EXPECT_GT(WithTitle(below).top, puzzle.bottom());
    const SheetRect tall = DefaultPuzzleBlock({300, 700});
    const SheetRect right = DefaultPictureBlock(tall, {300, 700}, page);
    EXPECT_EQ(right.top, tall.top);
    EXPECT_GT(right.left, tall.right());
    const SheetRect big = DefaultPuzzleBlock({500, 700});
    const SheetRect offset = DefaultPictureBlock(big, {500, 700}, page);
    EXPECT_EQ(offset.left, big.left + kPrintPictureOffset);
    EXPECT_EQ(offset.top, big.top + kPrintPictureOffset);
}

TEST(PrintBlocks, FittingCellKeepsBlocksOnThePage) {
    const BlockShape large{.width = 120, .height = 120, .rowDepth = 20, .columnDepth = 20, .sepstep = 5};
    const PageSize a4{794, 1123};                                     // 96 dpi
    EXPECT_EQ(FittingPrintCell(large, a4, false, 20), kPrintMinCell); // never below the limit
    const BlockShape small{.width = 10, .height = 10, .rowDepth = 3, .columnDepth = 3, .sepstep = 5};
    EXPECT_EQ(FittingPrintCell(small, a4, true, 20), 20);
    const BlockShape mid{.width = 30, .height = 30, .rowDepth = 8, .columnDepth = 8, .sepstep = 5};
    const int cell = FittingPrintCell(mid, a4, true, 30);
    const SheetRect puzzle = DefaultPuzzleBlock(BlockSize(mid, cell));
    const SheetRect picture = DefaultPictureBlock(puzzle, BlockSize(mid, cell), a4);
    EXPECT_LE(picture.bottom(), a4.height);
    EXPECT_LE(picture.right(), a4.width);
    EXPECT_GT(BlockSize(mid, cell + 1).height * 2 + 5 * kPrintTitleHeight + kPrintPageMargin, a4.height);
}

// DrawOrder puts the front block last so it is painted over the other, with None in the second
// slot when there is no picture. BlockAt gives the front block where the two overlap (60,60),
// otherwise the block that contains the point, and None outside both or when there is no picture.
TEST(PrintBlocks, FrontBlockIsDrawnLastAndWinsThePointer) {
    using B = SheetBlock;
    EXPECT_EQ(DrawOrder(B::Picture, true), (std::array{B::Puzzle, B::Picture}));
    EXPECT_EQ(DrawOrder(B::Puzzle, true), (std::array{B::Picture, B::Puzzle}));
    EXPECT_EQ(DrawOrder(B::Picture, false), (std::array{B::Puzzle, B::None}));
    const SheetRect puzzle{0, 0, 100, 100};
    const SheetRect picture{50, 50, 100, 100};
    EXPECT_EQ(BlockAt(60, 60, puzzle, picture, B::Picture), B::Picture);
    EXPECT_EQ(BlockAt(60, 60, puzzle, picture, B::Puzzle), B::Puzzle);
    EXPECT_EQ(BlockAt(10, 10, puzzle, picture, B::Picture), B::Puzzle);
    EXPECT_EQ(BlockAt(140, 140, puzzle, picture, B::Puzzle), B::Picture);
    EXPECT_EQ(BlockAt(140, 140, puzzle, std::nullopt, B::Puzzle), B::None);
    EXPECT_EQ(BlockAt(200, 5, puzzle, picture, B::Puzzle), B::None);
}

// PrintTheme keeps the window's sepstep. It sets every ink to 0, the task background to 16777215
// (0xFFFFFF), the line width to 1 and the separator width to 2 whatever the window uses. Font
// name, italic and dxfont are taken from the print settings. The framed setting sets figramka and
// clears busyline to kNoColour, and themeColours brings back the window's fill and text colours
// but not the line colour.
TEST(PrintTheme, WhiteAreasBlackInkAndTheWindowsColoursOnRequest) {
    ThemeRecord window = DefaultTheme();
    window.sepstep = 4;
    // A dark theme: light cells and clues that would hardly show on white paper.
    window.busyin = 0xE6E0D8;
    window.fonthorcolor = window.fontvercolor = 0xF0EAE6;
    window.symhorcolor = window.symvercolor = 0x4BB8F2;
    window.linecolor = 0xFF00;
    window.linewid = 7;
    PrintSettings settings;
    settings.font = "DejaVu Serif";
    settings.italic = true;
    settings.dxfont = 2;
    ThemeRecord plain = PrintTheme(window, settings);
    EXPECT_EQ(plain.sepstep, 4);
    for (const ThemeColour ink :
         {plain.busyin, plain.fonthorcolor, plain.fontvercolor, plain.symhorcolor, plain.symvercolor})
        EXPECT_EQ(ink, 0);
    EXPECT_EQ(plain.linecolor, 0);
    EXPECT_EQ(plain.linewid, 1);
    EXPECT_EQ(plain.sepwid, 2);
    EXPECT_EQ(plain.taskcolor, 16777215);
    EXPECT_EQ(plain.fonthor, "DejaVu Serif");
    EXPECT_EQ(plain.fontveritalic, 1);
    EXPECT_EQ(plain.fontverbold, 0);
    EXPECT_EQ(plain.dxfont, 2);
    EXPECT_EQ(plain.figramka, 0);
    settings.framed = true;
    const ThemeRecord framed = PrintTheme(window, settings);
    EXPECT_EQ(framed.figramka, 1);
    EXPECT_EQ(framed.busyline, kNoColour);
    settings.themeColours = true;
    const ThemeRecord coloured = PrintTheme(window, settings);
    EXPECT_EQ(coloured.busyin, 0xE6E0D8);
    EXPECT_EQ(coloured.fonthorcolor, 0xF0EAE6);
    EXPECT_EQ(coloured.symvercolor, 0x4BB8F2);
    EXPECT_EQ(coloured.linecolor, 0) << "lines stay black";
}

} // namespace
} // namespace tg::test
