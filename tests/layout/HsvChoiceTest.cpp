// The colour dialog's sliders and turns, and the adjustment word they are kept in.
#include "layout/HsvChoice.h"

#include <gtest/gtest.h>

namespace tg {
namespace {

TEST(HsvChoice, FourTurnsComeBackToZero) {
    HsvChoice choice;
    const int expected[] = {90, 180, 270, 0};
    for (const int degrees : expected) {
        choice.Turn();
        EXPECT_EQ(choice.rotation, degrees);
    }
    EXPECT_EQ(choice.TurnLabel(), "0 .degr.");
    choice.Turn();
    EXPECT_EQ(choice.SizeLabel(40, 30), "30x40");
}

TEST(HsvChoice, WordRoundTripsNegativeBytes) {
    const HsvChoice choice{-127, 100, -100, 270};
    const std::int32_t word = choice.Word();
    EXPECT_EQ(static_cast<std::uint32_t>(word), 0x0381649Cu); // turns 3, hue -127, sat 100, value -100
    const HsvChoice back = HsvChoice::FromWord(word);
    EXPECT_EQ(back.hue, -127);
    EXPECT_EQ(back.saturation, 100);
    EXPECT_EQ(back.value, -100);
    EXPECT_EQ(back.rotation, 270);
    EXPECT_EQ(back.HueLabel(), -180);
    EXPECT_EQ((HsvChoice{100, 0, 0, 0}.HueLabel()), 141); // 18000 / 127, cut

    HsvChoice reset = back;
    reset.Reset();
    EXPECT_EQ(reset.Word(), 0);
}

} // namespace
} // namespace tg
