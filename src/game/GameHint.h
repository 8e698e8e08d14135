#pragma once

#include "game/GameBoard.h"
#include "game/GameLine.h"
#include "model/PuzzleDocument.h"
#include "solver/SolveState.h"

#include <atomic>
#include <memory>
#include <vector>

namespace tg {

// How a hint ended; the window message it is reported with is in the comment.
enum class HintKind {
    Skipped,  // the board is solved or in error: nothing is computed
    Logic,    // 1133: cells that one line's clue decides
    Search,   // 1132: one cell the unique-cell search decided
    NotFound, // 1131: nothing found
    Error,    // 1125: a line is wrong (the game state now says which)
    Silent,   // the search could not start or left its cell open: nothing revealed, no message
    Stopped,
};

struct HintCell {
    int row = 0;
    int column = 0;
    std::uint8_t code = 0; // GameHintFilled or GameHintEmpty
};

struct HintOutcome {
    HintKind kind = HintKind::Skipped;
    int line = -1; // the line the cells came from (Logic) or the wrong line (Error)
    std::vector<HintCell> cells;
};

// The hint. Lines are tried in order of fewer symbolic tokens (rows top to bottom, then columns
// left to right for each count): the first that decides cells the board leaves unknown reveals
// them. When no line does, the unique-cell search of the solver picks one cell that follows from
// the clues. Revealed cells go onto the board as 4 (filled) and 3 (empty); the previous hint's
// cells are acknowledged first. The search works on a copy of the puzzle that the engine holds,
// so the document's solve grids keep the last solving run.
class HintEngine {
  public:
    HintEngine();
    ~HintEngine();
    HintEngine(const HintEngine&) = delete;
    HintEngine& operator=(const HintEngine&) = delete;

    // `stop` is the worker's own stop flag (may be null); `poll` a further reason to give up.
    HintOutcome Serve(PuzzleDocument& doc, GRow& row, GameStatus& status,
                      const std::atomic<bool>* stop = nullptr, const StopPoll* poll = nullptr);

  private:
    HintOutcome Search(PuzzleDocument& doc, const std::atomic<bool>* stop, const StopPoll* poll);
    std::unique_ptr<PuzzleDocument> scratch_;
    std::unique_ptr<SolveState> state_;
};

} // namespace tg
