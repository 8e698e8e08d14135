#include "SearchFixture.h"

#include "solver/SolveVerdict.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tg::test {
namespace {

struct VerdictRun {
    std::vector<std::string> picture;
    RunKind kind;
    int maxVariants;
    Verdict verdict;
    int solutions;
    bool answered;
};

// Real runs: logic alone, the whole search, and a search that meets the variant limit asked for.
TEST(SolveVerdict, RunsAnswerWithTheirVerdict) {
    const VerdictRun runs[] = {
        {{"##.", "#..", "###"}, RunKind::Logic, kMaxVariants, Verdict::Unique, 1, true},
        {Diagonal(3), RunKind::Logic, kMaxVariants, Verdict::Unknown, 0, true},
        {Diagonal(3), RunKind::Full, kMaxVariants, Verdict::Multiple, 6, true},
        // Two stored, and the next complete grid stops the search: an answer, not a stop.
        {Diagonal(3), RunKind::Full, 2, Verdict::Multiple, 2, true},
        {Staircase(2), RunKind::Full, 2, Verdict::Unique, 1, true},
    };
    for (const VerdictRun& run : runs) {
        auto doc = PuzzleFromPicture(run.picture);
        auto state = std::make_unique<SolveState>(*doc);
        state->runKind = run.kind;
        state->maxVariants = run.maxVariants;
        Recount(*doc);
        TSTREAM solve(*state, nullptr);
        solve.Execute();
        const RunOutcome outcome = DescribeRun(*state);
        const SolveAnswer answer = AnswerOf(outcome);
        EXPECT_EQ(VerdictWord(answer.verdict), VerdictWord(run.verdict))
            << run.picture.size() << " " << run.kind;
        EXPECT_EQ(answer.solutions, run.solutions) << run.picture.size() << " " << run.kind;
        EXPECT_EQ(RunAnswered(outcome), run.answered) << run.picture.size() << " " << run.kind;
    }
}

// What a stop and a contradiction prove, whatever stopped the run.
TEST(SolveVerdict, StopsAndContradictions) {
    RunOutcome stopped;
    stopped.kind = RunKind::Full;
    stopped.result = RunResult::Stopped;
    EXPECT_EQ(AnswerOf(stopped).verdict, Verdict::Unknown);
    EXPECT_FALSE(RunAnswered(stopped));
    stopped.variantCount = 2; // two found before the stop are two all the same
    EXPECT_EQ(AnswerOf(stopped).verdict, Verdict::Multiple);
    EXPECT_FALSE(RunAnswered(stopped));
    stopped.variantCount = 1;
    stopped.variantCapReached = true; // a limit of one proves nothing about a second
    EXPECT_EQ(AnswerOf(stopped).verdict, Verdict::Unknown);
    EXPECT_EQ(AnswerOf(stopped).solutions, 1);
    EXPECT_TRUE(RunAnswered(stopped));

    RunOutcome contradiction;
    contradiction.result = RunResult::Error;
    EXPECT_EQ(VerdictWord(AnswerOf(contradiction).verdict), "none");
    EXPECT_EQ(AnswerOf(contradiction).solutions, 0);
    RunOutcome tooComplex;
    tooComplex.result = RunResult::TooComplex;
    EXPECT_EQ(VerdictWord(AnswerOf(tooComplex).verdict), "unknown");
}

} // namespace
} // namespace tg::test
