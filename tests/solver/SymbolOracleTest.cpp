// Checks symbolic lines against a brute force that knows only what the notation means: every
// filling of a short line is matched against the clue, token by token.
#include "LineFixture.h"
#include "SymbolClues.h"

#include <gtest/gtest.h>

#include <random>

namespace tg::test {
namespace {

// Does the filling satisfy the clue? Each token takes the runs its meaning allows; relations are
// checked once every run has a token.
class Meaning {
  public:
    Meaning(const std::vector<ClueToken>& clue, unsigned filling, int n)
        : clue_(clue), places_(Places(filling, n)), n_(n) {
        owner_.assign(places_.size(), -1);
    }
    bool Holds() { return Match(0, 0); }

  private:
    bool Match(size_t t, size_t r) {
        if (t == clue_.size()) return r == places_.size() && Relations();
        TokenInfo info;
        DecodeToken(info, clue_[t]);
        auto take = [&](size_t count) {
            for (size_t k = r; k < r + count; ++k)
                owner_[k] = static_cast<int>(t);
            const bool ok = Match(t + 1, r + count);
            for (size_t k = r; k < r + count; ++k)
                owner_[k] = -1;
            return ok;
        };
        const size_t left = places_.size() - r;
        if (info.isGroup) {
            for (size_t count = info.groupIndefinite ? 1 : info.groupCount;
                 count <= info.groupCount && count <= left; ++count) {
                int sum = 0;
                for (size_t k = r; k < r + count; ++k)
                    sum += places_[k].length;
                if (sum == info.groupTotal && take(count)) return true;
            }
            return false;
        }
        const bool optional = info.code == TokenStar || info.isAtMost;
        if (optional && take(0)) return true;
        if (left == 0) return false;
        const int a = places_[r].length;
        bool fits = true;
        if (info.isNumber)
            fits = a == info.code;
        else if (info.isAtMost)
            fits = a <= info.number;
        else if (info.isAtLeast)
            fits = a >= info.number;
        else if (info.isRange)
            fits = a >= info.second && a <= info.number;
        else if (info.hasPosition && info.positionNumber && !info.hasSize)
            fits = a == info.number;
        return fits && take(1);
    }

    bool Relations() const {
        for (size_t r = 0; r < places_.size(); ++r) {
            TokenInfo info;
            DecodeToken(info, clue_[owner_[r]]);
            if (info.isGroup || info.isNumber) continue;
            const int a = places_[r].length;
            const int before = r > 0 ? places_[r - 1].length : 0;
            const int after = r + 1 < places_.size() ? places_[r + 1].length : 0;
            auto holds = [a](bool eq, bool plus, bool minus, int other) {
                return (!eq || a == other) && (!plus || other < a) && (!minus || a < other);
            };
            if (info.hasSize && (!holds(info.firstEqual, info.firstPlus, info.firstMinus, before) ||
                                 !holds(info.secondEqual, info.secondPlus, info.secondMinus, after)))
                return false;
            if (info.hasPosition) {
                const int gapBefore = r > 0
                                          ? places_[r].start - (places_[r - 1].start + places_[r - 1].length)
                                          : places_[r].start;
                const int gapAfter =
                    (r + 1 < places_.size() ? places_[r + 1].start : n_) - (places_[r].start + a);
                if (info.positionPercent && gapBefore != gapAfter) return false;
                if (info.positionLess && gapBefore >= gapAfter) return false;
                if (info.positionGreater && gapBefore <= gapAfter) return false;
            }
        }
        return true;
    }

    const std::vector<ClueToken>& clue_;
    std::vector<RunPlace> places_;
    std::vector<int> owner_;
    int n_;
};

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

// Many optional blocks over known runs: most combinations of lengths cannot place the runs. The
// expected cells are what the line gave before such combinations were dropped unseen; lines short
// enough for the brute force are also checked against every filling.
TEST(SymbolOracle, ManyOptionalBlocksOverKnownRuns) {
    struct Case {
        const char* clue;
        const char* known;
        const char* expected; // "" for a contradiction
    };
    const Case cases[] = {
        {"* * * * 4 *", "?#?.#.???????.?", "?#?.#.???#???.?"},
        {"* * * * * * * * 5", "#.#.#.#.????????", "#.#.#.#.???##???"},
        {"* 4 * * * * * *", "??????.#.#.#.#.#", "??##??.#.#.#.#.#"},
        {"* * * *", "#??.#?.??#.?#", "#??.#?.??#.?#"},
        {"* * *", "#.#.#.#", ""},
        {"* * * * * * * * * * * *", "#.#.#.#.#.#.#.#.#.????????????????????????",
         "#.#.#.#.#.#.#.#.#.????????????????????????"},
    };
    for (const Case& c : cases) {
        const std::string known = c.known, context = std::string("clue ") + c.clue + " known " + c.known;
        const auto tokens = LineFixture::ParseClue(c.clue);
        LineFixture f(tokens, known);
        const int result = f.row->SolveLine(SolveMonitor, true);
        if (!*c.expected) {
            EXPECT_EQ(result, -1) << context;
            continue;
        }
        ASSERT_GE(result, 0) << context;
        const std::string after = CellsText(f);
        EXPECT_EQ(after, c.expected) << context;
        const int n = static_cast<int>(known.size());
        if (n > 16) continue;
        const std::vector<ClueToken> clue(tokens.begin(), tokens.end());
        for (unsigned filling = 0; filling < (1u << n); ++filling) {
            bool agrees = true;
            for (int i = 0; i < n && agrees; ++i)
                if (known[i] != '?') agrees = (known[i] == '#') == bool(filling >> i & 1);
            if (!agrees || !Meaning(clue, filling, n).Holds()) continue;
            for (int i = 0; i < n; ++i) {
                if (after[i] == '?') continue;
                ASSERT_EQ(after[i] == '#', bool(filling >> i & 1)) << context << " cell " << i;
            }
        }
    }
}

} // namespace
} // namespace tg::test
