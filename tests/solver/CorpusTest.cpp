// Runs the logic over the public corpus when it sits beside the source tree; skipped otherwise.
#include "PuzzleFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace tg::test {
namespace {

namespace fs = std::filesystem;

const fs::path kCorpus = fs::path(TG_TEST_DATA) / ".." / ".." / ".." / "shared" / "corpus";

std::vector<std::vector<int>> ReadClueLines(std::istream& in, int count) {
    std::vector<std::vector<int>> lines;
    std::string text;
    for (int i = 0; i < count && std::getline(in, text); ++i) {
        std::istringstream numbers(text);
        std::vector<int> line;
        for (int n; numbers >> n;)
            if (n > 0) line.push_back(n);
        lines.push_back(line);
    }
    return lines;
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
            std::ifstream in(entry.path());
            int w = 0, h = 0;
            in >> w >> h;
            std::string rest;
            std::getline(in, rest);
            auto rows = ReadClueLines(in, h), columns = ReadClueLines(in, w);
            auto doc = std::make_unique<PuzzleDocument>();
            CreateDocument(*doc);
            doc->width = static_cast<std::int16_t>(w);
            doc->height = static_cast<std::int16_t>(h);
            for (int i = 0; i < h + w; ++i) {
                const auto& clue = i < h ? rows[i] : columns[i - h];
                ClueLine& line = i < h ? doc->RowClues[i] : doc->ColumnClues[i - h];
                for (size_t t = 0; t < clue.size(); ++t) line[t] = clue[t];
                line[clue.size()] = EndOfLine;
            }
            SolveState state(*doc);
            ASSERT_TRUE(PrepareRows(state));
            const int result = LogicPhase(state, nullptr);
            ++puzzles;
            ASSERT_NE(result, RunError) << entry.path();
            if (result != RunSolved) continue;
            ++solved;
            const auto grid = SolvedRows(*doc);
            for (int r = 0; r < h; ++r) ASSERT_EQ(RunsOf(grid, r, true), rows[r]) << entry.path() << " row " << r;
            for (int c = 0; c < w; ++c) ASSERT_EQ(RunsOf(grid, c, false), columns[c]) << entry.path() << " column " << c;
        }
    }
    RecordProperty("solved", std::to_string(solved) + " of " + std::to_string(puzzles));
}

} // namespace
} // namespace tg::test
