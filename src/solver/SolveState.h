#pragma once

#include "model/Limits.h"
#include "model/PuzzleDocument.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

namespace tg {

class Row;
class CellTrail;
class LineCache;
class LineKeys;
class DEPOZIT;
class HandSteps;

// Why a solving activity was abandoned; carried by SolveAbort to the run's recovery point.
enum class AbortCode : int { Stopped = 1, LineError = 2, TooComplex = 3 };

// What a run does and how it ended. Both are stored in puzzle files as these numbers.
enum class RunKind : std::int16_t { None = 0, Logic = 1, Steps = 2, Full = 3 };
enum class RunResult : std::int16_t { Stopped = 0, CellsRemain = 1, Solved = 2, Error = 3, TooComplex = 4 };

// The non-local exit of a solving activity. It never leaves the worker that runs the activity.
struct SolveAbort {
    AbortCode code;
};

// Asked together with the stop flags whether the activity should be abandoned. The table monitor
// uses it so that its check ends as soon as the pointer leaves the clue being checked; it is
// called from the worker at every stop poll, so an implementation reads atomics only.
class StopPoll {
  public:
    virtual ~StopPoll() = default;
    virtual bool AbandonNow() const = 0;
};

// Told about the first change a line makes while steps are being recorded.
class StepRecorder {
  public:
    virtual ~StepRecorder() = default;
    virtual void LineChanging(int line) = 0;
};

struct SolveState;

// The level counters a solve raises, taken at one moment or as the difference between two (kept
// modulo 2^16 like the counters themselves, so that adding a difference back is exact).
struct LevelCounts {
    std::int16_t pushTrials = 0;
    std::int16_t failedPushTrials = 0;
    std::int16_t growthMany = 0;
    std::int16_t growthFew = 0;
    std::int16_t attributions = 0;
    std::int32_t merges = 0;

    static LevelCounts Of(const SolveState& state);
    LevelCounts Since(const LevelCounts& before) const;
    void AddTo(SolveState& state) const;
};

// Everything a solving activity shares between its lines: the document's grids and clues, the
// line-changed flags, the Row table and the counters the level is computed from. One per puzzle
// window, reused by every activity of that window.
struct SolveState {
    explicit SolveState(PuzzleDocument& document);
    ~SolveState();
    SolveState(const SolveState&) = delete;
    SolveState& operator=(const SolveState&) = delete;

    PuzzleDocument* doc;
    // Eight flags past the last line, never set, so that the flags can be read eight at a time.
    std::array<std::uint8_t, kMaxLines + 8> lineChanged{};
    std::array<Row*, kMaxLines> rows{};                   // crossing lines receive write-back through these
    std::array<std::unique_ptr<Row>, kMaxLines> rowStore; // the Rows a run prepared

    // The run as a whole.
    RunKind runKind = RunKind::None;
    std::int16_t runPhase = 0; // 0 starting, 1 logic, 2 unique cells, 3 variant search
    RunResult runResult = RunResult::Stopped;
    bool stepMode = false;
    int maxVariants = 1000; // the variant store stops the search when asked to go beyond this (1..1000)
    bool conversionRunning = false;  // a conversion owns the grids: no progress reports
    bool otherWorkerRunning = false; // progress of later passes is then not sent

    // Counters of the logic level.
    std::int32_t linesSolved = 0;
    std::int16_t pushTrials = 0;
    std::int16_t failedPushTrials = 0;
    std::int16_t growthMany = 0; // growth cells with more than 2 candidates
    std::int16_t growthFew = 0;  // growth cells with at most 2 candidates
    std::int16_t attributions = 0;
    std::int32_t merges = 0;

    // Complexity counters, reset by every SolveLine.
    std::int32_t enumConstraintWork = 0;
    std::int32_t enumSteps = 0;
    std::int32_t checkSteps = 0;
    std::int32_t complexityLimit = 0; // 0: no limit
    std::int16_t tooComplexLine = -1;

    // Starts each block reached in the forward push search (mode 5): bit b of entry p says block b
    // started at cell p.
    std::array<std::uint64_t, kMaxWidth> positionTable{};

    // Set while the unique-cell search tries cells: first-pass solves of numeric lines are answered
    // from the cache where it can, and every grid write is recorded (and told to the line keys) so
    // that a trial is taken back cell by cell.
    LineCache* lineCache = nullptr;
    const LineKeys* lineKeys = nullptr; // the cache's keys, kept by the trail
    CellTrail* trail = nullptr;

    StepRecorder* stepRecorder = nullptr; // set while a step-by-step run records
    bool inLogicRun = false;

    // The window's variant store and step table: filled by a run, read by the browsers until the
    // next run or until the window clears its result.
    std::unique_ptr<DEPOZIT> variants;
    std::unique_ptr<HandSteps> steps;
    std::int32_t uniqueCellsFound = 0; // by the unique-cell phase of the last run

    const std::atomic<bool>* workerStop = nullptr; // the running worker's own stop flag, if any
    const StopPoll* stopPoll = nullptr;            // a further reason to stop, if any

    bool StopRequested() const {
        return doc->stopRequested.load(std::memory_order_relaxed) ||
               (workerStop && workerStop->load(std::memory_order_relaxed)) ||
               (stopPoll && stopPoll->AbandonNow());
    }

    void ResetLevelCounters() {
        linesSolved = 0;
        pushTrials = failedPushTrials = growthMany = growthFew = attributions = 0;
        merges = 0;
    }
};

inline LevelCounts LevelCounts::Of(const SolveState& s) {
    return {s.pushTrials, s.failedPushTrials, s.growthMany, s.growthFew, s.attributions, s.merges};
}

inline LevelCounts LevelCounts::Since(const LevelCounts& b) const {
    auto d = [](std::int16_t now, std::int16_t then) { return static_cast<std::int16_t>(now - then); };
    return {d(pushTrials, b.pushTrials), d(failedPushTrials, b.failedPushTrials), d(growthMany, b.growthMany),
            d(growthFew, b.growthFew),   d(attributions, b.attributions),         merges - b.merges};
}

inline void LevelCounts::AddTo(SolveState& s) const {
    auto add = [](std::int16_t& counter, std::int16_t delta) {
        counter = static_cast<std::int16_t>(counter + delta);
    };
    add(s.pushTrials, pushTrials);
    add(s.failedPushTrials, failedPushTrials);
    add(s.growthMany, growthMany);
    add(s.growthFew, growthFew);
    add(s.attributions, attributions);
    s.merges += merges;
}

} // namespace tg
