/*
 * Rewrites a grid of WorkGrid codes in place for the whole-picture commands, touching only the
 * top-left width x height cells, addressed through CellIndex.
 */
#include "edit/PictureTransforms.h"

#include "edit/PictureTools.h"

#include <algorithm>
#include <utility>

namespace tg {

namespace {

std::uint8_t& At(CellGrid& grid, int row, int column) {
    return grid[static_cast<std::size_t>(CellIndex(row, column))];
}

} // namespace

void TurnClockwise(CellGrid& grid, std::int16_t& width, std::int16_t& height) {
    // A copy is needed because source and target cells overlap. The grid is cleared first so that
    // cells the changed shape uncovers read white.
    const CellGrid before = grid;
    grid.fill(PicWhite);
    for (int i = 0; i < height; ++i)
        for (int j = 0; j < width; ++j)
            At(grid, j, height - 1 - i) = before[static_cast<std::size_t>(CellIndex(i, j))];
    std::swap(width, height);
}

void MirrorLeftRight(CellGrid& grid, int width, int height) {
    for (int r = 0; r < height; ++r) {
        const auto row = grid.begin() + CellIndex(r, 0);
        std::reverse(row, row + width);
    }
}

void MirrorTopDown(CellGrid& grid, int width, int height) {
    // Only the top half is walked, so each pair is swapped once and an odd middle row stays put.
    for (int r = 0; r < height / 2; ++r)
        std::swap_ranges(grid.begin() + CellIndex(r, 0), grid.begin() + CellIndex(r, width),
                         grid.begin() + CellIndex(height - 1 - r, 0));
}

void Negative(CellGrid& grid, int width, int height) {
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            std::uint8_t& code = At(grid, r, c);
            code = code == PicBlack ? PicWhite : PicBlack;
        }
}

void ClearPicture(CellGrid& grid, int width, int height) {
    for (int r = 0; r < height; ++r)
        std::fill_n(grid.begin() + CellIndex(r, 0), width, PicWhite);
}

} // namespace tg
