#pragma once

#include "edit/PictureTools.h"
#include "model/PuzzleDocument.h"

#include <bitset>

namespace tg {

// A one-bit raster of the picture, one pixel per cell (set = drawn, or black). The editor keeps
// two: the start layer, the picture as it was when the button went down, and the stroke layer,
// the shape of the current drag. Writes outside width x height are dropped, so that shapes are
// clipped at the grid's edges by whoever draws them.
class StrokeLayer {
  public:
    void Reset(int width, int height) {
        width_ = width;
        height_ = height;
        bits_.reset();
    }
    void Clear() { bits_.reset(); }
    int width() const { return width_; }
    int height() const { return height_; }
    bool Inside(int row, int column) const {
        return row >= 0 && row < height_ && column >= 0 && column < width_;
    }
    void Set(int row, int column, bool on = true) {
        if (Inside(row, column)) bits_.set(static_cast<std::size_t>(CellIndex(row, column)), on);
    }
    bool Test(int row, int column) const {
        return Inside(row, column) && bits_.test(static_cast<std::size_t>(CellIndex(row, column)));
    }
    bool Test(PictureCell c) const { return Test(c.row, c.column); }

  private:
    std::bitset<kGridCells> bits_;
    int width_ = 0;
    int height_ = 0;
};

} // namespace tg
