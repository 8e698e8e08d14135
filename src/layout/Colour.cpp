/*
 * Turns stored theme colour numbers into channel triples and derives display text, brightness
 * shifts, readable text colours and gradient steps from them. ResolveColour is the one route from
 * a stored number to a colour, and ColourText goes through it. The other functions work on colours
 * that have already been resolved.
 */
#include "layout/Colour.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace tg {

std::optional<Rgb> ResolveColour(ThemeColour colour) {
    if (colour == kNoColour) return std::nullopt;
    const auto bits = static_cast<std::uint32_t>(colour);
    // A set top bit marks a system colour, and the low 31 bits index the table. For example,
    // 0x8000000F gives index 15 and so kButtonFaceRgb. An index past the table's end falls through
    // to the plain low-24-bit reading below.
    if (bits & 0x80000000u) {
        // The defaults of the classic system palette, for themes that name a system colour.
        static constexpr std::array<std::uint32_t, 31> kSystem{
            0xC8D0D4, 0xA56E3A, 0x6A240A, 0x808080, 0xF0F0F0, 0xFFFFFF, 0x000000, 0x000000,
            0x000000, 0xFFFFFF, 0xC8D0D4, 0xC8D0D4, 0x808080, 0x6A240A, 0xFFFFFF, kButtonFaceRgb,
            0x808080, 0x808080, 0x000000, 0x000000, 0xFFFFFF, 0x404040, 0xF0F0F0, 0x000000,
            0xE1FFFF, 0xB5B5B5, 0xCC6600, 0xF0CAA6, 0xF0E4C0, 0xFF9933, 0xF0F0F0};
        const std::uint32_t index = bits & 0x7FFFFFFFu;
        if (index < kSystem.size()) return Rgb::Unpack(kSystem[index]);
    }
    return Rgb::Unpack(bits & 0xFFFFFFu);
}

std::string ColourText(ThemeColour colour) {
    const std::optional<Rgb> rgb = ResolveColour(colour);
    if (!rgb) return "------";
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text = "#";
    // Red comes first, each channel as two uppercase hex digits, so r=255, g=0, b=0 gives
    // "#FF0000". Unpack keeps channels within 0..255, so both digit lookups stay inside kDigits.
    for (const int channel : {rgb->r, rgb->g, rgb->b}) {
        text += kDigits[channel >> 4];
        text += kDigits[channel & 0xF];
    }
    return text;
}

Rgb ShiftColour(Rgb colour, int amount, int mode) {
    if (mode == 1) {
        const int brightness = colour.Brightness();
        // For example, brightness 100 falls in the "below 128" band, so an amount of -10 becomes
        // 30.
        amount += brightness < 64 ? 50 : brightness < 128 ? 40 : brightness < 192 ? 30 : 20;
    }
    auto shift = [amount](int channel) { return std::clamp(channel + amount, 0, 255); };
    return {shift(colour.r), shift(colour.g), shift(colour.b)};
}

Rgb ContrastColour(Rgb text, Rgb background) {
    const int t = text.Brightness();
    const int u = background.Brightness();
    if (std::abs(t - u) >= 128) return text;
    int target = 0;
    // The target is 96 levels away from the background, chosen so it stays in range. With text 100
    // and background 150, the target is 54 and the text shifts by -46. With text 80 and background
    // 50, the target is 146 and the shift is +66.
    if (u >= t)
        target = u < 96 ? u + 96 : u - 96;
    else
        target = u <= 96 ? u + 96 : u - 96;
    return ShiftColour(text, target - t, 2);
}

Rgb GradientColourAt(Rgb from, Rgb to, int span, int index) {
    if (span <= 0) return from;
    auto channel = [&](int a, int b) {
        // The step is fractional, and each line's value is cut toward zero. From 0 to 100 over
        // span 4, indices 0..3 give 0, 25, 50 and 75.
        const double step = static_cast<double>(b - a) / span;
        return std::clamp(static_cast<int>(std::trunc(a + index * step)), 0, 255);
    };
    return {channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b)};
}

} // namespace tg
