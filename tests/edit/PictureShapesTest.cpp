// The shapes of the drawing tools in cells: lines, rectangles, inscribed ellipses and the flood
// fill, as drawn pictures, and the properties every line and ellipse must keep whatever its size.
#include "PictureFixture.h"

#include "edit/PictureShapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace tg {
namespace {

using test::LayerRows;
using Rows = std::vector<std::string>;

// An empty layer of the given size, so each shape is checked alone.
StrokeLayer Blank(int width, int height) {
    StrokeLayer layer;
    layer.Reset(width, height);
    return layer;
}

struct LineCase {
    std::string name;
    PictureCell from, to;
    Rows drawn;
};

// Both ends are drawn whatever the direction. Cells beyond the layer are dropped, so the line from
// column -2 to column 2 of row 1 keeps only columns 0 to 2.
TEST(PictureShapes, LinesIncludeBothEnds) {
    const std::vector<LineCase> cases = {
        {"one cell", {1, 2}, {1, 2}, {".....", "..#..", "....."}},
        {"across", {1, 0}, {1, 4}, {".....", "#####", "....."}},
        {"down", {0, 3}, {2, 3}, {"...#.", "...#.", "...#."}},
        {"diagonal", {0, 0}, {2, 2}, {"#....", ".#...", "..#.."}},
        {"shallow", {0, 0}, {2, 4}, {"#....", ".##..", "...##"}},
        {"past the edge is clipped", {1, -2}, {1, 2}, {".....", "###..", "....."}},
    };
    for (const LineCase& k : cases) {
        StrokeLayer layer = Blank(5, 3);
        DrawLine(layer, k.from, k.to);
        EXPECT_EQ(LayerRows(layer), k.drawn) << k.name;
    }
}

// Any two ends in a 9 x 9 grid: one cell per step along the longer axis, each within half a cell
// of the true line, both ends included.
TEST(PictureShapes, EveryLineStaysOnTheTrueLine) {
    // a and b run over all 81 cells as row * 9 + column, so every ordered pair of ends is drawn,
    // including a line from a cell to itself.
    for (int a = 0; a < 81; ++a)
        for (int b = 0; b < 81; ++b) {
            const PictureCell from{a / 9, a % 9}, to{b / 9, b % 9};
            StrokeLayer layer = Blank(9, 9);
            DrawLine(layer, from, to);
            const int dr = to.row - from.row, dc = to.column - from.column;
            int cells = 0;
            for (int r = 0; r < 9; ++r)
                for (int c = 0; c < 9; ++c) {
                    if (!layer.Test(r, c)) continue;
                    ++cells;
                    // distance off the line measured across its longer axis
                    const double off =
                        std::abs(dc) >= std::abs(dr)
                            ? std::abs((r - from.row) - (dc == 0 ? 0.0 : double(dr) * (c - from.column) / dc))
                            : std::abs((c - from.column) - double(dc) * (r - from.row) / dr);
                    EXPECT_LE(off, 0.5) << a << " -> " << b << " at " << r << "," << c;
                }
            // The count must be the longer span plus one; {0, 0} to {2, 4}, for example, gives 5.
            // With the half-cell bound, this leaves exactly one cell per step along the longer
            // axis.
            EXPECT_EQ(cells, std::max(std::abs(dr), std::abs(dc)) + 1) << a << " -> " << b;
            EXPECT_TRUE(layer.Test(from) && layer.Test(to));
        }
}

// Boxes are {top, left, bottom, right}. {0, 1, 3, 4} outlines rows 0 to 3 and columns 1 to 4,
// while the filled {1, 0, 2, 1} covers a 2 by 2 block.
TEST(PictureShapes, RectanglesOutlineOrFill) {
    StrokeLayer outline = Blank(5, 4), filled = Blank(5, 4);
    DrawRectangle(outline, {0, 1, 3, 4}, false);
    DrawRectangle(filled, {1, 0, 2, 1}, true);
    EXPECT_EQ(LayerRows(outline), (Rows{".####", ".#..#", ".#..#", ".####"}));
    EXPECT_EQ(LayerRows(filled), (Rows{".....", "##...", "##...", "....."}));
}

struct OvalCase {
    std::string name;
    Rows outline, filled; // each the size of its box
};

TEST(PictureShapes, OvalsAreInscribedInTheirBox) {
    const std::vector<OvalCase> cases = {
        {"one cell", {"#"}, {"#"}},
        {"a row", {"####"}, {"####"}},
        {"a column", {"#", "#", "#"}, {"#", "#", "#"}},
        {"3 x 3", {".#.", "#.#", ".#."}, {".#.", "###", ".#."}},
        {"4 x 3", {".##.", "#..#", ".##."}, {".##.", "####", ".##."}},
        {"5 x 5",
         {".###.", "#...#", "#...#", "#...#", ".###."},
         {".###.", "#####", "#####", "#####", ".###."}},
        {"2 x 6 keeps its ends", {"##", "##", "##", "##", "##", "##"}, {"##", "##", "##", "##", "##", "##"}},
        {"9 x 3", {"..#####..", "##.....##", "..#####.."}, {"..#####..", "#########", "..#####.."}},
    };
    for (const OvalCase& k : cases) {
        // The box size comes from the expected rows, so each box is {0, 0, h - 1, w - 1}. A box
        // one cell thick comes out as the whole box, outline or filled.
        const int h = static_cast<int>(k.outline.size()), w = static_cast<int>(k.outline[0].size());
        StrokeLayer outline = Blank(w, h), filled = Blank(w, h);
        DrawOval(outline, {0, 0, h - 1, w - 1}, false);
        DrawOval(filled, {0, 0, h - 1, w - 1}, true);
        EXPECT_EQ(LayerRows(outline), k.outline) << k.name;
        EXPECT_EQ(LayerRows(filled), k.filled) << k.name;
    }
}

// Every box up to 14 x 14: the ellipse touches all four sides, is symmetric both ways, its outline
// is the part of the filled shape next to the outside, and the outline is one connected ring.
TEST(PictureShapes, EveryOvalTouchesItsBoxAndIsClosed) {
    for (int w = 1; w <= 14; ++w)
        for (int h = 1; h <= 14; ++h) {
            StrokeLayer outline = Blank(w, h), filled = Blank(w, h);
            DrawOval(outline, {0, 0, h - 1, w - 1}, false);
            DrawOval(filled, {0, 0, h - 1, w - 1}, true);
            const std::string box = std::to_string(w) + " x " + std::to_string(h);
            bool top = false, bottom = false, left = false, right = false;
            int cells = 0;
            for (int r = 0; r < h; ++r)
                for (int c = 0; c < w; ++c) {
                    // Comparing each cell with its half-turn partner and its left-right mirror
                    // checks both symmetries.
                    EXPECT_EQ(filled.Test(r, c), filled.Test(h - 1 - r, w - 1 - c)) << box;
                    EXPECT_EQ(filled.Test(r, c), filled.Test(r, w - 1 - c)) << box;
                    // A cell is inner when all four side neighbours are filled. These checks reach
                    // one cell past the box, which Test must report as empty so that cells on the
                    // edge count as outline.
                    const bool inner = filled.Test(r - 1, c) && filled.Test(r + 1, c) &&
                                       filled.Test(r, c - 1) && filled.Test(r, c + 1);
                    EXPECT_EQ(outline.Test(r, c), filled.Test(r, c) && !inner)
                        << box << " at " << r << "," << c;
                    if (!outline.Test(r, c)) continue;
                    ++cells;
                    top |= r == 0, bottom |= r == h - 1, left |= c == 0, right |= c == w - 1;
                }
            EXPECT_TRUE(top && bottom && left && right) << box;
            // connected through the eight neighbours: fill the outline from one of its cells
            StrokeLayer seen = Blank(w, h);
            // The walk starts in the middle of the top row and counts each cell it takes off the
            // stack. Reaching as many cells as the outline has shows the ring is in one piece.
            std::vector<PictureCell> todo{{0, (w - 1) / 2}};
            seen.Set(0, (w - 1) / 2);
            int reached = 0;
            while (!todo.empty()) {
                const PictureCell at = todo.back();
                todo.pop_back();
                ++reached;
                for (int dr = -1; dr <= 1; ++dr)
                    for (int dc = -1; dc <= 1; ++dc)
                        if (outline.Test(at.row + dr, at.column + dc) &&
                            !seen.Test(at.row + dr, at.column + dc)) {
                            seen.Set(at.row + dr, at.column + dc);
                            todo.push_back({at.row + dr, at.column + dc});
                        }
            }
            EXPECT_EQ(reached, cells) << box;
        }
}

// FloodFill returns how many cells it changed and joins cells through their four side neighbours
// only. stack is sized to kGridCells.
TEST(PictureShapes, FloodFillPaintsOnlyTheJoinedRegion) {
    StrokeLayer layer = Blank(6, 4);
    const Rows picture = {"..#...", "..#...", "###.#.", "...#.."};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 6; ++c)
            layer.Set(r, c, picture[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] == '#');
    std::vector<std::uint16_t> stack(kGridCells);
    // The white cells left of column 2 and above row 2 form a 2 by 2 patch, so 4 change.
    EXPECT_EQ(FloodFill(layer, {0, 0}, true, stack), 4);
    EXPECT_EQ(LayerRows(layer), (Rows{"###...", "###...", "###.#.", "...#.."}));
    EXPECT_EQ(FloodFill(layer, {0, 0}, true, stack), 0);  // already black: nothing
    // From {0, 4}, 3 + 3 + 2 + 2 = 10 white cells change. {3, 2} touches the filled {2, 3} only at
    // a corner, so the bottom left stays white.
    EXPECT_EQ(FloodFill(layer, {0, 4}, true, stack), 10); // the corner below stays out
    EXPECT_EQ(LayerRows(layer), (Rows{"######", "######", "######", "...###"}));
    EXPECT_EQ(FloodFill(layer, {3, 0}, false, stack), 0);
    // Every black cell is now joined, 24 minus the 3 white ones at the bottom left, so clearing
    // from {1, 1} changes 21.
    EXPECT_EQ(FloodFill(layer, {1, 1}, false, stack), 21);
    EXPECT_EQ(LayerRows(layer), (Rows{"......", "......", "......", "......"}));
}

} // namespace
} // namespace tg
