/*
 * Fills every line's key from the solve grids: rows from RowSolveGrid, and columns from
 * ColumnSolveGrid at line height + column. A line's hash is the XOR of one table word per position
 * and code, which lets Set update it one cell at a time. Unknown cells and the padded tail add
 * nothing to the hash.
 */
#include "solver/LineKeys.h"

#include "solver/Row.h"

#include <algorithm>

namespace tg {

static_assert(kMaxBlocks + 2 < line_keys::kCodes, "every block number has its hash word");
static_assert(CellFilled == -2 && CellUnknown == 0);

void LineKeys::Load(const PuzzleDocument& doc) {
    auto load = [&](int line, int length, auto cellAt) {
        std::int8_t* row = &cells_[static_cast<std::size_t>(line) * kStride];
        std::uint64_t hash = 0;
        for (int i = 0; i < length; ++i) {
            const std::int8_t code = cellAt(i);
            row[i] = code;
            hash ^= CellHash(i, code);
        }
        std::fill(row + length, row + kStride, CellUnknown);
        hash_[line] = hash;
    };
    for (int r = 0; r < doc.height; ++r)
        load(r, doc.width, [&](int i) { return doc.RowSolveGrid[CellIndex(r, i)]; });
    for (int c = 0; c < doc.width; ++c)
        load(doc.height + c, doc.height, [&](int i) { return doc.ColumnSolveGrid[CellIndex(i, c)]; });
}

} // namespace tg
