#pragma once

#include <QImage>

#include <array>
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

// The position of each colour in a list of at most 256 colours, found in a probe or two: the
// per-pixel lookup of a few colours that would otherwise search the list for every pixel.
class ColourIndex {
  public:
    static constexpr int kCapacity = 256;
    static constexpr int kNone = -1;

    ColourIndex() { slots_.fill(kNone); }
    int Find(QRgb colour) const {
        for (std::size_t s = Slot(colour);; s = (s + 1) % kSlots) {
            if (slots_[s] == kNone || keys_[s] == colour) return slots_[s];
        }
    }
    // The colour's position, added at the end when new; kNone when the list is full.
    int Add(QRgb colour) {
        std::size_t s = Slot(colour);
        for (; slots_[s] != kNone; s = (s + 1) % kSlots)
            if (keys_[s] == colour) return slots_[s];
        if (size_ == kCapacity) return kNone;
        keys_[s] = colour;
        slots_[s] = static_cast<std::int16_t>(size_);
        return size_++;
    }
    int Size() const { return size_; }

  private:
    static constexpr std::size_t kSlots = 1024; // at most a quarter full: probes stay short
    static std::size_t Slot(QRgb colour) { return (colour * 2654435761u) >> 22; }
    std::array<QRgb, kSlots> keys_{};
    std::array<std::int16_t, kSlots> slots_{};
    int size_ = 0;
};

// A colour and the number of pixels that have it.
struct ColourCount {
    QRgb colour = 0;
    std::uint32_t count = 0;
};
// The distinct colours of an image of few colours (at most `limit`, up to 256, else an empty
// list), in the order they first appear, row by row.
std::vector<ColourCount> PaletteOf(const QImage& image, int limit);

// Maps each colour of a palette to the colour that stands for it when the image is reduced to
// `colours` colours: the same pixels as ReduceColours would reduce, found from the palette alone,
// so that moving the colour-depth slider never goes back to the whole image. A palette of no more
// colours maps to itself. The result is parallel to `palette`.
std::vector<QRgb> ReducePalette(const std::vector<ColourCount>& palette, int colours);

} // namespace tg
