/*
 * Keeps an opened image as a reduced reference with its palette, an index into it and each palette
 * colour's replacement at the current depth. Working() builds the reduced image from these only
 * when asked, and Recompute builds the cells: it resamples the selection, swaps each sample for
 * its reduced colour, thresholds it into black_ and, on a full recompute, sorts the colours into
 * the black and white lists. Each setter changes its own state and then calls Recompute with the
 * scope it needs; ClickColour edits black_ and the lists directly, and Apply makes black_ into a
 * record.
 */
#include "imaging/ImageTuner.h"

#include "imaging/ImageFile.h"

#include <algorithm>

namespace tg {
namespace {

bool Contains(const std::vector<QRgb>& list, QRgb colour) {
    return std::find(list.begin(), list.end(), colour) != list.end();
}

void AddOnce(std::vector<QRgb>& list, QRgb colour) {
    if (!Contains(list, colour)) list.push_back(colour);
}

} // namespace

Result<> ImageTuner::Open(const std::string& path) {
    Result<QImage> decoded = LoadImageFile(path);
    if (!decoded) return decoded.error();
    OpenImage(decoded.value(), path);
    return {};
}

// The order matters: the palette comes from the new reference, the depth and reduced colours from
// that palette, and the size is reset before it follows the whole-image selection, so the final
// Recompute sees only the new image's state.
void ImageTuner::OpenImage(const QImage& decoded, const std::string& path) {
    path_ = path;
    reference_ = ReduceColours(decoded, kReferenceColours);
    TakePalette();
    colours_ = ReferenceColours();
    reducedColour_ = ReducePalette(palette_, colours_);
    working_ = QImage();
    brightness_ = 0;
    hovered_.reset();
    size_ = TunerSize{};
    selection_ = {0, 0, reference_.width(), reference_.height()};
    size_.FollowSelection(selection_.width, selection_.height);
    Recompute(TunerRecompute::Everything);
}

QRgb ImageTuner::Reduced(QRgb colour) const {
    const int i = paletteIndex_.Find(colour);
    // Not found only when the reference could not be reduced: the colour is shown as it is.
    return i == ColourIndex::kNone ? colour : reducedColour_[static_cast<std::size_t>(i)];
}

void ImageTuner::TakePalette() {
    palette_ = PaletteOf(reference_, ColourIndex::kCapacity);
    paletteIndex_ = ColourIndex();
    for (const ColourCount& entry : palette_)
        paletteIndex_.Add(entry.colour);
}

const QImage& ImageTuner::Working() {
    if (working_.isNull() && HasImage()) {
        // At the full depth the reference itself serves as the working image.
        if (colours_ == ReferenceColours()) {
            working_ = reference_;
        } else {
            working_ = reference_.copy();
            // The last colour and its reduction are cached, so a run of equal pixels costs one
            // lookup; starting from colour 0 with its own reduction keeps the cache right from the
            // first pixel.
            QRgb last = 0, lastReduced = Reduced(0);
            for (int y = 0; y < working_.height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(working_.scanLine(y));
                for (int x = 0; x < working_.width(); ++x) {
                    if (line[x] != last) last = line[x], lastReduced = Reduced(last);
                    line[x] = lastReduced;
                }
            }
        }
    }
    return working_;
}

void ImageTuner::SetColours(int colours, bool buttonHeld) {
    // With no more than kMinColourDepth reference colours there is no depth to choose, so nothing
    // changes.
    if (!HasImage() || ReferenceColours() <= kMinColourDepth) return;
    colours_ = std::clamp(colours, kMinColourDepth, ReferenceColours());
    reducedColour_ = ReducePalette(palette_, colours_);
    working_ = QImage();
    // A held button recomputes only the cells; the colour lists keep their contents until a full
    // recompute.
    Recompute(buttonHeld ? TunerRecompute::ResultPixels : TunerRecompute::Everything);
}

void ImageTuner::Adjust(const ImageAdjustment& adjustment) {
    if (!HasImage()) return;
    // The adjustment acts on the current reference, not on the decoded file, so successive calls
    // add up; an adjustment may merge colours, so the depth then shrinks to fit the new palette
    // but never grows.
    reference_ = AdjustImage(reference_, adjustment);
    TakePalette();
    colours_ = std::min(colours_, ReferenceColours());
    reducedColour_ = ReducePalette(palette_, colours_);
    working_ = QImage();
    Recompute(TunerRecompute::Everything);
}

void ImageTuner::Select(PixelRegion region) {
    if (!HasImage()) return;
    selection_ = KeepRegionInside(region, reference_.width(), reference_.height());
    size_.FollowSelection(selection_.width, selection_.height);
    Recompute(TunerRecompute::Everything);
}

bool ImageTuner::TypeWidth(std::string_view text) {
    if (!size_.TypeWidth(text)) return false;
    Recompute(TunerRecompute::Everything);
    return true;
}

bool ImageTuner::TypeHeight(std::string_view text) {
    if (!size_.TypeHeight(text)) return false;
    Recompute(TunerRecompute::Everything);
    return true;
}

void ImageTuner::CopySelection() {
    size_.fixed = false;
    size_.FollowSelection(selection_.width, selection_.height);
    Recompute(TunerRecompute::Everything);
}

// The sides are taken as given; a size too large for cells is caught in Recompute, which then
// leaves the result empty.
void ImageTuner::SetFixedSize(int width, int height) {
    size_.fixed = true;
    size_.width = width;
    size_.height = height;
    Recompute(TunerRecompute::Everything);
}

void ImageTuner::SetBrightness(int position, bool buttonHeld) {
    brightness_ = std::clamp(position, kMinBrightness, kMaxBrightness);
    Recompute(RecomputeForSlider(SliderEvent::Changed, buttonHeld));
}

void ImageTuner::ReleaseSlider() {
    Recompute(RecomputeForSlider(SliderEvent::Released, false));
}

void ImageTuner::Recompute(TunerRecompute scope) {
    if (scope == TunerRecompute::Nothing || !HasImage()) return;
    const int width = size_.width, height = size_.height;
    // The product is formed in 64 bits so large sides cannot wrap round under kMaxImagePixels;
    // without cells colourView_ is null, Width() and Height() are 0 and the loops below do
    // nothing.
    const bool cells = width > 0 && height > 0 && selection_.width > 0 && selection_.height > 0 &&
                       std::int64_t{width} * height <= kMaxImagePixels;
    colourView_ = cells ? ResampleRegion(reference_, selection_, width, height) : QImage();
    black_.assign(static_cast<std::size_t>(Width()) * static_cast<std::size_t>(Height()), 0);
    // Only a full recompute rebuilds the lists; a narrower scope leaves what the last full one
    // found.
    if (scope == TunerRecompute::Everything) {
        blackColours_.clear();
        whiteColours_.clear();
    }
    // Resampling picks pixels and reducing maps colours, so reducing the picked pixels gives the
    // working image's pixels without building it.
    QRgb last = 0, lastReduced = Reduced(0);
    const int threshold = Threshold();
    for (int y = 0; y < Height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(colourView_.scanLine(y));
        for (int x = 0; x < Width(); ++x) {
            if (line[x] != last) last = line[x], lastReduced = Reduced(last);
            // The sample is overwritten with its reduced colour, so ColourView() and ClickCell see
            // the colours the lists hold.
            line[x] = lastReduced;
            // E.g. at a threshold of 127, a grey of 128 on every channel has luminance 128 and
            // stays white; one of 127 turns black.
            const bool black = BlackAtThreshold(lastReduced, threshold);
            black_[Cell(y, x)] = black ? 1 : 0;
            if (scope == TunerRecompute::Everything)
                AddOnce(black ? blackColours_ : whiteColours_, lastReduced);
        }
    }
}

QImage ImageTuner::ResultImage() const {
    QImage image(Width(), Height(), QImage::Format_RGB32);
    // Worked out once for the whole image: a cell is marked only when its state agrees with the
    // list holding the hovered colour.
    const bool hoverWhite = hovered_ && Contains(whiteColours_, *hovered_);
    const bool hoverBlack = hovered_ && Contains(blackColours_, *hovered_);
    for (int y = 0; y < Height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const auto* colour = reinterpret_cast<const QRgb*>(colourView_.constScanLine(y));
        for (int x = 0; x < Width(); ++x) {
            const bool black = IsBlack(y, x);
            QRgb shown = black ? 0xFF000000 : 0xFFFFFFFF;
            if (hovered_ && colour[x] == *hovered_) {
                if (hoverWhite && !black) shown = kWouldBeBlack;
                if (hoverBlack && black) shown = kWouldBeWhite;
            }
            line[x] = shown;
        }
    }
    return image;
}

ImageTuner::ColourMove ImageTuner::ClickColour(QRgb colour) {
    if (!TunerApplyEnabled(size_.width, size_.height)) return ColourMove::TooLarge;
    const bool toBlack = Contains(whiteColours_, colour);
    if (!toBlack && !Contains(blackColours_, colour)) return ColourMove::NotShown;
    std::vector<QRgb>& from = toBlack ? whiteColours_ : blackColours_;
    std::vector<QRgb>& to = toBlack ? blackColours_ : whiteColours_;
    // find cannot reach the end here: the colour was just found in the list chosen as from.
    from.erase(std::find(from.begin(), from.end(), colour));
    AddOnce(to, colour);
    for (int y = 0; y < Height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(colourView_.constScanLine(y));
        for (int x = 0; x < Width(); ++x)
            if (line[x] == colour) black_[Cell(y, x)] = toBlack ? 1 : 0;
    }
    return ColourMove::Moved;
}

ImageTuner::ColourMove ImageTuner::ClickCell(int row, int column) {
    if (!TunerApplyEnabled(size_.width, size_.height)) return ColourMove::TooLarge;
    if (row < 0 || row >= Height() || column < 0 || column >= Width()) return ColourMove::NotShown;
    // colourView_ holds reduced colours, so the cell yields the same colour the lists hold; pixel
    // takes the column first.
    return ClickColour(colourView_.pixel(column, row));
}

std::unique_ptr<PuzzleRecord> ImageTuner::Apply() {
    // The result's own sides are checked, not size_: a size Recompute could not make into cells
    // leaves both at 0.
    if (!HasImage() || !TunerApplyAccepts(Width(), Height())) return nullptr;
    return ImportedRecord(Width(), Height(), black_, titles_.Next(path_));
}

} // namespace tg
