/*
 * Builds one line's solver state from its clue and drives the solve of that line. The cells come
 * from the line's own solve grid, or from the line cache's key; the numeric deductions or the
 * symbolic enumeration run to the line's fixed point; then the cells that changed are written into
 * both solve grids. Writes either go straight to the grids, keeping the crossing Row's working
 * cells in step, or go through the owner's CellTrail when one is kept. The lineChanged flags in
 * the shared SolveState record which lines gained cells. A writing first-pass solve of a plain
 * numeric line can be answered by the line cache, and is recorded into it.
 */
#include "solver/Row.h"

#include "solver/CellTrail.h"
#include "solver/LineCache.h"
#include "solver/LineKeys.h"

#include <algorithm>

namespace tg {

Row::Row(SolveState& owner, int line)
    : owner_(owner), width_(owner.doc->width), height_(owner.doc->height),
      line_(static_cast<std::int16_t>(line)) {
    if (line < height_) {
        direction_ = 1;
        index_ = static_cast<std::int16_t>(line);
        length_ = width_;
    } else {
        direction_ = 0;
        index_ = static_cast<std::int16_t>(line - height_);
        length_ = height_;
    }
    BuildFromClue(true);
}

void Row::BuildFromClue(bool clearCells) {
    const ClueLine& clue = isRow() ? owner_.doc->RowClues[index_] : owner_.doc->ColumnClues[index_];
    clueBlockCount_ = groupCount_ = 0;
    constraintCount_ = optionalBlockCount_ = enumerationCount_ = sizeBlockCount_ = 0;
    tooManyBlocks_ = false;
    TokenInfo info;
    for (ClueToken token : clue) {
        if (IsLineEnd(token)) break;
        if (!DecodeToken(info, token)) continue; // unreadable tokens are skipped, the rest still counts
        // Failure means the clue makes more blocks than the arrays hold; the rest of the clue is
        // dropped, and SolveLine then returns 0 without deducing anything.
        if (!AddTokenBlocks(info)) {
            tooManyBlocks_ = true;
            break;
        }
    }
    FinishSymbolBlocks();

    // A line without symbols is its blocks as they stand.
    blockCount_ = 0;
    clueSum_ = 0;
    longestBlock_ = 0;
    // Symbolic lines get no fixed blocks here: their blockCount_, clueSum_ and longestBlock_ stay
    // 0, and their lengths are chosen later by the enumeration.
    if (constraintCount_ == 0 && !tooManyBlocks_) {
        for (int b = 0; b < clueBlockCount_; ++b) {
            Block& block = blocks_[blockCount_++];
            block = Block{};
            block.length = clueBlocks_[b].lowest;
            clueSum_ = static_cast<std::int16_t>(clueSum_ + block.length);
            longestBlock_ = std::max(longestBlock_, block.length);
        }
    }
    // Prepare resets blockCount_ to this count before each solve.
    storedBlockCount_ = blockCount_;
    // Without clearCells the working cells survive a rebuild of the blocks.
    if (clearCells) {
        cells_.fill(CellUnknown);
        written_.fill(CellUnknown);
    }
}

void Row::LoadFromGrid() {
    const PuzzleDocument& doc = *owner_.doc;
    for (int i = 0; i < length_; ++i) {
        std::int8_t code =
            isRow() ? doc.RowSolveGrid[CellIndex(index_, i)] : doc.ColumnSolveGrid[CellIndex(i, index_)];
        cells_[i] = written_[i] = code;
    }
    // The tail past the line is made unknown, so the reads of up to two cells beyond the last cell
    // see neither a filled nor an empty cell.
    for (int i = length_; i < kLineCells; ++i)
        cells_[i] = written_[i] = CellUnknown;
    ApplyEdgeRules();
}

void Row::Abort(AbortCode code) {
    throw SolveAbort{code};
}

int Row::Contradiction() {
    // Modes 5 and 6 get -1 back as a result; in the passes of a logic run a contradiction aborts
    // the whole solve by throwing.
    if (mode_ == SolveFirstPass || mode_ == SolveLaterPass) Abort(AbortCode::LineError);
    return -1;
}

int Row::SolveLine(SolveMode mode, bool noWrite) {
    owner_.lineChanged[line_] = 0;
    ++owner_.linesSolved;
    // The cache answers from the line's key; the cells are loaded only for a solve.
    if (owner_.lineCache && mode == SolveFirstPass && !noWrite && constraintCount_ == 0 && !tooManyBlocks_)
        return SolveCached();
    Prepare(mode);
    // A later pass keeps its working cells, which WriteCell keeps in step through SetCell when a
    // crossing line writes outside a trial.
    if (mode != SolveLaterPass) LoadFromGrid();
    // A clue with more blocks than a line holds records for is left alone rather than misread.
    if (tooManyBlocks_) return 0;

    const int result = constraintCount_ > 0 ? SolveSymbolic() : SolveNumeric();
    if (result == ScanContradiction) return Contradiction();
    if (result == ScanIdle) return 0;
    // With noWrite the deductions stay in cells_; the grids and the crossing lines are untouched.
    if (!noWrite) WriteBack();
    return owner_.lineChanged[line_];
}

// The numeric deductions to the line's own fixed point: 0 contradiction, 3 idle (nothing to write),
// 2 complete, 1 open.
int Row::SolveNumeric() {
    // Each round runs the right-pushing pass, marks the overlap of the leftmost and rightmost
    // placements and, with segments and at least two blocks, resolves segments. Another round
    // follows only when that round raised the line's own changed flag, which is cleared before the
    // line is analysed again.
    int result = Analyse(true);
    for (;;) {
        if (result != ScanOpen) return result;
        WorkPass();
        if (!MarkOverlap()) return ScanContradiction;
        if (segmentCount_ > 0 && blockCount_ >= 2) ResolveSegments();
        if (!owner_.lineChanged[line_]) return ScanOpen;
        owner_.lineChanged[line_] = 0;
        result = Analyse(false);
    }
}

void Row::WorkPass() {
    if (segmentCount_ == 0 || blockCount_ < 2)
        SimpleRightmost();
    else if (mode_ == SolveBranchChoice)
        ForwardPushSearch();
    else
        PushSearch();
}

int Row::Analyse(bool /*first*/) {
    int scan = Scan();
    if (scan == ScanContradiction) return ScanContradiction;
    // Outside the first pass, an idle or complete scan still goes on to the placement analysis.
    if (scan == ScanIdle && mode_ == SolveFirstPass) return ScanIdle;
    // In the first pass a complete line is only checked for a valid placement, not solved further.
    if (scan == ScanComplete && mode_ == SolveFirstPass)
        return PlacementExists() ? ScanComplete : ScanContradiction;
    if (!LeftmostPlacement() || !CoverSegments(false)) return ScanContradiction;
    // leftStart keeps the leftmost placement while the work pass moves position to the right.
    for (int b = 0; b < blockCount_; ++b)
        blocks_[b].leftStart = blocks_[b].position;
    return ScanOpen;
}

void Row::WriteBack() {
    // reported lets the step recorder hear of this line once per write-back, and only when a cell
    // is actually written.
    bool reported = false;
    writeCount_ = 0;
    for (int i = 0; i < length_; ++i) {
        std::int8_t code = cells_[i];
        // Unknown cells and codes the grids already hold are skipped, so each deduced cell is
        // written once.
        if (code == CellUnknown || code == written_[i]) continue;
        written_[i] = code;
        WriteCell(i, code, reported);
        // writes_ keeps the (cell, code) pairs of this write-back, which SolveCached hands to the
        // cache.
        writes_[2 * writeCount_] = static_cast<std::int8_t>(i);
        writes_[2 * writeCount_ + 1] = code;
        ++writeCount_;
    }
}

inline void Row::TrailWrite(CellTrail& trail, int i, std::int8_t code) {
    PuzzleDocument& doc = *owner_.doc;
    const bool row = isRow();
    const int index = row ? CellIndex(index_, i) : CellIndex(i, index_);
    SolveGrid& crossGrid = row ? doc.ColumnSolveGrid : doc.RowSolveGrid;
    const std::int8_t other = crossGrid[static_cast<std::size_t>(index)];
    trail.Write(row ? doc.RowSolveGrid : doc.ColumnSolveGrid, !row, index, line_, i, code);
    // A crossing line that already knew the cell is neither written nor flagged.
    if (other != CellUnknown) return;
    // Block numbers belong to this line; the crossing line only learns that the cell is filled.
    const int crossLine = row ? height_ + i : i;
    trail.Write(crossGrid, row, index, crossLine, index_, code > 0 ? CellFilled : code);
    owner_.lineChanged[crossLine] = 1;
}

void Row::WriteCell(int i, std::int8_t code, bool& reported) {
    PuzzleDocument& doc = *owner_.doc;
    if (!reported && owner_.stepRecorder && owner_.inLogicRun) {
        owner_.stepRecorder->LineChanging(line_);
        reported = true;
    }
    if (CellTrail* trail = owner_.trail) {
        // A trial's solves all start from the grids, so the crossing line's own copy of its cells
        // is left alone: only the later passes of a logic run need it kept up.
        TrailWrite(*trail, i, code);
        return;
    }
    const int r = isRow() ? index_ : i, c = isRow() ? i : index_;
    const int index = CellIndex(r, c);
    SolveGrid& ownGrid = isRow() ? doc.RowSolveGrid : doc.ColumnSolveGrid;
    SolveGrid& crossGrid = isRow() ? doc.ColumnSolveGrid : doc.RowSolveGrid;
    const std::int8_t other = crossGrid[index];
    const int crossLine = isRow() ? height_ + i : i;
    const std::int8_t crossValue = code > 0 ? CellFilled : code;
    // The own grid takes the code as it is, block number included.
    ownGrid[index] = code;
    if (other != CellUnknown) return;
    crossGrid[index] = crossValue;
    // index_ is this line's position within the crossing line, so the crossing Row's working cells
    // match its grid; without a Row only the grid changes.
    if (Row* cross = owner_.rows[crossLine]) cross->SetCell(index_, crossValue);
    owner_.lineChanged[crossLine] = 1;
}

void Row::Prepare(SolveMode mode) {
    owner_.enumConstraintWork = owner_.enumSteps = owner_.checkSteps = 0;
    iterations_ = 0;
    complexityLimit_ = owner_.complexityLimit;
    // blockCount_ is reset to the count the clue built, since the symbolic solve works on its own
    // set of present blocks.
    blockCount_ = storedBlockCount_;
    mode_ = mode;
}

int Row::SolveCached() {
    LineCache& cache = *owner_.lineCache;
    const LineKeys& keys = *owner_.lineKeys;
    const std::int8_t* key = keys.cells(line_);
    // A hit replays the stored outcome: its work counts, a contradiction as -1 (no throw, even in
    // the first pass), or its writes through the trail together with its changed flag.
    if (const CachedLine* hit = cache.Find(line_, key, length_, keys.hash(line_))) {
        hit->counts.AddTo(owner_);
        if (hit->contradiction) return -1;
        if (hit->writeCount > 0 && owner_.stepRecorder && owner_.inLogicRun)
            owner_.stepRecorder->LineChanging(line_);
        // The cache answers only inside trials, which write through their trail.
        CellTrail& trail = *owner_.trail;
        const std::int8_t* writes = hit->writes();
        for (int w = 0; w < hit->writeCount; ++w)
            TrailWrite(trail, writes[2 * w], writes[2 * w + 1]);
        owner_.lineChanged[line_] = hit->lineChanged;
        return hit->lineChanged;
    }
    // A miss solves the line from the key and stores the outcome for the next identical line.
    Prepare(SolveFirstPass);
    // The keys hold the line as its grid does, the tail unknown.
    std::copy(key, key + kLineCells, cells_.begin());
    std::copy(key, key + kLineCells, written_.begin());
    ApplyEdgeRules();
    // Counts are taken before and after, so the cache stores this solve's own work, which a later
    // hit adds back with AddTo.
    const LevelCounts before = LevelCounts::Of(owner_);
    LineOutcome outcome;
    const int result = SolveNumeric();
    outcome.counts = LevelCounts::Of(owner_).Since(before);
    if (result == ScanContradiction) {
        outcome.contradiction = true;
        cache.Store(outcome);
        return -1;
    }
    if (result != ScanIdle) {
        WriteBack();
        outcome.writeCount = writeCount_;
        // writes points into writes_, which the next write-back of this line overwrites.
        outcome.writes = writes_.data();
    }
    outcome.lineChanged = owner_.lineChanged[line_];
    cache.Store(outcome);
    return owner_.lineChanged[line_];
}

} // namespace tg
