#pragma once

#include "model/PuzzleDocument.h"

namespace tg {

class BuildRandom;

// A picture-sized black and white bitmap (non-zero black) with the grids' stride. Shapes are
// clipped to width x height; their boxes may reach beyond it.
using ShapeCanvas = CellGrid;

struct ShapeBox {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// One-pixel outlines of the ellipse inscribed in `box`, of the part of it swept counterclockwise
// (as seen on the screen) from the ray towards `from` to the ray towards `to`, and of that arc
// closed by two radii. A direction equal to the other's gives the whole ellipse.
void DrawEllipse(ShapeCanvas& canvas, int width, int height, const ShapeBox& box);
void DrawArc(ShapeCanvas& canvas, int width, int height, const ShapeBox& box, int fromX, int fromY, int toX,
             int toY);
void DrawPie(ShapeCanvas& canvas, int width, int height, const ShapeBox& box, int fromX, int fromY, int toX,
             int toY);

// Erases every horizontal run of black longer than a third of the width and every vertical run
// longer than a third of the height, both found on the bitmap as it was; a run of three cells or
// fewer is never long (small pictures would lose every shape).
void EraseLongRuns(ShapeCanvas& canvas, int width, int height);

// Fills a nearly empty picture with random ellipses, then arcs, then pie slices until each kind
// has covered its share of the picture (8 %, 8 % and 15 %), and tidies what they left: added
// cells with too few filled neighbours go again. Cells of `start` are never removed. Above mode 1
// long straight runs of a shape are erased, so that the lines do not become trivial to solve.
// `canvas` is scratch space.
void DrawRandomShapes(CellGrid& picture, const CellGrid& start, int width, int height, int mode,
                      BuildRandom& random, ShapeCanvas& canvas);

} // namespace tg
