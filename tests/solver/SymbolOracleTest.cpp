// Checks symbolic lines against a brute force that knows only what the notation means: every
// filling of a short line is matched against the clue, token by token.
#include "LineFixture.h"
#include "SymbolClues.h"
#include "SymbolMeaning.h"

#include <gtest/gtest.h>

#include <random>

namespace tg::test {
namespace {

std::string CellsText(const LineFixture& f) {
    std::string s;
    for (int i = 0; i < f.doc->width; ++i) {
        std::int8_t c = f.row->cell(i);
        s += c == CellUnknown ? '?' : c == CellEmpty ? '.' : '#';
    }
    return s;
}

std::string ClueText(const std::vector<ClueToken>& clue) {
    std::string s;
    for (ClueToken t : clue)
        s += FormatToken(t) + " ";
    return s;
}

TEST(SymbolOracle, RandomSymbolicLinesAgreeWithEveryFilling) {
    std::mt19937 rng(777);
    int decided = 0;
    for (int round = 0; round < 3000; ++round) {
        const int n = 1 + static_cast<int>(rng() % 14);
        unsigned solution = 0;
        const int density = 30 + static_cast<int>(rng() % 50);
        for (int i = 0; i < n; ++i)
            if (static_cast<int>(rng() % 100) < density) solution |= 1u << i;
        const auto clue = ClueFor(solution, n, rng);
        ASSERT_TRUE(Meaning(clue, solution, n).Holds()) << "generator: " << ClueText(clue);

        std::string known(n, '?');
        const int share = static_cast<int>(rng() % 70);
        for (int i = 0; i < n; ++i)
            if (static_cast<int>(rng() % 100) < share) known[i] = solution >> i & 1 ? '#' : '.';

        std::vector<bool> canFill(n), canEmpty(n);
        for (unsigned filling = 0; filling < (1u << n); ++filling) {
            bool agrees = true;
            for (int i = 0; i < n && agrees; ++i)
                if (known[i] != '?') agrees = (known[i] == '#') == bool(filling >> i & 1);
            if (!agrees || !Meaning(clue, filling, n).Holds()) continue;
            for (int i = 0; i < n; ++i)
                (filling >> i & 1 ? canFill : canEmpty)[i] = true;
        }

        std::vector<int> tokens(clue.begin(), clue.end());
        LineFixture f(tokens, known);
        const std::string context = "clue " + ClueText(clue) + " known " + known;
        const int result = f.row->SolveLine(SolveMonitor, true);
        ASSERT_GE(result, 0) << context << ": reported contradictory";
        const std::string after = CellsText(f);
        for (int i = 0; i < n; ++i) {
            if (after[i] == '?' || known[i] != '?') continue;
            ++decided;
            ASSERT_TRUE(after[i] == '#' ? !canEmpty[i] : !canFill[i])
                << context << " -> " << after << " cell " << i;
        }
    }
    EXPECT_GT(decided, 1000) << "the symbolic lines should decide something";
}

} // namespace
} // namespace tg::test
