/*
 * Checks symbolic clues against the pictures they come from, and checks that long symbolic work
 * can be ended. The first test puts symbols on random lines of random pictures, runs the logic
 * phase and requires every decided cell to match the picture. The two stop tests start the solver
 * on its own thread, wait, set the document's stopRequested flag, join and time how long the stop
 * took. The flag is set only once the solver is busy, so the stop lands inside the enumeration.
 * The last test ends the same hard line through a complexity limit instead of a stop.
 */
#include "LineFixture.h"
#include "PuzzleFixture.h"
#include "SymbolClues.h"
#include "model/PuzzleFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

namespace tg::test {
namespace {

// Symbolic puzzles whose clues the picture satisfies: the logic never contradicts the picture.
TEST(SymbolicRun, LogicNeverContradictsThePicture) {
    std::mt19937 rng(99);
    for (int round = 0; round < 150; ++round) {
        // Each side is 4 to 12 cells.
        const int w = 4 + static_cast<int>(rng() % 9), h = 4 + static_cast<int>(rng() % 9);
        std::vector<std::string> picture(h, std::string(w, '.'));
        for (auto& row : picture)
            for (char& c : row)
                c = rng() % 100 < 55 ? '#' : '.';
        auto doc = PuzzleFromPicture(picture);
        // About one line in three gets symbols instead of its numbers.
        for (int line = 0; line < w + h; ++line) {
            // Two draws in three are nonzero and skip the line.
            if (rng() % 3) continue;
            const bool row = line < h;
            const int index = row ? line : line - h;
            const auto clue = ClueFor(LineBits(picture, index, row), row ? w : h, rng);
            ClueLine& target = row ? doc->RowClues[index] : doc->ColumnClues[index];
            // Clearing the whole line first leaves none of its old numbers after the copied
            // tokens.
            target.fill(0);
            for (size_t t = 0; t < clue.size() && t < kMaxTypedTokens; ++t)
                target[t] = clue[t];
        }
        Recount(*doc);
        SolveState state(*doc);
        ASSERT_TRUE(PrepareRows(state));
        // Only Solved or CellsRemain may come back, since the picture proves the clues
        // satisfiable.
        const RunResult result = LogicPhase(state, nullptr);
        ASSERT_TRUE(result == RunResult::Solved || result == RunResult::CellsRemain)
            << "round " << round << " result " << result;
        const auto solved = SolvedRows(*doc);
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c) {
                // Open cells say nothing, so only decided cells are compared.
                if (solved[r][c] == '?') continue;
                ASSERT_EQ(solved[r][c], picture[r][c]) << "round " << round << " cell " << r << "," << c;
            }
    }
}

// Ten "%" blocks on 60 cells: the placement enumeration alone runs for many seconds.
std::vector<int> HardClue() {
    return std::vector<int>(10, PositionPercentFlag);
}

TEST(SymbolicRun, StopEndsALongEnumeration) {
    LineFixture f(HardClue(), std::string(60, '?'));
    std::atomic<bool> aborted{false};
    // SolveLine reports a stop by throwing SolveAbort; aborted becomes true only for the Stopped
    // code.
    std::thread solver([&] {
        try {
            f.row->SolveLine(SolveFirstPass);
        } catch (const SolveAbort& abort) {
            aborted = abort.code == AbortCode::Stopped;
        }
    });
    // The 100 ms wait lets the enumeration start before the stop is requested.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Timing starts at the request, so took covers the time to notice the stop plus the join.
    const auto stop = std::chrono::steady_clock::now();
    f.doc->stopRequested = true;
    solver.join();
    const auto took = std::chrono::steady_clock::now() - stop;
    EXPECT_TRUE(aborted.load());
    // Only a hang guard: the stop is seen within a few thousand enumeration steps.
    EXPECT_LT(took, std::chrono::seconds(5));
    // The latency is recorded in microseconds as a test property for reports.
    RecordProperty("stopMicroseconds",
                   static_cast<int>(std::chrono::duration_cast<std::chrono::microseconds>(took).count()));
}

// Every line a group of fifteen optional members (15&*30): the choice of their lengths alone runs
// for minutes, so the stop must be polled there too.
TEST(SymbolicRun, StopEndsALineOfManyLengthChoices) {
    const auto file = std::filesystem::path(TG_TEST_DATA) / "cli" / "stop-unanswered-groups.tsz";
    FileSummary summary;
    PuzzleRecord record;
    ASSERT_TRUE(ReadFileSummary(file.string(), summary) && ReadPuzzleFile(summary, record));
    auto doc = std::make_unique<PuzzleDocument>();
    LoadRecord(*doc, record);
    doc->mode = ModeTable;
    SolveState state(*doc);
    ASSERT_TRUE(PrepareRows(state));
    RunResult result = RunResult::Error;
    std::thread solver([&] { result = LogicPhase(state, nullptr); });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const auto stop = std::chrono::steady_clock::now();
    doc->stopRequested = true;
    solver.join();
    const auto took = std::chrono::steady_clock::now() - stop;
    // Unlike SolveLine, LogicPhase reports the stop as a result.
    EXPECT_EQ(result, RunResult::Stopped);
    EXPECT_LT(took, std::chrono::seconds(5)) << "hang guard";
    RecordProperty("stopMicroseconds",
                   static_cast<int>(std::chrono::duration_cast<std::chrono::microseconds>(took).count()));
}

TEST(SymbolicRun, AComplexityLimitEndsTheLogicPhaseAsTooComplex) {
    auto doc = PuzzleFromPicture({std::string(60, '.')});
    for (int t = 0; t < 10; ++t)
        doc->RowClues[0][t] = PositionPercentFlag;
    // EndOfLastLine closes the row's clue after its ten tokens.
    doc->RowClues[0][10] = EndOfLastLine;
    SolveState state(*doc);
    // With a limit of 2000 the ten "%" blocks trip it, and tooComplexLine names row 0 as the
    // culprit.
    state.complexityLimit = 2000;
    ASSERT_TRUE(PrepareRows(state));
    EXPECT_EQ(LogicPhase(state, nullptr), RunResult::TooComplex);
    EXPECT_EQ(state.tooComplexLine, 0);
}

} // namespace
} // namespace tg::test
