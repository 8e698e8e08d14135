#pragma once

#include "model/ThemeRecord.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tg {

// A colour with its three channels; the theme's packed 0x00BBGGRR value is `Pack`ed back.
struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
    static Rgb Unpack(std::uint32_t bgr) {
        return {static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                static_cast<int>((bgr >> 16) & 0xFF)};
    }
    std::uint32_t Pack() const {
        return static_cast<std::uint32_t>(r) | (static_cast<std::uint32_t>(g) << 8) |
               (static_cast<std::uint32_t>(b) << 16);
    }
    int Brightness() const { return (r + g + b) / 3; }
    bool operator==(const Rgb&) const = default;
};

// The button face that style 0 and system colour 15 stand for.
inline constexpr std::uint32_t kButtonFaceRgb = 0xF0F0F0;

// The one place where a theme colour becomes a real colour: nullopt for "no colour" (-1), system
// colours by their usual values, anything else by its low 24 bits.
std::optional<Rgb> ResolveColour(ThemeColour colour);

// A theme colour as people write colours, red first: "#FF0000" for the stored 0x0000FF. A system
// colour shows the colour it stands for; "no colour" (-1) shows as "------".
std::string ColourText(ThemeColour colour);

// Mode 2 adds `amount` to every channel, clamped to 0..255. Mode 1 first raises the amount by
// 50, 40, 30 or 20 as the colour's brightness is below 64, 128, 192 or higher, so that dark
// colours lighten visibly.
Rgb ShiftColour(Rgb colour, int amount, int mode);

// The clue text colour against a background of the given average: kept when the brightnesses
// are 128 or more apart, else moved 96 levels away from the background.
Rgb ContrastColour(Rgb text, Rgb background);

// The colour of line `index` of a gradient of `span` lines (index 0 is `from`; the last line
// stops one step short of `to`).
Rgb GradientColourAt(Rgb from, Rgb to, int span, int index);

} // namespace tg
