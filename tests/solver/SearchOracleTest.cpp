// The full run against a brute-force enumeration of every picture that fits the clues. The
// enumeration shares nothing with the solver: it lists each row's placements and keeps the column
// runs consistent as it goes down.
#include "BruteForce.h"
#include "SearchFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <random>

namespace tg::test {
namespace {

struct Tally {
    int logic = 0, unique = 0, uniqueBySearch = 0, several = 0, capped = 0, none = 0;
};

// One puzzle: the stored variants are exactly the enumeration's solutions, and the status says so.
void CheckAgainstOracle(PuzzleDocument& doc, Tally& tally, const std::string& what) {
    const int w = doc.width, h = doc.height;
    const Clues rows = ClueLists(doc.RowClues, h), columns = ClueLists(doc.ColumnClues, w);
    BruteForce oracle(rows, columns, w, kMaxVariants);
    RunFixture run(doc, RunKind::Full);
    const auto& o = run.outcome;
    if (oracle.capped) {
        ++tally.capped;
        ASSERT_EQ(o.result, RunResult::Stopped) << what;
        ASSERT_EQ(run.variantCount(), kMaxVariants) << what;
        const auto found = run.Variants();
        ASSERT_EQ(static_cast<int>(found.size()), kMaxVariants) << what << ": a variant stored twice";
        for (const auto& v : found)
            ASSERT_TRUE(Fits(v, rows, columns)) << what << ": stored a non-solution";
        EXPECT_EQ(run.status, "Прервано...Вариант-1000") << what;
        return;
    }
    const int solutions = static_cast<int>(oracle.solutions.size());
    if (solutions == 0) {
        ++tally.none;
        ASSERT_EQ(o.result, RunResult::Error) << what;
        EXPECT_EQ(run.variantCount(), 0) << what;
        EXPECT_EQ(run.status, "Ошибка в условии") << what;
        return;
    }
    ASSERT_EQ(o.result, RunResult::Solved) << what << " status " << run.status;
    if (o.kind == RunKind::Logic) {
        // The logic phase alone finished it: no variant, the grid is the solution.
        ++tally.logic;
        ASSERT_EQ(solutions, 1) << what;
        EXPECT_EQ(SolvedRows(doc), *oracle.solutions.begin()) << what;
        return;
    }
    ASSERT_EQ(run.variantCount(), solutions) << what;
    ASSERT_EQ(run.Variants(), oracle.solutions) << what;
    // The run ends with its last variant in the solve grids.
    EXPECT_EQ(SolvedRows(doc), run.state->variants->VariantText(solutions)) << what;
    if (solutions == 1 && o.lastPhase == 2) {
        ++tally.unique;
        EXPECT_EQ(run.status, "Однозначное решение") << what;
    } else if (solutions == 1) {
        ++tally.uniqueBySearch;
        EXPECT_EQ(run.status, "Всего вариантов 1") << what;
    } else {
        ++tally.several;
        EXPECT_EQ(run.status, "Всего вариантов " + std::to_string(solutions)) << what;
    }
}

std::string Describe(const std::vector<std::string>& picture, int round) {
    std::string text = "round " + std::to_string(round) + ":";
    for (const auto& row : picture)
        text += " " + row;
    return text;
}

TEST(SearchOracle, RandomPicturesUpTo8x8) {
    std::mt19937 rng(20240611);
    Tally tally;
    for (int round = 0; round < 1000; ++round) {
        const int w = 2 + static_cast<int>(rng() % 7), h = 2 + static_cast<int>(rng() % 7);
        const auto picture = RandomPicture(rng, w, h, 0.25 + 0.5 * (rng() % 100) / 100.0);
        auto doc = PuzzleFromPicture(picture);
        if (doc->rowSum == 0) continue; // an empty table never starts
        CheckAgainstOracle(*doc, tally, Describe(picture, round));
        if (HasFatalFailure()) return;
    }
    std::printf("logic %d, unique cells %d, unique by search %d, several %d, capped %d\n", tally.logic,
                tally.unique, tally.uniqueBySearch, tally.several, tally.capped);
    // Random pictures rarely need the variant search for a unique solution; the staircases below do.
    EXPECT_GT(tally.logic, 0);
    EXPECT_GT(tally.unique, 0);
    EXPECT_GT(tally.several, 0);
}

// Hooks down a diagonal: a unique picture that probing cells one at a time cannot finish for the
// larger staircase, so the variant search has to prove it alone.
TEST(SearchOracle, UniqueStaircasesEndByUniqueCellsOrBySearch) {
    const struct {
        std::vector<std::string> picture;
        int lastPhase;
        const char* status;
    } cases[] = {
        {{"......###", "........#", "....###.#", "......#..", "..###.#..", "....#....", "###.#....",
          "..#......", "..#......"},
         2,
         "Однозначное решение"},
        {{"........###", "..........#", "......###.#", "........#..", "....###.#..", "......#....",
          "..###.#....", "....#......", "###.#......", "..#........", "..#........"},
         3,
         "Всего вариантов 1"},
    };
    for (const auto& c : cases) {
        auto doc = PuzzleFromPicture(c.picture);
        Tally tally;
        CheckAgainstOracle(*doc, tally, Describe(c.picture, 0));
        RunFixture run(*doc, RunKind::Full);
        EXPECT_EQ(run.outcome.lastPhase, c.lastPhase);
        EXPECT_EQ(run.status, c.status);
        EXPECT_GT(run.state->uniqueCellsFound, 0);
    }
}

TEST(SearchOracle, RandomPicturesUpTo12x12) {
    std::mt19937 rng(77);
    Tally tally;
    for (int round = 0; round < 60; ++round) {
        const int w = 9 + static_cast<int>(rng() % 4), h = 9 + static_cast<int>(rng() % 4);
        const auto picture = RandomPicture(rng, w, h, 0.35 + 0.3 * (rng() % 100) / 100.0);
        auto doc = PuzzleFromPicture(picture);
        CheckAgainstOracle(*doc, tally, Describe(picture, round));
        if (HasFatalFailure()) return;
    }
    std::printf("logic %d, unique cells %d, unique by search %d, several %d, capped %d\n", tally.logic,
                tally.unique, tally.uniqueBySearch, tally.several, tally.capped);
    EXPECT_GT(tally.several, 0);
}

// Column clues taken from another picture of the same total: mostly no solution at all, which
// the search must report as an error in the puzzle, and sometimes other solutions.
TEST(SearchOracle, MismatchedCluesEndWithAnErrorOrTheirOwnSolutions) {
    std::mt19937 rng(5);
    Tally tally;
    for (int round = 0; round < 300; ++round) {
        const int w = 3 + static_cast<int>(rng() % 5), h = 3 + static_cast<int>(rng() % 5);
        auto picture = RandomPicture(rng, w, h, 0.5);
        auto doc = PuzzleFromPicture(picture);
        if (doc->rowSum == 0) continue;
        // Move one filled cell within its row: row clues may change, column clues keep the sum.
        auto other = picture;
        std::shuffle(other.begin(), other.end(), rng);
        for (auto& row : other)
            std::shuffle(row.begin(), row.end(), rng);
        auto second = PuzzleFromPicture(other);
        doc->ColumnClues = second->ColumnClues;
        CheckAgainstOracle(*doc, tally, Describe(picture, round));
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(tally.none, 0);
}

// A branch on a column often only says which block covers cells already known filled. Keeping
// that attribution is what lets the next level choose another block instead of the same one for
// ever (this picture once ran the search into a stack overflow).
TEST(SearchOracle, ColumnBranchesAreNotChosenAgain) {
    const std::vector<std::string> picture{"...#....", ".#....#.", "........", "#......#",
                                           "#....#..", "##...#.#", "#.#..##.", "....#..#"};
    auto doc = PuzzleFromPicture(picture);
    Tally tally;
    CheckAgainstOracle(*doc, tally, Describe(picture, 0));
    EXPECT_EQ(tally.several, 1);
}

// One cell in every row and column: any of the 7! permutations fits, far more than the store holds.
TEST(SearchOracle, TheStoreStopsTheSearchAtItsLimit) {
    std::vector<std::string> picture(7, std::string(7, '.'));
    for (int i = 0; i < 7; ++i)
        picture[i][i] = '#';
    auto doc = PuzzleFromPicture(picture);
    Tally tally;
    CheckAgainstOracle(*doc, tally, Describe(picture, 0));
    EXPECT_EQ(tally.capped, 1);
}

} // namespace
} // namespace tg::test
