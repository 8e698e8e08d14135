#pragma once

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tg {

// Colours of 24-bit images (QImage::Format_RGB32, as DecodeImage gives them): the alpha byte
// is ignored throughout.

// Number of distinct colours, counted only up to `stopAbove` + 1: a photo's million colours need
// no exact count to tell that they are more than the tuner keeps.
int CountColours(const QImage& image, int stopAbove);

// The whole image reduced to at most `colours` colours (2..256) by libimagequant, without
// dithering so that areas of one colour stay one colour. An image with no more colours than that
// comes back unchanged.
QImage ReduceColours(const QImage& image, int colours);

// A colour and the number of pixels that have it.
struct ColourCount {
    QRgb colour = 0;
    std::uint32_t count = 0;
};
// The distinct colours of an image of few colours (at most `limit`, else an empty list), in the
// order they first appear, row by row.
std::vector<ColourCount> PaletteOf(const QImage& image, int limit);

// Maps each colour of a palette to the colour that stands for it when the image is reduced to
// `colours` colours: the same pixels as ReduceColours would reduce, found from the palette alone,
// so that moving the colour-depth slider never goes back to the whole image. A palette of no more
// colours maps to itself. The result is parallel to `palette`.
std::vector<QRgb> ReducePalette(const std::vector<ColourCount>& palette, int colours);

} // namespace tg
