// A full run of a symbolic puzzle never branches, so it may leave cells open. Whatever it reports
// is checked against every picture that satisfies the clues: "unique" only when exactly one does.
#include "SearchFixture.h"
#include "SymbolClues.h"
#include "SymbolMeaning.h"

#include "model/ClueText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace tg::test {
namespace {

// What a finished full run claims, checked against the solutions. Returns the status text.
std::string CheckFullRun(PuzzleDocument& doc, const std::vector<std::vector<std::string>>& solutions,
                         const std::string& name) {
    RunFixture run(doc, RunKind::Full);
    const RunOutcome& o = run.outcome;
    const std::size_t count = solutions.size();
    switch (o.result) {
    case RunResult::Solved:
        if (o.variantCount >= 2) {
            // Several pictures met in the trials: each must be a solution.
            EXPECT_LE(static_cast<std::size_t>(o.variantCount), count) << name;
            for (const auto& variant : run.Variants())
                EXPECT_NE(std::find(solutions.begin(), solutions.end(), variant), solutions.end()) << name;
        } else {
            EXPECT_EQ(count, 1u) << name << ": reported a single solution: " << run.status;
            if (count == 1) {
                EXPECT_EQ(SolvedRows(doc), solutions[0]) << name;
            }
        }
        break;
    case RunResult::CellsRemain: {
        EXPECT_GE(count, 1u) << name;
        EXPECT_EQ(run.variantCount(), 0) << name << ": open cells are shown, not a picture";
        const auto known = SolvedRows(doc);
        for (const auto& solution : solutions)
            for (int r = 0; r < doc.height; ++r)
                for (int c = 0; c < doc.width; ++c)
                    if (known[r][c] != '?') {
                        EXPECT_EQ(known[r][c], solution[r][c]) << name << " cell " << r << "," << c;
                    }
        break;
    }
    case RunResult::Error:
        EXPECT_EQ(count, 0u) << name;
        break;
    default:
        ADD_FAILURE() << name << ": result " << o.result;
    }
    return run.status;
}

// Clues typed as in the clue editor, lines separated by "/".
std::unique_ptr<PuzzleDocument> TypedPuzzle(int width, int height, const std::string& rows,
                                            const std::string& columns) {
    auto doc = std::make_unique<PuzzleDocument>();
    CreateDocument(*doc);
    doc->width = static_cast<std::int16_t>(width);
    doc->height = static_cast<std::int16_t>(height);
    doc->mode = ModeTable;
    auto fill = [](const std::string& typed, int lines, int length, ClueTable& table) {
        std::size_t start = 0;
        for (int i = 0; i < lines; ++i) {
            const std::size_t slash = typed.find('/', start);
            const std::string text = typed.substr(start, slash == std::string::npos ? slash : slash - start);
            EXPECT_TRUE(ParseClueText(text, length, i + 1 == lines ? EndOfLastLine : EndOfLine, table[i]))
                << text;
            start = slash + 1;
        }
    };
    fill(rows, height, width, doc->RowClues);
    fill(columns, width, height, doc->ColumnClues);
    Recount(*doc);
    return doc;
}

TEST(SymbolicFullRun, ReportsUniqueOnlyForASingleSolution) {
    const std::string unique = "Однозначное решение", open = "Дальше задача не решается";
    const struct {
        int width, height;
        const char* rows;
        const char* columns;
        std::size_t solutions;
        std::string status;
    } cases[] = {
        // Nine pictures, none of which the logic or the unique cells single out.
        {3, 4, "X/+1/*/1", "1 1/3/1", 9, open},
        {2, 2, ">-2 */X *", "-2/%2.3", 4, open},
        // The unique cells finish these.
        {4, 4, "<.+/1 1/1 1/3", "1/-3 >-3/1 1/>", 1, unique},
        {4, 4, ".= +1/2//1", "* <-1 */1/1/1 1", 1, unique},
        // The trials meet both pictures.
        {2, 4, "X/1/+1 */* *", "1 2/3", 2, "Всего вариантов 2"},
        {3, 3, "1.3/1/1", "*/1 1/", 2, "Всего вариантов 2"},
    };
    for (const auto& c : cases) {
        auto doc = TypedPuzzle(c.width, c.height, c.rows, c.columns);
        ASSERT_GT(doc->record.symbolCount, 0) << c.rows;
        const auto solutions = AllSolutions(*doc);
        EXPECT_EQ(solutions.size(), c.solutions) << c.rows << " | " << c.columns;
        EXPECT_EQ(CheckFullRun(*doc, solutions, c.rows), c.status) << c.rows << " | " << c.columns;
    }
}

// Random small pictures with symbolic clues they satisfy: every kind of ending is met, and each
// agrees with the brute force.
TEST(SymbolicFullRun, RandomPuzzlesAgreeWithEveryPicture) {
    std::mt19937 rng(2026);
    int uniqueShown = 0, openShown = 0, several = 0, openWithSeveral = 0;
    for (int round = 0; round < 400; ++round) {
        const int w = 2 + static_cast<int>(rng() % 3), h = 2 + static_cast<int>(rng() % 3);
        std::vector<std::string> picture(static_cast<std::size_t>(h), std::string(w, '.'));
        for (auto& row : picture)
            for (char& c : row)
                c = rng() % 100 < 50 ? '#' : '.';
        auto doc = PuzzleFromPicture(picture);
        for (int line = 0; line < w + h; ++line) {
            if (rng() % 2 && line != 0) continue; // the first row always carries symbols
            const bool row = line < h;
            const int index = row ? line : line - h;
            const auto clue = ClueFor(LineBits(picture, index, row), row ? w : h, rng);
            ClueLine& target = row ? doc->RowClues[index] : doc->ColumnClues[index];
            target.fill(0);
            std::copy(clue.begin(), clue.end(), target.begin());
        }
        Recount(*doc);
        if (doc->record.symbolCount == 0) continue;
        const auto solutions = AllSolutions(*doc);
        ASSERT_FALSE(solutions.empty()) << "round " << round << ": the picture satisfies its clues";
        const std::string status = CheckFullRun(*doc, solutions, "round " + std::to_string(round));
        if (status == "Однозначное решение") ++uniqueShown;
        if (status == "Дальше задача не решается") {
            ++openShown;
            openWithSeveral += solutions.size() > 1;
        }
        several += solutions.size() > 1;
    }
    // The sweep must reach the endings it is about.
    EXPECT_GT(uniqueShown, 0);
    EXPECT_GT(openShown, 0);
    EXPECT_GT(openWithSeveral, 0);
    EXPECT_GT(several, 0);
}

} // namespace
} // namespace tg::test
