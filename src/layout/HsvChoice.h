#pragma once

#include "layout/ThemeWords.h"

#include <string>

namespace tg {

// The colour dialog's choice for a theme picture without its widgets: the hue, saturation and
// value sliders and the quarter turns, read from and written back to the packed adjustment word.
// The picture it shows is AdjustPicture(source, Word()).
struct HsvChoice {
    int hue = 0;        // -127..127, in 127ths of half a turn
    int saturation = 0; // -100..100
    int value = 0;      // -100..100
    int rotation = 0;   // degrees: 0, 90, 180 or 270

    static HsvChoice FromWord(std::int32_t word) {
        const Adjustment a = Adjustment::Unpack(word);
        return {a.hue, a.saturation, a.value, ((a.quarterTurns % 4) + 4) % 4 * 90};
    }
    std::int32_t Word() const { return Adjustment{value, saturation, hue, rotation / 90}.Pack(); }

    // "turn": a further quarter turn; the fourth comes back to 0.
    void Turn() { rotation = (rotation + 90) % 360; }
    // "reset"
    void Reset() { *this = HsvChoice{}; }

    // The hue label in whole degrees (the slider's 127ths, cut toward zero).
    int HueLabel() const { return hue * 180 / 127; }
    std::string TurnLabel() const { return std::to_string(rotation) + " .degr."; }
    // "size": the result's width, "x" and height; an odd quarter turn swaps the sides.
    std::string SizeLabel(int sourceWidth, int sourceHeight) const {
        const bool across = rotation % 180 != 0;
        return std::to_string(across ? sourceHeight : sourceWidth) + "x" +
               std::to_string(across ? sourceWidth : sourceHeight);
    }
};

} // namespace tg
