#include "solver/Row.h"

namespace tg {

int Row::Scan() {
    for (;;) {
        for (int b = 0; b < blockCount_; ++b) {
            blocks_[b].anchored = 0;
            blocks_[b].attributed = 0;
        }
        attributedCount_ = filledCount_ = emptyCount_ = segmentCount_ = 0;
        lineState_ = 0;
        coverage_.fill(NotCovered);
        probeMarks_.fill(0);

        // An attributed run is closed by any cell that is not its block's; a block holding more
        // cells than its length is impossible.
        int open = 0;
        auto closeRun = [&]() {
            bool overfull = blocks_[open - 1].attributed > blocks_[open - 1].length && constraintCount_ == 0;
            open = 0;
            return !overfull;
        };
        bool segmentOpen = false;
        for (int i = 0; i < length_; ++i) {
            std::int8_t c = cells_[i];
            if (c != CellFilled && segmentOpen) {
                segmentOpen = false;
                ++segmentCount_;
            }
            if (c > 0) {
                ++filledCount_;
                if (c > blockCount_) return ScanContradiction;
                if (open == c) {
                    Block& b = blocks_[c - 1];
                    ++b.attributed;
                    b.anchorEnd = static_cast<std::int16_t>(i);
                } else if (open != 0) {
                    // A cell of another block only closes the run; its own run opens at its next cell.
                    if (!closeRun()) return ScanContradiction;
                } else {
                    Block& b = blocks_[c - 1];
                    if (!b.anchored) {
                        b.anchored = 1;
                        b.anchor = static_cast<std::int16_t>(i);
                    }
                    ++b.attributed;
                    b.anchorEnd = static_cast<std::int16_t>(i);
                    ++attributedCount_;
                    open = c;
                }
                continue;
            }
            if (open != 0 && !closeRun()) return ScanContradiction;
            if (c == CellFilled) {
                ++filledCount_;
                if (!segmentOpen) {
                    segmentOpen = true;
                    segments_[segmentCount_] = Segment{0, static_cast<std::int16_t>(i), 0};
                }
                Segment& s = segments_[segmentCount_];
                s.last = static_cast<std::int16_t>(i);
                ++s.length;
            } else if (c == CellEmpty) {
                ++emptyCount_;
            }
        }
        if (open != 0 && !closeRun()) return ScanContradiction;

        // Merge: a segment touching a cell of block k belongs to block k. A segment that runs to
        // the line's end is still open here and is not merged.
        int merged = 0;
        for (int s = 0; s < segmentCount_; ++s) {
            const Segment& seg = segments_[s];
            std::int8_t k =
                seg.first > 0 && cells_[seg.first - 1] > 0 ? cells_[seg.first - 1] : cells_[seg.last + 1];
            if (k <= 0) continue;
            for (int i = seg.first; i <= seg.last; ++i)
                cells_[i] = written_[i] = k;
            ++merged;
        }
        if (merged) {
            owner_.merges += merged;
            continue;
        }
        break;
    }

    if (constraintCount_ == 0 && filledCount_ > clueSum_) return ScanContradiction;
    if (constraintCount_ == 0 && filledCount_ == clueSum_) {
        for (int i = 0; i < length_; ++i)
            if (cells_[i] == CellUnknown) cells_[i] = CellEmpty;
        lineState_ = 1;
        return ScanComplete;
    }
    if (filledCount_ + emptyCount_ == length_) {
        if (sizeBlockCount_ > 0) {
            --filledCount_;
            --emptyCount_;
        }
        lineState_ = 2;
    }
    if (filledCount_ == 0 && emptyCount_ == 0 && constraintCount_ == 0 &&
        longestBlock_ <= length_ - clueSum_ - blockCount_ + 1)
        return ScanIdle;
    if (length_ > 0 && cells_[length_ - 1] == CellFilled) ++segmentCount_; // the segment at the line's end
    return ScanOpen;
}

} // namespace tg
