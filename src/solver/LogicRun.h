#pragma once

#include "solver/SolveState.h"
#include "solver/Worker.h"

#include <string>
#include <vector>

namespace tg {

class MessageTable;

// Why a run may not start: a message text and its title (both message numbers); 0 when it may.
struct RunRefusal {
    int text = 0;
    int title = 0;
    explicit operator bool() const { return text != 0; }
};

// The checks before a run starts: the size rule of symbolic puzzles, then (after a recount) equal
// sums and a non-empty table for plain puzzles.
RunRefusal CheckRunStart(PuzzleDocument& doc, bool conversionOrBuildRunning = false);

// Clears both solve grids and builds one Row per line, rows first. False if allocation failed.
bool PrepareRows(SolveState& state);

// Solves all lines to a fixed point: stopped, unknown cells remain, solved, contradiction (Error) or
// too complex. With a start line, only that line's flag drives the first solves and every other
// line is just reloaded from its grid.
RunResult LogicPhase(SolveState& state, WorkerEvents* events, int startLine = -1);

// The logic phase again on the state's document after its clues changed, for a check that solves
// its own copy many times: while the size stays the one the lines were made for (kept in
// `preparedWidth` and `preparedHeight`, 0 at first) they are rebuilt in place, so that a solve
// allocates nothing.
RunResult SolveFromClues(SolveState& state, int& preparedWidth, int& preparedHeight);

// Cells that neither solve grid knows.
int CountUnknown(const PuzzleDocument& doc);

// What the solve grids know, as rows of '#' (filled), '.' (empty) and '?' (unknown).
std::vector<std::string> SolveGridText(const PuzzleDocument& doc);

// The difficulty level from the counters of the last logic phase, as stored and shown (3.456 -> 34).
// Raises the push-trial, failed-trial and attribution counters to at least 1, as they stay stored.
int ComputeLevel(SolveState& state, const PuzzleDocument& doc);

// What the window (or the CLI) knows about a finished run to describe it.
struct RunOutcome {
    RunKind kind = RunKind::Logic; // as displayed: lowered to logic only when the logic phase ended the run
    int lastPhase = 1;
    RunResult result = RunResult::Stopped;
    bool symbolic = false;
    int linesSolved = 0;
    int level = 0;
    int variantCount = 0;
    bool variantCapReached = false; // the search stopped because the store held maxVariants
    bool variantBrowser = false;
    bool stepMode = false; // a step run's steps are its result: cells remaining or solved show no text
};

// The outcome of the state's last run as far as the solver knows it (the level is left 0: it comes
// from AcceptRunResult).
RunOutcome DescribeRun(const SolveState& state);

// What the grid shows once a run has ended: the solve grids as they stand, the current variant,
// or what it showed already (a step run's steps, a full run stopped among unique cells).
enum class ResultGrid { SolveGrid, Variant, Keep };
ResultGrid ResultGridShown(const RunOutcome& outcome);

// WorkGrid := RowSolveGrid as unknown, empty and filled.
void ShowSolveGrid(PuzzleDocument& doc);

// The status text of a finished run, composed from the message table.
std::string RunStatusText(const MessageTable& messages, const RunOutcome& outcome);

// The document side of a finished run with result 1 or 2: level, run results, solution bookkeeping.
// Returns the level (0 for a symbolic puzzle).
int AcceptRunResult(SolveState& state, PuzzleDocument& doc);

// The solver's worker: the logic run, and for the full and step kinds the search phases after it.
// A step run records its steps into the state's step table; a window that reads the table during
// the run creates it before the start (the run creates it only when missing).
class TSTREAM : public Worker {
  public:
    TSTREAM(SolveState& state, WorkerEvents* events) : Worker(events), state_(state) {}
    void RequestStop() override;
    RunResult result() const { return state_.runResult; }

  protected:
    void Run() override;

    SolveState& state_;
};

} // namespace tg
