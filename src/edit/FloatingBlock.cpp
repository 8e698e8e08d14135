/*
 * Copies rectangles of WorkGrid codes into a PictureBlock and writes them back, keeping
 * PictureGrid as the unmarked colours of WorkGrid. The editor lifts a block with CopyBlock,
 * rewrites it with WriteBlock at each drag position, and uses DropMarks or PictureFromWork to
 * bring the two grids back in step.
 */
#include "edit/FloatingBlock.h"

namespace tg {

PictureBlock CopyBlock(const CellGrid& grid, const CellBox& box) {
    PictureBlock block;
    block.width = box.Width();
    block.height = box.Height();
    block.codes.reserve(static_cast<std::size_t>(block.width * block.height));
    // The box bounds are inclusive, so the codes go in row after row and match block.At(r, c);
    // nothing here clips the box, so it must lie inside the grid.
    for (int r = box.top; r <= box.bottom; ++r)
        for (int c = box.left; c <= box.right; ++c)
            block.codes.push_back(grid[static_cast<std::size_t>(CellIndex(r, c))]);
    return block;
}

void WriteBlock(PuzzleDocument& doc, const PictureBlock& block, PictureCell at) {
    for (int r = 0; r < block.height; ++r) {
        const int row = at.row + r;
        // Clipping happens cell by cell: a block whose top-left lands at column -2 writes only its
        // own columns 2 and up.
        if (row < 0 || row >= doc.height) continue;
        for (int c = 0; c < block.width; ++c) {
            const int column = at.column + c;
            if (column < 0 || column >= doc.width) continue;
            const auto i = static_cast<std::size_t>(CellIndex(row, column));
            doc.WorkGrid[i] = block.At(r, c);
            doc.PictureGrid[i] = Unmarked(block.At(r, c));
        }
    }
}

bool Overlaps(const CellBox& box, int width, int height) {
    return box.right >= 0 && box.left < width && box.bottom >= 0 && box.top < height;
}

void DropMarks(PuzzleDocument& doc) {
    for (int r = 0; r < doc.height; ++r)
        for (int c = 0; c < doc.width; ++c) {
            const auto i = static_cast<std::size_t>(CellIndex(r, c));
            // Both grids get the same unmarked code, so the selection outline leaves WorkGrid too.
            doc.WorkGrid[i] = doc.PictureGrid[i] = Unmarked(doc.WorkGrid[i]);
        }
}

void PictureFromWork(PuzzleDocument& doc) {
    for (int r = 0; r < doc.height; ++r)
        for (int c = 0; c < doc.width; ++c) {
            const auto i = static_cast<std::size_t>(CellIndex(r, c));
            doc.PictureGrid[i] = Unmarked(doc.WorkGrid[i]);
        }
}

} // namespace tg
