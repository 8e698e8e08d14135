/*
 * Keeps the game's undo history as whole-board snapshots and handles the document's side of
 * entering, leaving and reopening a game. Record, Undo and Redo move position_ through snapshots_,
 * and end_ marks the end of the redo list. EnterGame continues the saved board only when the clue
 * tables still equal the copies that LeaveGame took and the size is unchanged; otherwise it clears
 * the marks, the board and the history. PrepareSavedGame decodes a file's game text into the board
 * and then calls LeaveGame, so a following EnterGame continues that board.
 */
#include "game/GameUndo.h"

#include "model/DocumentOps.h"
#include "model/MessageNumbers.h"
#include "model/PuzzleFile.h"

namespace tg {

bool GameHistory::Record(const PuzzleDocument& doc) {
    if (end_ > 0) {
        // The comparison uses the snapshot the board currently shows (position_ - 1), not the last
        // redo entry, so returning to the undone-to board records nothing.
        const GUNDO& last = *snapshots_[position_ - 1];
        bool same = last.width == doc.width && last.height == doc.height;
        for (int r = 0; r < doc.height && same; ++r)
            for (int c = 0; c < doc.width && same; ++c)
                same = last.cells[r * doc.width + c] == doc.WorkGrid[CellIndex(r, c)];
        if (same) return false;
    }
    // The capacity test counts redo entries too, because end_ includes them.
    if (end_ >= kCapacity) return false;
    snapshots_.resize(position_); // a new move cuts the redo list
    auto snapshot = std::make_unique<GUNDO>();
    snapshot->width = doc.width;
    snapshot->height = doc.height;
    snapshot->cells.reserve(static_cast<std::size_t>(doc.width * doc.height + 12));
    for (int r = 0; r < doc.height; ++r)
        for (int c = 0; c < doc.width; ++c)
            snapshot->cells.push_back(doc.WorkGrid[CellIndex(r, c)]);
    snapshots_.push_back(std::move(snapshot));
    // Position and end both land just past the new snapshot, leaving no redo. For example, with
    // position 3 and end 5, the list is cut to 3 entries, the push makes 4, and position = end =
    // 4.
    end_ = ++position_;
    return true;
}

// The size comes from the snapshot first, so the loops and the cell index follow the snapshot's
// width and height.
void GameHistory::Restore(PuzzleDocument& doc, const GUNDO& snapshot) const {
    doc.width = snapshot.width;
    doc.height = snapshot.height;
    for (int r = 0; r < doc.height; ++r)
        for (int c = 0; c < doc.width; ++c)
            doc.WorkGrid[CellIndex(r, c)] = static_cast<std::uint8_t>(snapshot.cells[r * doc.width + c]);
}

bool GameHistory::Undo(PuzzleDocument& doc) {
    // Position 1 is only the starting board. From position 3, undo moves to 2 and restores
    // snapshots_[1].
    if (position_ < 2) return false;
    --position_;
    Restore(doc, *snapshots_[position_ - 1]);
    return true;
}

bool GameHistory::Redo(PuzzleDocument& doc) {
    if (position_ >= end_) return false;
    // Restores the entry just after the current position, then advances past it.
    Restore(doc, *snapshots_[position_]);
    ++position_;
    return true;
}

void GameHistory::Clear() {
    snapshots_.clear();
    position_ = end_ = 0;
}

namespace {

bool TablesEqual(const ClueTable& a, const ClueTable& b, int lines) {
    for (int l = 0; l < lines; ++l)
        for (int t = 0; t < kMaxLineTokens; ++t) {
            // Tokens must match until a line end, and end markers of different values count as
            // equal. The scan stops at the first end in `a`.
            if (a[l][t] != b[l][t] && !(IsLineEnd(a[l][t]) && IsLineEnd(b[l][t]))) return false;
            if (IsLineEnd(a[l][t])) break;
        }
    return true;
}

} // namespace

bool GameAidsAllowed(const PuzzleDocument& doc) {
    const int sizeClass = SymbolSizeClass(doc, false);
    return sizeClass != 3;
}

GameEntry CheckGameEntry(PuzzleDocument& doc) {
    Recount(doc);
    if (doc.record.symbolCount == 0) {
        // Only puzzles with no symbols are checked. The sums must match first, and then two zero
        // sums are refused as empty.
        if (doc.rowSum != doc.columnSum) return {msg::kSumsDiffer, msg::kSumsDifferTitle};
        if (doc.rowSum == 0 && doc.columnSum == 0) return {msg::kEmptyTable, msg::kEmptyTableTitle};
    }
    return {};
}

GameEntry EnterGame(PuzzleDocument& doc, GameHistory& history) {
    if (GameEntry refused = CheckGameEntry(doc); refused.text != 0) return refused;
    GameEntry entry;
    if (TablesEqual(doc.RowClues, doc.GameRowClueCopy, doc.height) &&
        TablesEqual(doc.ColumnClues, doc.GameColumnClueCopy, doc.width) && doc.gameWidth == doc.width &&
        doc.gameHeight == doc.height) {
        // The saved board moves into the board and the saved copy is zeroed.
        doc.WorkGrid = doc.SavedWorkGrid;
        doc.SavedWorkGrid.fill(0);
        entry.continued = true;
    } else {
        for (auto& line : doc.GameRowTokenState)
            line.fill(0);
        for (auto& line : doc.GameColumnTokenState)
            line.fill(0);
        doc.WorkGrid.fill(0);
        doc.SavedWorkGrid.fill(0);
        history.Clear();
    }
    doc.mode = ModeGame;
    doc.record.type = ModeGame;
    entry.aidsActive = GameAidsAllowed(doc);
    // Without aids, the history starts empty even when the board was continued.
    if (!entry.aidsActive) history.Clear();
    return entry;
}

void LeaveGame(PuzzleDocument& doc) {
    doc.SavedWorkGrid = doc.WorkGrid;
    doc.gameWidth = doc.width;
    doc.gameHeight = doc.height;
    doc.GameRowClueCopy = doc.RowClues;
    doc.GameColumnClueCopy = doc.ColumnClues;
}

void PrepareSavedGame(PuzzleDocument& doc) {
    if (doc.record.gameText) {
        doc.WorkGrid.fill(0);
        // A text that fails to decode leaves the board all zeros. The text is dropped either way.
        if (!DecodeGameLine(*doc.record.gameText, doc.width, doc.height, doc.WorkGrid)) doc.WorkGrid.fill(0);
        doc.record.gameText.reset();
    }
    LeaveGame(doc);
    doc.mode = ModeTable;
}

} // namespace tg
