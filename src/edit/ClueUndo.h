#pragma once

#include "model/PuzzleDocument.h"

#include <cstdint>
#include <vector>

namespace tg {

// One state of both clue tables: the used part of every line (its tokens and its end value),
// the size, and the solution picture when one was known.
struct DUNDO {
    std::vector<ClueToken> rowTokens;
    std::vector<ClueToken> columnTokens;
    std::int16_t width = 0;
    std::int16_t height = 0;
    std::vector<std::uint8_t> picture; // width x height bytes of SolutionPicture, row-major
    bool hasPicture = false;
};

// What an undo history operation asks of the window afterwards.
struct ClueUndoOutcome {
    bool applied = false;      // a record was applied: repaint, size label, clue depths
    bool depthChanged = false; // Recount changed a clue depth
    bool canUndo = false;      // "Отменить"
    bool canRedo = false;      // "Восстановить"
};

// The linear undo and redo history of a window's clue tables. Records are numbered from 1; the
// record last applied is the current one (count c), and redo can walk up to the redo mark m.
// The first push makes the base record, which undo never goes behind.
//
// The history refuses nothing by itself: in step mode, and while a solver or conversion thread
// owns the tables, the session does not call it at all.
class ClueUndoHistory {
  public:
    static constexpr int kMaxRecords = 1999;

    // Records the tables as they are. A full history ignores it. Tables equal to the current
    // record make no record, but trade the picture with it: a picture known now is added to the
    // record, and a record's picture comes back to a window that has lost its own. Otherwise the
    // redo tail is dropped and the new record becomes the current one and the redo mark.
    ClueUndoOutcome Push(PuzzleDocument& doc);
    // Steps back to the previous record (not behind the base) and applies it. A shown solve
    // result is the caller's to clear first.
    ClueUndoOutcome Undo(PuzzleDocument& doc);
    // Steps forward to the next record up to the redo mark and applies it.
    ClueUndoOutcome Redo(PuzzleDocument& doc);
    // Only the enabling of the two commands, for a window that has just become active.
    ClueUndoOutcome Refresh() const;

    int count() const { return count_; }
    int redoMark() const { return static_cast<int>(records_.size()); }
    bool CanUndo() const { return count_ > 1; }
    bool CanRedo() const { return count_ != redoMark(); }

  private:
    ClueUndoOutcome Finish(PuzzleDocument& doc, bool applied, bool depthChanged) const;
    ClueUndoOutcome Step(PuzzleDocument& doc, int direction);

    std::vector<DUNDO> records_; // records_[c - 1] is record c; the last one is the redo mark
    int count_ = 0;
};

} // namespace tg
