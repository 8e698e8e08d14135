/*
 * Decides one clue line exactly for the game. Load turns the clue into tokens with run-length
 * ranges, group counts and relation flags, and keeps the known cells. Judge resets the state table
 * and asks Feasible whether the empty start state can reach the line end; Solve then lets Visit
 * walk only feasible moves, recording which cells can be filled or empty and which block can cover
 * each cell. Moves alone knows the notation: both walks take their steps from it, and each state
 * they meet gets one slot in the stamped hash table behind Entry, which later lines reuse.
 */
#include "game/GameLine.h"

#include <algorithm>
#include <cstring>

namespace tg {

namespace {

// Does a run of length `a` stand in the size relation (eq, plus, minus) to its neighbour `other`
// (0 for no neighbour)? "+" means the run is longer than the neighbour, "-" shorter.
bool SizeHolds(bool eq, bool plus, bool minus, int a, int other) {
    // A run with no neighbour is compared with 0: '+' then holds for every run, while '=' and '-'
    // never do, so such a relation toward a missing neighbour makes that filling fail.
    return (!eq || a == other) && (!plus || other < a) && (!minus || a < other);
}

// gapBefore counts the empty cells between the previous run (or the line start) and this run,
// gapAfter those from this run to the next run or the line end. A run on cells 2-3 of an 8-cell
// line with no other run has gaps 2 and 4: positionLess holds, positionPercent and positionGreater
// fail.
bool PositionHolds(const TokenInfo& info, int gapBefore, int gapAfter) {
    if (info.positionPercent && gapBefore != gapAfter) return false;
    if (info.positionLess && gapBefore >= gapAfter) return false;
    if (info.positionGreater && gapBefore <= gapAfter) return false;
    return true;
}

constexpr std::size_t kFirstTableSize = 1 << 14;

} // namespace

GRow::GRow() {
    keys_.assign(kFirstTableSize, 0);
    stamps_.assign(kFirstTableSize, 0);
    entries_.assign(kFirstTableSize, 0);
}

// A token that cannot be decoded still counts in tokenCount_ and reading goes on past it; it takes
// no block, and badToken_ makes Judge answer Wrong before any walk.
bool GRow::Load(const ClueToken* clue, const std::int8_t* cells, int n) {
    n_ = std::clamp(n, 0, kMaxWidth);
    tokenCount_ = blockCount_ = symbolCount_ = 0;
    needLength_ = needEnd_ = badToken_ = false;
    for (int t = 0; t < kMaxLineTokens && !IsLineEnd(clue[t]); ++t) {
        Token& k = tokens_[t];
        k = Token{};
        clue_[t] = clue[t];
        ++tokenCount_;
        if (!DecodeToken(k.info, clue[t])) {
            badToken_ = true;
            continue;
        }
        const TokenInfo& i = k.info;
        if (!i.isNumber) ++symbolCount_;
        k.firstBlock = static_cast<std::int16_t>(blockCount_);
        if (i.isGroup) {
            k.group = true;
            k.maxRuns = i.groupCount;
            k.minRuns = i.groupIndefinite ? 1 : i.groupCount;
            k.total = i.groupTotal;
            k.blocks = i.groupCount;
        } else {
            k.optional = i.code == TokenStar || i.code == TokenDot || i.isAtMost;
            k.lowest = 1;
            k.highest = static_cast<std::int16_t>(kMaxWidth);
            // Run-length ranges: a number n gives [n, n], at-most n gives [1, n], at-least n gives
            // [n, kMaxWidth], a range gives [second, number]; any other symbol keeps [1,
            // kMaxWidth].
            if (i.isNumber) {
                k.lowest = k.highest = static_cast<std::int16_t>(i.code);
            } else if (i.isAtMost) {
                k.highest = static_cast<std::int16_t>(i.number);
            } else if (i.isAtLeast) {
                k.lowest = static_cast<std::int16_t>(i.number);
            } else if (i.isRange) {
                k.lowest = static_cast<std::int16_t>(i.second);
                k.highest = static_cast<std::int16_t>(i.number);
            } else if (i.hasPosition && i.positionNumber && !i.hasSize) {
                k.lowest = k.highest = static_cast<std::int16_t>(i.number);
            }
            k.lowest = std::max<std::int16_t>(k.lowest, 1);
            const bool size = i.hasSize && (i.hasFirst || i.hasSecond || i.firstEqual || i.firstPlus ||
                                            i.firstMinus || i.secondEqual || i.secondPlus || i.secondMinus);
            const bool position = i.hasPosition && (i.positionPercent || i.positionLess || i.positionGreater);
            // A relational token compares its run with a neighbour; a second-side or position
            // relation is decided only at the next run or the line end, so the walk carries it as
            // pending. needLength_ and needEnd_ tell Normal which history the states must keep.
            k.relational = !i.isNumber && (size || position);
            k.pendsNext =
                k.relational && ((i.hasSize && (i.secondEqual || i.secondPlus || i.secondMinus)) || position);
            if (k.relational && i.hasSize && (i.firstEqual || i.firstPlus || i.firstMinus))
                needLength_ = true;
            if (k.relational && i.hasSize && (i.secondEqual || i.secondPlus || i.secondMinus))
                needLength_ = true;
            if (k.relational && position) needEnd_ = true;
        }
        for (int b = 0; b < k.blocks; ++b)
            if (blockCount_ + b < kGameBlocks) blockToken_[blockCount_ + b] = static_cast<std::int16_t>(t);
        blockCount_ = std::min(blockCount_ + k.blocks, kGameBlocks);
    }
    for (int i = 0; i < n_; ++i)
        cells_[i] = cells[i] < 0 ? cells[i] : std::int8_t{0};
    nextEmpty_[n_] = static_cast<std::int16_t>(n_);
    // For cells 0, -2, -1, 0 this gives 2, 2, 2, 4 and 4 at the end, so a run from cell 0 is at
    // most 2 long.
    for (int i = n_ - 1; i >= 0; --i)
        nextEmpty_[i] = cells_[i] == -1 ? static_cast<std::int16_t>(i) : nextEmpty_[i + 1];
    return !badToken_;
}

bool GRow::LoadBoard(const PuzzleDocument& doc, const ClueTable& rows, const ClueTable& columns, int line) {
    std::array<std::int8_t, kMaxWidth> cells{};
    if (line < doc.height) {
        for (int c = 0; c < doc.width; ++c)
            cells[c] = BoardLineCode(doc.WorkGrid[CellIndex(line, c)]);
        return Load(rows[line].data(), cells.data(), doc.width);
    }
    const int column = line - doc.height;
    for (int r = 0; r < doc.height; ++r)
        cells[r] = BoardLineCode(doc.WorkGrid[CellIndex(r, column)]);
    return Load(columns[column].data(), cells.data(), doc.height);
}

void GRow::Reset() {
    // Raising stamp_ makes every entry of the previous line read as free without touching the
    // tables; only on wrap-around are the stamps cleared.
    if (++stamp_ == 0) { // the stamps wrapped: forget them all once
        std::fill(stamps_.begin(), stamps_.end(), 0);
        stamp_ = 1;
    }
    used_ = 0; // the poll count runs on across lines, so that a board of short lines polls too
    stopped_ = false;
}

GRow::State GRow::Normal(State s) const {
    // Fields the line can never test are zeroed so that states differing only in them share one
    // entry: with no position relation on the line, prevEnd is always 0.
    if (s.pend == 0) s.prevGap = 0;
    if (!needLength_) s.prevLen = 0;
    if (!needEnd_) s.prevEnd = 0;
    return s;
}

std::uint64_t GRow::Key(const State& s) const {
    // g gets 4 bits, sum, p, prevLen, prevEnd, prevGap and pend 7 each, and t the bits above;
    // distinct states keep distinct keys only while g stays below 16 and the 7-bit fields below
    // 128.
    std::uint64_t k = static_cast<std::uint64_t>(s.t);
    k = k << 4 | static_cast<std::uint64_t>(s.g);
    k = k << 7 | static_cast<std::uint64_t>(s.sum);
    k = k << 7 | static_cast<std::uint64_t>(s.p);
    k = k << 7 | static_cast<std::uint64_t>(s.prevLen);
    k = k << 7 | static_cast<std::uint64_t>(s.prevEnd);
    k = k << 7 | static_cast<std::uint64_t>(s.prevGap);
    k = k << 7 | static_cast<std::uint64_t>(s.pend);
    return k;
}

std::uint8_t& GRow::Entry(const State& s) {
    // Keep the table at most half full; growing is rare (a line with more states than any before).
    if (2 * (used_ + 1) > keys_.size()) {
        // The doubled, zeroed arrays are swapped in, so the old names then hold the old contents;
        // only entries with the current stamp are moved and used_ is unchanged. At 16384 slots the
        // table doubles to 32768 once used_ has reached 8192, and any reference returned earlier
        // becomes invalid.
        std::vector<std::uint64_t> oldKeys(keys_.size() * 2, 0);
        std::vector<std::uint32_t> oldStamps(keys_.size() * 2, 0);
        std::vector<std::uint8_t> oldEntries(keys_.size() * 2, 0);
        oldKeys.swap(keys_);
        oldStamps.swap(stamps_);
        oldEntries.swap(entries_);
        const std::size_t mask = keys_.size() - 1;
        for (std::size_t i = 0; i < oldKeys.size(); ++i) {
            if (oldStamps[i] != stamp_) continue;
            std::size_t h = (oldKeys[i] * 0x9E3779B97F4A7C15ull) >> 20 & mask;
            while (stamps_[h] == stamp_)
                h = (h + 1) & mask;
            keys_[h] = oldKeys[i];
            stamps_[h] = stamp_;
            entries_[h] = oldEntries[i];
        }
    }
    const std::uint64_t key = Key(s);
    const std::size_t mask = keys_.size() - 1;
    std::size_t h = (key * 0x9E3779B97F4A7C15ull) >> 20 & mask;
    while (stamps_[h] == stamp_) {
        if (keys_[h] == key) return entries_[h];
        h = (h + 1) & mask;
    }
    stamps_[h] = stamp_;
    keys_[h] = key;
    entries_[h] = 0;
    ++used_;
    return entries_[h];
}

bool GRow::Poll() {
    if (stopped_) return true;
    if (stop_ && (++polls_ & 1023) == 0 && stop_->AbandonNow()) stopped_ = true;
    return stopped_;
}

bool GRow::PendingHolds(const State& s, int length, int gapAfter) const {
    // pend is the pending token's index plus one, 0 meaning none. The second-side size relation
    // compares the previous run with this one (length 0 at the line end, so no neighbour); a
    // position relation compares the gap before the previous run with the gap after it.
    if (s.pend == 0) return true;
    const TokenInfo& i = tokens_[s.pend - 1].info;
    if (i.hasSize && !SizeHolds(i.secondEqual, i.secondPlus, i.secondMinus, s.prevLen, length)) return false;
    return !i.hasPosition || PositionHolds(i, s.prevGap, gapAfter);
}

template <class Take> void GRow::Moves(const State& s, Take&& take) {
    // The clue is used up: only empty cells may follow, and the last run's relations see no
    // neighbour after it.
    if (s.t == tokenCount_) {
        if (s.p == n_) {
            take(-2, 0, 0, s); // the end: a move to no state, accepted when the pending holds
            return;
        }
        if (cells_[s.p] != -2) {
            State next = s;
            ++next.p;
            take(-1, 0, 0, next);
        }
        return;
    }
    const Token& k = tokens_[s.t];
    // A token that takes no (further) run.
    if (k.group ? (s.g >= k.minRuns && s.sum == k.total) : (k.optional && s.g == 0)) {
        State next = s;
        ++next.t;
        next.g = next.sum = 0;
        if (!take(-1, 0, 0, Normal(next))) return;
    }
    if (s.p == n_) return;
    // Cell p stays empty.
    if (cells_[s.p] != -2) {
        State next = s;
        ++next.p;
        if (!take(-1, 0, 0, next)) return;
    }
    // A run starts at p.
    int lowest = k.lowest, highest = k.highest;
    if (k.group) {
        if (s.g >= k.maxRuns) return;
        lowest = 1;
        highest = k.total - s.sum;
    }
    // A run cannot cover a known empty cell: with the next one at cell 7 and p = 4, the run is at
    // most 3 long.
    highest = std::min(highest, nextEmpty_[s.p] - s.p);
    const int gap = s.p - s.prevEnd;
    for (int l = lowest; l <= highest; ++l) {
        const int end = s.p + l;
        // A filled cell right after the run would lengthen it, so that length is dropped;
        // otherwise the cell after the run is its separator, which is why the next state starts at
        // end + 1.
        if (end < n_ && cells_[end] == -2) continue;
        if (!PendingHolds(s, l, gap)) continue;
        State next = s;
        next.p = end < n_ ? end + 1 : n_;
        next.prevLen = l;
        next.prevEnd = end;
        next.pend = 0;
        int block = k.firstBlock;
        if (k.group) {
            block += s.g;
            ++next.g;
            next.sum += l;
        } else {
            const TokenInfo& i = k.info;
            if (k.relational) {
                if (i.hasSize && !SizeHolds(i.firstEqual, i.firstPlus, i.firstMinus, l, s.prevLen)) continue;
                if (k.pendsNext) {
                    next.pend = s.t + 1;
                    next.prevGap = gap;
                }
            }
            ++next.t;
        }
        if (!take(block, s.p, l, Normal(next))) return;
    }
}

bool GRow::Feasible(const State& s) {
    // Depth-first search: the moves stop at the first one that reaches the end, and each state's
    // answer is stored once decided. A stopped search returns false without storing it, so no
    // partial answer is kept.
    if (Poll()) return false;
    std::uint8_t& entry = Entry(s);
    if (entry & 1) return (entry & 2) != 0;
    bool found = false;
    Moves(s, [&](int block, int, int, const State& next) {
        if (block == -2)
            found = PendingHolds(s, 0, n_ - s.prevEnd);
        else
            found = Feasible(next);
        return !found && !stopped_;
    });
    if (stopped_) return false;
    // The table may have moved while the moves were explored: look the entry up again.
    Entry(s) |= static_cast<std::uint8_t>(1 | (found ? 2 : 0));
    return found;
}

void GRow::Visit(const State& s) {
    // Runs only after Feasible(State{}) was true, follows only moves into feasible states and
    // enters each state once, so every mark comes from some filling that agrees with the line.
    std::uint8_t& entry = Entry(s);
    if (entry & 4) return;
    entry |= 4;
    Moves(s, [&](int block, int start, int length, const State& next) {
        if (block == -2) return true;
        if (!Feasible(next)) return !stopped_;
        if (block >= 0) {
            for (int i = start; i < start + length; ++i) {
                canFill_[i] = true;
                if (block < kGameBlocks) coverage_[i][block] = 1;
            }
            if (start + length < n_) canEmpty_[start + length] = true;
        } else if (next.p == s.p + 1) {
            canEmpty_[s.p] = true;
        }
        Visit(next);
        return !stopped_;
    });
}

LineVerdict GRow::Judge(const StopPoll* stop) {
    stop_ = stop;
    Reset();
    if (badToken_) return LineVerdict::Wrong;
    const bool ok = Feasible(State{});
    if (stopped_) return LineVerdict::Consistent;
    if (!ok) return LineVerdict::Wrong;
    return tokenCount_ == 0 ? LineVerdict::NoClue : LineVerdict::Consistent;
}

LineVerdict GRow::Solve(const StopPoll* stop) {
    const LineVerdict verdict = Judge(stop);
    for (int i = 0; i < n_; ++i)
        std::memset(coverage_[i].data(), 0, static_cast<std::size_t>(std::max(blockCount_, 1)));
    std::fill(canFill_.begin(), canFill_.begin() + n_, false);
    std::fill(canEmpty_.begin(), canEmpty_.begin() + n_, false);
    std::fill(solved_.begin(), solved_.begin() + n_, std::int8_t{0});
    if (verdict == LineVerdict::Wrong || stopped_) return verdict;
    Visit(State{});
    if (stopped_) return verdict;
    for (int i = 0; i < n_; ++i) {
        // A cell no filling fills is empty; one every filling fills takes a block only when a
        // single block can cover it. For clue 3 on 5 unknown cells the run may start at 0, 1 or 2,
        // so cell 2 is never empty and gets 1 (block 0); the others stay 0.
        if (!canFill_[i]) {
            solved_[i] = -1;
        } else if (!canEmpty_[i]) {
            int only = -1, count = 0;
            for (int b = 0; b < blockCount_; ++b)
                if (coverage_[i][b]) only = b, ++count;
            solved_[i] = count == 1 ? static_cast<std::int8_t>(only + 1) : std::int8_t{-2};
        }
    }
    GiveStretchesToStars();
    return verdict;
}

void GRow::GiveStretchesToStars() {
    int stars = 0;
    for (int t = 0; t < tokenCount_; ++t)
        stars += tokens_[t].info.code == TokenStar;
    if (stars < 2) return;
    // A run that only optional clues can take, and that each of them could take only whole, is
    // shown as the last such clue's: the player reads it as that clue's run.
    for (int i = 0; i < n_; ++i) {
        if (solved_[i] != -2) continue;
        int first = -1, last = -1, count = 0;
        bool indefinite = true, consecutive = true;
        for (int t = 0; t < tokenCount_; ++t) {
            if (!TokenCovers(i, t)) continue;
            if (last >= 0 && t != last + 1) consecutive = false;
            if (first < 0) first = t;
            last = t;
            ++count;
            indefinite = indefinite && tokens_[t].info.isIndefinite;
        }
        if (count < 2 || !indefinite || !consecutive) continue;
        int end = i;
        while (end + 1 < n_ && solved_[end + 1] == -2)
            ++end;
        // Tokens go from first to last and each qualifying one overwrites the stretch, so the last
        // token whose runs stay inside it wins; if none qualifies, the cells stay -2.
        for (int t = first; t <= last; ++t) {
            bool outside = false;
            for (int j = 0; j < n_ && !outside; ++j)
                outside = (j < i || j > end) && TokenCovers(j, t);
            if (outside || tokens_[t].firstBlock >= kGameBlocks) continue;
            for (int j = i; j <= end; ++j)
                solved_[j] = static_cast<std::int8_t>(tokens_[t].firstBlock + 1);
        }
        i = end;
    }
}

bool GRow::TokenCovers(int i, int t) const {
    const Token& k = tokens_[t];
    for (int b = k.firstBlock; b < std::min<int>(k.firstBlock + k.blocks, kGameBlocks); ++b)
        if (coverage_[i][b]) return true;
    return false;
}

int GRow::CoverCount(int i) const {
    int count = 0;
    for (int b = 0; b < blockCount_; ++b)
        count += coverage_[i][b] != 0;
    return count;
}

} // namespace tg
