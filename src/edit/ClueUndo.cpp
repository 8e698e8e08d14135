/*
 * Keeps a linear history of both clue tables. Each record holds every line's used tokens with its
 * end value, the size, and the solution picture when one is known. Push flattens the tables; it
 * either trades the picture with an equal current record, or drops the redo tail and appends a new
 * record. Undo and Redo move the count by one and unflatten the chosen record back into the
 * document. Push, unless the history is full, and every step end in Finish, which recomputes
 * solutionKnown and, after an applied record, rebuilds the work grid.
 */
#include "edit/ClueUndo.h"

#include "model/DocumentOps.h"

#include <algorithm>

namespace tg {

namespace {

// The used part of `lines` lines, each followed by an end value (a full line gets EndOfLine, so
// that every line of a record ends in one).
std::vector<ClueToken> Flatten(const ClueTable& table, int lines) {
    std::vector<ClueToken> tokens;
    for (int i = 0; i < lines; ++i) {
        const ClueLine& line = table[static_cast<std::size_t>(i)];
        const int n = LineTokenCount(line);
        tokens.insert(tokens.end(), line.begin(), line.begin() + n);
        // A full line has no slot for an end value, so EndOfLine is appended here; Unflatten drops
        // it again, which brings the table back slot for slot.
        tokens.push_back(n < kMaxLineTokens ? line[static_cast<std::size_t>(n)] : EndOfLine);
    }
    return tokens;
}

void Unflatten(const std::vector<ClueToken>& tokens, ClueTable& table) {
    // Every line is cleared first, so lines the record does not hold stay empty.
    table.fill({});
    std::size_t line = 0, slot = 0;
    for (const ClueToken t : tokens) {
        if (IsLineEnd(t)) {
            // A line that filled all kMaxLineTokens slots gets no end value, as Flatten found it.
            if (slot < kMaxLineTokens) table[line][slot] = t;
            ++line, slot = 0;
        } else {
            table[line][slot++] = t;
        }
    }
}

// The same tokens in every line, whichever end value each line carries.
bool SameTokens(const std::vector<ClueToken>& a, const std::vector<ClueToken>& b) {
    // The lengths must match too. End values compare equal to one another, so a difference between
    // EndOfLine and EndOfLastLine alone makes no new record.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](ClueToken x, ClueToken y) { return x == y || (IsLineEnd(x) && IsLineEnd(y)); });
}

// Packs width cells per row, taken from where CellIndex puts each row; a 3 x 2 puzzle gives 6
// bytes.
std::vector<std::uint8_t> PictureOf(const PuzzleDocument& doc) {
    std::vector<std::uint8_t> picture;
    picture.reserve(static_cast<std::size_t>(doc.width * doc.height));
    for (int r = 0; r < doc.height; ++r) {
        const auto row = doc.record.SolutionPicture.begin() + CellIndex(r, 0);
        picture.insert(picture.end(), row, row + doc.width);
    }
    return picture;
}

// The record's picture becomes the window's solution, for the record's tables and size.
void RestorePicture(PuzzleDocument& doc, const DUNDO& record) {
    // Cells outside the record's size are zeroed.
    doc.record.SolutionPicture.fill(0);
    for (int r = 0; r < record.height; ++r)
        std::copy_n(record.picture.begin() + r * record.width, record.width,
                    doc.record.SolutionPicture.begin() + CellIndex(r, 0));
    doc.solutionKnown() = true;
    // The solution tables are copied from the document's current tables, so these must already be
    // the record's. Apply unflattens before calling this, and Push calls it only when the tables
    // equal the record.
    doc.record.SolutionRowClues = doc.RowClues;
    doc.record.SolutionColumnClues = doc.ColumnClues;
    doc.record.recordWidth = record.width;
    doc.record.recordHeight = record.height;
}

void Apply(PuzzleDocument& doc, const DUNDO& record) {
    doc.width = record.width;
    doc.height = record.height;
    Unflatten(record.rowTokens, doc.RowClues);
    Unflatten(record.columnTokens, doc.ColumnClues);
    if (record.hasPicture) RestorePicture(doc, record);
}

} // namespace

ClueUndoOutcome ClueUndoHistory::Push(PuzzleDocument& doc) {
    // The check is on the redo mark, not the count: with 1999 records stored, a push is ignored
    // even after undoing, and only the command states come back.
    if (redoMark() >= kMaxRecords) return Refresh();
    DUNDO now;
    now.width = doc.width;
    now.height = doc.height;
    now.rowTokens = Flatten(doc.RowClues, doc.height);
    now.columnTokens = Flatten(doc.ColumnClues, doc.width);
    if (count_ > 0) {
        DUNDO& current = records_[static_cast<std::size_t>(count_ - 1)];
        // No record is added on this path, so a push of unchanged tables keeps the redo tail.
        if (current.width == now.width && current.height == now.height &&
            SameTokens(current.rowTokens, now.rowTokens) &&
            SameTokens(current.columnTokens, now.columnTokens)) {
            if (!current.hasPicture && doc.solutionKnown()) {
                current.picture = PictureOf(doc);
                current.hasPicture = true;
            } else if (current.hasPicture && !doc.solutionKnown()) {
                RestorePicture(doc, current);
            }
            return Finish(doc, false, false);
        }
    }
    if (doc.solutionKnown()) {
        now.picture = PictureOf(doc);
        now.hasPicture = true;
    }
    // Drops the redo tail. With 5 records and count 3, records 4 and 5 go, and the new record
    // becomes record 4, both current and redo mark.
    records_.resize(static_cast<std::size_t>(count_));
    records_.push_back(std::move(now));
    count_ = redoMark();
    return Finish(doc, false, false);
}

ClueUndoOutcome ClueUndoHistory::Undo(PuzzleDocument& doc) {
    return Step(doc, -1);
}

ClueUndoOutcome ClueUndoHistory::Redo(PuzzleDocument& doc) {
    return Step(doc, +1);
}

ClueUndoOutcome ClueUndoHistory::Step(PuzzleDocument& doc, int direction) {
    const int to = count_ + direction;
    // Undo stops at record 1, the base, and redo stops at the redo mark. An out-of-range step
    // changes nothing but still recomputes solutionKnown.
    if (to < 1 || to > redoMark()) return Finish(doc, false, false);
    count_ = to;
    Apply(doc, records_[static_cast<std::size_t>(count_ - 1)]);
    // Recount is evaluated as an argument, so it runs on the applied tables before Finish checks
    // SolutionMatches.
    return Finish(doc, true, Recount(doc));
}

ClueUndoOutcome ClueUndoHistory::Refresh() const {
    ClueUndoOutcome out;
    out.canUndo = CanUndo();
    out.canRedo = CanRedo();
    return out;
}

// Whether the restored tables are the solved ones decides what the grid shows: the solution, or
// nothing.
ClueUndoOutcome ClueUndoHistory::Finish(PuzzleDocument& doc, bool applied, bool depthChanged) const {
    doc.solutionKnown() = SolutionMatches(doc);
    if (applied) {
        // WorkGrid and SolutionPicture share an index. A cell is filled where the known solution
        // has a nonzero byte and unknown everywhere else, including every cell when no solution is
        // known.
        for (std::size_t i = 0; i < doc.WorkGrid.size(); ++i)
            doc.WorkGrid[i] =
                doc.solutionKnown() && doc.record.SolutionPicture[i] != 0 ? WorkFilled : WorkUnknown;
    }
    ClueUndoOutcome out = Refresh();
    out.applied = applied;
    out.depthChanged = depthChanged;
    return out;
}

} // namespace tg
