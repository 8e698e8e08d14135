/*
 * Checks the colour helpers the layout uses. They resolve stored theme values to channels, format
 * them red first as text, shift grey levels, keep clue text readable on its background, step
 * gradients and unpack packed theme words into fields. Each test compares fixed inputs against
 * hand-worked channel triples, so any change in rounding or clamping shows up as a mismatch.
 */
#include "layout/Colour.h"
#include "layout/ThemeWords.h"

#include <gtest/gtest.h>

#include <vector>

namespace tg {
namespace {

// All three channels are equal, so shift and contrast cases can be read as single levels.
Rgb Grey(int level) {
    return {level, level, level};
}

TEST(Colour, ThemeValuesToChannels) {
    EXPECT_FALSE(ResolveColour(kNoColour));
    // Stored 255 resolves to red, so the low byte is red: 0x00FF8000 gives r 0, g 0x80 = 128, b
    // 0xFF = 255. Pack reverses this, so {1, 2, 3} packs to 0x030201.
    EXPECT_EQ(ResolveColour(255), (Rgb{255, 0, 0}));
    EXPECT_EQ(ResolveColour(0x00FF8000), (Rgb{0, 128, 255}));
    EXPECT_EQ(ResolveColour(kButtonFace), Rgb::Unpack(kButtonFaceRgb));
    EXPECT_EQ((Rgb{1, 2, 3}.Pack()), 0x030201u);
}

// The theme stores blue first; the user reads red first.
TEST(Colour, ShownRedFirstWhateverTheFileStores) {
    struct Case {
        ThemeColour stored;
        const char* shown;
    };
    // 0xFF0000 is shown as #0000FF because the high stored byte is blue. kNoColour is shown as
    // dashes instead of a hex string.
    for (const Case& c : std::vector<Case>{{255, "#FF0000"},
                                           {0xFF0000, "#0000FF"},
                                           {0x00FF8001, "#0180FF"},
                                           {0, "#000000"},
                                           {kButtonFace, "#F0F0F0"},
                                           {kNoColour, "------"}})
        EXPECT_EQ(ColourText(c.stored), c.shown) << c.stored;
}

TEST(Colour, ShiftClampsAndLightensDarkColoursMore) {
    // The 250 + 20 red channel stops at 255. In the second case, 5 - 20 and 10 - 20 stop at 0.
    EXPECT_EQ(ShiftColour({250, 10, 100}, 20, 2), (Rgb{255, 30, 120}));
    EXPECT_EQ(ShiftColour({5, 10, 100}, -20, 2), (Rgb{0, 0, 80}));
    struct Case {
        int level, amount, expected;
    };
    // With the last argument 1, dark levels gain more than the amount: below 64 they gain 50
    // extra, 64 gains 40, 128 gains 30 and 192 gains 20.
    const std::vector<Case> cases = {{0, 15, 65}, {63, 0, 113}, {64, 0, 104}, {128, 0, 158}, {192, 15, 227}};
    for (const Case& c : cases)
        EXPECT_EQ(ShiftColour(Grey(c.level), c.amount, 1), Grey(c.expected)) << c.level;
}

TEST(Colour, ClueTextStaysReadableOnItsBackground) {
    struct Case {
        Rgb text, background, expected;
    };
    const std::vector<Case> cases = {
        {Grey(0), Grey(200), Grey(0)},          // far enough apart: kept
        {Grey(0), Grey(100), Grey(4)},          // background brighter than 96: text at 100 - 96
        {Grey(50), Grey(96), Grey(0)},          // exactly 96, darker text becomes darker
        {Grey(120), Grey(96), Grey(192)},       // exactly 96, brighter text becomes brighter
        {Grey(20), Grey(60), Grey(156)},        // dark background: text goes 96 above it
        {Grey(250), Grey(200), Grey(104)},      // bright text on bright background: 96 below
        {{255, 0, 0}, Grey(60), {255, 71, 71}}, // clamping leaves it short of the target
    };
    // Whole triples are compared, so a change that moves one channel differently from the others
    // fails even when the overall brightness comes out right.
    for (const Case& c : cases)
        EXPECT_EQ(ContrastColour(c.text, c.background), c.expected)
            << c.text.r << "," << c.text.g << "," << c.text.b << " on " << c.background.r;
}

TEST(Colour, GradientStartsAtItsColourAndStopsOneStepShort) {
    const Rgb from{0, 100, 255}, to{100, 100, 0};
    EXPECT_EQ(GradientColourAt(from, to, 10, 0), from);
    // Index 9 of 10 lies nine tenths of the way along, giving red 90 and blue 25, so the last step
    // never reaches `to`.
    EXPECT_EQ(GradientColourAt(from, to, 10, 9), (Rgb{90, 100, 25}));
    EXPECT_EQ(GradientColourAt(from, to, 3, 2), (Rgb{66, 100, 85}));
}

TEST(ThemeWords, Unpacking) {
    const StyleWord style = StyleWord::Unpack(0x020804);
    EXPECT_EQ(style.style, StylePicture);
    EXPECT_EQ(style.placement, PlaceProportional);
    EXPECT_EQ(style.behind, BehindGradientAcross);
    // Read from the low byte up, the signed bytes are value, saturation, hue and quarter turns,
    // and hue 127 maps to 180 degrees.
    const Adjustment adjust = Adjustment::Unpack(static_cast<std::int32_t>(0x017F9CF6)); // -10, -100, 127, 1
    EXPECT_EQ(adjust.value, -10);
    EXPECT_EQ(adjust.saturation, -100);
    EXPECT_EQ(adjust.hue, 127);
    EXPECT_DOUBLE_EQ(adjust.HueDegrees(), 180.0);
    EXPECT_EQ(adjust.quarterTurns, 1);
    const ContrastPair pair =
        ContrastPair::Unpack(static_cast<std::int32_t>(0xFF380064)); // -200 high, 100 low
    EXPECT_EQ(pair.topLeft, 100);
    EXPECT_EQ(pair.bottomRight, -200);
    // A low half of 32767 comes back as 250, so out-of-range halves are limited.
    EXPECT_EQ(ContrastPair::Unpack(0x7FFF).topLeft, 250);
    // The high half 5 is x and the low half 0x63 = 99 is y.
    const PicturePoint point = PicturePoint::Unpack(0x00050063);
    EXPECT_EQ(point.x, 5);
    EXPECT_EQ(point.y, 99);
}

} // namespace
} // namespace tg
