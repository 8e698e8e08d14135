#pragma once

#include "model/PuzzleDocument.h"
#include "solver/SolveState.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace tg {

inline constexpr int kMaxSteps = 1440;

enum StepKind : std::int16_t { StepLine = 1, StepUniqueCell = 2 };

// WorkGrid codes of step mode beyond 0..2: what the shown step decided.
enum StepCell : std::uint8_t {
    StepNewEmpty = 3,    // empty, found by this step (also the unique cell's value "empty")
    StepNewFilled = 4,   // filled, found by this step (also the unique cell's value "filled")
    StepFilledAfter = 5, // filled as a consequence of this step's unique cell
    StepEmptyAfter = 6,  // empty as a consequence
};

struct StepConsequence {
    std::uint8_t code = 0; // StepFilledAfter or StepEmptyAfter
    std::uint8_t row = 0;
    std::uint8_t column = 0;
};

// One recorded step: a line that decided cells, or a cell found unique by trial with what followed.
struct HANDATOM {
    std::int16_t kind = StepLine;
    std::array<std::int16_t, kMaxWidth> cells{}; // line step: -1 newly empty, -2 newly filled, 0 unchanged
    std::vector<StepConsequence> consequences;   // unique-cell step, in row-major order
    std::int16_t uniqueColumn = 0;
    std::int16_t uniqueRow = 0;
    std::int16_t uniqueValue = 0; // StepNewEmpty or StepNewFilled
    std::int16_t lineIndex = 0;   // row or column number of the step's line (the swept line of a unique cell)
    std::int16_t direction = 1;   // 1 row, 0 column
    std::int16_t blockCount = 0;
    std::int16_t lineLength = 0;
};

// The window's step table. The worker appends while the window may read: every access takes the
// table's own lock, so a step command never sees a half-written step.
class HandSteps : public StepRecorder {
  public:
    explicit HandSteps(SolveState& state) : state_(state) {}

    // Called by a line's write-back before its first change, in the logic phase of a step run.
    void LineChanging(int line) override;
    // Called by the unique-cell search after it found a cell unique while sweeping `line`: the
    // good value as its trial left it (`trialRowGrid`), the cells it decided relative to
    // `baseRowGrid`.
    void RecordUniqueCell(int line, int row, int column, const SolveGrid& baseRowGrid,
                          const SolveGrid& trialRowGrid);

    int Count() const;
    // A copy of step n (1-based); the table may grow meanwhile.
    HANDATOM Step(int n) const;
    void Clear();

  private:
    bool Full() const { return static_cast<int>(steps_.size()) >= kMaxSteps; }

    SolveState& state_;
    mutable std::mutex mutex_;
    std::vector<HANDATOM> steps_;
};

// The window's browsing state of step mode.
struct StepBrowser {
    int current = 0;        // 1-based; 0 before the first step, -1 when a finished run recorded none
    bool announced = false; // the current step is named but its cells are not drawn yet
    bool forward = true;    // direction of the repeat timer
    int timerInterval = 0;  // 0 off, 600 for the first repeat, 300 after
    std::string label;      // the step label: "", "0", the current number or "END"
};

// What a step command asks the window to do besides what it wrote into WorkGrid.
struct HandOutcome {
    int statusText = 0;          // message to show: 230 line step, 235 unique cell; 0 none
    bool uncheckNonstop = false; // the "Hint nonstop" option goes off
    bool redraw = false;
};

// Where the step marker goes beside the clues; `shown` false when none is drawn.
struct StepMarker {
    bool shown = false;
    bool row = true; // beside a row (left clue area) or a column (top clue area)
    int index = 0;
    bool announced = false; // drawn in `ramkabefore` while announced, `ramkaafter` once applied
    int blocks = 0;         // the line's block count when the step was recorded (the frame's extent)
};

// A step run is starting: the label reads "0" and nothing is shown.
void StartStepBrowsing(StepBrowser& browser);
// A step run ended: without a recorded step the count and current step read -1. False when the
// step commands go off (the run was stopped or found the puzzle wrong).
bool FinishStepRun(StepBrowser& browser, const HandSteps& steps, RunResult runResult);
// Leaving step mode: WorkGrid cleared, steps freed, label emptied.
void LeaveStepMode(StepBrowser& browser, HandSteps& steps, SolveState& state);

// "Ход вперед": the first press on a step announces it, the second draws its cells highlighted;
// highlights of earlier steps settle into plain empty and filled first.
HandOutcome HandForward(StepBrowser& browser, const HandSteps& steps, SolveState& state, bool workerRunning);
// "Ход назад": clears the current step's cells and goes back to the previous step, announced and
// drawn again.
HandOutcome HandBack(StepBrowser& browser, const HandSteps& steps, SolveState& state);
// Releasing the pointer button stops the repeat.
inline void StopHandTimer(StepBrowser& browser) {
    browser.timerInterval = 0;
}

StepMarker CurrentStepMarker(const StepBrowser& browser, const HandSteps& steps, const SolveState& state);

} // namespace tg
