// Runs the logic over the public corpus when it sits beside the source tree; skipped otherwise.
#include "PuzzleFixture.h"

#include "formats/PuzzleFormats.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tg::test {
namespace {

namespace fs = std::filesystem;

const fs::path kCorpus = fs::path(TG_TEST_DATA) / ".." / ".." / ".." / "shared" / "corpus";

std::vector<int> Clue(const ClueLine& line) {
    std::vector<int> clue;
    for (ClueToken t : line) {
        if (IsLineEnd(t)) break;
        clue.push_back(t);
    }
    return clue;
}

std::vector<int> RunsOf(const std::vector<std::string>& rows, int index, bool row) {
    std::vector<int> runs;
    const int n = row ? static_cast<int>(rows[0].size()) : static_cast<int>(rows.size());
    int run = 0;
    for (int i = 0; i <= n; ++i) {
        const bool filled = i < n && (row ? rows[index][i] : rows[i][index]) == '#';
        if (filled) {
            ++run;
        } else if (run) {
            runs.push_back(run);
            run = 0;
        }
    }
    return runs;
}

// Whatever the logic finishes must satisfy every clue; whatever it cannot finish must not be an error.
TEST(Corpus, LogicSolutionsSatisfyTheirClues) {
    if (!fs::is_directory(kCorpus)) GTEST_SKIP() << "no corpus at " << kCorpus;
    int puzzles = 0, solved = 0;
    for (const char* set : {"survey-free", "dom", "wilk", "nonogram-db", "other"}) {
        for (const auto& entry : fs::directory_iterator(kCorpus / set)) {
            auto doc = std::make_unique<PuzzleDocument>();
            ASSERT_TRUE(ReadPuzzleTable(entry.path().string(), *doc).ok()) << entry.path();
            const int w = doc->width, h = doc->height;
            SolveState state(*doc);
            ASSERT_TRUE(PrepareRows(state));
            const RunResult result = LogicPhase(state, nullptr);
            ++puzzles;
            ASSERT_NE(result, RunResult::Error) << entry.path();
            if (result != RunResult::Solved) continue;
            ++solved;
            const auto grid = SolvedRows(*doc);
            for (int r = 0; r < h; ++r)
                ASSERT_EQ(RunsOf(grid, r, true), Clue(doc->RowClues[r])) << entry.path() << " row " << r;
            for (int c = 0; c < w; ++c)
                ASSERT_EQ(RunsOf(grid, c, false), Clue(doc->ColumnClues[c]))
                    << entry.path() << " column " << c;
        }
    }
    RecordProperty("solved", std::to_string(solved) + " of " + std::to_string(puzzles));
}

} // namespace
} // namespace tg::test
