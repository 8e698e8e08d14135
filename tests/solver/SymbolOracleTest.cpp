// Checks symbolic lines against a brute force that knows only what the notation means: every
// filling of a short line is matched against the clue, token by token.
#include "LineFixture.h"
#include "SymbolClues.h"
#include "SymbolMeaning.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>

namespace tg::test {
namespace {

bool HasPositionSymbol(const std::vector<ClueToken>& clue) {
    for (ClueToken t : clue) {
        TokenInfo info;
        DecodeToken(info, t);
        if (info.hasPosition) return true;
    }
    return false;
}

// What a line with position symbols may deduce: for every combination of present blocks (their
// lengths and symbols), each block's lowest and highest start over the fillings of that
// combination; cells from the highest start to the end at the lowest start are filled, cells no
// block reaches are empty; a cell is decided only when every combination decides it alike.
std::string ExtremeStartRule(const std::vector<ClueToken>& clue, const std::string& known) {
    const int n = static_cast<int>(known.size());
    struct Extremes {
        std::vector<int> lowest, highest;
        std::vector<bool> reached;
    };
    std::map<std::vector<int>, Extremes> combinations;
    for (unsigned filling = 0; filling < (1u << n); ++filling) {
        bool agrees = true;
        for (int i = 0; i < n && agrees; ++i)
            if (known[i] != '?') agrees = (known[i] == '#') == bool(filling >> i & 1);
        if (!agrees) continue;
        Meaning meaning(clue, filling, n);
        const auto& places = meaning.places();
        meaning.ForEachReading([&](const std::vector<int>& owner) {
            std::vector<int> key;
            for (size_t r = 0; r < places.size(); ++r) {
                TokenInfo info;
                DecodeToken(info, clue[owner[r]]);
                const int position = info.isGroup || !info.hasPosition ? 0
                                     : info.positionPercent            ? 1
                                     : info.positionLess               ? 2
                                                                       : 3;
                key.push_back(places[r].length * 4 + position);
            }
            Extremes& e = combinations[key];
            if (e.reached.empty()) {
                e.lowest.assign(places.size(), n);
                e.highest.assign(places.size(), -1);
                e.reached.assign(n, false);
            }
            for (size_t r = 0; r < places.size(); ++r) {
                e.lowest[r] = std::min(e.lowest[r], places[r].start);
                e.highest[r] = std::max(e.highest[r], places[r].start);
                for (int i = places[r].start; i < places[r].start + places[r].length; ++i)
                    e.reached[i] = true;
            }
            return false;
        });
    }
    std::string result = known;
    for (int i = 0; i < n; ++i) {
        if (known[i] != '?' || combinations.empty()) continue;
        bool filled = true, empty = true;
        for (const auto& [key, e] : combinations) {
            bool overlap = false;
            for (size_t r = 0; r < e.lowest.size(); ++r)
                overlap = overlap || (i >= e.highest[r] && i < e.lowest[r] + key[r] / 4);
            filled = filled && overlap;
            empty = empty && !e.reached[i];
        }
        if (filled) result[i] = '#';
        if (empty) result[i] = '.';
    }
    return result;
}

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
    int decided = 0, positionLines = 0;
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
        // Position symbols deduce from the blocks' extreme starts only: never a cell the rule
        // leaves open, even where every filling agrees on it.
        if (HasPositionSymbol(clue)) {
            ++positionLines;
            ASSERT_EQ(after, ExtremeStartRule(clue, known)) << context;
        }
    }
    EXPECT_GT(decided, 1000) << "the symbolic lines should decide something";
    EXPECT_GT(positionLines, 500) << "the generator should give position symbols";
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
