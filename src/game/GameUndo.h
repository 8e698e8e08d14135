#pragma once

#include "model/PuzzleDocument.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tg {

// One snapshot of the board: the codes of width x height cells, row by row.
struct GUNDO {
    std::vector<std::int16_t> cells;
    std::int16_t width = 0;
    std::int16_t height = 0;
};

// The game's undo history: snapshots up to the current board (position) and a redo list after it
// (up to end). The first snapshot is the board the game started with, so undo never goes past it.
class GameHistory {
  public:
    static constexpr int kCapacity = 2000;

    // Records the board if the history is empty or the board differs from the last snapshot. A full
    // history records nothing more (the game goes on, undo still works). True if recorded.
    bool Record(const PuzzleDocument& doc);
    // Steps back (needs at least two snapshots before the position) or forward; the snapshot is
    // copied into the board, size included. True when the board changed.
    bool Undo(PuzzleDocument& doc);
    bool Redo(PuzzleDocument& doc);
    void Clear();

    bool CanUndo() const { return position_ > 1; }
    bool CanRedo() const { return position_ < end_; }
    int position() const { return position_; }
    int end() const { return end_; }

  private:
    void Restore(PuzzleDocument& doc, const GUNDO& snapshot) const;
    std::vector<std::unique_ptr<GUNDO>> snapshots_;
    int position_ = 0;
    int end_ = 0;
};

// What the window does before entering game mode: a refusal (text and title message numbers),
// and whether the saved board was continued.
struct GameEntry {
    int text = 0; // 0: the game may start
    int title = 0;
    bool continued = false; // the saved board came back
    bool aidsActive = true; // false: a symbolic puzzle over 20 x 20 (message 284), no aids, no hint
};

// Whether a game may be played on the puzzle at all: recounts, then refuses unequal sums or empty
// tables of a plain puzzle (text and title of the refusal; text 0 when it may). Changes nothing else.
GameEntry CheckGameEntry(PuzzleDocument& doc);

// The document side of entering game mode (after the previous mode was left): recount, refuse
// unequal sums or empty tables of a plain puzzle, continue the saved board when the clues equal the
// game clue copies and its size is the current one, or start a fresh board with zero marks and an
// empty history. Sets the mode and record type to game.
GameEntry EnterGame(PuzzleDocument& doc, GameHistory& history);

// The document side of the game's end: the board goes to the saved board with the current size,
// and the game clue copies follow the clue tables again.
void LeaveGame(PuzzleDocument& doc);

// A window opened on a saved game, before it enters game mode: the board the file holds goes to
// the saved board, with the clue copies and size that let entering continue it. The file's game
// text is used up; a text that no longer decodes starts the game afresh.
void PrepareSavedGame(PuzzleDocument& doc);

// The symbolic size rule of the game: aids and hint are allowed unless the puzzle is symbolic,
// over 20 x 20, not only X and *, and without a matching certificate.
bool GameAidsAllowed(const PuzzleDocument& doc);

} // namespace tg
