/*
 * Places a line's blocks over its known cells. LeftmostPlacement packs the blocks to the left;
 * CoverUncovered then moves blocks right until every segment lies inside a single block; and the
 * push searches move blocks as far right as they go while keeping every segment covered, recording
 * which blocks covered which segment. Every move goes through NextStart, which gives a block's
 * next valid start to the right, so during a search positions only grow. coverage_ holds, per
 * cell, the number k + 1 of a block that reached it: AdvanceBlock paints the cells a move enters,
 * and a failed PushTrial restores coverage_ together with the positions. The symbolic enumeration
 * reuses MarkOverlap through RecordAccepted and MarkExtremeStarts.
 */
#include "solver/Row.h"

#include <algorithm>

namespace tg {

// Greedy, one block at a time from the left: a is the earliest start left by the previous block.
// For example, a block of 3 on "? ? - ? ? ?" finds the rightmost empty cell of window 0..2 at cell
// 2, so a becomes 3 and the block sits on cells 3 to 5.
bool Row::LeftmostPlacement() {
    int a = 0;
    for (int k = 0; k < blockCount_; ++k) {
        Block& b = blocks_[k];
        const int length = b.length;
        int highest = length_ - length;
        if (b.anchored) {
            // The block must hold every cell attributed to it.
            a = std::max(a, b.anchorEnd - length + 1);
            // It also may not start after its first attributed cell, so its start range is
            // [anchorEnd - length + 1, anchor].
            highest = std::min<int>(highest, b.anchor);
        }
        for (;;) {
            if (a > highest) return false;
            if (cells_[a] == CellEmpty) {
                ++a;
                continue;
            }
            int empty = -1;
            // The rightmost empty cell in the window decides the jump, which skips every start
            // that would still hold that cell.
            for (int i = a + length - 1; i > a; --i)
                if (cells_[i] == CellEmpty) {
                    empty = i;
                    break;
                }
            if (empty >= 0) {
                a = empty + 1;
                continue;
            }
            // A filled neighbour would join the block into a longer run. cells_[a + length]
            // reaches at most cells_[length_], a sentinel, because a never passes length_ -
            // length.
            if (cells_[a + length] == CellFilled || (a > 0 && cells_[a - 1] == CellFilled)) {
                ++a;
                continue;
            }
            break;
        }
        b.position = static_cast<std::int16_t>(a);
        // The extra cell leaves the gap that must separate two blocks.
        a += length + 1;
    }
    // Only the first segment is checked here, and the line fails if it has segments but no blocks;
    // the other segments are left to CoverSegments.
    if (segmentCount_ == 0) return true;
    return blockCount_ > 0 && blocks_[0].position <= segments_[0].first;
}

// The rightmost segment that the current placement leaves uncovered, with the block that has to
// cover it (the last block starting at or before the segment; -1 if none). -1 when all are covered.
int Row::FindUncovered(int& blockIndex) const {
    // Block starts grow with k, so both pointers only move left: one pass over the segments and
    // the blocks.
    int b = blockCount_ - 1;
    for (int s = segmentCount_ - 1; s >= 0; --s) {
        const Segment& seg = segments_[s];
        while (b >= 0 && blocks_[b].position > seg.first)
            --b;
        if (b < 0) {
            blockIndex = -1;
            return s;
        }
        if (blocks_[b].position + blocks_[b].length - 1 < seg.last) {
            blockIndex = b;
            return s;
        }
    }
    return -1;
}

bool Row::AllCovered() const {
    int unused;
    return FindUncovered(unused) < 0;
}

bool Row::CoverUncovered(bool mark) {
    for (;;) {
        int k;
        if (FindUncovered(k) < 0) return true;
        if (k < 0) return false;
        // The responsible block moves one valid step. If it is stuck against the next block, that
        // block is pushed to make room and the loop looks again. Each round moves some block
        // right, and starts are bounded, so the loop ends.
        if (AdvanceBlock(k, mark)) continue;
        if (!PushFollowing(k, mark)) return false;
    }
}

bool Row::CoverSegments(bool trial) {
    if (!CoverUncovered(false)) return false;
    // Cells are painted with block numbers only for plain lines outside trials; cells that no
    // block covers keep what they held.
    if (enumerationCount_ == 0 && !trial) {
        for (int k = 0; k < blockCount_; ++k) {
            const Block& b = blocks_[k];
            for (int i = b.position; i < b.position + b.length; ++i)
                coverage_[i] = static_cast<std::uint8_t>(k + 1);
        }
    }
    return true;
}

bool Row::PlacementExists() {
    std::array<std::int16_t, kMaxBlocks> saved;
    SavePositions(saved);
    // The positions are restored either way, and with mark false coverage_ is never touched, so
    // the check leaves the line as it was.
    bool ok = LeftmostPlacement() && CoverSegments(true);
    RestorePositions(saved);
    return ok;
}

int Row::NextStart(int k) const {
    const Block& b = blocks_[k];
    const int length = b.length;
    int p = b.position;
    // The last block may go up to the line's end; any other block must keep a gap cell before the
    // next block's start.
    int limit = k == blockCount_ - 1 ? length_ - length : blocks_[k + 1].position - length - 1;
    // An anchored block may not start past its first attributed cell.
    if (b.anchored && b.anchor < limit) limit = b.anchor;
    if (p >= limit) return -1;

    int answer = -1;
    // Fast path: the old first cell is unknown, so leaving it uncovers nothing; the newly covered
    // cell is not empty; and the cell after that is unknown or empty. For example, a block of 2 at
    // 3, with cells 3, 5 and 6 unknown, moves to 4.
    if (cells_[p] == CellUnknown && cells_[p + length] != CellEmpty &&
        (cells_[p + length + 1] == CellUnknown || cells_[p + length + 1] == CellEmpty)) {
        answer = p + 1;
    } else {
        // Otherwise the block steps one cell at a time. When the cell after it is empty, the block
        // instead jumps past that cell and the empties after it, to the first window up to limit
        // that is free of empties.
        bool jump = cells_[p + length] == CellEmpty;
        for (;;) {
            if (jump) {
                p += length;
                while (cells_[p] == CellEmpty && p < length_)
                    ++p;
                bool placed = false;
                while (p <= limit) {
                    int empty = -1;
                    for (int i = p + length - 1; i >= p; --i)
                        if (cells_[i] == CellEmpty) {
                            empty = i;
                            break;
                        }
                    if (empty < 0) {
                        placed = true;
                        break;
                    }
                    p = empty + 1;
                }
                if (!placed) return -1;
            } else {
                if (p >= limit) return -1;
                ++p;
            }
            // A start is accepted only when neither neighbour is CellFilled; cells_[p - 1] exists,
            // since p has grown past the old start.
            if (cells_[p + length] != CellFilled && cells_[p - 1] != CellFilled) {
                answer = p;
                break;
            }
            jump = cells_[p + length] == CellEmpty;
        }
    }
    // Block 0 must never leave the first segment behind it.
    if (k == 0 && segmentCount_ > 0 && answer > segments_[0].first) return -1;
    return answer;
}

bool Row::AdvanceBlock(int k, bool mark) {
    int next = NextStart(k);
    if (next < 0) return false;
    Block& b = blocks_[k];
    if (mark) {
        const std::uint8_t number = static_cast<std::uint8_t>(k + 1);
        const int oldEnd = b.position + b.length - 1;
        const int newEnd = next + b.length - 1;
        // Only the cells the move enters are painted: the new end cell for a one-cell step, the
        // whole span when the block moved at least its own length, and otherwise from the old end
        // on. For example, a block of 3 moving from 2 to 4 paints cells 5 and 6. Vacated cells
        // keep their number.
        int from = next == b.position + 1 ? newEnd : next - b.position >= b.length ? next : oldEnd + 1;
        for (int i = from; i <= newEnd; ++i)
            coverage_[i] = number;
    }
    b.position = static_cast<std::int16_t>(next);
    return true;
}

bool Row::PushFollowing(int k, bool mark) {
    const int j = k + 1;
    if (j >= blockCount_) return false;
    // When block k + 1 cannot move either, the block after it is pushed first, recursively; the
    // last block has no following block to push.
    while (!AdvanceBlock(j, mark))
        if (!PushFollowing(j, mark)) return false;
    return true;
}

void Row::SavePositions(std::array<std::int16_t, kMaxBlocks>& to) const {
    for (int k = 0; k < blockCount_; ++k)
        to[k] = blocks_[k].position;
}

void Row::RestorePositions(const std::array<std::int16_t, kMaxBlocks>& from) {
    for (int k = 0; k < blockCount_; ++k)
        blocks_[k].position = from[k];
}

int Row::SpanEnd(int k) const {
    return k == blockCount_ - 1 ? length_ : blocks_[k + 1].position;
}

void Row::RecordPositions() {
    // One bit per block at its start cell; the 60 blocks allowed fit the 64-bit mask.
    for (int k = 0; k < blockCount_; ++k)
        owner_.positionTable[blocks_[k].position] |= std::uint64_t{1} << k;
}

// Same walk as FindUncovered, but it records the covering block of every covered segment instead
// of stopping at the first gap; it ends at the first segment with no block at or before it.
void Row::RecordCandidates() {
    int b = blockCount_ - 1;
    for (int s = segmentCount_ - 1; s >= 0; --s) {
        const Segment& seg = segments_[s];
        while (b >= 0 && blocks_[b].position > seg.first)
            --b;
        if (b < 0) break;
        if (blocks_[b].position + blocks_[b].length - 1 >= seg.last)
            segmentCandidates_[s] |= std::uint64_t{1} << b;
    }
    if (mode_ == SolveBranchChoice) RecordPositions();
}

// Moves every block as far right as the known cells allow when there are no segments to keep
// covered (or only one block to cover them).
void Row::SimpleRightmost() {
    const bool forward = mode_ == SolveBranchChoice;
    // In branch choice, every start each block can reach is recorded, stepping with AdvanceBlock
    // from the last block down.
    if (forward) RecordPositions();
    for (int k = blockCount_ - 1; k >= 0; --k) {
        Block& b = blocks_[k];
        if (forward) {
            while (AdvanceBlock(k, true))
                RecordPositions();
            continue;
        }
        // Blocks go from the last one down, so the next block has already moved right; slideLimit
        // keeps a gap cell before it.
        const int slideLimit = k == blockCount_ - 1 ? length_ : blocks_[k + 1].position - 1;
        // Sliding stops once the first cell is known, because leaving a filled cell behind would
        // uncover it; each step paints the new end cell.
        while (cells_[b.position] == CellUnknown && b.position + b.length < slideLimit) {
            if (cells_[b.position + b.length] == CellUnknown) {
                ++b.position;
                coverage_[b.position + b.length - 1] = static_cast<std::uint8_t>(k + 1);
            } else if (!AdvanceBlock(k, true)) {
                break;
            }
        }
    }
}

// Undoes nothing itself: the caller has put block k back. Advances block k again and lets the later
// blocks (or the block in charge) cover what the move uncovered; keeps the result on success.
bool Row::PushTrial(int k) {
    std::array<std::int16_t, kMaxBlocks> saved;
    SavePositions(saved);
    coverageSave_ = coverage_;
    // probeMarks_ flags the cells that were uncovered before this trial and covered after it.
    if (AdvanceBlock(k, true) && CoverUncovered(true)) {
        for (int i = 0; i < length_; ++i)
            if (coverageSave_[i] == NotCovered && coverage_[i] != NotCovered) probeMarks_[i] = 1;
        RecordCandidates();
        return true;
    }
    RestorePositions(saved);
    coverage_ = coverageSave_;
    return false;
}

void Row::PushSearch() {
    // Only the segments' candidate masks are cleared; the first recorded placement is the leftmost
    // one.
    std::fill_n(segmentCandidates_.begin(), segmentCount_, 0);
    RecordCandidates();
    std::array<std::uint8_t, kLineCells + 2> spanSave;
    for (int k = blockCount_ - 1; k >= 0;) {
        Block& b = blocks_[k];
        const int slideLimit = k == blockCount_ - 1 ? length_ : blocks_[k + 1].position - 1;
        // Free slide: the block leaves an unknown first cell and enters a non-empty cell, and the
        // cell beyond is neither filled nor attributed (codes above 0), so the move can uncover no
        // segment.
        while (b.position + b.length < slideLimit && cells_[b.position] == CellUnknown &&
               cells_[b.position + b.length] != CellEmpty &&
               cells_[b.position + b.length + 1] != CellFilled && cells_[b.position + b.length + 1] <= 0) {
            ++b.position;
            coverage_[b.position + b.length - 1] = static_cast<std::uint8_t>(k + 1);
        }
        const std::int16_t saved = b.position;
        // AdvanceBlock paints only inside the block's own room, which ends at the next block, so
        // saving that span is enough to undo it.
        const int spanFrom = b.position, spanTo = SpanEnd(k);
        std::copy(coverage_.begin() + spanFrom, coverage_.begin() + spanTo, spanSave.begin());
        if (!AdvanceBlock(k, true)) {
            // A block that can no longer move is done; the search goes on with the block before
            // it.
            --k;
            continue;
        }
        // All segments are still covered: the move is kept and recorded, and the same block tries
        // to advance again.
        if (AllCovered()) {
            RecordCandidates();
            continue;
        }
        ++owner_.pushTrials;
        // The move uncovered a segment. It is undone and retried through PushTrial, which lets
        // CoverUncovered move the blocks in charge, then keeps or undoes the whole result.
        b.position = saved;
        std::copy(spanSave.begin(), spanSave.begin() + (spanTo - spanFrom), coverage_.begin() + spanFrom);
        if (PushTrial(k)) continue;
        ++owner_.failedPushTrials;
        --k;
    }
}

void Row::ForwardPushSearch() {
    std::fill_n(segmentCandidates_.begin(), segmentCount_, 0);
    RecordCandidates();
    // Goes left to right; each success records its placement and, in this mode, its starts.
    for (int k = 0; k < blockCount_;) {
        Block& b = blocks_[k];
        const std::int16_t saved = b.position;
        coverageSave_ = coverage_;
        if (AdvanceBlock(k, true)) {
            if (AllCovered()) {
                RecordCandidates();
                // Stepping back lets the block before this one use the room it left.
                k = std::max(k - 1, 0);
                continue;
            }
            ++owner_.pushTrials;
            b.position = saved;
            coverage_ = coverageSave_;
            if (PushTrial(k)) {
                // A successful push may have moved any later block, so the search starts again
                // from block 0.
                k = 0;
                continue;
            }
            ++owner_.failedPushTrials;
        }
        // A block that cannot advance, or whose push failed, is passed over.
        ++k;
    }
}

// An accepted placement of a line with position symbols: every block widens its extreme starts and
// marks the cells it reaches.
void Row::RecordAccepted() {
    for (int k = 0; k < blockCount_; ++k) {
        Block& b = blocks_[k];
        b.lowestStart = std::min(b.lowestStart, b.position);
        b.highestStart = std::max(b.highestStart, b.position);
        // Painting the whole span marks every cell this placement reaches, for MarkOverlap to use
        // later.
        std::fill_n(coverage_.begin() + b.position, b.length, static_cast<std::uint8_t>(k + 1));
    }
}

// After the enumeration the extreme starts stand for the rightmost and the leftmost placement, and
// the line deduces from them what a plain line deduces from its own: their overlaps, and the cells
// no block reached. Cells on which all placements merely happen to agree are not deduced.
bool Row::MarkExtremeStarts() {
    for (int k = 0; k < blockCount_; ++k) {
        Block& b = blocks_[k];
        b.position = b.highestStart;
        b.leftStart = b.lowestStart;
    }
    return MarkOverlap();
}

} // namespace tg
