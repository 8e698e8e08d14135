#pragma once

#include "game/GameLine.h"
#include "model/PictureCell.h"
#include "model/PuzzleDocument.h"

#include <cstdint>

namespace tg {

// The mouse buttons a stroke may start with.
enum class StrokeButton { Left, Right, Middle };

// The code a stroke paints, chosen from the pressed cell: the left button fills an unknown cell,
// the right button marks it empty, and either clears a cell that is already set; -1 no stroke.
int StrokeValue(std::uint8_t cell, StrokeButton button);

// Turns the hint's cells into ordinary ones (3 -> 1, 4 -> 2) over the board. True if any changed.
bool AcknowledgeHints(PuzzleDocument& doc);

// One stroke of the player on the board (the window's thread). Press starts it on a cell, Enter
// paints every further cell the pointer reaches while the button is held, and the straight line of
// cells from the one before (a fast drag reports cells that are not neighbours), Release ends it.
class GameStroke {
  public:
    // False (no stroke) for the middle button or a cell outside the board.
    bool Press(PuzzleDocument& doc, int row, int column, StrokeButton button);
    // True when the cell changed (the window repaints it).
    bool Enter(PuzzleDocument& doc, int row, int column);
    // Ends the stroke; true when the stroke flagged the board as changed (the worker then marks,
    // records a snapshot and checks).
    bool Release();
    int value() const { return value_; }
    bool active() const { return value_ >= 0; }
    // A cell that changed acknowledged the hint's cells: the whole board needs a repaint.
    bool hintsAcknowledged() const { return hintsAcknowledged_; }

  private:
    bool Paint(PuzzleDocument& doc, int row, int column);
    int value_ = -1;
    PictureCell last_; // the cell the pointer reached last
    bool boardChanged_ = false;
    bool hintsAcknowledged_ = false;
};

// Game state, kept by the worker: playing, solved, error in a line.
enum class GameState : int { Playing = 0, Solved = 1, Error = 2 };

struct GameStatus {
    GameState state = GameState::Playing;
    int errorLine = -1; // rows 0..height-1, then columns
};

// What a board check tells the window.
struct CheckOutcome {
    enum class Kind { Nothing, Error, Solved, Cleared, Stopped };
    Kind kind = Kind::Nothing;
    int line = -1;               // the error line (Error)
    bool solutionStored = false; // the board became the puzzle's solution (Solved)
};

// Judges one line of the board (rows first, then columns) against the current clues.
LineVerdict JudgeLine(const PuzzleDocument& doc, GRow& row, int line, const StopPoll* stop = nullptr);

// Judges every line and reports the last wrong column, else the last wrong row; a board is solved
// when no line is wrong and every cell is set (or every line has no clue). Solving a puzzle with no
// known solution stores the board as its solution. `status` follows the outcome; Cleared is given
// when an earlier error or solution no longer holds.
CheckOutcome CheckBoard(PuzzleDocument& doc, GRow& row, GameStatus& status, const StopPoll* stop = nullptr);

// The board as the puzzle's solution: SolutionPicture := filled cells, SolutionClues := the clue
// tables, solutionKnown set.
void StoreBoardAsSolution(PuzzleDocument& doc);

// The board as the picture (the window does this when the board is solved): 2 for filled, 0 else.
void BoardToPicture(PuzzleDocument& doc);

// The information bar's text for an error line: "Ошибка в ряду:" + "гориз.-" row or "верт.-"
// column (numbers from 1), from the message table's texts 218, 219, 220.
struct ErrorLineText {
    int lead = 0;   // message 218
    int kind = 0;   // message 219 (row) or 220 (column)
    int number = 0; // from 1
};
ErrorLineText DescribeErrorLine(const PuzzleDocument& doc, int line);

} // namespace tg
