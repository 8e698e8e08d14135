/*
 * Turns block placements into cell values for one row. MarkOverlap writes the cells each block
 * surely holds and empties cells outside every block's coverage. ResolveSegments asks, through
 * SegmentTrial and PlacementExists, which blocks could own each unattributed run of filled cells:
 * a run with one possible block gets that block's number, and a run with several is widened by
 * GrowFromWalls. ProbeCells then tries marked unknown cells as one-cell runs, rebuilding its lists
 * from the copy ResolveSegments saved, so it must run after that save.
 */
#include "solver/Row.h"

#include <algorithm>
#include <bit>

namespace tg {

bool Row::MarkOverlap() {
    for (int k = 0; k < blockCount_; ++k) {
        const Block& b = blocks_[k];
        // Cells from position up to leftStart + length - 1 are given to block k as its number k +
        // 1; an empty cell among them means no placement fits.
        for (int i = b.position; i < b.leftStart + b.length; ++i) {
            if (cells_[i] == CellEmpty) return false;
            cells_[i] = static_cast<std::int8_t>(k + 1);
        }
    }
    // A cell whose coverage is NotCovered lies outside every block's reach: an unknown one becomes
    // empty, a filled or attributed one is a contradiction.
    for (int i = 0; i < length_; ++i) {
        if (coverage_[i] != NotCovered) continue;
        if (cells_[i] == CellUnknown)
            cells_[i] = CellEmpty;
        else if (cells_[i] != CellEmpty)
            return false; // a filled cell that no block can reach
    }
    return true;
}

// Would a placement exist with block b holding the cells first..last (besides its own cells)?
bool Row::SegmentTrial(int b, int first, int last) {
    Block& block = blocks_[b];
    const Block kept = block;
    // The anchor span is widened to include the segment; for example, anchor 5..6 tried with 9..10
    // becomes 5..10. An unanchored block is anchored at the segment alone, with attributed set to
    // its length.
    if (block.anchored) {
        block.anchor = static_cast<std::int16_t>(std::min<int>(block.anchor, first));
        block.anchorEnd = static_cast<std::int16_t>(std::max<int>(block.anchorEnd, last));
    } else {
        block.anchored = 1;
        block.anchor = static_cast<std::int16_t>(first);
        block.anchorEnd = static_cast<std::int16_t>(last);
        block.attributed = static_cast<std::int16_t>(last - first + 1);
    }
    const bool ok = PlacementExists();
    const std::int16_t position = block.position;
    // The block is restored, but the position PlacementExists left in it is kept.
    block = kept;
    block.position = position;
    return ok;
}

void Row::ResolveSegments() {
    if (segmentCount_ == 0) return;
    savedSegments_ = segments_;
    savedSegmentCount_ = segmentCount_;
    for (int s = 0; s < segmentCount_; ++s) {
        const Segment seg = segments_[s];
        // A first cell that already holds a block number means the segment is attributed, so it is
        // only counted.
        if (cells_[seg.first] != CellFilled) {
            ++owner_.attributions;
            continue;
        }
        // Bits already set in segmentCandidates_ count without a trial; the loop tries only the
        // remaining blocks.
        std::uint64_t candidates = segmentCandidates_[s];
        for (int b = 0; b < blockCount_; ++b) {
            const Block& block = blocks_[b];
            if (candidates >> b & 1 || block.length < seg.length) continue;
            // Only a block whose range of starts lets it hold the whole segment can be its block.
            if (block.leftStart > seg.first || block.position + block.length - 1 < seg.last) continue;
            // The trial runs only for a block long enough whose range of starts covers the whole
            // segment.
            if (SegmentTrial(b, seg.first, seg.last)) candidates |= std::uint64_t{1} << b;
        }
        const int count = std::popcount(candidates);
        if (count == 0) continue;
        // smallest and largest span the candidates' lengths and bound how far GrowFromWalls may
        // extend the segment.
        int smallest = 121, largest = 0;
        for (std::uint64_t m = candidates; m; m &= m - 1) {
            const int len = blocks_[std::countr_zero(m)].length;
            smallest = std::min(smallest, len);
            largest = std::max(largest, len);
        }
        if (count == 1) {
            const std::int8_t number = static_cast<std::int8_t>(std::countr_zero(candidates) + 1);
            for (int i = seg.first; i <= seg.last; ++i)
                cells_[i] = number;
            ++owner_.attributions;
        } else {
            GrowFromWalls(s, smallest, largest, count);
        }
    }
    // ProbeCells runs only when no block carries a position symbol. It overwrites segments_ with
    // trial lists, so the saved copy is restored afterwards.
    if (enumerationCount_ == 0) ProbeCells();
    segments_ = savedSegments_;
    segmentCount_ = savedSegmentCount_;
}

// An empty cell close to a segment bounds where its block can start (or end), so the block has to
// reach further on the other side.
void Row::GrowFromWalls(int s, int smallest, int largest, int candidates) {
    Segment seg = segments_[s];
    auto grow = [&](int i) {
        // Known cells stay as they are: an empty one stops growth, and a filled or attributed one
        // lets the segment extend over it.
        if (cells_[i] != CellUnknown) return cells_[i] != CellEmpty;
        cells_[i] = CellFilled;
        if (candidates > 2)
            ++owner_.growthMany;
        else
            ++owner_.growthFew;
        owner_.lineChanged[line_] = 1;
        return true;
    };
    auto isFilled = [&](int i) { return cells_[i] == CellFilled || cells_[i] > 0; };

    // Example: segment 5..6 with smallest 4 scans cells 4 and 3. If cell 3 is empty, the block
    // starts at 4 or later and so covers up to 7, and cell 7 is filled.
    int wall = -1;
    for (int i = seg.first - 1; i >= std::max(0, seg.last + 1 - smallest); --i) {
        if (isFilled(i)) break;
        if (cells_[i] == CellEmpty) {
            wall = i;
            break;
        }
    }
    if (wall >= 0) {
        for (int i = seg.last + 1; i <= wall + smallest && i < length_; ++i) {
            if (!grow(i)) break;
            seg.last = static_cast<std::int16_t>(i);
            ++seg.length;
        }
    }
    // When every candidate has exactly the segment's length and the segment starts at the line's
    // edge or after an empty cell, the segment is complete, so the unknown cell after it becomes
    // empty.
    if (seg.length == smallest && seg.length == largest &&
        (seg.first == 0 || cells_[seg.first - 1] == CellEmpty) && seg.last + 1 < length_ &&
        cells_[seg.last + 1] == CellUnknown)
        cells_[seg.last + 1] = CellEmpty;

    wall = -1;
    // This mirrors the left side: an empty cell within smallest cells after the segment forces
    // growth leftwards, down to wall - smallest.
    for (int i = seg.last + 1; i <= std::min<int>(length_ - 1, seg.last + smallest); ++i) {
        if (isFilled(i)) break;
        if (cells_[i] == CellEmpty) {
            wall = i;
            break;
        }
    }
    if (wall >= 0) {
        for (int i = seg.first - 1; i >= std::max(0, wall - smallest); --i) {
            if (!grow(i)) break;
            seg.first = static_cast<std::int16_t>(i);
            ++seg.length;
        }
    }
    if (seg.length == smallest && seg.length == largest &&
        (seg.last == length_ - 1 || cells_[seg.last + 1] == CellEmpty) && seg.first > 0 &&
        cells_[seg.first - 1] == CellUnknown) {
        cells_[seg.first - 1] = CellEmpty;
        owner_.lineChanged[line_] = 1;
    }
}

// A cell that only became reachable through a push trial is tried as a one-cell segment: if no
// placement can cover it, it is empty.
void Row::ProbeCells() {
    std::array<std::int16_t, kMaxBlocks> saved;
    SavePositions(saved);
    const int count = segmentCount_;
    for (int i = 0; i < length_; ++i) {
        // A cell is skipped when the list has no room for the extra segment.
        if (!probeMarks_[i] || cells_[i] != CellUnknown || count >= kMaxSegments) continue;
        int at = 0;
        // The one-cell segment, whose fields are length, first and last, is inserted in order of
        // first cell.
        while (at < count && savedSegments_[at].first < i)
            ++at;
        std::copy(savedSegments_.begin(), savedSegments_.begin() + at, segments_.begin());
        segments_[at] = Segment{1, static_cast<std::int16_t>(i), static_cast<std::int16_t>(i)};
        std::copy(savedSegments_.begin() + at, savedSegments_.begin() + count, segments_.begin() + at + 1);
        segmentCount_ = static_cast<std::int16_t>(count + 1);
        const bool coverable = PlacementExists();
        segments_ = savedSegments_;
        segmentCount_ = static_cast<std::int16_t>(count);
        // Positions changed by PlacementExists are put back, so each probe starts from the same
        // placement.
        RestorePositions(saved);
        if (!coverable) cells_[i] = CellEmpty;
    }
}

} // namespace tg
