#pragma once

#include "model/PuzzleDocument.h"

#include <cstdint>
#include <vector>

namespace tg {

// The solve-grid cells a trial changed, with their values before and after, so that the trial is
// taken back (or replayed) by touching only those cells instead of copying both grids whole.
class CellTrail {
  public:
    struct Change {
        std::uint16_t cell; // CellIndex into the grid
        std::uint8_t columnGrid;
        std::int8_t before;
        std::int8_t after;
    };

    CellTrail() { changes_.reserve(4096); }

    // Writes `value` into one grid's cell and remembers what was there.
    void Write(PuzzleDocument& doc, bool columnGrid, int cell, std::int8_t value) {
        std::int8_t& target = columnGrid ? doc.ColumnSolveGrid[cell] : doc.RowSolveGrid[cell];
        changes_.push_back(
            {static_cast<std::uint16_t>(cell), static_cast<std::uint8_t>(columnGrid), target, value});
        if (!columnGrid && target == 0) ++newlyKnown_;
        target = value;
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
        for (auto it = changes_.rbegin(); it != changes_.rend(); ++it)
            (it->columnGrid ? doc.ColumnSolveGrid : doc.RowSolveGrid)[it->cell] = it->before;
    }
    // Keeps the changes in the grids: they become the state the next trial starts from.
    void Forget() {
        changes_.clear();
        newlyKnown_ = 0;
    }
    // Makes this trail a copy of `other` (its changes still applied to the grids).
    void CopyFrom(const CellTrail& other) {
        changes_.assign(other.changes_.begin(), other.changes_.end());
        newlyKnown_ = other.newlyKnown_;
    }
    // Applies the changes again after TakeBack: the grids as the trial left them.
    void Replay(PuzzleDocument& doc) const {
        for (const Change& c : changes_)
            (c.columnGrid ? doc.ColumnSolveGrid : doc.RowSolveGrid)[c.cell] = c.after;
    }

  private:
    std::vector<Change> changes_;
    int newlyKnown_ = 0;
};

} // namespace tg
