// The clause engine against the brute-force enumeration on random small puzzles, and against the
// search on the corpus kept in tests/data/corpus.
#include "BruteForce.h"
#include "Corpus.h"
#include "SearchFixture.h"
#include "SymbolClues.h"
#include "SymbolMeaning.h"

#include "formats/PuzzleFormats.h"
#include "solver/Row.h"
#include "solver/SatEngine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <random>
#include <set>
#include <thread>

namespace tg::test {
namespace {

constexpr SatEncoding kEncodings[] = {SatEncoding::Regular, SatEncoding::BlockStarts};

const char* Name(SatEncoding e) {
    return e == SatEncoding::Regular ? "regular" : "block starts";
}

std::set<std::vector<std::string>> SolutionSet(const SatAnswer& answer, int w, int h) {
    std::set<std::vector<std::string>> out;
    for (const auto& s : answer.solutions)
        out.insert(SolutionText(s, w, h));
    return out;
}

// Every solution, with each encoding, before and after a logic run seeded the cells it decided:
// exactly the enumeration's solutions, and the verdict that goes with their number.
void CheckAgainstOracle(PuzzleDocument& doc, const std::string& what) {
    const int w = doc.width, h = doc.height;
    const Clues rows = ClueLists(doc.RowClues, h), columns = ClueLists(doc.ColumnClues, w);
    BruteForce oracle(rows, columns, w, 200);
    ASSERT_FALSE(oracle.capped) << what;
    const std::size_t count = oracle.solutions.size();
    const SatVerdict expected = count == 0   ? SatVerdict::None
                                : count == 1 ? SatVerdict::Unique
                                             : SatVerdict::Multiple;

    SolveState state(doc);
    ASSERT_TRUE(PrepareRows(state));
    const RunResult logic = LogicPhase(state, nullptr);
    for (const SatEncoding encoding : kEncodings)
        for (const bool seeded : {false, true}) {
            if (seeded && logic == RunResult::Error) continue; // the logic already said "none"
            SatEngine engine(doc, encoding);
            if (seeded) engine.SeedFromSolveGrids(doc);
            const SatAnswer all = engine.Solve(1000);
            const std::string where = what + " (" + Name(encoding) + (seeded ? ", seeded)" : ")");
            ASSERT_EQ(all.verdict, expected) << where;
            ASSERT_TRUE(all.complete) << where;
            ASSERT_EQ(all.solutions.size(), count) << where << ": a solution found twice";
            ASSERT_EQ(SolutionSet(all, w, h), oracle.solutions) << where;
        }
    if (logic == RunResult::Error) {
        ASSERT_EQ(count, 0u) << what;
    }
}

std::string Describe(const std::vector<std::string>& picture, int round) {
    std::string text = "round " + std::to_string(round) + ":";
    for (const auto& row : picture)
        text += " " + row;
    return text;
}

TEST(SatEngine, RandomPicturesMatchTheEnumeration) {
    std::mt19937 rng(4711);
    int several = 0;
    for (int round = 0; round < 400; ++round) {
        const int w = 1 + static_cast<int>(rng() % 8), h = 1 + static_cast<int>(rng() % 8);
        const auto picture = RandomPicture(rng, w, h, 0.2 + 0.6 * (rng() % 100) / 100.0);
        auto doc = PuzzleFromPicture(picture);
        CheckAgainstOracle(*doc, Describe(picture, round));
        if (HasFatalFailure()) return;
        several +=
            BruteForce(ClueLists(doc->RowClues, h), ClueLists(doc->ColumnClues, w), w, 2).solutions.size() >
            1;
    }
    EXPECT_GT(several, 20);
}

// Column clues of a shuffled picture: mostly no solution at all, sometimes other solutions.
TEST(SatEngine, MismatchedCluesMatchTheEnumeration) {
    std::mt19937 rng(1312);
    for (int round = 0; round < 200; ++round) {
        const int w = 2 + static_cast<int>(rng() % 6), h = 2 + static_cast<int>(rng() % 6);
        auto picture = RandomPicture(rng, w, h, 0.5);
        auto doc = PuzzleFromPicture(picture);
        auto other = picture;
        std::shuffle(other.begin(), other.end(), rng);
        for (auto& row : other)
            std::shuffle(row.begin(), row.end(), rng);
        doc->ColumnClues = PuzzleFromPicture(other)->ColumnClues;
        CheckAgainstOracle(*doc, Describe(picture, round));
        if (HasFatalFailure()) return;
    }
}

// A clue longer than its line, a seed against the only solution, and a cap below the number of
// solutions.
TEST(SatEngine, EdgesOfTheAnswer) {
    auto doc = PuzzleFromPicture({"##.", "...", "#.#"});
    doc->RowClues[1][0] = 4;
    doc->RowClues[1][1] = EndOfLine;
    for (const SatEncoding encoding : kEncodings)
        EXPECT_EQ(SatEngine(*doc, encoding).Solve().verdict, SatVerdict::None) << Name(encoding);

    auto unique = PuzzleFromPicture({"##.", "...", "#.#"});
    unique->RowSolveGrid[CellIndex(0, 0)] = CellEmpty;
    SatEngine engine(*unique);
    engine.SeedFromSolveGrids(*unique);
    EXPECT_EQ(engine.Solve().verdict, SatVerdict::None);

    auto diagonal = PuzzleFromPicture(Diagonal(5)); // 5! solutions
    const SatAnswer three = SatEngine(*diagonal).Solve(3);
    EXPECT_EQ(three.verdict, SatVerdict::Multiple);
    EXPECT_EQ(three.solutions.size(), 3u);
    EXPECT_FALSE(three.complete);
    const SatAnswer all = SatEngine(*diagonal).Solve(1000);
    EXPECT_EQ(all.solutions.size(), 120u);
    EXPECT_TRUE(all.complete);
}

// Every puzzle of the repository's corpus: the same verdict and, where unique, the same picture
// as the search.
TEST(SatEngine, RepoCorpusAgreesWithTheSearch) {
    const auto puzzles = CorpusPuzzles(RepoCorpus());
    ASSERT_GE(puzzles.size(), 20u);
    for (const CorpusPuzzle& puzzle : puzzles) {
        auto doc = std::make_unique<PuzzleDocument>();
        ASSERT_TRUE(ReadPuzzleTable(puzzle.path.string(), *doc).ok()) << puzzle.name;
        SatEngine engine(*doc);
        const SatAnswer answer = engine.Solve(2);

        RunFixture run(*doc, RunKind::Full);
        ASSERT_NE(run.outcome.result, RunResult::Stopped) << puzzle.name;
        if (run.outcome.result == RunResult::Error) {
            EXPECT_EQ(answer.verdict, SatVerdict::None) << puzzle.name;
            continue;
        }
        const int variants = run.variantCount();
        if (variants > 1) {
            EXPECT_EQ(answer.verdict, SatVerdict::Multiple) << puzzle.name;
            continue;
        }
        ASSERT_EQ(answer.verdict, SatVerdict::Unique) << puzzle.name;
        EXPECT_EQ(SolutionText(answer.solutions[0], doc->width, doc->height), SolvedRows(*doc))
            << puzzle.name;
    }
}

// Random small pictures with symbolic clues of every kind that they satisfy, on some lines or on
// all: the engine lists exactly the pictures that satisfy every clue by what the notation means,
// alone and seeded by the logic.
TEST(SatEngine, SymbolicCluesMatchTheirMeaning) {
    std::mt19937 rng(1312);
    int several = 0, checked = 0;
    for (int round = 0; round < 300; ++round) {
        const int w = 2 + static_cast<int>(rng() % 4), h = 2 + static_cast<int>(rng() % 4);
        const auto picture = RandomPicture(rng, w, h, 0.5);
        auto doc = PuzzleFromPicture(picture);
        const bool every = round % 3 == 0;
        for (int line = 0; line < w + h; ++line) {
            if (!every && rng() % 2 && line != 0) continue;
            const bool row = line < h;
            const int index = row ? line : line - h;
            const auto clue = ClueFor(LineBits(picture, index, row), row ? w : h, rng);
            ClueLine& target = row ? doc->RowClues[index] : doc->ColumnClues[index];
            target.fill(0);
            std::copy(clue.begin(), clue.end(), target.begin());
        }
        Recount(*doc);
        const auto expected = AllSolutions(*doc);
        const std::set<std::vector<std::string>> solutions(expected.begin(), expected.end());
        const std::string what = Describe(picture, round);
        for (const bool seeded : {false, true}) {
            SatEngine engine(*doc);
            if (seeded) {
                SolveState state(*doc);
                ASSERT_TRUE(PrepareRows(state));
                if (LogicPhase(state, nullptr) == RunResult::Error) continue;
                engine.SeedFromSolveGrids(*doc);
            }
            // One more than there are: the engine must prove that no other exists.
            const SatAnswer all = engine.Solve(static_cast<int>(solutions.size()) + 1);
            ASSERT_TRUE(all.complete) << what;
            ASSERT_EQ(all.solutions.size(), solutions.size()) << what;
            ASSERT_EQ(SolutionSet(all, w, h), solutions) << what << (seeded ? " (seeded)" : "");
        }
        ++checked;
        several += solutions.size() > 1;
    }
    EXPECT_GT(several, 50);
    EXPECT_GT(checked, 250);
}

// The game's placeholder has no meaning to encode.
TEST(SatEngine, DeclinesThePlaceholder) {
    auto doc = PuzzleFromPicture({"#.", ".#"});
    doc->RowClues[0][0] = TokenDot;
    EXPECT_EQ(SatEngine(*doc).Solve().verdict, SatVerdict::Declined);
}

// A stop request ends the search; the check is asked while the solver works.
TEST(SatEngine, StopsWhenAsked) {
    std::mt19937 rng(3);
    auto doc = PuzzleFromPicture(RandomPicture(rng, 40, 40, 0.5));
    SatEngine engine(*doc);
    const SatAnswer stopped = engine.Solve(1000000, [] { return true; });
    EXPECT_EQ(stopped.verdict, SatVerdict::Stopped);
    EXPECT_TRUE(stopped.solutions.empty());

    // Many solutions: the listing runs until the flag is raised from another thread.
    auto diagonal = PuzzleFromPicture(Diagonal(30));
    SatEngine many(*diagonal);
    std::atomic<bool> stop{false};
    std::atomic<int> asked{0};
    std::thread raiser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        stop = true;
    });
    const SatAnswer listed = many.Solve(1 << 30, [&] {
        ++asked;
        return stop.load();
    });
    raiser.join();
    // Two solutions come within milliseconds, but a slow build may not have them yet.
    EXPECT_TRUE(listed.verdict == SatVerdict::Multiple || listed.verdict == SatVerdict::Stopped);
    EXPECT_FALSE(listed.complete);
    EXPECT_GT(asked.load(), 0);
}

} // namespace
} // namespace tg::test
