#pragma once

#include "model/PuzzleDocument.h"

namespace tg {

// The whole-picture commands on the top-left width x height part of a grid of WorkGrid codes.

// A quarter turn clockwise: row i, column j moves to row j, column height - 1 - i, and the
// picture becomes height wide and width high.
void TurnClockwise(CellGrid& grid, std::int16_t& width, std::int16_t& height);
// Column j moves to column width - 1 - j.
void MirrorLeftRight(CellGrid& grid, int width, int height);
// Row i moves to row height - 1 - i.
void MirrorTopDown(CellGrid& grid, int width, int height);
// Black cells become white and every other cell black.
void Negative(CellGrid& grid, int width, int height);
// Every cell becomes white.
void ClearPicture(CellGrid& grid, int width, int height);

} // namespace tg
