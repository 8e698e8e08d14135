#pragma once

#include "edit/TunerRules.h"

#include <QImage>

#include <cstdint>
#include <vector>

namespace tg {

// Pixel steps of turning an image into a puzzle picture, on 24-bit images (Format_RGB32).

// The region of `image` resampled to width x height without smoothing: each pixel of the result
// takes the source pixel under its centre, so an image whose sides are multiples of the result's
// keeps its blocks' colours exactly. The region must lie inside the image.
QImage ResampleRegion(const QImage& image, PixelRegion region, int width, int height);

// Brightness of a colour as the eye weighs it, 0..255.
constexpr int Luminance(QRgb colour) {
    return (299 * qRed(colour) + 587 * qGreen(colour) + 114 * qBlue(colour)) / 1000;
}
// Pixels brighter than the threshold are white, the rest black.
constexpr bool BlackAtThreshold(QRgb colour, int threshold) {
    return Luminance(colour) <= threshold;
}

// The tuner's adjustment of the image before it is cut into cells, each -100..100, 0 leaving
// the image as it is.
struct ImageAdjustment {
    int brightness = 0; // added to every channel, in per cent of the full range
    int contrast = 0;   // spreads (positive) or gathers (negative) the channels about the middle grey
    int saturation = 0; // -100 makes grey, positive strengthens colours
    bool operator==(const ImageAdjustment&) const = default;
};
QImage AdjustImage(const QImage& image, const ImageAdjustment& adjustment);

} // namespace tg
