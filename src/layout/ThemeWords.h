#pragma once

#include "model/ThemeRecord.h"

#include <algorithm>
#include <cstdint>

namespace tg {

// Byte 0 of a background style word.
enum BackgroundStyle : int {
    StyleButtonFace = 0,
    StyleColour = 1,
    StyleGradientAcross = 2, // left to right
    StyleGradientDown = 3,   // top to bottom
    StylePicture = 4,
    StyleCommonPicture = 5, // taskstyle only: one picture behind all three areas
};

// Byte 1: where the picture goes.
enum PicturePlacement : int { PlaceTile = 6, PlaceCentre = 7, PlaceProportional = 8, PlaceStretch = 9 };

// Byte 2: what lies behind a picture.
enum PictureBehind : int {
    BehindNothing = 0,
    BehindColour = 1,
    BehindGradientAcross = 2,
    BehindGradientDown = 3
};

struct StyleWord {
    int style = 0;
    int placement = 0;
    int behind = 0;
    static StyleWord Unpack(std::int32_t word) {
        const auto bits = static_cast<std::uint32_t>(word);
        return {static_cast<int>(bits & 0xFF), static_cast<int>((bits >> 8) & 0xFF),
                static_cast<int>((bits >> 16) & 0xFF)};
    }
};

// The packed picture adjustment: signed bytes, value and saturation -100..100, hue in 127ths of
// half a turn, and clockwise quarter turns.
struct Adjustment {
    int value = 0;
    int saturation = 0;
    int hue = 0;
    int quarterTurns = 0;
    static Adjustment Unpack(std::int32_t word) {
        const auto bits = static_cast<std::uint32_t>(word);
        auto byte = [bits](int i) {
            return static_cast<int>(static_cast<std::int8_t>((bits >> (8 * i)) & 0xFF));
        };
        return {byte(0), byte(1), byte(2), byte(3)};
    }
    double HueDegrees() const { return hue * 180.0 / 127.0; }
    std::int32_t Pack() const {
        auto byte = [](int v, int i) { return (static_cast<std::uint32_t>(v) & 0xFFu) << (8 * i); };
        return static_cast<std::int32_t>(byte(value, 0) | byte(saturation, 1) | byte(hue, 2) |
                                         byte(quarterTurns, 3));
    }
};

// Contrast of a figure's frame: the top and left edges in the low half, right and bottom in the
// high half, each -250..250.
struct ContrastPair {
    int topLeft = 0;
    int bottomRight = 0;
    static ContrastPair Unpack(std::int32_t word) {
        const auto bits = static_cast<std::uint32_t>(word);
        auto half = [](std::uint32_t h) {
            return std::clamp(static_cast<int>(static_cast<std::int16_t>(h & 0xFFFF)), -250, 250);
        };
        return {half(bits), half(bits >> 16)};
    }
};

// The point whose colour is a picture's transparent colour: x in the high half, y in the low.
struct PicturePoint {
    int x = 0;
    int y = 0;
    static PicturePoint Unpack(std::int32_t word) {
        const auto bits = static_cast<std::uint32_t>(word);
        return {static_cast<int>(bits >> 16), static_cast<int>(bits & 0xFFFF)};
    }
};

} // namespace tg
