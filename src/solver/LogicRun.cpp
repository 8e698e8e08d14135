/*
 * Drives the logic solve of a puzzle and turns its end into what the window shows. PrepareRows
 * makes one Row per line, rows first and then columns. LogicPhase gives every line a first pass,
 * then solves the lines flagged as changed pass after pass. TSTREAM::Run chains these on the
 * worker thread and goes on to the search phases when logic leaves cells or throws too-complex.
 * The window then reads DescribeRun's outcome through ResultGridShown, RunStatusText and
 * AcceptRunResult.
 */
#include "solver/LogicRun.h"

#include "model/DocumentOps.h"
#include "model/MessageNumbers.h"
#include "model/MessageTable.h"
#include "solver/Row.h"
#include "solver/Search.h"
#include "solver/Step.h"
#include "solver/Variant.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace tg {

SolveState::SolveState(PuzzleDocument& document) : doc(&document) {}
SolveState::~SolveState() = default;

// A size class of 3 refuses the run outright. Puzzles without symbols also need equal, non-zero
// clue totals for rows and columns. An empty RunRefusal lets the run start.
RunRefusal CheckRunStart(PuzzleDocument& doc, bool conversionOrBuildRunning) {
    if (SymbolSizeClass(doc, false, conversionOrBuildRunning) == 3) return {283, 282};
    Recount(doc);
    if (doc.record.symbolCount == 0) {
        if (doc.rowSum != doc.columnSum) return {274, 275};
        if (doc.rowSum == 0 || doc.columnSum == 0) return {206, 205};
    }
    return {};
}

// Clears both solve grids and drops every old Row before making the new ones. If an allocation
// fails it returns false, and the rows made up to that point stay in place.
bool PrepareRows(SolveState& state) {
    PuzzleDocument& doc = *state.doc;
    doc.RowSolveGrid.fill(0);
    doc.ColumnSolveGrid.fill(0);
    state.rows.fill(nullptr);
    for (auto& row : state.rowStore)
        row.reset();
    const int lines = doc.height + doc.width;
    for (int line = 0; line < lines; ++line) {
        Row* row = new (std::nothrow) Row(state, line);
        if (!row) return false;
        state.rowStore[line].reset(row);
        state.rows[line] = row;
    }
    return true;
}

// A cell counts as unknown only when neither grid has settled it.
int CountUnknown(const PuzzleDocument& doc) {
    int unknown = 0;
    for (int r = 0; r < doc.height; ++r)
        for (int c = 0; c < doc.width; ++c)
            if (doc.RowSolveGrid[CellIndex(r, c)] == 0 && doc.ColumnSolveGrid[CellIndex(r, c)] == 0)
                ++unknown;
    return unknown;
}

// Reads the row grid first and falls back to the column grid where the row grid is unknown: '?' is
// unknown, '.' is empty, and '#' is any other code, filled or a block number.
std::vector<std::string> SolveGridText(const PuzzleDocument& doc) {
    std::vector<std::string> rows;
    for (int r = 0; r < doc.height; ++r) {
        std::string row;
        for (int c = 0; c < doc.width; ++c) {
            int code = doc.RowSolveGrid[CellIndex(r, c)];
            if (code == CellUnknown) code = doc.ColumnSolveGrid[CellIndex(r, c)];
            row += code == CellUnknown ? '?' : code == CellEmpty ? '.' : '#';
        }
        rows.push_back(row);
    }
    return rows;
}

// A negative startLine means a full run: all change flags are cleared and every line is solved in
// first-pass mode. Otherwise the other lines only reload from the grid, while the start line is
// neither solved nor reloaded and keeps its flag for the later passes.
RunResult LogicPhase(SolveState& state, WorkerEvents* events, int startLine) {
    PuzzleDocument& doc = *state.doc;
    const int lines = doc.height + doc.width;
    state.ResetLevelCounters();
    if (startLine < 0) state.lineChanged.fill(0);
    // Symbolic lines can be slow enough for the window to show which line is being solved.
    const bool report = events && doc.record.symbolCount > 0 && !state.conversionRunning && !state.stepMode;
    state.inLogicRun = true;
    RunResult result;
    try {
        for (int line = 0; line < lines; ++line) {
            if (report) events->Post(WorkerEvent::Progress(line));
            if (startLine < 0)
                state.rows[line]->SolveLine(SolveFirstPass);
            else if (line != startLine)
                state.rows[line]->LoadFromGrid();
            if (state.StopRequested()) throw SolveAbort{AbortCode::Stopped};
        }
        // Repeats the passes for as long as the last pass solved any flagged line.
        for (bool solvedAny = true; solvedAny;) {
            solvedAny = false;
            for (int line = 0; line < lines; ++line) {
                if (!state.lineChanged[line]) continue;
                if (report && !state.otherWorkerRunning) events->Send(WorkerEvent::Progress(line));
                state.rows[line]->SolveLine(SolveLaterPass);
                solvedAny = true;
                if (state.StopRequested()) throw SolveAbort{AbortCode::Stopped};
            }
        }
        // Any cell that is unknown in both grids after the passes makes the result CellsRemain.
        result = CountUnknown(doc) > 0 ? RunResult::CellsRemain : RunResult::Solved;
    } catch (const SolveAbort& abort) {
        result = abort.code == AbortCode::Stopped     ? RunResult::Stopped
                 : abort.code == AbortCode::LineError ? RunResult::Error
                                                      : RunResult::TooComplex;
    }
    state.inLogicRun = false;
    return result;
}

RunResult SolveFromClues(SolveState& state, int& preparedWidth, int& preparedHeight) {
    PuzzleDocument& doc = *state.doc;
    // At the prepared size the existing Rows are rebuilt from their clues rather than reallocated.
    // Otherwise the remembered size is zeroed first, so a failed PrepareRows forces a fresh
    // preparation on the next call.
    if (preparedWidth == doc.width && preparedHeight == doc.height) {
        doc.RowSolveGrid.fill(0);
        doc.ColumnSolveGrid.fill(0);
        for (int line = 0; line < doc.height + doc.width; ++line)
            state.rows[static_cast<std::size_t>(line)]->BuildFromClue(true);
    } else {
        preparedWidth = preparedHeight = 0;
        if (!PrepareRows(state)) return RunResult::Error;
        preparedWidth = doc.width;
        preparedHeight = doc.height;
    }
    return LogicPhase(state, nullptr);
}

// Symbolic puzzles get level 0. The three counters are raised to at least 1 in the state itself,
// so each logarithm is at least ln 2. Here p is the token count and q the clue total, both
// defaulting to 3 when too small.
int ComputeLevel(SolveState& state, const PuzzleDocument& doc) {
    if (doc.record.symbolCount > 0) return 0;
    double p = doc.rowTokenCount + doc.columnTokenCount;
    double q = doc.rowSum + doc.columnSum;
    if (p == 0) p = 3;
    // ln(q) divides the level; a total below 2 would make it meaningless (or infinite).
    if (q < 2) q = 3;
    state.pushTrials = std::max<std::int16_t>(state.pushTrials, 1);
    state.failedPushTrials = std::max<std::int16_t>(state.failedPushTrials, 1);
    state.attributions = std::max<std::int16_t>(state.attributions, 1);
    double s = std::log(2.0 * state.pushTrials) + std::log(3.0 * state.failedPushTrials) +
               std::log(3.0 * state.attributions) + state.growthFew / 2 + state.growthMany;
    if (s < 0) s = 0;
    // For example, s = 3 with ln q = 2 and ln(2p) = 2 gives 3/2 × 4/2 = 3.0.
    const double level = s / std::log(q) * (2.0 * std::log(2.0 * p) / std::log(q));
    // Tenths are kept by truncation, so 3.0 returns 30 and 3.47 returns 34.
    return static_cast<int>(static_cast<long long>(level * 100) / 10);
}

RunOutcome DescribeRun(const SolveState& state) {
    RunOutcome o;
    o.kind = state.runKind;
    o.lastPhase = state.runPhase;
    o.result = state.runResult;
    o.symbolic = state.doc->record.symbolCount > 0;
    o.linesSolved = state.linesSolved;
    o.variantCount = state.variants ? state.variants->count() : 0;
    o.variantCapReached = state.variants && state.variants->capReached();
    o.variantBrowser = o.variantCount >= 2;
    o.stepMode = state.stepMode;
    return o;
}

ResultGrid ResultGridShown(const RunOutcome& o) {
    // The variant table applies from phase 3 on or once at least two variants exist.
    const bool variantTable = o.lastPhase >= 3 || o.variantBrowser;
    if (o.stepMode && (o.result == RunResult::CellsRemain || o.result == RunResult::Solved))
        return ResultGrid::Keep;
    if (variantTable) {
        if (o.result == RunResult::Error) return ResultGrid::Keep;
        // Solved with no variants keeps the grid; a stop with variants found shows a variant.
        if (o.result == RunResult::Solved || (o.result == RunResult::Stopped && o.variantCount > 0))
            return o.variantCount > 0 ? ResultGrid::Variant : ResultGrid::Keep;
        return ResultGrid::SolveGrid;
    }
    // Without the variant table, a non-logic run that was stopped keeps the grid; every other case
    // shows the solve grid.
    if (o.kind != RunKind::Logic && o.result == RunResult::Stopped)
        return ResultGrid::Keep; // stopped among unique cells
    return ResultGrid::SolveGrid;
}

// Reads only RowSolveGrid: unknown and empty map across, and any other code counts as filled.
void ShowSolveGrid(PuzzleDocument& doc) {
    for (int r = 0; r < doc.height; ++r)
        for (int c = 0; c < doc.width; ++c) {
            const std::int8_t code = doc.RowSolveGrid[CellIndex(r, c)];
            doc.WorkGrid[CellIndex(r, c)] = code == CellUnknown ? WorkUnknown
                                            : code == CellEmpty ? WorkEmpty
                                                                : WorkFilled;
        }
}

std::string RunStatusText(const MessageTable& m, const RunOutcome& o) {
    const bool variantTable = o.lastPhase >= 3 || o.variantBrowser;
    // Checks the cases in the same order as ResultGridShown so that the text matches the grid
    // shown. A step-mode run that ended solved or with cells left gets no text.
    if (o.stepMode && (o.result == RunResult::CellsRemain || o.result == RunResult::Solved)) return {};
    if (o.result == RunResult::Error) return m.Message(245);
    if (o.kind == RunKind::Logic && !variantTable) {
        switch (o.result) {
        case RunResult::Stopped:
            return m.Message(246);
        case RunResult::Solved: {
            std::string text = m.Message(247);
            if (o.symbolic) text += m.Message(248);
            text += "st-" + std::to_string(o.linesSolved);
            // Only non-symbolic puzzles show the level, taken from o.level.
            if (!o.symbolic) text += " , " + m.Message(249) + "- " + std::to_string(o.level);
            return text;
        }
        default:
            return m.Message(207);
        }
    }
    if (!variantTable) {
        switch (o.result) {
        case RunResult::Stopped:
            return m.Message(213);
        case RunResult::Solved:
            return m.Message(210);
        default:
            return o.symbolic ? m.Message(238) : m.Message(msg::kNoUnique);
        }
    }
    switch (o.result) {
    case RunResult::Stopped: {
        std::string text = m.Message(246);
        if (o.variantCount > 0) text += m.Message(250) + std::to_string(o.variantCount);
        return text;
    }
    case RunResult::Solved:
        return m.Message(214) + " " + std::to_string(o.variantCount);
    default:
        return m.Message(251);
    }
}

int AcceptRunResult(SolveState& state, PuzzleDocument& doc) {
    const int level = ComputeLevel(state, doc);
    doc.record.level = static_cast<std::int16_t>(level);
    // Only table mode records the run's phase and result. The solution is known only when the run
    // solved it, the solution matches and the stored picture is not all zero.
    if (doc.mode == ModeTable) {
        doc.record.runKind = state.runPhase;
        doc.record.runResult = static_cast<std::int16_t>(state.runResult);
        bool pictureEmpty = std::all_of(doc.record.SolutionPicture.begin(), doc.record.SolutionPicture.end(),
                                        [](std::uint8_t c) { return c == 0; });
        doc.solutionKnown() = SolutionMatches(doc) && !pictureEmpty && state.runResult == RunResult::Solved;
        if (state.runResult == RunResult::Solved && !doc.solutionKnown()) {
            for (int i = 0; i < kGridCells; ++i)
                doc.PictureGrid[i] = doc.RowSolveGrid[i] == CellFilled || doc.RowSolveGrid[i] > 0 ? 2 : 0;
            RecordSolution(doc);
        }
    }
    return level;
}

void TSTREAM::RequestStop() {
    Worker::RequestStop();
    // Also raises the document's own stop flag, so code that polls the document sees the stop as
    // well.
    state_.doc->stopRequested.store(true, std::memory_order_relaxed);
}

void TSTREAM::Run() {
    state_.workerStop = StopFlag();
    state_.runPhase = 0;
    state_.uniqueCellsFound = 0;
    state_.variants.reset();
    // The step recorder is set up only in step mode and is cleared again before RunEnded.
    if (state_.stepMode) {
        if (!state_.steps) state_.steps = std::make_unique<HandSteps>(state_);
        state_.steps->Clear();
        state_.stepRecorder = state_.steps.get();
    }
    RunResult result;
    if (!PrepareRows(state_)) {
        result = RunResult::Error;
    } else {
        state_.runPhase = 1;
        Send(WorkerEvent::Of(WorkerEvent::Kind::PhaseChanged));
        result = LogicPhase(state_, events_);
        // A run asked for more than logic goes on to search only when logic left cells or gave up
        // as too complex. Otherwise its kind drops to Logic, so the outcome is read as a logic
        // run's.
        if (state_.runKind != RunKind::Logic) {
            if (result == RunResult::CellsRemain || result == RunResult::TooComplex) {
                state_.runPhase = 2;
                Send(WorkerEvent::Of(WorkerEvent::Kind::PhaseChanged));
                result = SearchPhases(state_, events_);
            } else {
                state_.runKind = RunKind::Logic;
            }
        }
    }
    state_.runResult = result;
    state_.stepRecorder = nullptr;
    // The stop pointer is dropped before RunEnded, so the state no longer refers to the worker's
    // flag.
    state_.workerStop = nullptr;
    Send(WorkerEvent::Of(WorkerEvent::Kind::RunEnded));
}

} // namespace tg
