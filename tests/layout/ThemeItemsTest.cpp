/*
 * Tests the theme editors that change a ThemeRecord through an item number: colours, transparency,
 * line sizes, gradients, pictures, fonts and figure frames. It also tests the list of transparent
 * colour candidates taken from a picture's pixels. Each case starts from DefaultTheme, so every
 * expected value comes from those defaults and the calls shown.
 */
#include "layout/ThemeItems.h"
#include "layout/ThemeWords.h"

#include <gtest/gtest.h>

#include <vector>

namespace tg {
namespace {

// With the common picture style, setting item 9's colour writes the same value to taskline,
// horline, verline and bigline. It also replaces the style's low byte with StylePicture.
TEST(ThemeItems, TheCommonLineColourColoursAllThreeAreas) {
    ThemeRecord theme = DefaultTheme();
    theme.taskstyle = StyleCommonPicture | (PlaceTile << 8);
    SetItemColour(theme, 9, 0x123456);
    EXPECT_EQ(theme.taskline, 0x123456);
    EXPECT_EQ(theme.horline, 0x123456);
    EXPECT_EQ(theme.verline, 0x123456);
    EXPECT_EQ(theme.bigline, 0x123456);
    EXPECT_EQ(theme.tasksep, 0);                     // the grid colour is another item
    EXPECT_EQ(theme.taskstyle & 0xFF, StylePicture); // the common picture becomes the grid's own
    EXPECT_EQ(ItemColour(theme, 9), 0x123456);
}

// Setting a colour on items 16 and 1 replaces their gradient style with StyleColour. Making item
// 16 transparent gives 0x808080 with StyleButtonFace. Item 14 has no style word to change.
// Transparency on item 38 gives kNoColour, and on item 43 gives 0x800000.
TEST(ThemeItems, ColourAndTransparentChoicesPerKindOfItem) {
    struct Case {
        int item;
        bool transparent;
        ThemeColour ThemeRecord::*colour;
        ThemeColour expectedColour;
        std::int32_t ThemeRecord::*style; // null: no style word changes
        int expectedStyle;
    };
    const std::vector<Case> cases = {
        {16, false, &ThemeRecord::taskcolor, 0xABCDEF, &ThemeRecord::taskstyle, StyleColour},
        {16, true, &ThemeRecord::taskcolor, 0x808080, &ThemeRecord::taskstyle, StyleButtonFace},
        {1, false, &ThemeRecord::maincolor, 0xABCDEF, &ThemeRecord::mainstyle, StyleColour},
        {14, false, &ThemeRecord::linecolor, 0xABCDEF, nullptr, 0},
        {38, true, &ThemeRecord::busyline, kNoColour, nullptr, 0},
        {23, true, &ThemeRecord::symhorcolor, 0, nullptr, 0}, // not offered: nothing changes
        {43, true, &ThemeRecord::ramkaafter, 0x800000, nullptr, 0},
    };
    for (const Case& c : cases) {
        ThemeRecord theme = DefaultTheme();
        // Both style words start as a gradient, so a switch to StyleColour or StyleButtonFace
        // shows up as a change.
        theme.mainstyle = theme.taskstyle = StyleGradientDown;
        if (c.transparent)
            SetItemTransparent(theme, c.item);
        else
            SetItemColour(theme, c.item, 0xABCDEF);
        EXPECT_EQ(theme.*c.colour, c.expectedColour) << c.item;
        if (c.style) {
            EXPECT_EQ(theme.*c.style, c.expectedStyle) << c.item;
        }
    }
}

// A step of 1 sets the separator to the line width (5 becomes 2). A step of 0 behaves as 1. A step
// of 5 leaves the separator as given. A separator of 0 is raised to 1, and a step of 80 is capped
// at 50.
TEST(ThemeItems, LineSizesWithAStepOfOneMakeSeparatorsAsThinAsLines) {
    struct Case {
        int line, sep, step;
        int wantSep, wantStep;
    };
    for (const Case& c :
         std::vector<Case>{{2, 5, 1, 2, 1}, {3, 5, 0, 3, 1}, {1, 3, 5, 3, 5}, {9, 0, 80, 1, 50}}) {
        ThemeRecord theme = DefaultTheme();
        SetLineSizes(theme, c.line, c.sep, c.step);
        EXPECT_EQ(theme.sepwid, c.wantSep) << c.line << " " << c.sep << " " << c.step;
        EXPECT_EQ(theme.sepstep, c.wantStep);
    }
}

TEST(ThemeItems, GradientAndPictureChoicesSetTheirStyleWords) {
    ThemeRecord theme = DefaultTheme();
    // Item 25's gradient sets horstyle to StyleGradientDown, and the end colour reads back through
    // ItemGradient.
    SetItemGradient(theme, 25, {0x111111, 0x222222, true});
    EXPECT_EQ(theme.horstyle, StyleGradientDown);
    EXPECT_EQ(ItemGradient(theme, 25).to, 0x222222);
    EXPECT_TRUE(ItemShowsGradient(theme, 25));

    // Item 12 takes a common picture with tile placement in bits 8 and up. The 40 passed here is
    // stored in trans_task as a packed point whose y reads back as 39.
    SetItemPicture(theme, 12, "/p/all.png", 40);
    EXPECT_EQ(theme.taskstyle, StyleCommonPicture | (PlaceTile << 8));
    EXPECT_EQ(PicturePoint::Unpack(theme.trans_task).y, 39);
    // Placement and the fill behind the picture are separate fields of the packed style word;
    // setting one leaves the other.
    SetPicturePlacement(theme, 12, PlaceStretch);
    SetPictureBehind(theme, 12, BehindGradientAcross);
    EXPECT_EQ(StyleWord::Unpack(theme.taskstyle).placement, PlaceStretch);
    EXPECT_EQ(StyleWord::Unpack(theme.taskstyle).behind, BehindGradientAcross);
    SetItemPicture(theme, 26, "/p/row.png", 10); // another area: the common picture ends
    EXPECT_EQ(theme.taskstyle & 0xFF, StylePicture);
    EXPECT_EQ(theme.horpic, "/p/row.png");
}

// Red occurs three times, so it comes first with a count of 3 and y 1, the row of the bottom-left
// pixel. Green is next, at the x of its first pixel, and blue, seen once, is last.
TEST(ThemeItems, TheMostCommonColourInTheCornerIsListedFirstAndOnce) {
    // 3 x 2: red, green, green / red, red, blue. The bottom-left pixel is red.
    const std::vector<std::uint32_t> pixels = {0xFF0000, 0x00FF00, 0x00FF00, 0xFF0000, 0xFF0000, 0x0000FF};
    const auto list = TransparencyCandidates(pixels.data(), 3, 2);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].rgb, 0xFF0000u);
    EXPECT_EQ(list[0].count, 3);
    EXPECT_EQ(list[0].y, 1);
    EXPECT_EQ(list[1].rgb, 0x00FF00u);
    EXPECT_EQ(list[1].x, 1);
    EXPECT_EQ(list[2].rgb, 0x0000FFu);

    // A picture of many colours stops listing after 512.
    std::vector<std::uint32_t> many(40 * 40);
    for (std::size_t i = 0; i < many.size(); ++i)
        many[i] = static_cast<std::uint32_t>(i);
    EXPECT_EQ(TransparencyCandidates(many.data(), 40, 40).size(), 512u);
}

TEST(ThemeItems, FontsAndFiguresStoreTheirKeys) {
    ThemeRecord theme = DefaultTheme();
    // Item 30 sets the vertical clue font. Its dynamic flag is stored as 10, and fonthor keeps the
    // default "Tahoma".
    SetItemFont(theme, 30, {"DejaVu Sans", true, false, 0x0000FF, true});
    EXPECT_EQ(theme.fontver, "DejaVu Sans");
    EXPECT_EQ(theme.fontverbold, 1);
    EXPECT_EQ(theme.fontverdynamic, 10);
    EXPECT_EQ(ItemFont(theme, 30).colour, 0x0000FF);
    EXPECT_EQ(theme.fonthor, "Tahoma");

    theme.busyHSV = 77;
    // SetFigure also clears busyHSV from 77 to 0.
    SetFigure(theme, true, 9);
    // The frame width 70 is capped at 50 and the top-left contrast -300 is raised to -250. The
    // bottom-right contrast 20 is kept.
    SetFigureFrame(theme, false, 70, -300, 20);
    EXPECT_EQ(theme.figbusy, 9);
    EXPECT_EQ(theme.busyHSV, 0);
    EXPECT_EQ(theme.figramkaempty, 50);
    EXPECT_EQ(ContrastPair::Unpack(theme.figcontrastempty).topLeft, -250);
    EXPECT_EQ(ContrastPair::Unpack(theme.figcontrastempty).bottomRight, 20);
}

} // namespace
} // namespace tg
