/*
 * Reduces a 24-bit image to a few colours for a puzzle, with libimagequant choosing the palette.
 * CountColours decides whether any reduction is needed. ReduceColours quantises a sample of at
 * most about a million pixels, then maps every pixel through a cache of 32768 colour cells.
 * PaletteOf and ReducePalette work on the list of distinct colours and their pixel counts instead,
 * so a palette can be reduced again without going back to the pixels. The alpha byte is either
 * masked off or forced to FF, so colours that differ only in alpha count as one.
 */
#include "imaging/ImageColours.h"

#include "imaging/ImagePixels.h"

#include <libimagequant.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <memory>

namespace tg {
namespace {

constexpr QRgb kRgbMask = 0x00FFFFFFu;
// 2^20 pixels: a 4000 x 3000 photo (12 million) is shrunk by sqrt(1048576 / 12000000) ≈ 0.296 to
// 1182 x 886.
constexpr std::int64_t kSamplePixels = std::int64_t{1} << 20;

// One deleter serves every libimagequant handle: overloading picks the matching destroy call for
// each LiqPtr type.
struct LiqFree {
    void operator()(liq_attr* p) const { liq_attr_destroy(p); }
    void operator()(liq_image* p) const { liq_image_destroy(p); }
    void operator()(liq_result* p) const { liq_result_destroy(p); }
    void operator()(liq_histogram* p) const { liq_histogram_destroy(p); }
};
template <class T> using LiqPtr = std::unique_ptr<T, LiqFree>;

LiqPtr<liq_attr> QuantiserFor(int colours) {
    LiqPtr<liq_attr> attr(liq_attr_create());
    // Requests outside 2..256 are clamped, so asking for 1 colour still gives a palette of up to
    // 2.
    liq_set_max_colors(attr.get(), std::clamp(colours, 2, 256));
    // The result is a handful of colours for a black-and-white puzzle: the fastest setting loses
    // nothing that matters here and keeps a large photo quick.
    liq_set_speed(attr.get(), 10);
    return attr;
}

// Plain squared RGB distance; on a tie the earlier palette entry wins, because only a strictly
// smaller distance replaces it.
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

// Returns early once the count passes stopAbove, so the result is never more than stopAbove + 1.
int CountColours(const QImage& image, int stopAbove) {
    assert(image.format() == QImage::Format_RGB32);
    // One bit per possible colour: 2 MB, and no hashing per pixel.
    std::vector<std::uint64_t> seen(std::size_t{1} << 18, 0);
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = line[x] & kRgbMask;
            // 2^24 colours as 2^18 words of 64 bits: 0x123456 lands in word 0x48D1, bit 22.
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
    // CountColours stops at colours + 1, so the test stays cheap on a photo.
    if (CountColours(image, colours) <= colours) return image;
    // The palette is found on at most about a million pixels: a photo's colours are all there,
    // and the quantiser's time grows with the pixels it is given.
    const std::int64_t pixels = std::int64_t{image.width()} * image.height();
    QImage sample = image;
    if (pixels > kSamplePixels) {
        const double shrink = std::sqrt(static_cast<double>(kSamplePixels) / static_cast<double>(pixels));
        sample = ResampleRegion(image, {0, 0, image.width(), image.height()},
                                std::max(1, static_cast<int>(image.width() * shrink)),
                                std::max(1, static_cast<int>(image.height() * shrink)));
    }
    // RGBA8888 stores the bytes in R, G, B, A order; the opaque RGB32 source becomes alpha 255.
    const QImage rgba = sample.convertToFormat(QImage::Format_RGBA8888);
    const auto attr = QuantiserFor(colours);
    // libimagequant reads the rows through pointers, so Qt's padded lines need no copy.
    std::vector<void*> rows(static_cast<std::size_t>(rgba.height()));
    for (int y = 0; y < rgba.height(); ++y)
        rows[static_cast<std::size_t>(y)] = const_cast<uchar*>(rgba.constScanLine(y));
    // rows and rgba must outlive input, because the image reads its pixels through those pointers;
    // both are declared earlier, so they are destroyed later.
    LiqPtr<liq_image> input(
        liq_image_create_rgba_rows(attr.get(), rows.data(), rgba.width(), rgba.height(), 0));
    liq_result* raw = nullptr;
    // If quantising fails, the caller gets the original image rather than an error.
    if (!input || liq_image_quantize(input.get(), attr.get(), &raw) != LIQ_OK) return image;
    const LiqPtr<liq_result> result(raw);
    // The palette belongs to result and is valid only while result lives.
    const liq_palette& palette = *liq_get_palette(result.get());

    // Each pixel takes the palette colour nearest to the middle of its 15-bit colour cell: close
    // enough for cells of a puzzle, and a table lookup per pixel.
    std::vector<QRgb> nearest(std::size_t{1} << 15, 0);
    std::vector<bool> known(nearest.size(), false);
    QImage reduced(image.size(), QImage::Format_RGB32);
    for (int y = 0; y < reduced.height(); ++y) {
        const auto* source = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        auto* line = reinterpret_cast<QRgb*>(reduced.scanLine(y));
        for (int x = 0; x < reduced.width(); ++x) {
            const QRgb c = source[x];
            // The top 5 bits of red, green and blue give a 15-bit cell. For 0x123456: r 18>>3=2, g
            // 52>>3=6, b 86>>3=10, so the cell is 2250, and its centre is (20, 52, 84).
            const std::size_t cell = ((c >> 9) & 0x7C00) | ((c >> 6) & 0x3E0) | ((c >> 3) & 0x1F);
            if (!known[cell]) {
                const int r = static_cast<int>((cell >> 10) << 3 | 4),
                          g = static_cast<int>(((cell >> 5) & 31) << 3 | 4),
                          b = static_cast<int>((cell & 31) << 3 | 4);
                nearest[cell] = Nearest(qRgb(r, g, b), palette);
                known[cell] = true;
            }
            line[x] = nearest[cell];
        }
    }
    return reduced;
}

std::vector<ColourCount> PaletteOf(const QImage& image, int limit) {
    assert(image.format() == QImage::Format_RGB32);
    // The cap keeps limit within what ColourIndex can number. A limit of 0 or less makes the first
    // pixel fail the test below.
    limit = std::min(limit, ColourIndex::kCapacity);
    auto index = std::make_unique<ColourIndex>();
    std::vector<ColourCount> palette;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Alpha is forced to FF, so the same RGB with different alpha bytes is one entry.
            const QRgb c = line[x] | ~kRgbMask;
            const int i = index->Add(c);
            // Both tests are needed: with limit 256, indices up to 255 pass, and the 257th colour
            // comes back as kNone.
            if (i == ColourIndex::kNone || i >= limit) return {};
            // A new colour's index always equals the current palette size, so the list keeps the
            // order in which colours first appear.
            if (i == static_cast<int>(palette.size())) palette.push_back({c, 0});
            ++palette[static_cast<std::size_t>(i)].count;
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
    // Each colour is weighted by its pixel count, so larger areas pull the palette towards them.
    for (const ColourCount& e : palette)
        entries.push_back(
            {{static_cast<unsigned char>(qRed(e.colour)), static_cast<unsigned char>(qGreen(e.colour)),
              static_cast<unsigned char>(qBlue(e.colour)), 255},
             e.count});
    liq_result* raw = nullptr;
    // On failure every colour maps to itself.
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
