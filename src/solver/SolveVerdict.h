#pragma once

#include "solver/LogicRun.h"

#include <string_view>

namespace tg {

// What a run proves about the number of the puzzle's solutions.
enum class Verdict {
    Unique,   // exactly one solution
    Multiple, // at least two
    None,     // no solution: the clues contradict each other
    Unknown,  // the run stopped, or logic alone left cells open
};

struct SolveAnswer {
    Verdict verdict = Verdict::Unknown;
    int solutions = 0; // the solutions found, at most the variant limit of the run
};

// The answer of a finished run. A search that stopped at its variant limit has answered: two
// variants prove several solutions. One that was stopped by a command or a deadline has answered
// only when it had already found two.
SolveAnswer AnswerOf(const RunOutcome& outcome);

// The answer for a puzzle that may not be solved as it stands: row and column sums that differ
// leave no solution; the other refusals (no clues, symbols on a table too large) prove nothing.
SolveAnswer AnswerOfRefusal(const RunRefusal& refusal);

// "unique", "multiple", "none", "unknown": the word scripts read.
std::string_view VerdictWord(Verdict verdict);

// Whether the run ended as it was asked to end: finished, or at its variant limit.
inline bool RunAnswered(const RunOutcome& outcome) {
    return outcome.result != RunResult::Stopped || outcome.variantCapReached;
}

} // namespace tg
