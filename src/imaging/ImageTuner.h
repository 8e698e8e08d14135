#pragma once

#include "edit/TunerRules.h"
#include "imaging/ImageColours.h"
#include "imaging/ImagePixels.h"
#include "model/Result.h"

#include <QImage>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tg {

// The image tuner without its window: an image file turned into a black-and-white picture of
// W x H cells. The window shows Working() with Selection() on it, ColourView(), ResultImage()
// and the two colour lists, and passes the user's changes to the setters; each setter recomputes
// what the change affects.
class ImageTuner {
  public:
    // Loads an image: the reference image is the file in 24 bits reduced to at most 50 colours,
    // all of them shown; the whole image is selected, brightness 0, copy of the selection with
    // proportion on. A file that cannot be used leaves the tuner as it was; the message names it.
    Result<> Open(const std::string& path);
    // The same for an image already decoded by DecodeImage (named `path` in titles).
    void OpenImage(const QImage& decoded, const std::string& path);
    bool HasImage() const { return !reference_.isNull(); }
    const std::string& Path() const { return path_; }

    // Colours. The colour-depth slider runs from 3 to ReferenceColours(); see ColoursOfDepthSlider.
    const QImage& Reference() const { return reference_; }
    // The reference image reduced to Colours() colours: the image the selection is made on.
    const QImage& Working();
    int ReferenceColours() const { return static_cast<int>(palette_.size()); }
    int Colours() const { return colours_; }
    // Ignored while the reference image has 3 colours or fewer; clamped to 3..ReferenceColours().
    // While the slider's button is held only the result follows; otherwise everything does.
    void SetColours(int colours, bool buttonHeld = false);
    // Changes the reference image; the colour count stays (within the new maximum).
    void Adjust(const ImageAdjustment& adjustment);

    // The selected region, kept inside the image. In copy mode the size follows it.
    PixelRegion Selection() const { return selection_; }
    void Select(PixelRegion region);

    // Target size.
    const TunerSize& Size() const { return size_; }
    // A typed side (see TunerSize); false and no change for text that is not a number.
    bool TypeWidth(std::string_view text);
    bool TypeHeight(std::string_view text);
    void SetProportional(bool on) { size_.proportional = on; }
    // "Copy of the selected area": one cell per selected pixel again.
    void CopySelection();
    // Both sides at once, fixed mode (the command line's --size).
    void SetFixedSize(int width, int height);

    // Brightness slider, -127..127; the threshold is position + 127. See RecomputeForSlider.
    int Brightness() const { return brightness_; }
    int Threshold() const { return ThresholdOfBrightness(brightness_); }
    void SetBrightness(int position, bool buttonHeld = false);
    // The slider's button was released: everything is recomputed.
    void ReleaseSlider();

    // The result, Width() x Height() cells. A size without cells, or of more cells than an image
    // may have pixels, has no result (both sides 0).
    int Width() const { return colourView_.width(); }
    int Height() const { return colourView_.height(); }
    bool ApplyEnabled() const { return TunerApplyEnabled(size_.width, size_.height); }
    // Each cell's colour in the working image.
    const QImage& ColourView() const { return colourView_; }
    bool IsBlack(int row, int column) const { return black_[Cell(row, column)] != 0; }
    // The result as shown: white and black cells, and while a colour is hovered its cells in the
    // preview colours (dark red: would become black; silver: would become white).
    QImage ResultImage() const;
    const std::vector<QRgb>& BlackColours() const { return blackColours_; }
    const std::vector<QRgb>& WhiteColours() const { return whiteColours_; }

    // Moving a colour between the lists: a white-list colour's cells all become black, a black
    // one's white. Needs a result of at most 120 x 120 (TooLarge otherwise: the window says so);
    // NotShown for a colour in neither list.
    enum class ColourMove { Moved, TooLarge, NotShown };
    ColourMove ClickColour(QRgb colour);
    ColourMove ClickCell(int row, int column);
    void Hover(std::optional<QRgb> colour) { hovered_ = colour; }
    static constexpr QRgb kWouldBeBlack = 0xFF800000; // dark red
    static constexpr QRgb kWouldBeWhite = 0xFFC0C0C0; // silver

    // "Apply": the record of a new picture-mode puzzle titled after the file (name, name_1, ...),
    // or nothing unless both sides lie in 5..120.
    std::unique_ptr<PuzzleRecord> Apply();

  private:
    std::size_t Cell(int row, int column) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(Width()) +
               static_cast<std::size_t>(column);
    }
    QRgb Reduced(QRgb colour) const;
    void TakePalette();
    void Recompute(TunerRecompute scope);

    std::string path_;
    QImage reference_;
    std::vector<ColourCount> palette_; // the reference image's colours
    ColourIndex paletteIndex_;         // where each of them is in palette_
    std::vector<QRgb> reducedColour_;  // parallel to palette_: its colour at the current depth
    int colours_ = 0;
    QImage working_; // built when first asked for after a change
    PixelRegion selection_;
    TunerSize size_;
    int brightness_ = 0;

    QImage colourView_;
    std::vector<std::uint8_t> black_;
    std::vector<QRgb> blackColours_, whiteColours_;
    std::optional<QRgb> hovered_;
    AppliedTitles titles_;
};

} // namespace tg
