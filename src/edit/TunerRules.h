#pragma once

#include "model/PuzzleDocument.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tg {

// The rules of the image tuner that need no pixels: the target size and its proportion, the
// brightness and colour-depth sliders, the selection, the titles of applied pictures and what a
// slider change recomputes. The pixels themselves are the imaging library's.

// A side of a puzzle made from an image, or of a resized puzzle, lies in 5..120.
inline constexpr int kMinPictureSide = 5;
inline constexpr int kMaxPictureSide = kMaxWidth;
static_assert(kMaxWidth == kMaxHeight, "one range serves both sides");

constexpr bool PictureSideInRange(int side) {
    return side >= kMinPictureSide && side <= kMaxPictureSide;
}

// Apply is offered while the result fits a puzzle (both sides at most 120) and the colour lists
// may be edited then too; a click on Apply with a side below 5 is ignored all the same.
constexpr bool TunerApplyEnabled(int width, int height) {
    return width <= kMaxPictureSide && height <= kMaxPictureSide;
}
constexpr bool TunerApplyAccepts(int width, int height) {
    return PictureSideInRange(width) && PictureSideInRange(height);
}

// The brightness slider runs -127..127; pixels brighter than position + 127 become white.
inline constexpr int kMinBrightness = -127;
inline constexpr int kMaxBrightness = 127;
constexpr int ThresholdOfBrightness(int position) {
    return position + 127;
}

// A loaded image is first reduced to this many colours when it has more.
inline constexpr int kReferenceColours = 50;
// The colour-depth slider runs from 3 to the reference image's colour count, the top meaning the
// fewest colours: N = maximum - position + 3.
inline constexpr int kMinColourDepth = 3;
constexpr int ColoursOfDepthSlider(int maximum, int position) {
    return maximum - position + kMinColourDepth;
}
constexpr int DepthSliderOfColours(int maximum, int colours) {
    return maximum - colours + kMinColourDepth;
}

// A rectangle of image pixels.
struct PixelRegion {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const PixelRegion&, const PixelRegion&) = default;
};

// The selection moved back inside an image of imageWidth x imageHeight, keeping its size where it
// fits: past the right or bottom edge it moves back by the overlap, and a negative start becomes 0.
// A selection larger than the image is cut to it.
PixelRegion KeepRegionInside(PixelRegion region, int imageWidth, int imageHeight);

// The tuner's target size. In copy mode the size follows the selection, one cell per pixel; a
// typed side switches to the fixed mode and, with `proportional`, sets the other side through the
// selection's aspect ratio.
struct TunerSize {
    int width = 0;
    int height = 0;
    double ratio = 1.0; // width / height of the selection; 1 for a selection without height
    bool proportional = true;
    bool fixed = false; // false: copy of the selected area

    // A new selection: its aspect ratio, and in copy mode its size.
    void FollowSelection(int selectionWidth, int selectionHeight);
    // A typed width or height. Text that is not a number restores the previous value (false, no
    // change). The result then needs recomputing.
    bool TypeWidth(std::string_view text);
    bool TypeHeight(std::string_view text);
};

// A size box's text as a whole number (blanks around it allowed), or nothing.
std::optional<int> BoxNumber(std::string_view text);

// What a change of the brightness or colour-depth slider recomputes. While the mouse button holds
// the slider, only the result pixels follow it and the colour lists stay as they were; releasing
// the button recomputes everything once more. A change made without the button (keys, wheel)
// waits for the next full recompute.
enum class TunerRecompute { Nothing, ResultPixels, Everything };
enum class SliderEvent { Changed, Released };
constexpr TunerRecompute RecomputeForSlider(SliderEvent event, bool buttonHeld) {
    if (event == SliderEvent::Released) return TunerRecompute::Everything;
    return buttonHeld ? TunerRecompute::ResultPixels : TunerRecompute::Nothing;
}

// A colour button's caption (" +" on a white-list colour, " X" on a black one) is black on a
// light colour, (r + g + b) / 3 above 128, else white.
constexpr bool CaptionIsBlack(int red, int green, int blue) {
    return (red + green + blue) / 3 > 128;
}

// The first zoom of a loaded image in per cent: 300 when the view holds more than three times the
// image each way, 200 or 300 for two or three times, else 100.
int InitialTunerZoom(int viewWidth, int viewHeight, int imageWidth, int imageHeight);

// The title of an applied picture: the file name without its folder and extension (the part from
// the last "." on, when it is at most 5 characters long). Applying the same name again counts up:
// photo, photo_1, photo_2; another name starts again at its plain form.
std::string ImageTitle(std::string_view path);
class AppliedTitles {
  public:
    std::string Next(std::string_view path);

  private:
    std::string last_;
    int counter_ = 0;
};

// The record of a puzzle made from an image: width x height cells, `black` row by row (non-zero
// black), type TypeImported, the picture in SolutionPicture (black 2, white 0), the picture flag
// set and `title` as its name. The main window opens it as a new picture-mode puzzle.
std::unique_ptr<PuzzleRecord> ImportedRecord(int width, int height, const std::vector<std::uint8_t>& black,
                                             const std::string& title);

} // namespace tg
