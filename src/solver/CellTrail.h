#pragma once

#include "model/PuzzleDocument.h"
#include "solver/LineKeys.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

namespace tg {

// The solve-grid cells a trial changed, with their values before and after, so that the trial is
// taken back (or replayed) by touching only those cells instead of copying both grids whole. With
// `keys`, every write, take-back and replay is told to the line keys as well.
class CellTrail {
  public:
    // Laid out to be written as one little-endian word (see Write).
    struct Change {
        std::uint16_t cell; // CellIndex into the grid
        std::uint8_t columnGrid;
        std::uint8_t line;     // the line whose own grid holds the cell: its row, or its column
        std::uint8_t position; // the cell's place in that line
        std::int8_t before;
        std::int8_t after;
    };
    static_assert(sizeof(Change) == 8 && std::endian::native == std::endian::little);

    explicit CellTrail(LineKeys* keys = nullptr) : keys_(keys) { Grow(); }

    // Writes `value` into one grid's cell and remembers what was there.
    void Write(PuzzleDocument& doc, bool columnGrid, int row, int column, std::int8_t value) {
        Write(columnGrid ? doc.ColumnSolveGrid : doc.RowSolveGrid, columnGrid, CellIndex(row, column),
              columnGrid ? doc.height + column : row, columnGrid ? row : column, value);
    }
    // The same with the cell given as its grid, its index there, and its line and place in the line
    // that grid belongs to.
    void Write(SolveGrid& grid, bool columnGrid, int cell, int line, int position, std::int8_t value) {
        std::int8_t& target = grid[static_cast<std::size_t>(cell)];
        if (size_ == capacity_) [[unlikely]]
            Grow();
        // One 8-byte store rather than one per field.
        const std::uint64_t packed = static_cast<std::uint64_t>(cell) | std::uint64_t{columnGrid} << 16 |
                                     static_cast<std::uint64_t>(line) << 24 |
                                     static_cast<std::uint64_t>(position) << 32 |
                                     std::uint64_t{static_cast<std::uint8_t>(target)} << 40 |
                                     std::uint64_t{static_cast<std::uint8_t>(value)} << 48;
        std::memcpy(&changes_[size_++], &packed, sizeof packed);
        if (!columnGrid && target == 0) ++newlyKnown_; // was unknown
        if (keys_) keys_->Set(line, position, target, value);
        target = value;
    }

    int size() const { return static_cast<int>(size_); }
    const Change* begin() const { return changes_.get(); }
    const Change* end() const { return changes_.get() + size_; }
    // Cells of RowSolveGrid that were unknown and are known now.
    int newlyKnown() const { return newlyKnown_; }

    // Takes every change back, last first, and forgets them.
    void Undo(PuzzleDocument& doc) {
        TakeBack(doc);
        Forget();
    }
    // Takes every change back but remembers them, so that Replay can apply them again.
    void TakeBack(PuzzleDocument& doc) const {
        for (std::size_t i = size_; i-- > 0;) {
            const Change& c = changes_[i];
            (c.columnGrid ? doc.ColumnSolveGrid : doc.RowSolveGrid)[c.cell] = c.before;
            if (keys_) keys_->Set(c.line, c.position, c.after, c.before);
        }
    }
    // Keeps the changes in the grids: they become the state the next trial starts from.
    void Forget() {
        size_ = 0;
        newlyKnown_ = 0;
    }
    // Takes `other`'s changes over (as they stand, applied or taken back), leaving `other` with
    // this trail's old ones.
    void TakeOver(CellTrail& other) {
        changes_.swap(other.changes_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
        std::swap(newlyKnown_, other.newlyKnown_);
    }
    // Applies the changes again after TakeBack: the grids as the trial left them.
    void Replay(PuzzleDocument& doc) const {
        for (const Change& c : *this) {
            (c.columnGrid ? doc.ColumnSolveGrid : doc.RowSolveGrid)[c.cell] = c.after;
            if (keys_) keys_->Set(c.line, c.position, c.before, c.after);
        }
    }

  private:
    // Kept out of the write, which the line solves make millions of times, so that it stays small
    // enough to be inlined.
    [[gnu::noinline]] void Grow() {
        const std::size_t capacity = capacity_ == 0 ? 4096 : 2 * capacity_;
        auto changes = std::make_unique_for_overwrite<Change[]>(capacity);
        std::copy(begin(), end(), changes.get());
        changes_ = std::move(changes);
        capacity_ = capacity;
    }

    LineKeys* keys_;
    std::unique_ptr<Change[]> changes_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    int newlyKnown_ = 0;
};

} // namespace tg
