/*
 * Records solving steps in a locked table and replays them into the document's WorkGrid for step
 * mode. The worker's LineChanging and RecordUniqueCell build each step outside the lock, and
 * append it only while fewer than kMaxSteps are stored. HandForward and HandBack move a
 * StepBrowser through the table with two presses per step: the first announces the step and the
 * second draws its highlight codes. The next forward press then settles those codes into plain
 * empty and filled.
 */
#include "solver/Step.h"

#include "solver/Row.h"

namespace tg {

// Compares the Row's cells with the line's own grid, which is not yet written, and keeps only
// cells going from unknown to decided. An unprepared line, or one deciding nothing new, records no
// step. Columns are numbered after the rows, hence line minus height.
void HandSteps::LineChanging(int line) {
    const Row* row = state_.rows[line];
    if (!row) return;
    const PuzzleDocument& doc = *state_.doc;
    HANDATOM step;
    step.kind = StepLine;
    step.direction = row->isRow() ? 1 : 0;
    step.lineIndex = static_cast<std::int16_t>(row->isRow() ? line : line - doc.height);
    step.blockCount = static_cast<std::int16_t>(row->blockCount());
    step.lineLength = static_cast<std::int16_t>(row->length());
    bool any = false;
    for (int i = 0; i < row->length(); ++i) {
        // Nothing of this line is written yet, so its own grid still shows what it knew before.
        const int index = row->isRow() ? CellIndex(step.lineIndex, i) : CellIndex(i, step.lineIndex);
        const std::int8_t written = row->isRow() ? doc.RowSolveGrid[index] : doc.ColumnSolveGrid[index];
        const std::int8_t now = row->cell(i);
        if (now == CellUnknown || written != CellUnknown) continue;
        step.cells[i] = now == CellEmpty ? CellEmpty : CellFilled;
        any = true;
    }
    if (!any) return;
    std::lock_guard lock(mutex_);
    if (!Full()) steps_.push_back(std::move(step));
}

void HandSteps::RecordUniqueCell(int line, int row, int column, const SolveGrid& baseRowGrid,
                                 const SolveGrid& trialRowGrid) {
    {
        // Checking capacity first spares building the consequence list for a full table; the
        // capacity is checked again under the lock at the append.
        std::lock_guard lock(mutex_);
        if (Full()) return;
    }
    const PuzzleDocument& doc = *state_.doc;
    HANDATOM step;
    step.kind = StepUniqueCell;
    step.uniqueRow = static_cast<std::int16_t>(row);
    step.uniqueColumn = static_cast<std::int16_t>(column);
    step.uniqueValue = trialRowGrid[CellIndex(row, column)] == CellEmpty ? StepNewEmpty : StepNewFilled;
    step.direction = line < doc.height ? 1 : 0;
    step.lineIndex = static_cast<std::int16_t>(line < doc.height ? line : line - doc.height);
    if (const Row* swept = state_.rows[line]) {
        step.blockCount = static_cast<std::int16_t>(swept->blockCount());
        step.lineLength = static_cast<std::int16_t>(swept->length());
    }
    for (int r = 0; r < doc.height; ++r)
        for (int c = 0; c < doc.width; ++c) {
            // Consequences are the cells unknown in the base grid that the trial decided, with the
            // unique cell excluded; the row-major scan gives the stored order.
            if ((r == row && c == column) || baseRowGrid[CellIndex(r, c)] != CellUnknown) continue;
            const std::int8_t code = trialRowGrid[CellIndex(r, c)];
            if (code == CellUnknown) continue;
            step.consequences.push_back({code == CellEmpty ? StepEmptyAfter : StepFilledAfter,
                                         static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(c)});
        }
    std::lock_guard lock(mutex_);
    if (!Full()) steps_.push_back(std::move(step));
}

int HandSteps::Count() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(steps_.size());
}

HANDATOM HandSteps::Step(int n) const {
    std::lock_guard lock(mutex_);
    return steps_[static_cast<std::size_t>(n - 1)];
}

void HandSteps::Clear() {
    std::lock_guard lock(mutex_);
    steps_.clear();
}

namespace {

int StepCellIndex(const HANDATOM& step, int i) {
    return step.direction == 1 ? CellIndex(step.lineIndex, i) : CellIndex(i, step.lineIndex);
}

// The step's cells in WorkGrid: highlighted as found by this step, or back to unknown.
void DrawStep(const HANDATOM& step, PuzzleDocument& doc, bool clear) {
    // Clearing writes WorkUnknown to exactly the cells that drawing would highlight, so HandBack
    // undoes one DrawStep.
    auto put = [&](int index, int code) {
        doc.WorkGrid[index] = static_cast<std::uint8_t>(clear ? WorkUnknown : code);
    };
    if (step.kind == StepLine) {
        for (int i = 0; i < step.lineLength; ++i)
            if (step.cells[i] != 0)
                put(StepCellIndex(step, i), step.cells[i] == CellEmpty ? StepNewEmpty : StepNewFilled);
        return;
    }
    put(CellIndex(step.uniqueRow, step.uniqueColumn), step.uniqueValue);
    for (const StepConsequence& c : step.consequences)
        put(CellIndex(c.row, c.column), c.code);
}

void StartRepeat(StepBrowser& browser, bool forward) {
    browser.forward = forward;
    // The first call after StopHandTimer starts the repeat at 600; any call while it runs shortens
    // it to 300.
    browser.timerInterval = browser.timerInterval == 0 ? 600 : 300;
}

} // namespace

void StartStepBrowsing(StepBrowser& browser) {
    browser = StepBrowser{};
    browser.label = "0";
}

bool FinishStepRun(StepBrowser& browser, const HandSteps& steps, RunResult runResult) {
    // A current of -1 makes HandForward and HandBack ignore presses; the return value says whether
    // the step commands stay on.
    if (steps.Count() == 0) browser.current = -1;
    return runResult != RunResult::Stopped && runResult != RunResult::Error;
}

void LeaveStepMode(StepBrowser& browser, HandSteps& steps, SolveState& state) {
    browser = StepBrowser{};
    steps.Clear();
    state.doc->WorkGrid.fill(WorkUnknown);
    state.stepMode = false;
}

// Settles earlier highlights and counts decided cells first. A full grid shows END, and so does a
// drawn last step when no worker could append more. Otherwise a press on a drawn step moves on and
// announces the next step, and the following press draws it. Example: step 2 drawn, count 5: the
// first press announces 3, the second draws 3.
HandOutcome HandForward(StepBrowser& browser, const HandSteps& steps, SolveState& state, bool workerRunning) {
    HandOutcome out;
    PuzzleDocument& doc = *state.doc;
    int known = 0;
    for (int r = 0; r < doc.height; ++r)
        for (int c = 0; c < doc.width; ++c) {
            std::uint8_t& cell = doc.WorkGrid[CellIndex(r, c)];
            if (cell == StepNewEmpty || cell == StepEmptyAfter) cell = WorkEmpty;
            if (cell == StepNewFilled || cell == StepFilledAfter) cell = WorkFilled;
            if (cell != WorkUnknown) ++known;
        }
    const int count = steps.Count();
    if (known == doc.width * doc.height ||
        (count > 0 && browser.current == count && !browser.announced && !workerRunning)) {
        browser.label = "END";
        out.uncheckNonstop = true;
        out.redraw = true;
        return out;
    }
    // Outside step mode, with an empty table, or with current outside 0..count, nonstop browsing
    // just ends.
    if (!state.stepMode || count == 0 || browser.current < 0 || browser.current > count) {
        out.uncheckNonstop = true;
        return out;
    }
    if (browser.current < count && !browser.announced) ++browser.current;
    StartRepeat(browser, true);
    const HANDATOM step = steps.Step(browser.current);
    out.statusText = step.kind == StepLine ? 230 : 235;
    if (!browser.announced) {
        browser.announced = true;
    } else {
        DrawStep(step, doc, false);
        browser.announced = false;
    }
    browser.label = std::to_string(browser.current);
    out.redraw = true;
    return out;
}

// Example: current 3 clears step 3, makes step 2 current and redraws it; at step 1 only its cells
// are cleared. A current past the table counts as the last step.
HandOutcome HandBack(StepBrowser& browser, const HandSteps& steps, SolveState& state) {
    HandOutcome out;
    const int count = steps.Count();
    if (!state.stepMode || count == 0 || browser.current <= 0) return out;
    StartRepeat(browser, false);
    PuzzleDocument& doc = *state.doc;
    const int n = browser.current > count ? count : browser.current;
    DrawStep(steps.Step(n), doc, true);
    // Going back always lands on an announced step, the first one included, so that the next
    // forward press draws that step again instead of skipping past its cleared cells.
    browser.current = n > 1 ? n - 1 : 1;
    browser.announced = true;
    if (n > 1) DrawStep(steps.Step(browser.current), doc, false);
    browser.label = std::to_string(browser.current);
    out.redraw = true;
    return out;
}

// No marker is shown outside step mode, without a current step in 1..count, or once END shows.
// Otherwise the marker follows the current step's line and its recorded block count.
StepMarker CurrentStepMarker(const StepBrowser& browser, const HandSteps& steps, const SolveState& state) {
    StepMarker marker;
    const int count = steps.Count();
    if (!state.stepMode || count == 0 || browser.current < 1 || browser.current > count ||
        browser.label == "END")
        return marker;
    const HANDATOM step = steps.Step(browser.current);
    marker.shown = true;
    marker.row = step.direction == 1;
    marker.index = step.lineIndex;
    marker.announced = browser.announced;
    marker.blocks = step.blockCount;
    return marker;
}

} // namespace tg
