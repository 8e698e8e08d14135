#pragma once

#include "model/PuzzleDocument.h"
#include "solver/LogicRun.h"
#include "solver/SolveState.h"

#include <atomic>
#include <memory>

namespace tg::cli {

// One run of the solver on a puzzle as a window in table mode holds it: the same for solve and
// check, so that both give one puzzle the same verdict.
struct SolveRun {
    std::unique_ptr<SolveState> state;
    RunOutcome outcome; // with the level of a run that solved or left cells open
};

// Runs `kind` on `doc` (which CheckRunStart accepted) on the calling thread. Raising `stop` (or
// `alsoStop`, when given) ends the run as the window's stop command does; a search stops by itself
// at `maxVariants`.
SolveRun RunSolver(PuzzleDocument& doc, RunKind kind, int maxVariants, const std::atomic<bool>& stop,
                   const std::atomic<bool>* alsoStop = nullptr);

} // namespace tg::cli
