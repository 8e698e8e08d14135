/*
 * Two pixel steps on Format_RGB32 images, each returning its result as an image apart from its
 * input: ResampleRegion picks one source pixel per result pixel, and AdjustImage maps every
 * channel through one 256-entry level table and then moves each colour about its own grey.
 */
#include "imaging/ImagePixels.h"

#include <algorithm>
#include <array>
#include <cassert>

namespace tg {

QImage ResampleRegion(const QImage& image, PixelRegion region, int width, int height) {
    assert(image.format() == QImage::Format_RGB32);
    assert(region.x >= 0 && region.y >= 0 && region.width > 0 && region.height > 0 &&
           region.x + region.width <= image.width() && region.y + region.height <= image.height());
    QImage out(width, height, QImage::Format_RGB32);
    // A width or height of 0, or a size Qt cannot allocate, gives a null image, returned before
    // any scan line is touched.
    if (out.isNull()) return out;
    // The source column of each result column, found once for all rows.
    std::vector<int> columns(static_cast<std::size_t>(width));
    // Doubling both sides puts each centre at (2x+1)/2 in integer arithmetic, in 64 bits so the
    // product cannot overflow; e.g. a region 10 wide into 5 columns takes columns 1, 3, 5, 7, 9.
    // The index stays below region.width because 2x+1 < 2*width.
    for (int x = 0; x < width; ++x)
        columns[static_cast<std::size_t>(x)] =
            region.x + static_cast<int>((2LL * x + 1) * region.width / (2LL * width));
    for (int y = 0; y < height; ++y) {
        const int sy = region.y + static_cast<int>((2LL * y + 1) * region.height / (2LL * height));
        const auto* source = reinterpret_cast<const QRgb*>(image.constScanLine(sy));
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = source[columns[static_cast<std::size_t>(x)]];
    }
    return out;
}

QImage AdjustImage(const QImage& image, const ImageAdjustment& a) {
    assert(image.format() == QImage::Format_RGB32);
    if (a == ImageAdjustment{}) return image;
    // Brightness and contrast act on each channel alike: one table serves all three.
    std::array<int, 256> level{};
    // Positive contrast reaches a factor of 5 at 100; negative falls to 0 at -100, where every
    // level becomes the middle grey.
    const double contrast = a.contrast >= 0 ? 1.0 + a.contrast / 25.0 : 1.0 + a.contrast / 100.0;
    for (int c = 0; c < 256; ++c) {
        // E.g. level 200 with brightness 10 and contrast 0: 200 + 25.5 = 225.5, which the +0.5
        // below rounds to 226.
        const double v = (c - 127.5) * contrast + 127.5 + a.brightness * 255 / 100.0;
        level[static_cast<std::size_t>(c)] = std::clamp(static_cast<int>(v + 0.5), 0, 255);
    }
    // Saturation -100 gives a factor of 0, so each channel becomes the grey; 100 doubles its
    // distance from the grey.
    const double saturation = 1.0 + a.saturation / 100.0;
    QImage out = image.copy();
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            int r = level[static_cast<std::size_t>(qRed(line[x]))];
            int g = level[static_cast<std::size_t>(qGreen(line[x]))];
            int b = level[static_cast<std::size_t>(qBlue(line[x]))];
            if (a.saturation != 0) {
                // Away from (or toward) the pixel's own grey.
                const double grey = Luminance(qRgb(r, g, b));
                auto move = [&](int c) {
                    return std::clamp(static_cast<int>(grey + (c - grey) * saturation + 0.5), 0, 255);
                };
                r = move(r), g = move(g), b = move(b);
            }
            line[x] = qRgb(r, g, b);
        }
    }
    return out;
}

} // namespace tg
