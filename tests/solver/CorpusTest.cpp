// Runs the logic over the corpus kept in tests/data/corpus, and over the public corpus too where
// it is there.
#include "Corpus.h"
#include "PuzzleFixture.h"

#include "formats/PuzzleFormats.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tg::test {
namespace {

namespace fs = std::filesystem;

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

// Whatever the logic finishes must satisfy every clue; whatever it cannot finish must not be an
// error. Counts the puzzles it solved, so that a run that checked no grid fails.
void CheckLogicSolutions(const std::vector<CorpusPuzzle>& puzzles, int& solved) {
    solved = 0;
    for (const CorpusPuzzle& puzzle : puzzles) {
        auto doc = std::make_unique<PuzzleDocument>();
        ASSERT_TRUE(ReadPuzzleTable(puzzle.path.string(), *doc).ok()) << puzzle.path;
        const int w = doc->width, h = doc->height;
        SolveState state(*doc);
        ASSERT_TRUE(PrepareRows(state));
        const RunResult result = LogicPhase(state, nullptr);
        ASSERT_NE(result, RunResult::Error) << puzzle.name;
        if (result != RunResult::Solved) continue;
        ++solved;
        const auto grid = SolvedRows(*doc);
        for (int r = 0; r < h; ++r)
            ASSERT_EQ(RunsOf(grid, r, true), Clue(doc->RowClues[r])) << puzzle.name << " row " << r;
        for (int c = 0; c < w; ++c)
            ASSERT_EQ(RunsOf(grid, c, false), Clue(doc->ColumnClues[c])) << puzzle.name << " column " << c;
    }
    ::testing::Test::RecordProperty("solved",
                                    std::to_string(solved) + " of " + std::to_string(puzzles.size()));
}

TEST(Corpus, LogicSolutionsSatisfyTheirClues) {
    const auto puzzles = CorpusPuzzles(RepoCorpus());
    ASSERT_GE(puzzles.size(), 20u) << RepoCorpus();
    int solved = 0;
    CheckLogicSolutions(puzzles, solved);
    EXPECT_GE(solved, 10);
}

TEST(Corpus, PublicLogicSolutionsSatisfyTheirClues) {
    const fs::path corpus = PublicCorpus();
    if (corpus.empty()) GTEST_SKIP() << "no public corpus here (TG_CORPUS names one)";
    const auto puzzles = CorpusPuzzles(corpus, {"survey-free", "dom", "wilk", "nonogram-db", "other"});
    ASSERT_FALSE(puzzles.empty()) << "no puzzles in " << corpus;
    int solved = 0;
    CheckLogicSolutions(puzzles, solved);
    EXPECT_GT(solved, 0);
}

} // namespace
} // namespace tg::test
