#pragma once

#include "edit/StrokeLayer.h"

#include <cstdint>
#include <span>

namespace tg {

// The shapes the drawing tools put on a layer, in whole cells with integer arithmetic only.

// A one-cell-wide line from a to b, both ends included; each step moves to one of the eight
// neighbours.
void DrawLine(StrokeLayer& layer, PictureCell a, PictureCell b);

// The outline of `box`, one cell wide, or the whole box when `filled`.
void DrawRectangle(StrokeLayer& layer, const CellBox& box, bool filled);

// The ellipse inscribed in `box`: the cells whose centres lie inside the ellipse that passes a
// quarter cell inside the box's edges, with the middle row(s) and the middle column(s) always
// whole, so that a thin ellipse still touches all four sides of its box. The outline is those
// cells with a side on a cell outside the ellipse; without `filled` the inside stays undrawn.
void DrawOval(StrokeLayer& layer, const CellBox& box, bool filled);

// Repaints the region of `start` (cells of its colour joined through shared sides) in `black`;
// nothing when the start cell already has that colour. `stack` needs room for every cell of the
// layer. Returns the number of cells painted.
int FloodFill(StrokeLayer& layer, PictureCell start, bool black, std::span<std::uint16_t> stack);

} // namespace tg
