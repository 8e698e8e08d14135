// The size dialog's field and window: typed sizes, dragged edges with and without stretching,
// turning by an angle and fitting the window to the turned picture.
#include "edit/PictureSizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tg {
namespace {

using Rows = std::vector<std::string>;

BitPicture Picture(const Rows& rows) {
    BitPicture p(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int r = 0; r < p.height; ++r)
        for (int c = 0; c < p.width; ++c)
            p.Set(r, c, rows[r][c] == '#');
    return p;
}

Rows RowsOf(const BitPicture& p) {
    Rows rows;
    for (int r = 0; r < p.height; ++r) {
        std::string row;
        for (int c = 0; c < p.width; ++c)
            row += p.At(r, c) ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

// A picture no turn maps onto itself: a filled top row and a dot below its left end.
const Rows kFlag = {"#####", "#....", "#....", ".....", "....."};

TEST(PictureSizer, Rules) {
    struct AngleCase {
        int typed, angle;
    };
    for (const AngleCase c : std::vector<AngleCase>{{375, 15}, {-400, -40}, {359, 359}, {-360, 0}, {720, 0}})
        EXPECT_EQ(NormaliseAngle(c.typed), c.angle) << c.typed;

    struct BoxCase {
        const char* typed;
        int value;
    };
    for (const BoxCase c : std::vector<BoxCase>{{"3", 20}, {"130", 20}, {"x", 20}, {"5", 5}, {"120", 120}})
        EXPECT_EQ(SizeBoxValue(c.typed, 20), c.value) << c.typed;

    EXPECT_EQ(RoundHalfTowardZero(2.5), 2);
    EXPECT_EQ(RoundHalfTowardZero(2.51), 3);
    EXPECT_EQ(RoundHalfTowardZero(-2.5), -2);
    EXPECT_EQ(RoundHalfTowardZero(7.49), 7);
}

TEST(PictureSizer, QuarterTurnsAreExact) {
    const BitPicture flag = Picture(kFlag);
    // Anticlockwise as seen: the top row becomes the left column.
    EXPECT_EQ(RowsOf(RotatePicture(flag, 90)), (Rows{"#....", "#....", "#....", "#....", "###.."}));
    EXPECT_EQ(RotatePicture(RotatePicture(flag, 90), -90), flag);
    EXPECT_EQ(RotatePicture(flag, 180), RotatePicture(RotatePicture(flag, 90), 90));
    EXPECT_EQ(RotatePicture(flag, 360), flag);
    // A turned square is larger and its uncovered corners white.
    const BitPicture full = Picture(Rows(10, std::string(10, '#')));
    const BitPicture turned = RotatePicture(full, 45);
    EXPECT_EQ(turned.width, 15);
    EXPECT_FALSE(turned.At(0, 0));
    EXPECT_TRUE(turned.At(7, 7));
}

TEST(PictureSizer, TurnedTenByTwentyFitsTwentyByTen) {
    BitPicture tall(10, 20);
    tall.Set(0, 0, true);
    PictureSizer sizer(tall);
    EXPECT_FALSE(sizer.FitEnabled());
    sizer.Rotate(90);
    EXPECT_TRUE(sizer.FitEnabled());
    EXPECT_EQ(sizer.Width(), 10); // the window keeps its place until fitted
    sizer.Fit();
    EXPECT_EQ(sizer.Width(), 20);
    EXPECT_EQ(sizer.Height(), 10);
    EXPECT_FALSE(sizer.FitEnabled());
    // The top-left cell went to the bottom-left.
    const BitPicture window = sizer.WindowPicture();
    EXPECT_TRUE(window.At(9, 0));
    EXPECT_EQ(std::count(window.cells.begin(), window.cells.end(), 1), 1);

    // Turning by the buttons and the box.
    sizer.TurnLeft();
    EXPECT_EQ(sizer.Angle(), 105);
    EXPECT_FALSE(sizer.TypeAngle("abc"));
    EXPECT_EQ(sizer.Angle(), 105);
    EXPECT_TRUE(sizer.TypeAngle("-400"));
    EXPECT_EQ(sizer.Angle(), -40);
    sizer.Reset();
    EXPECT_EQ(sizer.Angle(), 0);
    EXPECT_EQ(sizer.WindowPicture(), tall);
}

TEST(PictureSizer, ExtendingWithoutStretchingAddsWhiteCells) {
    PictureSizer sizer(Picture(kFlag));
    ASSERT_TRUE(sizer.Drag(PictureSizer::EdgeLeft, -3, 0));
    EXPECT_EQ(RowsOf(sizer.WindowPicture()),
              (Rows{"...#####", "...#....", "...#....", "........", "........"}));
    // The boxes move the right and bottom edges: cropping.
    ASSERT_TRUE(sizer.SetWidth(6));
    ASSERT_TRUE(sizer.SetHeight(5));
    EXPECT_EQ(RowsOf(sizer.WindowPicture()), (Rows{"...###", "...#..", "...#..", "......", "......"}));
    EXPECT_EQ(sizer.StretchDifferenceX(), 0);
}

TEST(PictureSizer, RefusedDrags) {
    BitPicture wide(120, 5);
    PictureSizer sizer(wide);
    const int x = sizer.X();
    EXPECT_FALSE(sizer.Drag(PictureSizer::EdgeRight, 1, 0));   // past 120 cells
    EXPECT_FALSE(sizer.Drag(PictureSizer::EdgeBottom, 0, -1)); // below 5
    EXPECT_FALSE(sizer.SetWidth(121));
    EXPECT_EQ(sizer.Width(), 120);
    EXPECT_EQ(sizer.X(), x);
    // Out of the field: the left edge cannot go below column 0.
    ASSERT_TRUE(sizer.Drag(PictureSizer::EdgeRight, -100, 0));
    EXPECT_FALSE(sizer.Drag(PictureSizer::EdgeLeft, -(x + 1), 0));
    EXPECT_TRUE(sizer.Drag(PictureSizer::EdgeLeft, -x, 0));
    EXPECT_EQ(sizer.X(), 0);
}

TEST(PictureSizer, StretchingScalesThePicture) {
    PictureSizer sizer(Picture({"##########", "..........", "..........", "..........", "#........."}));
    sizer.SetStretch(true);
    ASSERT_TRUE(sizer.Drag(PictureSizer::EdgeRight | PictureSizer::EdgeBottom, 10, 5));
    EXPECT_DOUBLE_EQ(sizer.ScaleX(), 2.0);
    EXPECT_DOUBLE_EQ(sizer.ScaleY(), 2.0);
    EXPECT_EQ(sizer.StretchDifferenceX(), 10);
    EXPECT_EQ(sizer.StretchDifferenceY(), 5);
    // The window still covers the whole picture, now twice the size.
    EXPECT_EQ(sizer.X(), sizer.PictureX());
    EXPECT_EQ(sizer.Y(), sizer.PictureY());
    EXPECT_EQ(
        RowsOf(sizer.WindowPicture()),
        (Rows{"####################", "####################", "....................", "....................",
              "....................", "....................", "....................", "....................",
              "##..................", "##.................."}));
    sizer.Reset();
    EXPECT_DOUBLE_EQ(sizer.ScaleX(), 1.0);
    EXPECT_EQ(sizer.Width(), 10);
}

TEST(PictureSizer, ApplyAndNew) {
    PictureSizer sizer(Picture(kFlag));
    ASSERT_TRUE(sizer.Drag(PictureSizer::EdgeRight, 2, 0));
    PuzzleDocument doc;
    sizer.ApplyTo(doc);
    EXPECT_EQ(doc.width, 7);
    EXPECT_EQ(doc.height, 5);
    EXPECT_EQ(doc.PictureGrid[CellIndex(0, 4)], 2);
    EXPECT_EQ(doc.WorkGrid[CellIndex(1, 0)], 2);
    EXPECT_EQ(doc.WorkGrid[CellIndex(0, 5)], 0);

    EXPECT_EQ(sizer.NewRecord("flag")->name, "flag1");
    const auto second = sizer.NewRecord("flag");
    EXPECT_EQ(second->name, "flag2");
    EXPECT_EQ(second->type, TypeImported);
    EXPECT_EQ(second->recordWidth, 7);

    // A starting picture below 5 cells cannot be sent before it is made larger.
    PictureSizer small(Picture({"#.#", ".#."}));
    EXPECT_EQ(small.NewRecord("x"), nullptr);
    ASSERT_TRUE(small.Drag(PictureSizer::EdgeRight | PictureSizer::EdgeBottom, 2, 3)); // 5 x 5 now
    EXPECT_EQ(small.NewRecord("x")->name, "x1");
}

} // namespace
} // namespace tg
