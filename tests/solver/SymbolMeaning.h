/*
 * Decides by exhaustive matching whether a line filling satisfies a clue, and lists every picture
 * whose lines all satisfy their clues. Meaning hands each run, in order, to one token by
 * backtracking in Match, checks neighbour and position relations only once every run has an owner,
 * and passes each full assignment to a visitor. AllSolutions collects the row fillings that hold,
 * tabulates which column fillings hold, and tries every combination of row fillings against that
 * table.
 */
#pragma once

// What a symbolic clue means, known only from the notation: the brute-force side of the symbolic
// oracle tests.
#include "SymbolClues.h"

#include "model/ClueToken.h"
#include "model/PuzzleDocument.h"

#include <functional>
#include <string>
#include <vector>

namespace tg::test {

// Does the filling satisfy the clue? Each token takes the runs its meaning allows; relations are
// checked once every run has a token.
class Meaning {
  public:
    // Gets the token of every run; returns true to end the matching.
    using Visit = std::function<bool(const std::vector<int>& owner)>;

    // The clue is held by reference, so it must outlive this object; every run starts with no
    // owner (-1).
    Meaning(const std::vector<ClueToken>& clue, unsigned filling, int n)
        : clue_(clue), places_(Places(filling, n)), n_(n) {
        owner_.assign(places_.size(), -1);
    }
    bool Holds() {
        // A visitor that always returns true makes the first complete reading end the search.
        visit_ = [](const std::vector<int>&) { return true; };
        return Match(0, 0);
    }
    // Every way the clue's tokens take the runs.
    void ForEachReading(const Visit& visit) {
        visit_ = visit;
        Match(0, 0);
    }
    const std::vector<RunPlace>& places() const { return places_; }

  private:
    bool Match(size_t t, size_t r) {
        // All runs must be taken before Relations runs, which also ensures owner_ holds no -1 for
        // it to index with; the visitor's answer then decides whether matching stops.
        if (t == clue_.size()) return r == places_.size() && Relations() && visit_(owner_);
        TokenInfo info;
        DecodeToken(info, clue_[t]);
        // Gives the next count runs to token t and tries the rest, then clears those owners so the
        // next choice starts from the same state.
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
            // A definite group must take exactly its count of runs, and an indefinite group may
            // take 1 up to that count; either way the lengths must add up to the group total.
            for (size_t count = info.groupIndefinite ? 1 : info.groupCount;
                 count <= info.groupCount && count <= left; ++count) {
                int sum = 0;
                for (size_t k = r; k < r + count; ++k)
                    sum += places_[k].length;
                if (sum == info.groupTotal && take(count)) return true;
            }
            return false;
        }
        // Star and at-most tokens first try taking no run; failing that, they take exactly one
        // run, as every non-group token does.
        const bool optional = info.code == TokenStar || info.isAtMost;
        if (optional && take(0)) return true;
        if (left == 0) return false;
        const int a = places_[r].length;
        bool fits = true;
        // Tokens with no length rule here, such as TokenX, star or pure relations, accept a run of
        // any length; for a range, second is the lowest allowed length and number the highest.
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
            // An unset flag always passes. A run of 2 after a run of 3 passes a first-minus
            // relation, and fails first-eq and first-plus.
            auto holds = [a](bool eq, bool plus, bool minus, int other) {
                return (!eq || a == other) && (!plus || other < a) && (!minus || a < other);
            };
            if (info.hasSize && (!holds(info.firstEqual, info.firstPlus, info.firstMinus, before) ||
                                 !holds(info.secondEqual, info.secondPlus, info.secondMinus, after)))
                return false;
            // The gaps reach to the neighbouring runs or to the line ends; percent needs them
            // equal, less needs the gap before to be smaller, greater needs it larger.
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
    // Index of the token owning each run, or -1 while unassigned.
    std::vector<int> owner_;
    int n_;
    Visit visit_;
};

inline std::vector<ClueToken> LineClue(const ClueLine& line) {
    std::vector<ClueToken> clue;
    for (ClueToken t : line) {
        if (IsLineEnd(t)) break;
        clue.push_back(t);
    }
    return clue;
}

// Every picture whose rows and columns satisfy their clues, by what the notation means.
inline std::vector<std::vector<std::string>> AllSolutions(const PuzzleDocument& doc) {
    const int w = doc.width, h = doc.height;
    std::vector<std::vector<unsigned>> rowFillings(static_cast<std::size_t>(h));
    for (int r = 0; r < h; ++r) {
        const auto clue = LineClue(doc.RowClues[r]);
        // Every filling of the width is tried, so the work doubles with each extra cell.
        for (unsigned f = 0; f < (1u << w); ++f)
            if (Meaning(clue, f, w).Holds()) rowFillings[r].push_back(f);
    }
    // Indexed by a column's filling, so a whole column is checked with one lookup.
    std::vector<std::vector<bool>> columnHolds(static_cast<std::size_t>(w));
    for (int c = 0; c < w; ++c) {
        const auto clue = LineClue(doc.ColumnClues[c]);
        for (unsigned f = 0; f < (1u << h); ++f)
            columnHolds[c].push_back(Meaning(clue, f, h).Holds());
    }
    std::vector<std::vector<std::string>> solutions;
    std::vector<unsigned> rows(static_cast<std::size_t>(h));
    // Depth-first over the rows, each level fixing one row to a filling that holds. At full depth,
    // each column's bits are gathered, with bit k taken from row k, and looked up; one failing
    // column drops the picture.
    auto place = [&](auto&& self, int r) -> void {
        if (r == h) {
            for (int c = 0; c < w; ++c) {
                unsigned column = 0;
                for (int k = 0; k < h; ++k)
                    column |= (rows[k] >> c & 1) << k;
                if (!columnHolds[c][column]) return;
            }
            std::vector<std::string> picture(static_cast<std::size_t>(h), std::string(w, '.'));
            for (int k = 0; k < h; ++k)
                for (int c = 0; c < w; ++c)
                    if (rows[k] >> c & 1) picture[k][c] = '#';
            solutions.push_back(picture);
            return;
        }
        for (unsigned f : rowFillings[r]) {
            rows[r] = f;
            self(self, r + 1);
        }
    };
    place(place, 0);
    return solutions;
}

} // namespace tg::test
