/*
 * Keeps the clues of both tables as doubly linked chains of pooled elements, one chain per line,
 * rows numbered before columns. Build fills the chains from the numeric tables and the solution
 * picture; InsertStar, Unlink, Relink and Free change a chain without allocating; WriteLine turns
 * a chain back into a table line and SlotCount counts its slots the same way; LimitsHold checks a
 * line's tokens against the record's limits; BuildCandidates orders the numeric elements for
 * processing.
 */
#include "convert/ConversionElements.h"

#include "solver/BuildRandom.h"

#include <algorithm>

namespace tg {
namespace {

// A line holds at most 60 runs, and at most as many stars as it has slots: twice the slots is
// room for every element a line can ever have.
constexpr int kPoolSize = kMaxLines * kMaxLineTokens * 2;

ClueLine& TableLine(PuzzleDocument& doc, int lineNumber) {
    return lineNumber < doc.height ? doc.RowClues[static_cast<std::size_t>(lineNumber)]
                                   : doc.ColumnClues[static_cast<std::size_t>(lineNumber - doc.height)];
}

ClueToken Compare(int value, int other, ClueToken plus, ClueToken equal, ClueToken minus) {
    return value > other ? plus : value == other ? equal : minus;
}

} // namespace

ConversionElements::ConversionElements() : pool_(kPoolSize) {
    free_.reserve(kPoolSize);
}

// Freed elements are handed out again first, the latest freed first; only then does the untouched
// tail of the pool grow, and kNoElement means the pool is full.
int ConversionElements::Allocate() {
    if (!free_.empty()) {
        const int e = free_.back();
        free_.pop_back();
        return e;
    }
    if (used_ >= kPoolSize) return kNoElement;
    return used_++;
}

bool ConversionElements::Build(const PuzzleDocument& doc) {
    // Resets all bookkeeping, so every element of an earlier build, linked or freed, is dropped
    // and the pool is used again from index 0.
    free_.clear();
    used_ = 0;
    clueCount_ = 0;
    lastGroup_ = 0;
    first_.fill(kNoElement);
    const int lines = doc.height + doc.width;
    for (int ln = 0; ln < lines; ++ln) {
        const bool row = ln < doc.height;
        const int index = row ? ln : ln - doc.height;
        const int length = row ? doc.width : doc.height;
        const ClueLine& clue = row ? doc.RowClues[static_cast<std::size_t>(index)]
                                   : doc.ColumnClues[static_cast<std::size_t>(index)];
        // cell(i) is the solution picture at position i along the line, with row and column index
        // swapped for columns.
        const auto cell = [&](int i) {
            return doc.PictureGrid[static_cast<std::size_t>(row ? CellIndex(index, i)
                                                                : CellIndex(i, index))] != 0;
        };
        // The runs of the solution: start and length of each.
        std::array<std::int16_t, kMaxLineTokens> start{}, size{};
        int runs = 0;
        for (int i = 0; i < length; ++i) {
            // A run starts at a filled cell whose predecessor is empty; n counts filled cells up
            // to the first empty cell or the line's end. Example: cells 0110111 give starts 1 and
            // 4 with sizes 2 and 3.
            if (!cell(i) || (i > 0 && cell(i - 1))) continue;
            int n = 0;
            while (i + n < length && cell(i + n))
                ++n;
            // More runs than a line can hold tokens means the picture cannot solve the clues.
            if (runs == kMaxLineTokens) return false;
            start[static_cast<std::size_t>(runs)] = static_cast<std::int16_t>(i);
            size[static_cast<std::size_t>(runs++)] = static_cast<std::int16_t>(n);
        }
        int tokens = 0;
        while (tokens < kMaxLineTokens && !IsLineEnd(clue[static_cast<std::size_t>(tokens)]))
            ++tokens;
        // A full line has no end value of its own; it gets the one its table's lines end with.
        const bool lastOfTable = ln == doc.height - 1 || ln == lines - 1;
        // Keeps the end token the line had, so WriteLine can put it back; a line whose slots are
        // all used gets EndOfLastLine when it is the last row or last column, otherwise EndOfLine.
        end_[static_cast<std::size_t>(ln)] = tokens < kMaxLineTokens ? clue[static_cast<std::size_t>(tokens)]
                                             : lastOfTable           ? EndOfLastLine
                                                                     : EndOfLine;
        // The clues must match the solution's runs in count here and in size below, or Build
        // fails.
        if (tokens != runs) return false;

        int previous = kNoElement;
        for (int k = 0; k < runs; ++k) {
            const auto K = static_cast<std::size_t>(k);
            if (clue[K] != size[K]) return false;
            // Build starts from an empty pool and makes at most kMaxLineTokens elements per line,
            // half the pool, so Allocate does not run out here.
            const int e = Allocate();
            Celem& c = pool_[static_cast<std::size_t>(e)];
            c = Celem{};
            c.direction = row ? 1 : 0;
            c.line = static_cast<std::int16_t>(index);
            c.clueIndex = static_cast<std::int16_t>(k);
            c.value = size[K];
            c.current = c.value;
            c.lineNumber = ln;
            c.lineLength = length;
            c.previousValue = k > 0 ? size[K - 1] : 0;
            c.nextValue = k + 1 < runs ? size[K + 1] : 0;
            // Empties before reach back to the end of the previous run, or to the line's start;
            // empties after reach the next run's start, or the line's end. Example: length 7, runs
            // at 1 (size 2) and 4 (size 3): the first has 1 and 1, the second 1 and 0.
            c.emptiesBefore =
                static_cast<std::int16_t>(k > 0 ? start[K] - (start[K - 1] + size[K - 1]) : start[K]);
            c.emptiesAfter =
                static_cast<std::int16_t>((k + 1 < runs ? start[K + 1] : length) - (start[K] + size[K]));
            // Fewer empties before gives the less flag, equal the percent flag, more the greater
            // flag; the second run above gets PositionGreaterFlag.
            c.positionToken = c.emptiesBefore < c.emptiesAfter    ? PositionLessFlag
                              : c.emptiesBefore == c.emptiesAfter ? PositionPercentFlag
                                                                  : PositionGreaterFlag;
            // A missing neighbour counts as value 0, and run sizes are at least 1, so the first
            // clue of a line always gets FirstPlusFlag and the last SecondPlusFlag.
            c.firstSideToken =
                Compare(c.value, c.previousValue, FirstPlusFlag, FirstEqualFlag, FirstMinusFlag);
            c.secondSideToken =
                Compare(c.value, c.nextValue, SecondPlusFlag, SecondEqualFlag, SecondMinusFlag);
            c.sizeToken = c.firstSideToken | c.secondSideToken;
            c.previous = previous;
            // The line's first element is recorded in first_; each later one is hung on its
            // predecessor's next.
            if (previous == kNoElement)
                first_[static_cast<std::size_t>(ln)] = e;
            else
                pool_[static_cast<std::size_t>(previous)].next = e;
            previous = e;
            ++clueCount_;
        }
    }
    return true;
}

// The star copies the line fields of `at`, keeps value 0 so BuildCandidates never picks it, and
// sets its own links before or after `at`; Relink then patches the neighbours and first_. Returns
// kNoElement when the pool is full.
int ConversionElements::InsertStar(int at, bool before) {
    const int e = Allocate();
    if (e == kNoElement) return e;
    const Celem& a = pool_[static_cast<std::size_t>(at)];
    Celem& s = pool_[static_cast<std::size_t>(e)];
    s = Celem{};
    s.direction = a.direction;
    s.line = a.line;
    s.lineNumber = a.lineNumber;
    s.lineLength = a.lineLength;
    s.current = TokenStar;
    s.previous = before ? a.previous : at;
    s.next = before ? at : a.next;
    Relink(e);
    return e;
}

// Only the neighbours and first_ change; the element keeps its own links, which lets Relink
// restore it as long as those neighbours are adjacent again by then.
void ConversionElements::Unlink(int e) {
    const Celem& c = pool_[static_cast<std::size_t>(e)];
    if (c.previous != kNoElement)
        pool_[static_cast<std::size_t>(c.previous)].next = c.next;
    else
        first_[static_cast<std::size_t>(c.lineNumber)] = c.next;
    if (c.next != kNoElement) pool_[static_cast<std::size_t>(c.next)].previous = c.previous;
}

// The element still names its neighbours, which are neighbours again by then.
void ConversionElements::Relink(int e) {
    const Celem& c = pool_[static_cast<std::size_t>(e)];
    if (c.previous != kNoElement)
        pool_[static_cast<std::size_t>(c.previous)].next = e;
    else
        first_[static_cast<std::size_t>(c.lineNumber)] = e;
    if (c.next != kNoElement) pool_[static_cast<std::size_t>(c.next)].previous = e;
}

// Only returns the index for reuse; the element has to be out of its chain already, since Allocate
// overwrites it.
void ConversionElements::Free(int e) {
    free_.push_back(e);
}

// Consecutive members of one group share one slot: later members take the index of the slot
// written for the first and add no token. Example: chain 3, g, g, 2 with one group writes 3, the
// first g's token, 2, then the end value. False when the slots exceed kMaxLineTokens.
bool ConversionElements::WriteLine(PuzzleDocument& doc, int lineNumber) {
    ClueLine& line = TableLine(doc, lineNumber);
    int k = 0;
    std::int32_t lastGroup = 0;
    for (int e = First(lineNumber); e != kNoElement; e = pool_[static_cast<std::size_t>(e)].next) {
        Celem& c = pool_[static_cast<std::size_t>(e)];
        // Only adjacent members merge; a group split by another element takes a slot again.
        if (c.group != 0 && c.group == lastGroup) {
            c.clueIndex = static_cast<std::int16_t>(k - 1);
            continue;
        }
        lastGroup = c.group;
        if (k >= kMaxLineTokens) return false;
        c.clueIndex = static_cast<std::int16_t>(k);
        line[static_cast<std::size_t>(k++)] = c.current;
    }
    // A full line gets no end value; zeros fill whatever follows.
    if (k < kMaxLineTokens) line[static_cast<std::size_t>(k++)] = end_[static_cast<std::size_t>(lineNumber)];
    std::fill(line.begin() + k, line.end(), 0);
    return true;
}

int ConversionElements::SlotCount(int lineNumber) const {
    int slots = 0;
    std::int32_t lastGroup = 0;
    for (int e = First(lineNumber); e != kNoElement; e = pool_[static_cast<std::size_t>(e)].next) {
        const Celem& c = pool_[static_cast<std::size_t>(e)];
        if (c.group != 0 && c.group == lastGroup) continue;
        lastGroup = c.group;
        ++slots;
    }
    return slots;
}

// Plain numbers count only as clues. Every other token counts toward total and then by kind:
// stars, X, indefinite or definite groups, position symbols matching this element's own
// positionToken (numbered or not), and size symbols; X, definite groups, unnumbered positions and
// sizes also count as definite.
bool ConversionElements::LimitsHold(int lineNumber, const ConversionRecord& r, bool countClues) const {
    int total = 0, definite = 0, x = 0, place = 0, size = 0, groups = 0, stars = 0, starGroups = 0,
        numbered = 0, clues = 0, length = 0;
    std::int32_t lastGroup = 0;
    for (int e = First(lineNumber); e != kNoElement; e = pool_[static_cast<std::size_t>(e)].next) {
        const Celem& c = pool_[static_cast<std::size_t>(e)];
        // An empty chain leaves length 0, so with countClues the check fails.
        length = c.lineLength;
        // A group is one token however many clues it holds: it counts once.
        if (c.group != 0 && c.group == lastGroup) continue;
        lastGroup = c.group;
        ++clues;
        const ClueToken t = c.current;
        if (t >= 1 && t <= MaxBlockLength) continue;
        ++total;
        if (t == TokenStar) {
            ++stars;
        } else if (t == TokenX) {
            ++definite;
            ++x;
        } else if ((t & GroupFlag) != 0) {
            if ((t & GroupIndefiniteFlag) != 0) {
                ++starGroups;
            } else {
                ++definite;
                ++groups;
            }
        } else if ((t & c.positionToken) != 0) {
            if ((t & PositionNumberFlag) != 0) {
                ++numbered;
            } else {
                ++definite;
                ++place;
            }
        } else if ((t & SizeFlags) != 0) {
            ++definite;
            ++size;
        }
    }
    // A limit of kAnyNumber or more means no limit.
    const auto over = [](int count, std::int16_t limit) { return limit < kAnyNumber && count > limit; };
    if (over(total, r.TotalLimit) || over(definite, r.TotalDefined) || over(x, r.Defined) ||
        over(place, r.PrefixPlace) || over(size, r.PrefixSize) || over(groups, r.Groupdef) ||
        over(stars, r.TotalUndefined) || over(starGroups, r.Groupundef) || over(numbered, r.DigitPlace))
        return false;
    // Example: a line of 15 allows 15 / 2 - 2 = 5 clues, by integer division.
    return !countClues || clues <= length / 2 - 2;
}

void BuildCandidates(ConversionElements& elements, int lines, int longerSide, const ConversionRecord& record,
                     BuildRandom& random, std::vector<int>& out) {
    out.clear();
    // A round appends, line by line in chain order, every element with a positive value (so no
    // inserted star), and with value 0 takes them all; the shuffle only swaps within the round, so
    // rounds stay in order.
    const auto round = [&](int value) {
        const std::size_t from = out.size();
        for (int ln = 0; ln < lines; ++ln)
            for (int e = elements.First(ln); e != kNoElement; e = elements[e].next)
                if (elements[e].value > 0 && (value == 0 || elements[e].value == value)) out.push_back(e);
        const int n = static_cast<int>(out.size() - from);
        // A ReplaceMode other than 0 keeps line order; a round of fewer than two elements has
        // nothing to swap, and the loop below needs two distinct positions.
        if (record.ReplaceMode != 0 || n < 2) return;
        for (int s = 0; s < 3 * n; ++s) {
            const int a = random.Below(n);
            int b = random.Below(n);
            while (b == a)
                b = random.Below(n);
            std::swap(out[from + static_cast<std::size_t>(a)], out[from + static_cast<std::size_t>(b)]);
        }
    };
    if (record.SortMode == 0) {
        // SortMode 0 runs from longerSide down to 1; mode 1 runs from 1 to longerSide - 1, so
        // clues as long as the longer side never become candidates; any other mode takes every
        // clue in one round.
        for (int v = longerSide; v >= 1; --v)
            round(v);
    } else if (record.SortMode == 1) {
        for (int v = 1; v < longerSide; ++v)
            round(v);
    } else {
        round(0);
    }
    // Elements left out of the list keep their earlier order; Build and InsertStar give kNoOrder.
    for (std::size_t i = 0; i < out.size(); ++i)
        elements[out[i]].order = static_cast<std::int32_t>(i);
}

} // namespace tg
