#pragma once

#include "solver/CellTrail.h"
#include "solver/LineKeys.h"
#include "solver/SolveState.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace tg {

class DEPOZIT;
class HandSteps;
class LineCache;
class WorkerEvents;

// A copy of both solve grids, row by row over the puzzle's width only.
struct GridSnapshot {
    SolveGrid rowGrid{};
    SolveGrid columnGrid{};

    void Take(const PuzzleDocument& doc);
    void Restore(PuzzleDocument& doc) const;
};

// Results of the unique-cell search.
enum class UniqueResult : int { Stopped = 0, None = 1, Solved = 2, Contradiction = 3 };

// The unique-cell search: tries cells as empty and as filled; a value that drives the line solver
// into a contradiction is impossible, so the cell takes the other one and the logic goes on from
// there. Also the engine of the game's hint, which asks for a single cell.
class METODX {
  public:
    // `store` receives every complete grid a trial reaches (may be null with a single-cell
    // request); `steps` records the unique cells of a step run (null otherwise).
    METODX(SolveState& state, DEPOZIT* store, HandSteps* steps);
    ~METODX();
    METODX(const METODX&) = delete;
    METODX& operator=(const METODX&) = delete;

    // Runs on the current solve grids. With `singleCell`, ends at the first cell it can decide
    // (UniqueResult::Solved, the cell in `row` and `column`, its value written into the solve grids):
    // one whose other value fails. A trial that completes the puzzle decides nothing by itself,
    // since the puzzle may have other solutions.
    UniqueResult Run(bool singleCell = false, int* row = nullptr, int* column = nullptr);

    // Unique cells found since construction.
    int uniqueCells() const { return uniqueCells_; }

    // Line solves answered from the cache and made, since construction: what the cache saves.
    std::int64_t cacheHits() const;
    std::int64_t cacheMisses() const;

    // The line the search would try next among those not yet tried, or -1: the greatest
    // |clue sum - filled cells| / (2 x blocks) over four sweeps, the last examined winning ties.
    int ChooseLine();

  private:
    // ChooseLine on the keys as the run keeps them.
    int NextLine();
    // Reads the keys and the clue sums of every line.
    void LoadLines();
    // One trial of `value` at the cell: logic passes until nothing changes, every change in the
    // trail. Consistent leaves the grids as the trial made them; the caller takes them back.
    enum class TrialResult { Stopped = -1, Contradiction = 0, Consistent = 1 };
    TrialResult Trial(int row, int column, std::int8_t value);
    // The first line from `line` on whose changed flag is set, or `lines` (the flags past the
    // last line are never set, and readable up to 8 past it).
    int NextChanged(int line, int lines) const;
    bool GridComplete() const { return unknown_ == trail_.newlyKnown(); }
    // The good value of a unique cell as a step: the grids as the base left them and as the trial
    // (whose changes `trail` holds, applied) made them.
    void RecordStep(int line, int row, int column, const CellTrail& trail);

    SolveState& state_;
    DEPOZIT* store_;
    HandSteps* steps_;
    std::array<std::int16_t, kMaxLines> tried_{};
    // The lines' keys for the cache, loaded when a run starts and kept by both trails.
    std::unique_ptr<LineKeys> keys_;
    std::array<std::int16_t, kMaxLines> clueSums_{};
    // Each line's value for the line choice (-1: nothing to try) and the base it was counted on.
    std::array<std::int16_t, kMaxLines> lineValue_{};
    std::array<std::int32_t, kMaxLines> lineValueBase_{};
    // The grids as the current base holds them are the document's own: a trial writes through
    // `trail_` and is taken back from it. `kept_` holds the changes of the empty trial while the
    // filled one runs.
    CellTrail trail_;
    CellTrail kept_;
    int unknown_ = 0; // cells of RowSolveGrid the base leaves unknown
    std::unique_ptr<LineCache> cache_;
    // A cell whose two trials both held (and completed nothing) holds again, with the same
    // counter changes, as long as the base has not changed in any line the trials solved: those
    // lines are all a trial reads, so it would repeat itself solve by solve. The trials are then
    // replayed from what they added to the counters. `base` is the base's number when they ran.
    using LineSet = std::array<std::uint64_t, (kMaxLines + 63) / 64>;
    struct BothHeld {
        std::int32_t base = -1;
        LevelCounts counts;
        std::int32_t linesSolved = 0;
        std::int16_t newlyKnown[2] = {0, 0}; // by the empty and the filled trial
        LineSet lines{};
    };
    bool StillHolds(const BothHeld& held) const;
    std::vector<BothHeld> bothHeld_;                 // by cell, row by row over the puzzle
    LineSet trialLines_{};                           // the lines the current cell's trials solved
    std::array<std::int32_t, kMaxLines> lineBase_{}; // the base that last changed each line
    std::int32_t runBase_ = 0;                       // the base this run started from
    std::int32_t baseNumber_ = 0;
    std::unique_ptr<GridSnapshot> stepBase_;
    std::unique_ptr<GridSnapshot> stepTrial_;
    int uniqueCells_ = 0;
};

// The block a variant-search node branches on: the line, the block and its possible starts.
struct BranchChoice {
    int line = -1;
    int block = -1;
    int blockLength = 0;
    int bestScore = -1;
    std::vector<std::int16_t> positions; // ascending
    bool contradiction = false;          // some line has no placement: the node is dead
};

// Mode 5 over every line; the block with the greatest
// weight x length x max(width, height) / (blocks of its line + its recorded starts) wins, the first
// found on equal scores. Weight 5 for a border line or one beside a complete line, else 1.
// Throws SolveAbort{AbortCode::Stopped} when stopped.
BranchChoice ChooseBranch(SolveState& state);

// One level of the variant search: branches on one block's starts, solves every branch by logic
// and unique cells and goes down into the open ones, fewest unknown cells first.
class PEREBOR {
  public:
    PEREBOR(SolveState& state, METODX& unique, DEPOZIT& store, WorkerEvents* events);
    PEREBOR(const PEREBOR&) = delete;
    PEREBOR& operator=(const PEREBOR&) = delete;

    // Searches below the current solve grids. False when the search was stopped.
    bool Run();

  private:
    SolveState& state_;
    METODX& unique_;
    DEPOZIT& store_;
    WorkerEvents* events_;
    int width_;
    int height_;
};

// The search phases of a full or step run after a logic phase that left cells open: unique cells,
// then (for plain puzzles outside step mode) the variant search: stopped, cells remain, solved (or
// variants found), or Error when there is no solution. Creates the state's variant store; with variants the
// run ends with the last one in the solve grids.
RunResult SearchPhases(SolveState& state, WorkerEvents* events);

} // namespace tg
