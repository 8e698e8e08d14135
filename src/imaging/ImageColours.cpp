#include "imaging/ImageColours.h"

#include <libimagequant.h>

#include <algorithm>
#include <bit>
#include <cassert>
#include <limits>
#include <memory>

namespace tg {
namespace {

constexpr QRgb kRgbMask = 0x00FFFFFFu;

struct LiqFree {
    void operator()(liq_attr* p) const { liq_attr_destroy(p); }
    void operator()(liq_image* p) const { liq_image_destroy(p); }
    void operator()(liq_result* p) const { liq_result_destroy(p); }
    void operator()(liq_histogram* p) const { liq_histogram_destroy(p); }
};
template <class T> using LiqPtr = std::unique_ptr<T, LiqFree>;

LiqPtr<liq_attr> QuantiserFor(int colours) {
    LiqPtr<liq_attr> attr(liq_attr_create());
    liq_set_max_colors(attr.get(), std::clamp(colours, 2, 256));
    // The result is a handful of colours for a black-and-white puzzle: the fastest setting loses
    // nothing that matters here and keeps a large photo quick.
    liq_set_speed(attr.get(), 10);
    return attr;
}

QRgb Nearest(QRgb colour, const liq_palette& palette) {
    int best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (unsigned i = 0; i < palette.count; ++i) {
        const liq_color& p = palette.entries[i];
        const int dr = qRed(colour) - p.r, dg = qGreen(colour) - p.g, db = qBlue(colour) - p.b;
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<int>(i);
        }
    }
    const liq_color& p = palette.entries[best];
    return qRgb(p.r, p.g, p.b);
}

} // namespace

int CountColours(const QImage& image, int stopAbove) {
    assert(image.format() == QImage::Format_RGB32);
    // One bit per possible colour: 2 MB, and no hashing per pixel.
    std::vector<std::uint64_t> seen(std::size_t{1} << 18, 0);
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = line[x] & kRgbMask;
            std::uint64_t& word = seen[c >> 6];
            const std::uint64_t bit = std::uint64_t{1} << (c & 63);
            if (word & bit) continue;
            word |= bit;
            if (++count > stopAbove) return count;
        }
    }
    return count;
}

QImage ReduceColours(const QImage& image, int colours) {
    assert(image.format() == QImage::Format_RGB32);
    if (CountColours(image, colours) <= colours) return image;
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    const auto attr = QuantiserFor(colours);
    // libimagequant reads the rows through pointers, so Qt's padded lines need no copy.
    std::vector<void*> rows(static_cast<std::size_t>(rgba.height()));
    for (int y = 0; y < rgba.height(); ++y)
        rows[static_cast<std::size_t>(y)] = const_cast<uchar*>(rgba.constScanLine(y));
    LiqPtr<liq_image> input(
        liq_image_create_rgba_rows(attr.get(), rows.data(), rgba.width(), rgba.height(), 0));
    liq_result* raw = nullptr;
    if (!input || liq_image_quantize(input.get(), attr.get(), &raw) != LIQ_OK) return image;
    const LiqPtr<liq_result> result(raw);
    liq_set_dithering_level(result.get(), 0);

    std::vector<unsigned char> indices(static_cast<std::size_t>(rgba.width()) * rgba.height());
    if (liq_write_remapped_image(result.get(), input.get(), indices.data(), indices.size()) != LIQ_OK)
        return image;
    const liq_palette* palette = liq_get_palette(result.get());
    QRgb colourOf[256] = {};
    for (unsigned i = 0; i < palette->count; ++i)
        colourOf[i] = qRgb(palette->entries[i].r, palette->entries[i].g, palette->entries[i].b);

    QImage reduced(image.size(), QImage::Format_RGB32);
    for (int y = 0; y < reduced.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(reduced.scanLine(y));
        const unsigned char* index = indices.data() + static_cast<std::size_t>(y) * reduced.width();
        for (int x = 0; x < reduced.width(); ++x)
            line[x] = colourOf[index[x]];
    }
    return reduced;
}

std::vector<ColourCount> PaletteOf(const QImage& image, int limit) {
    assert(image.format() == QImage::Format_RGB32);
    std::vector<ColourCount> palette;
    std::size_t last = 0; // neighbouring pixels mostly share their colour
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = line[x] | ~kRgbMask;
            if (last < palette.size() && palette[last].colour == c) {
                ++palette[last].count;
                continue;
            }
            const auto found = std::find_if(palette.begin(), palette.end(),
                                            [c](const ColourCount& e) { return e.colour == c; });
            if (found != palette.end()) {
                ++found->count;
                last = static_cast<std::size_t>(found - palette.begin());
                continue;
            }
            if (static_cast<int>(palette.size()) == limit) return {};
            last = palette.size();
            palette.push_back({c, 1});
        }
    }
    return palette;
}

std::vector<QRgb> ReducePalette(const std::vector<ColourCount>& palette, int colours) {
    std::vector<QRgb> mapped(palette.size());
    std::transform(palette.begin(), palette.end(), mapped.begin(),
                   [](const ColourCount& e) { return e.colour; });
    if (static_cast<int>(palette.size()) <= colours) return mapped;

    const auto attr = QuantiserFor(colours);
    LiqPtr<liq_histogram> histogram(liq_histogram_create(attr.get()));
    std::vector<liq_histogram_entry> entries;
    entries.reserve(palette.size());
    for (const ColourCount& e : palette)
        entries.push_back(
            {{static_cast<unsigned char>(qRed(e.colour)), static_cast<unsigned char>(qGreen(e.colour)),
              static_cast<unsigned char>(qBlue(e.colour)), 255},
             e.count});
    liq_result* raw = nullptr;
    if (liq_histogram_add_colors(histogram.get(), attr.get(), entries.data(),
                                 static_cast<int>(entries.size()), 0) != LIQ_OK ||
        liq_histogram_quantize(histogram.get(), attr.get(), &raw) != LIQ_OK)
        return mapped;
    const LiqPtr<liq_result> result(raw);
    const liq_palette* reduced = liq_get_palette(result.get());
    for (QRgb& colour : mapped)
        colour = Nearest(colour, *reduced) | ~kRgbMask;
    return mapped;
}

} // namespace tg
