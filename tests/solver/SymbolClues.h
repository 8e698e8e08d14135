/*
 * Builds random symbolic clues from a line filling held as bits, where bit i set means cell i is
 * filled. Places splits the filling into runs. ClueFor walks those runs and gives each run, or a
 * group of following runs, a token whose meaning those runs satisfy. LineBits turns one row or
 * column of a '#'/'.' picture into such bits. All randomness comes from the caller's generator, so
 * a fixed seed repeats the same clues.
 */
#pragma once

// Random symbolic clues that a given line filling satisfies, with every kind of token.
#include "model/ClueToken.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace tg::test {

struct RunPlace {
    int start, length;
};

// A cell starts a run only when it is filled and the cell before it is not; the length then counts
// filled cells up to the line end. For example, filling 0b01101 with n 5 gives runs {0,1} and
// {2,2}.
inline std::vector<RunPlace> Places(unsigned filling, int n) {
    std::vector<RunPlace> places;
    for (int i = 0; i < n; ++i) {
        if (!(filling >> i & 1) || (i > 0 && (filling >> (i - 1) & 1))) continue;
        int length = 0;
        while (i + length < n && (filling >> (i + length) & 1))
            ++length;
        places.push_back({i, length});
    }
    return places;
}

// A random clue that the filling satisfies, with every kind of token.
inline std::vector<ClueToken> ClueFor(unsigned filling, int n, std::mt19937& rng) {
    const auto places = Places(filling, n);
    auto pick = [&](int k) { return static_cast<int>(rng() % k); };
    std::vector<ClueToken> clue;
    for (size_t r = 0; r < places.size();) {
        // One time in six an optional token goes before the run: a star or an at-most limit from 1
        // to 4, which the matcher may let take no run.
        if (pick(6) == 0) clue.push_back(pick(2) ? TokenStar : AtMostFlag | (1 + pick(4))); // absent blocks
        const int a = places[r].length;
        const int before = r > 0 ? places[r - 1].length : 0;
        const int after = r + 1 < places.size() ? places[r + 1].length : 0;
        // Gaps count from the line start before the first run and to the line end after the last
        // run, so the position flag compares the free space on both sides.
        const int gapBefore =
            r > 0 ? places[r].start - (places[r - 1].start + places[r - 1].length) : places[r].start;
        const int gapAfter = (r + 1 < places.size() ? places[r + 1].start : n) - (places[r].start + a);
        const ClueToken position = gapBefore == gapAfter  ? PositionPercentFlag
                                   : gapBefore < gapAfter ? PositionLessFlag
                                                          : PositionGreaterFlag;
        // Compares this run's length a with a neighbour's, where a missing neighbour counts as 0:
        // eq when equal, plus when the neighbour is shorter, minus when it is longer.
        auto relation = [&](int other, ClueToken eq, ClueToken plus, ClueToken minus) {
            return a == other ? eq : other < a ? plus : minus;
        };
        ClueToken token;
        switch (pick(12)) {
        case 0:
            token = a;
            break;
        case 1:
            token = TokenX;
            break;
        case 2:
            token = TokenStar;
            break;
        case 3:
            token = AtMostFlag | (a + pick(3));
            break;
        case 4:
            token = AtLeastFlag | std::max(1, a - pick(3));
            break;
        case 5:
            // A range keeps its lower bound in the upper byte and its upper bound in the low byte,
            // and both bounds enclose a.
            token = RangeFlag | (std::max(1, a - pick(3)) << 8) | (a + pick(3));
            break;
        // A group covers 1 to 3 of the remaining runs and carries their total length. An
        // indefinite group may claim one run more than it covers, so the true count still lies in
        // its range. The covered runs are consumed here, which is why this case skips the one-run
        // step.
        case 6: { // a group over the next runs
            const int count = 1 + pick(std::min<int>(3, static_cast<int>(places.size() - r)));
            int sum = 0;
            for (int k = 0; k < count; ++k)
                sum += places[r + k].length;
            const bool indefinite = pick(2);
            token = GroupFlag | ((count + (indefinite ? pick(2) : 0)) << 8) | sum |
                    (indefinite ? GroupIndefiniteFlag : 0);
            clue.push_back(token);
            r += count;
            continue;
        }
        case 7:
            token = pick(2) ? relation(before, FirstEqualFlag, FirstPlusFlag, FirstMinusFlag) : 0;
            // The second relation is forced when the first was not chosen, so case 7 always yields
            // some relation.
            token |=
                pick(2) || !token ? relation(after, SecondEqualFlag, SecondPlusFlag, SecondMinusFlag) : 0;
            break;
        case 8:
            token = position | (pick(2) ? PositionNumberFlag | a : 0);
            break;
        case 9:
            token = position | relation(after, SecondEqualFlag, SecondPlusFlag, SecondMinusFlag);
            break;
        case 10:
            token = position | RangeFlag | (std::max(1, a - pick(2)) << 8) | (a + pick(2));
            break;
        default:
            token =
                position | (pick(2) ? AtLeastFlag | std::max(1, a - pick(2)) : AtMostFlag | (a + pick(2)));
            break;
        }
        clue.push_back(token);
        ++r;
    }
    if (pick(6) == 0) clue.push_back(TokenStar);
    return clue;
}

// Row `index` (or column) of a picture of '#' and '.' as the bits of a filling.
inline unsigned LineBits(const std::vector<std::string>& picture, int index, bool row) {
    unsigned bits = 0;
    // For a row, the length is the picture's width and index picks the string; for a column, it is
    // the height and index picks the character in each string.
    const int n = row ? static_cast<int>(picture[0].size()) : static_cast<int>(picture.size());
    for (int i = 0; i < n; ++i)
        if ((row ? picture[index][i] : picture[i][index]) == '#') bits |= 1u << i;
    return bits;
}

} // namespace tg::test
