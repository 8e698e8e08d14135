/*
 * Tries one change at a time on a candidate clue element: a symbol, an inserted star, or a G or *G
 * group over neighbouring plain numbers. Each change is written into its line of the document's
 * clue tables and kept only if the logic run accepts it. A failed try restores the elements and
 * rewrites the line, so the tables match the elements after every call. Symbol and star tries
 * share TryRun, which relieves another too-complex line through RelieveLine and, when cells stay
 * open, offers numbered position symbols. Group tries skip both and instead skip arrangements
 * already tested on the line.
 */
#include "convert/ConversionRun.h"

#include "model/DocumentOps.h"

#include <algorithm>

namespace tg {

// Relieves only a line other than the one just changed, and only while depth is below
// kReliefDepth. A try solves at depth 0, a relief at depth 1 may relieve once more at depth 2, and
// solves there return too complex as Rejected. A too-complex own line is never relieved, so the
// try itself is rejected.
int ConversionRun::SolveRelieved(int ownLine, int depth) {
    const RunResult r = Solve();
    if (r == RunResult::TooComplex && state_.tooComplexLine != ownLine && depth < kReliefDepth)
        return RelieveLine(state_.tooComplexLine, depth + 1);
    return ToTry(r);
}

// Undoes one symbol of a too-complex line at a time, inserted stars first, then replacing stars,
// size and position symbols and X, until the puzzle is solved again. Unlike the tries, a relief
// that does not help puts everything back, an inserted star too, so that the tables never hold
// a change no logic run has accepted.
int ConversionRun::RelieveLine(int lineNumber, int depth) {
    // An inserted star has no clue value (value 0) and a replacing star stands on a number. The
    // size and position tests exclude group tokens, so group members are never undone here.
    enum Kind { InsertedStar, ReplacingStar, Size, Position, X };
    const auto is = [](const Celem& c, int kind) {
        switch (kind) {
        case InsertedStar:
            return c.current == TokenStar && c.value == 0;
        case ReplacingStar:
            return c.current == TokenStar && c.value != 0;
        case Size:
            return (c.current & GroupFlag) == 0 && (c.current & c.sizeToken) != 0 && c.current > TokenStar;
        case Position:
            return c.current > TokenStar && (c.current & GroupFlag) == 0 &&
                   (c.current & c.positionToken) != 0 && (c.current & PositionNumberFlag) == 0;
        default:
            return c.current == TokenX;
        }
    };
    for (int kind = InsertedStar; kind <= X; ++kind) {
        for (int e = e_.First(lineNumber); e != kNoElement; e = e_[e].next) {
            Celem& c = e_[e];
            if (!is(c, kind)) continue;
            const ClueToken old = c.current;
            // The inserted star is only unlinked, not freed, so that Relink can put it back in
            // place if the relief does not help.
            if (kind == InsertedStar)
                e_.Unlink(e);
            else
                c.current = c.value;
            Write(lineNumber);
            // The solve after an undo may itself relieve a further line at the same depth.
            const int r = SolveRelieved(lineNumber, depth);
            // Only an accepted undo changes the counters: the freed star no longer counts as an
            // insertion, a restored symbol no longer as a conversion.
            if (r == Accepted) {
                if (kind == InsertedStar) {
                    e_.Free(e);
                    --insertions_;
                } else {
                    if (kind == ReplacingStar) --replacements_;
                    --converted_;
                }
                return Accepted;
            }
            if (kind == InsertedStar)
                e_.Relink(e);
            else
                c.current = old;
            Write(lineNumber);
            // Stop and error end the relief at once; any other failure goes on to the next
            // element.
            if (r == Stopped || r == Error) return r;
        }
    }
    // No single undo on this line let the puzzle be solved, and every element is as it was.
    return Rejected;
}

// The complete logic run of a try and, when it leaves cells open, numbered position symbols on
// the earlier candidates if they promise to help.
int ConversionRun::TryRun(int ci) {
    const int r = SolveRelieved(Candidate(ci).lineNumber);
    // Only a NotSolved run gets numbered positions: all candidates before ci receive them
    // together, and only when that solves does MakeLogical keep the helpful ones. Its Rejected and
    // NotSolved both count as NotSolved here.
    if (r != NotSolved || TestNumberedPositions(ci) != Accepted) return r;
    const int m = MakeLogical(ci);
    return m == Accepted || m == Stopped || m == Error ? m : NotSolved;
}

int ConversionRun::TrySymbol(int ci, ClueToken symbol) {
    Celem& c = Candidate(ci);
    // Only a token without a position number and no larger than MaxBlockLength can take a symbol;
    // anything else is rejected without a solve.
    if ((c.current & PositionNumberFlag) != 0 || c.current > MaxBlockLength) return Rejected;
    const ClueToken old = c.current;
    c.current = symbol;
    // Limits are checked before the line is written, so a refused symbol never reaches the tables.
    if (!e_.LimitsHold(c.lineNumber, r_, false)) {
        c.current = old;
        return Rejected;
    }
    Write(c.lineNumber);
    const int r = TryRun(ci);
    if (r == Accepted) return r;
    // Any result but Accepted restores the old token and rewrites the line; Stopped and Error are
    // passed on.
    c.current = old;
    Write(c.lineNumber);
    return r;
}

int ConversionRun::TryStars(int ci) {
    const int at = s_.candidates[static_cast<std::size_t>(ci)];
    const int lineNumber = e_[at].lineNumber;
    // ReplaceMode 1 always tries the star before the element first, otherwise the side is random.
    // The other side is tried only after a NotSolved run, not after a rejection.
    bool before = r_.ReplaceMode == 1 || random_.Below(2) == 0;
    int star = e_.InsertStar(at, before);
    if (star == kNoElement) return Rejected;
    if (!e_.LimitsHold(lineNumber, r_, true)) {
        e_.Unlink(star);
        e_.Free(star);
        return Rejected;
    }
    Write(lineNumber);
    int r = TryRun(ci);
    if (r == NotSolved) {
        e_.Unlink(star);
        e_.Free(star);
        star = e_.InsertStar(at, !before);
        Write(lineNumber);
        r = TryRun(ci);
    }
    if (r == Accepted) return r;
    // Any result but Accepted removes the star again.
    e_.Unlink(star);
    e_.Free(star);
    Write(lineNumber);
    return r;
}

bool ConversionRun::TriedBefore(int lineNumber) {
    const ClueLine& line = lineNumber < doc_.height
                               ? doc_.RowClues[static_cast<std::size_t>(lineNumber)]
                               : doc_.ColumnClues[static_cast<std::size_t>(lineNumber - doc_.height)];
    const int length = LineTokenCount(line);
    const auto L = static_cast<std::size_t>(lineNumber);
    ClueLine* lists = &s_.tried[L * kTriedPerLine];
    for (int t = 0; t < s_.triedCount[L]; ++t)
        if (s_.triedLength[L][static_cast<std::size_t>(t)] == length &&
            std::equal(line.begin(), line.begin() + length, lists[t].begin()))
            return true;
    if (s_.triedCount[L] < kTriedPerLine) {
        const int t = s_.triedCount[L]++;
        std::copy(line.begin(), line.begin() + length, lists[t].begin());
        s_.triedLength[L][static_cast<std::size_t>(t)] = static_cast<std::uint8_t>(length);
    }
    return false;
}

// Gathers the run of plain neighbours whose order is no greater than the candidate's. It then
// tries windows of n of them that contain the candidate, largest n first, each as one group token.
// A run of kMaxGroupWindow (16) or more is not tried.
int ConversionRun::TryGroup(int ci, bool indefinite) {
    const int ce = s_.candidates[static_cast<std::size_t>(ci)];
    if (!e_[ce].Plain()) return NotSolved;
    const std::int32_t order = e_[ce].order;
    const auto collectable = [&](int e) { return e != kNoElement && e_[e].Plain() && e_[e].order <= order; };
    int start = ce;
    while (collectable(e_[start].previous))
        start = e_[start].previous;
    std::array<int, kMaxLineTokens * 2> window{};
    int count = 0, at = 0;
    for (int e = start; collectable(e) && count < static_cast<int>(window.size()); e = e_[e].next) {
        if (e == ce) at = count;
        window[static_cast<std::size_t>(count++)] = e;
    }
    if (count >= kMaxGroupWindow) return NotSolved;
    const int lineNumber = e_[ce].lineNumber;

    for (int n = count; n >= (indefinite ? 1 : 2); --n) {
        // The bounds keep the candidate inside the window: with count 3, at 1 and n 2, first runs
        // 0 to 1, giving members 0-1 and 1-2.
        for (int first = std::max(0, at - n + 1); first <= std::min(at, count - n); ++first) {
            int sum = 0;
            for (int k = first; k < first + n; ++k)
                sum += e_[window[static_cast<std::size_t>(k)]].value;
            if (!indefinite && sum == n) continue; // 1 1 1 as 3&3 says nothing a G could hide
            // A one-member *G is allowed only after at least one multi-member *G, and while single
            // ones exceed multi ones by at most one.
            if (indefinite && n == 1 && !(multiStarGroups_ >= 1 && singleStarGroups_ - 1 <= multiStarGroups_))
                continue;
            // An indefinite group may claim up to two blocks more than its members if the sum can
            // hold them. A lone 3 gives blocks 3 (surplus 2) and 2 (surplus 1); surplus 0 leaves 1
            // block, which is skipped.
            for (int surplus = indefinite ? 2 : 0; surplus >= 0; --surplus) {
                const int blocks = indefinite && sum != n && n + surplus <= sum ? n + surplus : n;
                if (blocks < 2 || blocks > MaxGroupCount) continue;
                if (surplus > 0 && blocks == n) continue; // the same token as the last round
                // The block count sits above bit 8, the sum in the low bits.
                const ClueToken token =
                    GroupFlag | (blocks << 8) | sum | (indefinite ? GroupIndefiniteFlag : 0);
                const std::int32_t group = e_.NewGroup();
                for (int k = first; k < first + n; ++k) {
                    Celem& c = e_[window[static_cast<std::size_t>(k)]];
                    c.current = token;
                    c.group = group;
                }
                const auto restore = [&] {
                    for (int k = first; k < first + n; ++k) {
                        Celem& c = e_[window[static_cast<std::size_t>(k)]];
                        c.current = c.value;
                        c.group = 0;
                    }
                    Write(lineNumber);
                };
                if (!e_.LimitsHold(lineNumber, r_, false)) {
                    restore();
                    continue;
                }
                Write(lineNumber);
                // An arrangement already seen on this line counts as unsolved without a run.
                // Unlike TryRun, no relief and no numbered positions are offered.
                const int r = TriedBefore(lineNumber) ? NotSolved : ToTry(Solve());
                if (r == Accepted) {
                    converted_ += n - 1;
                    Progress();
                    extraStarBlocks_ += blocks - n;
                    if (indefinite) ++(n == 1 ? singleStarGroups_ : multiStarGroups_);
                    return r;
                }
                restore();
                if (r == Error) return r;
                // A stop request between tries also ends the search.
                if (r == Stopped || StopNow()) return Stopped;
            }
        }
    }
    return NotSolved;
}

} // namespace tg
