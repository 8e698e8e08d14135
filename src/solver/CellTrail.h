#pragma once

#include "model/PuzzleDocument.h"
#include "solver/LineKeys.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace tg {

// The solve-grid cells a trial changed, with their values before and after, so that the trial is
// taken back (or replayed) by touching only those cells instead of copying both grids whole. With
// `keys`, every write, take-back and replay is told to the line keys as well.
class CellTrail {
  public:
    struct Change {
        std::uint16_t cell; // CellIndex into the grid
        std::uint8_t columnGrid;
        std::uint8_t line;     // the line whose own grid holds the cell: its row, or its column
        std::uint8_t position; // the cell's place in that line
        std::int8_t before;
        std::int8_t after;
    };

    explicit CellTrail(LineKeys* keys = nullptr) : keys_(keys) { changes_.reserve(4096); }

    // Writes `value` into one grid's cell and remembers what was there.
    void Write(PuzzleDocument& doc, bool columnGrid, int row, int column, std::int8_t value) {
        const int cell = CellIndex(row, column);
        std::int8_t& target = columnGrid ? doc.ColumnSolveGrid[cell] : doc.RowSolveGrid[cell];
        const Change change{static_cast<std::uint16_t>(cell),
                            static_cast<std::uint8_t>(columnGrid),
                            static_cast<std::uint8_t>(columnGrid ? doc.height + column : row),
                            static_cast<std::uint8_t>(columnGrid ? row : column),
                            target,
                            value};
        changes_.push_back(change);
        if (!columnGrid && target == 0) ++newlyKnown_;
        target = value;
        if (keys_) keys_->Set(change.line, change.position, change.before, value);
    }

    int size() const { return static_cast<int>(changes_.size()); }
    const Change* begin() const { return changes_.data(); }
    const Change* end() const { return changes_.data() + changes_.size(); }
    // Cells of RowSolveGrid that were unknown and are known now.
    int newlyKnown() const { return newlyKnown_; }

    // Takes every change back, last first, and forgets them.
    void Undo(PuzzleDocument& doc) {
        TakeBack(doc);
        Forget();
    }
    // Takes every change back but remembers them, so that Replay can apply them again.
    void TakeBack(PuzzleDocument& doc) const {
        for (auto it = changes_.rbegin(); it != changes_.rend(); ++it) {
            (it->columnGrid ? doc.ColumnSolveGrid : doc.RowSolveGrid)[it->cell] = it->before;
            if (keys_) keys_->Set(it->line, it->position, it->after, it->before);
        }
    }
    // Keeps the changes in the grids: they become the state the next trial starts from.
    void Forget() {
        changes_.clear();
        newlyKnown_ = 0;
    }
    // Takes `other`'s changes over (as they stand, applied or taken back), leaving `other` with
    // this trail's old ones.
    void TakeOver(CellTrail& other) {
        changes_.swap(other.changes_);
        std::swap(newlyKnown_, other.newlyKnown_);
    }
    // Applies the changes again after TakeBack: the grids as the trial left them.
    void Replay(PuzzleDocument& doc) const {
        for (const Change& c : changes_) {
            (c.columnGrid ? doc.ColumnSolveGrid : doc.RowSolveGrid)[c.cell] = c.after;
            if (keys_) keys_->Set(c.line, c.position, c.before, c.after);
        }
    }

  private:
    LineKeys* keys_;
    std::vector<Change> changes_;
    int newlyKnown_ = 0;
};

} // namespace tg
