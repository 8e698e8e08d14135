#include "solver/SolveVerdict.h"

#include "model/MessageNumbers.h"

namespace tg {

SolveAnswer AnswerOf(const RunOutcome& outcome) {
    if (outcome.result == RunResult::Error) return {Verdict::None, 0};
    if (outcome.variantCount >= 2) return {Verdict::Multiple, outcome.variantCount};
    // Solved with at most one variant: logic, the unique cells or the whole search left one picture.
    if (outcome.result == RunResult::Solved) return {Verdict::Unique, 1};
    return {Verdict::Unknown, outcome.variantCount};
}

SolveAnswer AnswerOfRefusal(const RunRefusal& refusal) {
    return {refusal.text == msg::kSumsDiffer ? Verdict::None : Verdict::Unknown, 0};
}

std::string_view VerdictWord(Verdict verdict) {
    switch (verdict) {
    case Verdict::Unique:
        return "unique";
    case Verdict::Multiple:
        return "multiple";
    case Verdict::None:
        return "none";
    case Verdict::Unknown:
        break;
    }
    return "unknown";
}

} // namespace tg
