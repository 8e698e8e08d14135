/*
 * Implements the size dialog's model. Render stretches, turns and centres the starting picture in
 * a kField x kField field and records where it landed in pictureX_ and pictureY_. A window
 * rectangle over that field becomes the new puzzle. Drag and the size boxes move the window; with
 * stretching on, they also rescale the picture, and the window keeps its offset from it.
 * WindowPicture reads the field under the window for ApplyTo and NewRecord.
 */
#include "edit/PictureSizer.h"

#include "edit/TunerRules.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

namespace tg {

// Any non-zero grid code counts as black, and cells are read through CellIndex, so the grid's row
// stride need not equal width.
BitPicture PictureOfGrid(const CellGrid& grid, int width, int height) {
    BitPicture picture(width, height);
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c)
            picture.Set(r, c, grid[static_cast<std::size_t>(CellIndex(r, c))] != 0);
    return picture;
}

// Text that is not a whole number, or a number PictureSideInRange refuses, leaves the box at
// `current`.
int SizeBoxValue(std::string_view text, int current) {
    const std::optional<int> typed = BoxNumber(text);
    return typed && PictureSideInRange(*typed) ? *typed : current;
}

// Trace: 2.5 has whole 2 and rest 0.5, which is not above a half, so it gives 2; -2.7 has whole -2
// and rest 0.7, so it gives -3.
int RoundHalfTowardZero(double value) {
    const double whole = std::trunc(value);
    const double rest = std::abs(value - whole);
    if (rest > 0.5) return static_cast<int>(whole + (value < 0 ? -1 : 1));
    return static_cast<int>(whole);
}

BitPicture StretchPicture(const BitPicture& picture, int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    BitPicture out(width, height);
    for (int r = 0; r < height; ++r) {
        // Each target row samples the source row under its centre, (2r + 1) * H / (2h), computed
        // in 64 bits. Stretching 3 rows to 5 reads rows 0, 0, 1, 2, 2. Since 2r + 1 < 2h, the
        // index stays below H.
        const int sr = static_cast<int>((2LL * r + 1) * picture.height / (2LL * height));
        for (int c = 0; c < width; ++c) {
            const int sc = static_cast<int>((2LL * c + 1) * picture.width / (2LL * width));
            out.Set(r, c, picture.At(sr, sc));
        }
    }
    return out;
}

BitPicture RotatePicture(const BitPicture& picture, int degrees) {
    degrees = NormaliseAngle(degrees);
    if (degrees == 0) return picture;
    const double angle = degrees * std::numbers::pi / 180.0;
    const double cs = std::cos(angle), sn = std::sin(angle);
    const double w = picture.width, h = picture.height;
    // The bounding box of the turned picture; the small allowance keeps a quarter turn's
    // rounding noise from adding a row.
    const int width = static_cast<int>(std::ceil(std::abs(w * cs) + std::abs(h * sn) - 1e-6));
    // For a quarter turn cos is about 6e-17, not zero, so height is ceil(w + tiny - 1e-6), exactly
    // w rather than w + 1.
    const int height = static_cast<int>(std::ceil(std::abs(w * sn) + std::abs(h * cs) - 1e-6));
    BitPicture out(width, height);
    // Each cell of the result takes the source cell under its centre, turned back. With y down
    // the screen, an anticlockwise turn as seen takes (dx, dy) from (dx cos - dy sin, dx sin + dy cos).
    for (int r = 0; r < height; ++r) {
        const double dy = r + 0.5 - height / 2.0;
        for (int c = 0; c < width; ++c) {
            const double dx = c + 0.5 - width / 2.0;
            const double sx = dx * cs - dy * sn + w / 2.0;
            const double sy = dx * sn + dy * cs + h / 2.0;
            const int sc = static_cast<int>(std::floor(sx));
            const int sr = static_cast<int>(std::floor(sy));
            if (sc >= 0 && sc < picture.width && sr >= 0 && sr < picture.height && picture.At(sr, sc))
                out.Set(r, c, true);
        }
    }
    return out;
}

PictureSizer::PictureSizer(BitPicture start) : start_(std::move(start)) {
    assert(start_.width >= 1 && start_.height >= 1);
    Reset();
}

void PictureSizer::Reset() {
    angle_ = 0;
    scaleX_ = scaleY_ = 1.0;
    fitEnabled_ = false;
    // Render runs before the window is placed because the window takes the rendered picture's
    // position. With scale 1 and angle 0 the rendered size equals the starting size, so the window
    // covers the picture exactly.
    Render();
    x_ = pictureX_;
    y_ = pictureY_;
    width_ = start_.width;
    height_ = start_.height;
}

// The starting picture stretched by the scales, turned by the angle and placed centred in an
// otherwise white field.
void PictureSizer::Render() {
    stretchedWidth_ = std::max(RoundHalfTowardZero(start_.width * scaleX_), 1);
    stretchedHeight_ = std::max(RoundHalfTowardZero(start_.height * scaleY_), 1);
    rendered_ = RotatePicture(StretchPicture(start_, stretchedWidth_, stretchedHeight_), angle_);
    // Centring rounds toward the top-left: a 7-wide picture gets 150 - 4 = 146 and spans columns
    // 146..152.
    pictureX_ = kField / 2 - (rendered_.width + 1) / 2;
    pictureY_ = kField / 2 - (rendered_.height + 1) / 2;
    field_.fill(0);
    for (int r = 0; r < rendered_.height; ++r)
        for (int c = 0; c < rendered_.width; ++c) {
            const int fr = pictureY_ + r, fc = pictureX_ + c;
            if (fr >= 0 && fr < kField && fc >= 0 && fc < kField && rendered_.At(r, c))
                field_[static_cast<std::size_t>(fr) * kField + fc] = 1;
        }
}

bool PictureSizer::Inside(int x, int y, int width, int height) const {
    return PictureSideInRange(width) && PictureSideInRange(height) && x >= 0 && y >= 0 &&
           x + width <= kField && y + height <= kField;
}

bool PictureSizer::SetWidth(int width) {
    return width == width_ || Drag(EdgeRight, width - width_, 0);
}

bool PictureSizer::SetHeight(int height) {
    return height == height_ || Drag(EdgeBottom, 0, height - height_);
}

bool PictureSizer::Drag(int edges, int dx, int dy) {
    int x = x_, y = y_, width = width_, height = height_;
    // A grabbed left edge moves the start and gives the difference back in width: x 146, width 7
    // and dx -3 give x 143, width 10.
    if (edges & EdgeLeft) {
        x += dx;
        width -= dx;
    }
    if (edges & EdgeRight) width += dx;
    if (edges & EdgeTop) {
        y += dy;
        height -= dy;
    }
    if (edges & EdgeBottom) height += dy;
    // The candidate is checked before any member changes, so a refused move leaves everything as
    // it was.
    if (!Inside(x, y, width, height)) return false;
    if (!stretch_) {
        x_ = x, y_ = y, width_ = width, height_ = height;
        return true;
    }

    // Stretching scales the picture by the change of the window and keeps the window where it
    // was on the picture.
    const int oldPictureX = pictureX_, oldPictureY = pictureY_;
    const double oldScaleX = scaleX_, oldScaleY = scaleY_;
    // Scales multiply, so successive drags compound: widening 10 to 20 doubles scaleX_.
    scaleX_ *= static_cast<double>(width) / width_;
    scaleY_ *= static_cast<double>(height) / height_;
    Render();
    // Render recentred the picture. Shifting the old x_ and y_ by the same amount keeps the
    // window's offset from the picture's corner; the dragged edges' own positions are not used.
    const int movedX = x_ + pictureX_ - oldPictureX, movedY = y_ + pictureY_ - oldPictureY;
    if (!Inside(movedX, movedY, width, height)) {
        // The scales are restored and the picture rerendered so that field_ and rendered_ match
        // the state before the drag.
        scaleX_ = oldScaleX;
        scaleY_ = oldScaleY;
        Render();
        return false;
    }
    x_ = movedX, y_ = movedY, width_ = width, height_ = height;
    return true;
}

void PictureSizer::Rotate(int degrees) {
    angle_ = NormaliseAngle(degrees);
    Render();
    // The window is left where it was, and Fit becomes available to wrap the window around the
    // turned picture.
    fitEnabled_ = true;
}

bool PictureSizer::TypeAngle(std::string_view text) {
    const std::optional<int> typed = BoxNumber(text);
    if (!typed) return false;
    Rotate(*typed);
    return true;
}

void PictureSizer::Fit() {
    // A picture that overhangs the field's top or left starts the window at 0. After the sides are
    // clamped, the start is pulled back so the window ends inside the field.
    x_ = std::max(pictureX_, 0);
    y_ = std::max(pictureY_, 0);
    width_ = std::clamp(rendered_.width, kMinPictureSide, kMaxPictureSide);
    height_ = std::clamp(rendered_.height, kMinPictureSide, kMaxPictureSide);
    x_ = std::min(x_, kField - width_);
    y_ = std::min(y_, kField - height_);
    fitEnabled_ = false;
}

bool PictureSizer::FieldCell(int row, int column) const {
    return row >= 0 && row < kField && column >= 0 && column < kField &&
           field_[static_cast<std::size_t>(row) * kField + column] != 0;
}

BitPicture PictureSizer::WindowPicture() const {
    BitPicture picture(width_, height_);
    for (int r = 0; r < height_; ++r)
        for (int c = 0; c < width_; ++c)
            picture.Set(r, c, FieldCell(y_ + r, x_ + c));
    return picture;
}

void PictureSizer::ApplyTo(PuzzleDocument& doc) const {
    const BitPicture picture = WindowPicture();
    doc.width = static_cast<std::int16_t>(width_);
    doc.height = static_cast<std::int16_t>(height_);
    // Both grids are cleared whole first, so no cells of the old picture remain outside the new
    // size.
    doc.PictureGrid.fill(0);
    doc.WorkGrid.fill(0);
    for (int r = 0; r < height_; ++r)
        for (int c = 0; c < width_; ++c)
            if (picture.At(r, c)) {
                const auto i = static_cast<std::size_t>(CellIndex(r, c));
                doc.PictureGrid[i] = WorkFilled;
                doc.WorkGrid[i] = WorkFilled;
            }
}

std::unique_ptr<PuzzleRecord> PictureSizer::NewRecord(const std::string& caption) {
    // The counter rises only once the size is accepted, so a refused size uses no number: caption
    // "Picture" gives "Picture1", then "Picture2".
    if (!TunerApplyAccepts(width_, height_)) return nullptr;
    ++newCounter_;
    return ImportedRecord(width_, height_, WindowPicture().cells, caption + std::to_string(newCounter_));
}

} // namespace tg
