#include "solver/Search.h"

#include "solver/LineCache.h"
#include "solver/LogicRun.h"
#include "solver/Row.h"
#include "solver/Step.h"
#include "solver/Variant.h"
#include "solver/Worker.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

namespace tg {

namespace {

// Bytes a snapshot copies per row: whole 4-byte words over the width, never past the row.
std::size_t SnapshotRowBytes(const PuzzleDocument& doc) {
    return static_cast<std::size_t>(std::min((doc.width / 4 + 1) * 4, kGridStride));
}

bool IsFilled(std::int8_t code) {
    return code == CellFilled || code > 0;
}

std::int8_t LineCell(const PuzzleDocument& doc, const Row& row, int index, int i) {
    return row.isRow() ? doc.RowSolveGrid[CellIndex(index, i)] : doc.ColumnSolveGrid[CellIndex(i, index)];
}

int LineIndex(const PuzzleDocument& doc, int line) {
    return line < doc.height ? line : line - doc.height;
}

int ClueSum(const Row& row) {
    int sum = 0;
    for (int b = 0; b < row.blockCount(); ++b)
        sum += row.block(b).length;
    return sum;
}

int LongestBlock(const Row& row) {
    int longest = 0;
    for (int b = 0; b < row.blockCount(); ++b)
        longest = std::max<int>(longest, row.block(b).length);
    return longest;
}

// The unknown and the filled cells (attributed or not) among a line's keys, eight at a time: the
// keys past the line's end are unknown up to a multiple of 8.
void CountKnown(const std::int8_t* cells, int length, int& unknown, int& filled) {
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full, kHigh = 0x8080808080808080ull;
    constexpr std::uint64_t kFilledCode = 0xFEFEFEFEFEFEFEFEull; // CellFilled in every byte
    // The high bit of every byte that is zero.
    auto zeroBytes = [](std::uint64_t x) { return ~(((x & kLow7) + kLow7) | x | kLow7); };
    // How many bytes have their high bit set (and no other bit).
    auto count = [](std::uint64_t highBits) {
        return static_cast<int>(((highBits >> 7) * 0x0101010101010101ull) >> 56);
    };
    const int padded = (length + 7) & ~7;
    for (int i = 0; i < padded; i += 8) {
        std::uint64_t x;
        std::memcpy(&x, cells + i, 8);
        const std::uint64_t zero = zeroBytes(x);
        unknown += count(zero);
        filled += count((~x & kHigh & ~zero) | zeroBytes(x ^ kFilledCode));
    }
    unknown -= padded - length;
}

// What a scan of the line's grid cells would call a finished line: every cell known, or (for a
// plain clue) every filled cell found.
bool LineComplete(const PuzzleDocument& doc, const Row& row) {
    const int index = LineIndex(doc, row.line());
    int filled = 0, unknown = 0;
    for (int i = 0; i < row.length(); ++i) {
        const std::int8_t code = LineCell(doc, row, index, i);
        if (code == CellUnknown)
            ++unknown;
        else if (IsFilled(code))
            ++filled;
    }
    return unknown == 0 || (row.constraintCount() == 0 && filled == ClueSum(row));
}

} // namespace

void GridSnapshot::Take(const PuzzleDocument& doc) {
    const std::size_t bytes = SnapshotRowBytes(doc);
    for (int r = 0; r < doc.height; ++r) {
        std::memcpy(&rowGrid[CellIndex(r, 0)], &doc.RowSolveGrid[CellIndex(r, 0)], bytes);
        std::memcpy(&columnGrid[CellIndex(r, 0)], &doc.ColumnSolveGrid[CellIndex(r, 0)], bytes);
    }
}

void GridSnapshot::Restore(PuzzleDocument& doc) const {
    const std::size_t bytes = SnapshotRowBytes(doc);
    for (int r = 0; r < doc.height; ++r) {
        std::memcpy(&doc.RowSolveGrid[CellIndex(r, 0)], &rowGrid[CellIndex(r, 0)], bytes);
        std::memcpy(&doc.ColumnSolveGrid[CellIndex(r, 0)], &columnGrid[CellIndex(r, 0)], bytes);
    }
}

// ---- METODX ----

namespace {

// Lets the lines answer from the search's cache and write through its trail while it tries
// cells, and only then: other activities on the same lines solve and write as usual.
class TrialScope {
  public:
    TrialScope(SolveState& state, LineCache* cache, const LineKeys* keys, CellTrail* trail) : state_(state) {
        state_.lineCache = cache;
        state_.lineKeys = keys;
        state_.trail = trail;
    }
    ~TrialScope() {
        state_.lineCache = nullptr;
        state_.lineKeys = nullptr;
        state_.trail = nullptr;
    }
    TrialScope(const TrialScope&) = delete;
    TrialScope& operator=(const TrialScope&) = delete;

  private:
    SolveState& state_;
};

} // namespace

METODX::METODX(SolveState& state, DEPOZIT* store, HandSteps* steps)
    : state_(state), store_(store), steps_(steps), keys_(std::make_unique<LineKeys>()), trail_(keys_.get()),
      kept_(keys_.get()), cache_(std::make_unique<LineCache>()),
      bothHeld_(static_cast<std::size_t>(state.doc->width) * static_cast<std::size_t>(state.doc->height)) {
    if (steps_) {
        stepBase_ = std::make_unique<GridSnapshot>();
        stepTrial_ = std::make_unique<GridSnapshot>();
    }
}

METODX::~METODX() = default;

std::int64_t METODX::cacheHits() const {
    return cache_->hits();
}

std::int64_t METODX::cacheMisses() const {
    return cache_->misses();
}

int METODX::ChooseLine() {
    LoadLines();
    return NextLine();
}

void METODX::LoadLines() {
    const PuzzleDocument& doc = *state_.doc;
    keys_->Load(doc);
    lineValueBase_.fill(-1);
    for (int line = 0; line < doc.height + doc.width; ++line)
        clueSums_[line] = state_.rows[line] ? static_cast<std::int16_t>(ClueSum(*state_.rows[line])) : 0;
}

int METODX::NextLine() {
    const PuzzleDocument& doc = *state_.doc;
    // Each line's value once; the four sweeps (rows down and up, columns right and left, a tie
    // going to the later line examined) then pick the first column of the greatest value, or
    // failing one, the first row. A line's value changes only with its cells, so it is counted
    // again only after a unique cell changed the line.
    std::array<int, kMaxLines> values;
    int best = -1;
    const int lines = doc.height + doc.width;
    for (int line = 0; line < lines; ++line) {
        values[line] = -1;
        const Row* row = state_.rows[line];
        if (!row) continue;
        if (lineValueBase_[line] < lineBase_[line] || lineValueBase_[line] < runBase_) {
            int filled = 0, unknown = 0;
            CountKnown(keys_->cells(line), row->length(), unknown, filled);
            const int clueSum = clueSums_[line];
            const int blocks = row->blockCount();
            lineValue_[line] = unknown == 0 || (row->constraintCount() == 0 && filled == clueSum) ? -1
                               : blocks > 0 ? std::abs(clueSum - filled) / (2 * blocks)
                                            : 0;
            lineValueBase_[line] = baseNumber_;
        }
        if (tried_[line]) continue;
        values[line] = lineValue_[line];
        best = std::max(best, values[line]);
    }
    if (best < 0) return -1;
    for (int c = 0; c < doc.width; ++c)
        if (values[doc.height + c] == best) return doc.height + c;
    for (int r = 0; r < doc.height; ++r)
        if (values[r] == best) return r;
    return -1;
}

static_assert(std::endian::native == std::endian::little, "the first set flag is the lowest byte");

int METODX::NextChanged(int line, int lines) const {
    for (; line < lines; line += 8) {
        std::uint64_t flags;
        std::memcpy(&flags, &state_.lineChanged[line], 8);
        if (flags != 0) return line + std::countr_zero(flags) / 8;
    }
    return lines;
}

METODX::TrialResult METODX::Trial(int row, int column, std::int8_t value) {
    PuzzleDocument& doc = *state_.doc;
    trail_.Write(doc, false, row, column, value);
    trail_.Write(doc, true, row, column, value);
    state_.lineChanged.fill(0);
    state_.lineChanged[row] = 1;
    state_.lineChanged[doc.height + column] = 1;
    state_.linesSolved = 0;
    const int lines = doc.height + doc.width;
    try {
        for (bool solvedAny = true; solvedAny;) {
            solvedAny = false;
            // The changed lines in order, a solve's new flags seen as the sweep reaches them.
            for (int line = NextChanged(0, lines); line < lines; line = NextChanged(line + 1, lines)) {
                trialLines_[line >> 6] |= std::uint64_t{1} << (line & 63);
                if (state_.rows[line]->SolveLine(SolveFirstPass) < 0) return TrialResult::Contradiction;
                solvedAny = true;
            }
            if (state_.StopRequested()) return TrialResult::Stopped;
        }
    } catch (const SolveAbort& abort) {
        // Only a contradiction rules the value out; a stop (or an over-complex line, possible only
        // under a complexity limit) ends the search.
        return abort.code == AbortCode::LineError ? TrialResult::Contradiction : TrialResult::Stopped;
    }
    return TrialResult::Consistent;
}

bool METODX::StillHolds(const BothHeld& held) const {
    if (held.base < runBase_ || unknown_ == held.newlyKnown[0] || unknown_ == held.newlyKnown[1])
        return false;
    for (int word = 0; word < static_cast<int>(held.lines.size()); ++word)
        for (std::uint64_t bits = held.lines[word]; bits != 0; bits &= bits - 1)
            if (lineBase_[word * 64 + std::countr_zero(bits)] > held.base) return false;
    return true;
}

void METODX::RecordStep(int line, int row, int column, const CellTrail& trail) {
    PuzzleDocument& doc = *state_.doc;
    stepTrial_->Take(doc);
    trail.TakeBack(doc);
    stepBase_->Take(doc);
    trail.Replay(doc);
    steps_->RecordUniqueCell(line, row, column, stepBase_->rowGrid, stepTrial_->rowGrid);
}

UniqueResult METODX::Run(bool singleCell, int* foundRow, int* foundColumn) {
    PuzzleDocument& doc = *state_.doc;
    TrialScope scope(state_, cache_.get(), keys_.get(), &trail_);
    tried_.fill(0);
    trail_.Forget();
    LoadLines();
    ++baseNumber_;
    runBase_ = baseNumber_;
    unknown_ = 0;
    for (int r = 0; r < doc.height; ++r)
        for (int c = 0; c < doc.width; ++c)
            unknown_ += doc.RowSolveGrid[CellIndex(r, c)] == CellUnknown;
    for (;;) {
        const int line = NextLine();
        if (line < 0) return UniqueResult::None;
        const Row& row = *state_.rows[line];
        const int index = LineIndex(doc, line);
        const int stride = std::max(LongestBlock(row) - 1, 1);
        bool foundInLine = false;
        for (bool sweepFound = true; sweepFound;) {
            sweepFound = false;
            for (int offset = 0; offset < stride; ++offset)
                for (int i = offset; i < row.length(); i += stride) {
                    const int r = row.isRow() ? index : i, c = row.isRow() ? i : index;
                    if (doc.RowSolveGrid[CellIndex(r, c)] != CellUnknown) continue;
                    BothHeld& held = bothHeld_[static_cast<std::size_t>(r * doc.width + c)];
                    // Under a stop the trials run, so that they end (and count) exactly where they would.
                    if (StillHolds(held) && !state_.StopRequested()) {
                        held.counts.AddTo(state_);
                        state_.linesSolved = held.linesSolved;
                        state_.lineChanged.fill(0); // as a consistent trial leaves them
                        continue;
                    }
                    const LevelCounts before = LevelCounts::Of(state_);
                    trialLines_.fill(0);
                    std::int16_t newlyKnown[2] = {0, 0};
                    bool ok[2] = {false, false}, solved[2] = {false, false};
                    const std::int8_t values[2] = {CellEmpty, CellFilled};
                    for (int v = 0; v < 2; ++v) {
                        const TrialResult trial = Trial(r, c, values[v]);
                        if (trial == TrialResult::Stopped) {
                            trail_.Undo(doc);
                            return UniqueResult::Stopped;
                        }
                        ok[v] = trial == TrialResult::Consistent;
                        newlyKnown[v] = static_cast<std::int16_t>(trail_.newlyKnown());
                        // A trial that completes the grid shows one solution, not a forced value:
                        // a single cell is only taken once the other value has failed, below.
                        if (ok[v] && GridComplete()) {
                            solved[v] = true;
                            if (store_) store_->StoreVariant();
                        }
                        if (v == 0) {
                            // Kept in case the filled value fails and this one is the cell's.
                            trail_.TakeBack(doc);
                            if (ok[0]) kept_.TakeOver(trail_);
                            trail_.Forget();
                        }
                    }
                    // The filled trial's changes are still in the grids.
                    if (!ok[0] && !ok[1]) {
                        trail_.Undo(doc);
                        return UniqueResult::Contradiction;
                    }
                    if (ok[0] && ok[1]) {
                        trail_.Undo(doc);
                        if (!solved[0] && !solved[1])
                            held = {baseNumber_,
                                    LevelCounts::Of(state_).Since(before),
                                    state_.linesSolved,
                                    {newlyKnown[0], newlyKnown[1]},
                                    trialLines_};
                        continue;
                    }
                    const int good = ok[0] ? 0 : 1;
                    if (singleCell) {
                        trail_.Undo(doc);
                        doc.RowSolveGrid[CellIndex(r, c)] = doc.ColumnSolveGrid[CellIndex(r, c)] =
                            values[good];
                        if (foundRow) *foundRow = r;
                        if (foundColumn) *foundColumn = c;
                        return UniqueResult::Solved;
                    }
                    // The good value's consequences become the new base.
                    if (good == 0) {
                        trail_.Undo(doc);
                        kept_.Replay(doc);
                    }
                    const CellTrail& goodTrail = good == 0 ? kept_ : trail_;
                    if (steps_) RecordStep(line, r, c, goodTrail);
                    unknown_ -= goodTrail.newlyKnown();
                    ++baseNumber_;
                    for (const CellTrail::Change& change : goodTrail)
                        lineBase_[change.line] = baseNumber_;
                    trail_.Forget();
                    ++uniqueCells_;
                    sweepFound = foundInLine = true;
                    // Solved only if the forced value itself completed the grid: a complete grid
                    // reached by some earlier trial says nothing about the base.
                    if (solved[good]) return UniqueResult::Solved;
                    if (state_.StopRequested()) return UniqueResult::Stopped;
                }
        }
        if (foundInLine) tried_.fill(0);
        tried_[line] = 1;
    }
}

// ---- PEREBOR ----

BranchChoice ChooseBranch(SolveState& state) {
    PuzzleDocument& doc = *state.doc;
    const int lines = doc.height + doc.width;
    const int span = std::max(doc.width, doc.height);
    BranchChoice best;
    for (int line = 0; line < lines; ++line) {
        Row& row = *state.rows[line];
        state.positionTable.fill(0);
        const int solved = row.SolveLine(SolveBranchChoice);
        if (state.StopRequested()) throw SolveAbort{AbortCode::Stopped};
        if (solved < 0) {
            best.contradiction = true;
            return best;
        }
        const int index = LineIndex(doc, line);
        const int last = row.isRow() ? doc.height - 1 : doc.width - 1;
        int weight = index == 0 || index == last ? 5 : 1;
        if ((line > 0 && LineComplete(doc, *state.rows[line - 1])) ||
            (line + 1 < lines && LineComplete(doc, *state.rows[line + 1])))
            weight = 5;
        const int blocks = row.blockCount();
        for (int b = 0; b < blocks; ++b) {
            // A block holding all its cells already sits where it must; branching on it again
            // would only repeat this node.
            if (row.block(b).attributed >= row.block(b).length) continue;
            const std::uint64_t bit = std::uint64_t{1} << b;
            int starts = 0;
            for (int p = 0; p < row.length(); ++p)
                if (state.positionTable[p] & bit) ++starts;
            if (starts < 2) continue;
            const int score = weight * row.block(b).length * span / (blocks + starts);
            if (score <= best.bestScore) continue;
            best.bestScore = score;
            best.line = line;
            best.block = b;
            best.blockLength = row.block(b).length;
            best.positions.clear();
            for (int p = 0; p < row.length(); ++p)
                if (state.positionTable[p] & bit) best.positions.push_back(static_cast<std::int16_t>(p));
        }
    }
    return best;
}

PEREBOR::PEREBOR(SolveState& state, METODX& unique, DEPOZIT& store, WorkerEvents* events)
    : state_(state), unique_(unique), store_(store), events_(events), width_(state.doc->width),
      height_(state.doc->height) {}

namespace {

// A node's or a branch's grids: both solve grids over the puzzle, row grid first. The column grid
// is kept whole because its block numbers are what a branch on a column decided: a branch often
// fixes only which block covers cells already known filled, and without that attribution the next
// level would choose the same block again, without end.
std::unique_ptr<std::int8_t[]> SaveNode(const PuzzleDocument& doc, int width, int height) {
    const int cells = width * height;
    std::unique_ptr<std::int8_t[]> grid(new std::int8_t[static_cast<std::size_t>(2 * cells) + 4]);
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            grid[r * width + c] = doc.RowSolveGrid[CellIndex(r, c)];
            grid[cells + r * width + c] = doc.ColumnSolveGrid[CellIndex(r, c)];
        }
    return grid;
}

void RestoreNode(PuzzleDocument& doc, const std::int8_t* grid, int width, int height) {
    const int cells = width * height;
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            doc.RowSolveGrid[CellIndex(r, c)] = grid[r * width + c];
            doc.ColumnSolveGrid[CellIndex(r, c)] = grid[cells + r * width + c];
        }
}

// Puts the chosen block at `start`: its cells carry its number in its own line's grid and are
// filled in the other. False when the node already rules that out (a cell known empty, or held by
// another block of the same line).
bool PlaceBlock(PuzzleDocument& doc, const BranchChoice& choice, int start) {
    const bool isRow = choice.line < doc.height;
    const int index = LineIndex(doc, choice.line);
    const std::int8_t number = static_cast<std::int8_t>(choice.block + 1);
    for (int i = start; i < start + choice.blockLength; ++i) {
        const int cell = isRow ? CellIndex(index, i) : CellIndex(i, index);
        std::int8_t& own = isRow ? doc.RowSolveGrid[cell] : doc.ColumnSolveGrid[cell];
        std::int8_t& other = isRow ? doc.ColumnSolveGrid[cell] : doc.RowSolveGrid[cell];
        if (own == CellEmpty || other == CellEmpty || (own > 0 && own != number)) return false;
        own = number;
        if (other == CellUnknown) other = CellFilled;
    }
    return true;
}

} // namespace

bool PEREBOR::Run() {
    PuzzleDocument& doc = *state_.doc;
    const auto node = SaveNode(doc, width_, height_);
    BranchChoice choice;
    try {
        choice = ChooseBranch(state_);
    } catch (const SolveAbort&) {
        return false; // only a stop leaves a line of the branch choice
    }
    if (choice.contradiction || choice.line < 0) return true;

    const int branches = static_cast<int>(choice.positions.size());
    std::vector<int> unknownAfter(static_cast<std::size_t>(branches), -1);
    std::vector<std::unique_ptr<std::int8_t[]>> grids(static_cast<std::size_t>(branches));
    for (int i = 0; i < branches; ++i) {
        RestoreNode(doc, node.get(), width_, height_);
        if (!PlaceBlock(doc, choice, choice.positions[i])) continue;
        const RunResult logic = LogicPhase(state_, events_);
        if (logic == RunResult::Stopped) return false;
        // A branch the logic already refutes has no solution; its half-solved grids must not go
        // on to the unique-cell search, which re-checks only the lines its trials touch.
        if (logic == RunResult::Error) continue;
        const UniqueResult unique = unique_.Run();
        if (unique == UniqueResult::Stopped) return false;
        if (unique == UniqueResult::Contradiction) continue;
        grids[i] = SaveNode(doc, width_, height_);
        unknownAfter[i] = CountUnknown(doc);
        if (unknownAfter[i] == 0) store_.StoreVariant();
        if (state_.StopRequested()) return false;
    }

    std::vector<int> order;
    for (int i = 0; i < branches; ++i)
        if (unknownAfter[i] >= 0) order.push_back(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return unknownAfter[a] < unknownAfter[b]; });
    for (int i : order) {
        if (unknownAfter[i] == 0) continue; // stored above; a level below would find no branch
        RestoreNode(doc, grids[i].get(), width_, height_);
        grids[i].reset();
        PEREBOR child(state_, unique_, store_, events_);
        if (!child.Run()) return false;
    }
    return true;
}

// ---- The search phases ----

RunResult SearchPhases(SolveState& state, WorkerEvents* events) {
    PuzzleDocument& doc = *state.doc;
    state.variants = std::make_unique<DEPOZIT>(state, events);
    DEPOZIT& store = *state.variants;
    METODX unique(state, &store, state.stepMode ? state.steps.get() : nullptr);
    if (events) events->Send(WorkerEvent::Of(WorkerEvent::Kind::VariantStored));
    state.runPhase = 2;

    const UniqueResult found = unique.Run();
    RunResult result;
    if (found == UniqueResult::Stopped) {
        result = RunResult::Stopped;
    } else if (found == UniqueResult::Solved) {
        result = RunResult::Solved;
    } else if (doc.record.symbolCount > 0 || state.stepMode) {
        // These runs never branch, so the open cells stay open. Two complete pictures met in the
        // trials prove there are several solutions; one alone proves nothing about the others.
        result = store.count() >= 2 ? RunResult::Solved : RunResult::CellsRemain;
    } else {
        state.runPhase = 3;
        state.runKind = RunKind::Full;
        if (events) events->Send(WorkerEvent::Of(WorkerEvent::Kind::PhaseChanged));
        if (found == UniqueResult::Contradiction) {
            // A cell that can be neither empty nor filled: no branch could ever hold a solution.
            result = RunResult::Error;
        } else {
            GridSnapshot afterUnique;
            afterUnique.Take(doc);
            PEREBOR top(state, unique, store, events);
            const bool finished = top.Run();
            result = !finished            ? RunResult::Stopped
                     : store.count() == 0 ? RunResult::Error
                                          : RunResult::Solved;
            // Without a variant the grids would show some branch's guesses; show what is certain.
            if (store.count() == 0) afterUnique.Restore(doc);
        }
    }
    state.uniqueCellsFound = unique.uniqueCells();
    if (result == RunResult::CellsRemain) {
        // The run reports its open cells: a lone picture from the trials, shown or counted, would
        // pass for the puzzle's only solution.
        state.variants = std::make_unique<DEPOZIT>(state, events);
    } else if (store.count() > 0) {
        store.WriteToSolveGrids(store.count());
    }
    return result;
}

} // namespace tg
