/*
 * Serves one hint by writing, in hint codes, the cells that a line solve or else a whole-puzzle
 * search can settle. Serve tries the lines in order of rising symbol count and returns the cells
 * of the first line whose solve settles an unknown board cell. Only when no line does this does it
 * call Search, which copies the clues and the board into the engine's scratch document and runs
 * METODX there. Both steps report errors, stops and the cells they set through a HintOutcome.
 */
#include "game/GameHint.h"

#include "solver/LogicRun.h"
#include "solver/Row.h"
#include "solver/Search.h"

namespace tg {

HintEngine::HintEngine()
    : scratch_(std::make_unique<PuzzleDocument>()), state_(std::make_unique<SolveState>(*scratch_)) {}

HintEngine::~HintEngine() = default;

namespace {

HintOutcome Ended(HintKind kind, int line = -1) {
    HintOutcome out;
    out.kind = kind;
    out.line = line;
    return out;
}

} // namespace

HintOutcome HintEngine::Serve(PuzzleDocument& doc, GRow& row, GameStatus& status,
                              const std::atomic<bool>* stop, const StopPoll* poll) {
    // Hints are given only while the game is playing.
    if (status.state != GameState::Playing) return Ended(HintKind::Skipped);
    // Earlier hint cells become ordinary first, so they count as set board cells below.
    AcknowledgeHints(doc);
    const int lines = doc.height + doc.width;
    // The lines with fewer symbols are the easier ones to follow for the player.
    int most = 0;
    for (int line = 0; line < lines; ++line) {
        row.LoadBoard(doc, line);
        most = std::max(most, row.symbolCount());
    }
    // E.g. lines with no symbols are solved in the first pass and lines with one symbol in the
    // second.
    for (int c = 0; c <= most; ++c) {
        for (int line = 0; line < lines; ++line) {
            if (!row.LoadBoard(doc, line)) {
                status = {GameState::Error, line};
                return Ended(HintKind::Error, line);
            }
            if (row.symbolCount() != c) continue;
            const LineVerdict verdict = row.Solve(poll);
            // Either the row's poll or the worker's flag ends the hint.
            if (row.stopped() || (stop && stop->load(std::memory_order_relaxed)))
                return Ended(HintKind::Stopped);
            if (verdict == LineVerdict::Wrong) {
                status = {GameState::Error, line};
                return Ended(HintKind::Error, line);
            }
            HintOutcome out = Ended(HintKind::Logic, line);
            for (int i = 0; i < row.length(); ++i) {
                // Only board-unknown cells that the solve settles become hint cells.
                if (row.input(i) != 0 || row.solved(i) == 0) continue;
                const int r = line < doc.height ? line : i, col = line < doc.height ? i : line - doc.height;
                const std::uint8_t code = row.solved(i) == -1 ? GameHintEmpty : GameHintFilled;
                doc.WorkGrid[CellIndex(r, col)] = code;
                out.cells.push_back({r, col, code});
            }
            if (!out.cells.empty()) return out;
        }
    }
    return Search(doc, stop, poll);
}

HintOutcome HintEngine::Search(PuzzleDocument& doc, const std::atomic<bool>* stop, const StopPoll* poll) {
    PuzzleDocument& s = *scratch_;
    s.width = doc.width;
    s.height = doc.height;
    s.RowClues = doc.RowClues;
    s.ColumnClues = doc.ColumnClues;
    s.record.symbolCount = doc.record.symbolCount;
    // Cleared so that an earlier stop request on the reused scratch document doesn't end this
    // search.
    s.stopRequested.store(false);
    state_->workerStop = stop;
    state_->stopPoll = poll;
    if (!PrepareRows(*state_)) return Ended(HintKind::Silent);
    // Both solve grids start from the board's cells in solver coding.
    for (int r = 0; r < doc.height; ++r)
        for (int c = 0; c < doc.width; ++c)
            s.RowSolveGrid[CellIndex(r, c)] = s.ColumnSolveGrid[CellIndex(r, c)] =
                BoardLineCode(doc.WorkGrid[CellIndex(r, c)]);
    METODX unique(*state_, nullptr, nullptr);
    int row = -1, column = -1;
    const UniqueResult result = unique.Run(true, &row, &column);
    if (result == UniqueResult::Stopped) return Ended(HintKind::Stopped);
    if (result != UniqueResult::Solved || row < 0 || column < 0) return Ended(HintKind::NotFound);
    const std::int8_t value = s.RowSolveGrid[CellIndex(row, column)];
    if (value == CellUnknown) return Ended(HintKind::Silent);
    // Any positive code counts as filled; any other code that is neither empty nor filled gives no
    // hint.
    if (value != CellEmpty && value != CellFilled && value <= 0) return Ended(HintKind::NotFound);
    const std::uint8_t code = value == CellEmpty ? GameHintEmpty : GameHintFilled;
    doc.WorkGrid[CellIndex(row, column)] = code;
    HintOutcome out = Ended(HintKind::Search);
    out.cells.push_back({row, column, code});
    return out;
}

} // namespace tg
