#pragma once

#include "model/PuzzleDocument.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tg {

// The size dialog without its widgets: a puzzle's picture placed in a working field, a window
// on that field that becomes the new puzzle, and the crop, extend, stretch and rotation that move
// the two against each other.

// A picture of one bit per cell, row by row: non-zero black.
struct BitPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> cells;

    BitPicture() = default;
    BitPicture(int w, int h) : width(w), height(h), cells(static_cast<std::size_t>(w) * h, 0) {}
    bool At(int row, int column) const { return cells[static_cast<std::size_t>(row) * width + column] != 0; }
    void Set(int row, int column, bool black) {
        cells[static_cast<std::size_t>(row) * width + column] = black ? 1 : 0;
    }
    friend bool operator==(const BitPicture&, const BitPicture&) = default;
};

// The filled cells of a grid's top-left width x height part.
BitPicture PictureOfGrid(const CellGrid& grid, int width, int height);

// An angle typed or turned to, brought into -359..359 by whole turns: 375 gives 15, -400 gives -40.
constexpr int NormaliseAngle(int degrees) {
    return degrees % 360;
}

// A size box's new value: the typed number when it lies in 5..120, else `current` again.
int SizeBoxValue(std::string_view text, int current);

// Rounds to the nearest integer, an exact half toward zero (2.5 gives 2, -2.5 gives -2).
int RoundHalfTowardZero(double value);

// Nearest-cell stretch to width x height (each at least 1).
BitPicture StretchPicture(const BitPicture& picture, int width, int height);
// Turned about its centre by `degrees`, anticlockwise as seen for a positive angle, nearest cell,
// into the smallest rectangle that holds the turned picture; the corners the turn uncovers are
// white.
BitPicture RotatePicture(const BitPicture& picture, int degrees);

// The text "New" shows for a size outside 5..120.
inline constexpr std::string_view kSizerSizeError = "Width or Height exceeds 120. Decrease the size.";

class PictureSizer {
  public:
    static constexpr int kField = 300;
    static constexpr int kTurnStep = 15; // the "15'" buttons

    // Edges of the window grabbed by a drag.
    enum Edge : int { EdgeLeft = 1, EdgeTop = 2, EdgeRight = 4, EdgeBottom = 8 };

    // The starting picture (at least 1 x 1); then Reset.
    explicit PictureSizer(BitPicture start);

    // Back to the starting picture, unturned and unstretched, with the window on it.
    void Reset();

    // The size boxes (the value already passed SizeBoxValue): the right or bottom edge moves by
    // the difference as if dragged. False when the move is refused.
    bool SetWidth(int width);
    bool SetHeight(int height);

    // Moves each grabbed edge by dx (left, right) or dy (top, bottom) cells. The move is refused
    // whole (false, nothing changes) when a side would leave 5..120 or the window would leave the
    // field. Without stretching the picture stays where it is; with it, the picture is stretched
    // by the change and the window keeps its place on the picture.
    bool Drag(int edges, int dx, int dy);

    void SetStretch(bool on) { stretch_ = on; }
    bool Stretch() const { return stretch_; }

    // Turns to `degrees` (normalised); the window keeps its place in the field.
    void Rotate(int degrees);
    void TurnLeft() { Rotate(angle_ + kTurnStep); }
    void TurnRight() { Rotate(angle_ - kTurnStep); }
    // A typed angle; text that is not a number keeps the angle (false).
    bool TypeAngle(std::string_view text);

    // The window becomes the rendered picture's rectangle, each side clamped to 5..120.
    void Fit();
    bool FitEnabled() const { return fitEnabled_; }

    int X() const { return x_; }
    int Y() const { return y_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    int Angle() const { return angle_; }
    double ScaleX() const { return scaleX_; }
    double ScaleY() const { return scaleY_; }
    // The rendered picture's place in the field.
    int PictureX() const { return pictureX_; }
    int PictureY() const { return pictureY_; }
    int PictureWidth() const { return rendered_.width; }
    int PictureHeight() const { return rendered_.height; }
    // The stretched size minus the starting size ("aspx", "aspy").
    int StretchDifferenceX() const { return stretchedWidth_ - start_.width; }
    int StretchDifferenceY() const { return stretchedHeight_ - start_.height; }
    bool FieldCell(int row, int column) const;

    // The cells under the window: the new puzzle's picture.
    BitPicture WindowPicture() const;

    // "Apply" in picture mode: the puzzle takes the window's size, and its cells go into
    // PictureGrid and WorkGrid (black 2, white 0).
    void ApplyTo(PuzzleDocument& doc) const;

    // "New": the window's cells as a record for a new window titled with `caption` and the next
    // count (1, 2, ...); nothing (and no count used) when the size lies outside 5..120.
    std::unique_ptr<PuzzleRecord> NewRecord(const std::string& caption);

  private:
    void Render();
    bool Inside(int x, int y, int width, int height) const;

    BitPicture start_;
    std::array<std::uint8_t, kField * kField> field_{};
    BitPicture rendered_;
    int pictureX_ = 0, pictureY_ = 0;
    int stretchedWidth_ = 0, stretchedHeight_ = 0;
    int x_ = 0, y_ = 0, width_ = 0, height_ = 0;
    int angle_ = 0;
    double scaleX_ = 1.0, scaleY_ = 1.0;
    bool stretch_ = false;
    bool fitEnabled_ = false;
    int newCounter_ = 0;
};

} // namespace tg
