// Judging agrees with what a clue means: a line is wrong exactly when no filling the clue allows
// agrees with the line's filled and marked cells, and the solved cells and the coverage are what
// every agreeing filling shows. The brute force knows only the notation (the solver tests' oracle).
#include "../solver/SymbolClues.h"
#include "../solver/SymbolMeaning.h"

#include "game/GameLine.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace tg::test {
namespace {

struct Truth {
    int fillings = 0;
    std::vector<bool> canFill, canEmpty;
    std::vector<std::vector<bool>> tokenCovers; // [cell][token]
};

Truth BruteForce(const std::vector<ClueToken>& clue, const std::string& known) {
    const int n = static_cast<int>(known.size());
    Truth t;
    t.canFill.assign(n, false);
    t.canEmpty.assign(n, false);
    t.tokenCovers.assign(n, std::vector<bool>(clue.size(), false));
    for (unsigned filling = 0; filling < (1u << n); ++filling) {
        bool agrees = true;
        for (int i = 0; i < n && agrees; ++i)
            if (known[i] != '?') agrees = (known[i] == '#') == bool(filling >> i & 1);
        if (!agrees) continue;
        Meaning meaning(clue, filling, n);
        bool holds = false;
        meaning.ForEachReading([&](const std::vector<int>& owner) {
            holds = true;
            for (size_t r = 0; r < owner.size(); ++r) {
                const RunPlace& p = meaning.places()[r];
                for (int i = p.start; i < p.start + p.length; ++i)
                    t.tokenCovers[i][owner[r]] = true;
            }
            return false;
        });
        if (!holds) continue;
        ++t.fillings;
        for (int i = 0; i < n; ++i)
            (filling >> i & 1 ? t.canFill : t.canEmpty)[i] = true;
    }
    return t;
}

std::string Text(const std::vector<ClueToken>& clue) {
    std::string s;
    for (ClueToken t : clue)
        s += FormatToken(t) + " ";
    return s;
}

// Random lines: the clue fits one random filling, the known cells come from another one half of
// the time, so that wrong lines are frequent.
void CheckRandomLines(bool symbolic, unsigned seed, int rounds) {
    std::mt19937 rng(seed);
    GRow row;
    int wrong = 0, right = 0;
    for (int round = 0; round < rounds; ++round) {
        const int n = 1 + static_cast<int>(rng() % 13);
        auto randomFilling = [&] {
            unsigned f = 0;
            const int density = 25 + static_cast<int>(rng() % 55);
            for (int i = 0; i < n; ++i)
                if (static_cast<int>(rng() % 100) < density) f |= 1u << i;
            return f;
        };
        const unsigned solution = randomFilling();
        std::vector<ClueToken> clue;
        if (symbolic) {
            clue = ClueFor(solution, n, rng);
        } else {
            for (const RunPlace& p : Places(solution, n))
                clue.push_back(p.length);
        }
        const unsigned shown = rng() % 2 ? solution : randomFilling();
        std::string known(n, '?');
        const int share = static_cast<int>(rng() % 80);
        for (int i = 0; i < n; ++i)
            if (static_cast<int>(rng() % 100) < share) known[i] = shown >> i & 1 ? '#' : '.';

        std::vector<ClueToken> line = clue;
        line.push_back(EndOfLine);
        std::vector<std::int8_t> cells(n);
        for (int i = 0; i < n; ++i)
            cells[i] = known[i] == '#' ? -2 : known[i] == '.' ? -1 : 0;
        ASSERT_TRUE(row.Load(line.data(), cells.data(), n));
        const LineVerdict verdict = row.Solve();
        const Truth truth = BruteForce(clue, known);
        const std::string context = "clue " + Text(clue) + " known " + known;
        ASSERT_EQ(verdict == LineVerdict::Wrong, truth.fillings == 0) << context;
        if (truth.fillings == 0) {
            ++wrong;
            continue;
        }
        ++right;
        EXPECT_EQ(verdict, clue.empty() ? LineVerdict::NoClue : LineVerdict::Consistent) << context;
        for (int i = 0; i < n; ++i) {
            const std::int8_t s = row.solved(i);
            const char expected = !truth.canFill[i] ? '.' : !truth.canEmpty[i] ? '#' : '?';
            const char got = s == -1 ? '.' : s == 0 ? '?' : '#';
            ASSERT_EQ(got, expected) << context << " cell " << i;
            for (size_t t = 0; t < clue.size(); ++t)
                ASSERT_EQ(row.TokenCovers(i, static_cast<int>(t)), truth.tokenCovers[i][t])
                    << context << " cell " << i << " token " << t;
        }
    }
    EXPECT_GT(wrong, rounds / 10);
    EXPECT_GT(right, rounds / 10);
}

TEST(JudgingOracle, NumericLinesAgreeWithEveryFilling) {
    CheckRandomLines(false, 19, 3000);
}

TEST(JudgingOracle, SymbolicLinesAgreeWithEveryFilling) {
    CheckRandomLines(true, 1903, 4000);
}

// The solved line attributes a filled cell to a block only when no other block can cover it.
TEST(JudgingOracle, AttributionNeedsASingleCoveringBlock) {
    struct Case {
        std::vector<ClueToken> clue;
        const char* known;
        std::vector<int> solved; // -1 empty, 0 open, -2 filled shared, k filled by block k-1
    };
    const Case cases[] = {
        {{3}, "?#?", {1, 1, 1}},
        {{1, 1}, "#?#", {1, -1, 2}},
        {{2, 2}, "?#???#?", {0, 1, 0, -1, 0, 2, 0}},
        {{1, 1}, "?#???", {-1, 1, -1, 0, 0}},
        {{TokenX, TokenX}, "#.?#", {1, -1, 0, 2}},
        // Two stars that could each take the run only whole: the last one keeps it.
        {{TokenStar, TokenStar}, "##", {2, 2}},
        {{TokenStar, TokenStar}, "?#?", {0, -2, 0}},
    };
    GRow row;
    for (const Case& c : cases) {
        std::vector<ClueToken> line = c.clue;
        line.push_back(EndOfLine);
        const int n = static_cast<int>(std::string(c.known).size());
        std::vector<std::int8_t> cells(n);
        for (int i = 0; i < n; ++i)
            cells[i] = c.known[i] == '#' ? -2 : c.known[i] == '.' ? -1 : 0;
        ASSERT_TRUE(row.Load(line.data(), cells.data(), n));
        ASSERT_NE(row.Solve(), LineVerdict::Wrong) << c.known;
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(row.solved(i), c.solved[i]) << Text(c.clue) << c.known << " cell " << i;
    }
}

} // namespace
} // namespace tg::test
