#pragma once

#include "edit/PictureClipboard.h"
#include "edit/PictureTools.h"
#include "model/PuzzleDocument.h"

namespace tg {

// A block lifted out of the picture or pasted into it, floating over the base copy (the picture
// without it) until it is dropped, cancelled or deleted.
struct FloatingBlock {
    bool exists = false;
    CellBox box;         // where it lies now; while dragged it may reach past the grid's edges
    CellBox dragOrigin;  // where it lay when the current drag began
    bool lifted = false; // lifted from the picture; false for a pasted block
    PictureCell liftAt;  // the top-left cell it was lifted from
    PictureBlock block;
};

// The WorkGrid codes of `box` (inside the grid) as a block.
PictureBlock CopyBlock(const CellGrid& grid, const CellBox& box);

// Writes `block` with its top-left cell at `at` into WorkGrid (its codes, marks included) and
// PictureGrid (its colours); cells past the picture's edges are lost.
void WriteBlock(PuzzleDocument& doc, const PictureBlock& block, PictureCell at);

// Whether any cell of `box` lies inside a width x height picture.
bool Overlaps(const CellBox& box, int width, int height);

// Removes the selection marks from WorkGrid and makes PictureGrid the picture WorkGrid shows.
void DropMarks(PuzzleDocument& doc);

// PictureGrid := the colours of WorkGrid (2 black, 0 white), marks left in WorkGrid.
void PictureFromWork(PuzzleDocument& doc);

} // namespace tg
