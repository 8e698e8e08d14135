// The solving runs of a puzzle window: starting one, clearing its result, and what its worker reports.
#include "session/PuzzleSession.h"

#include "model/DocumentOps.h"
#include "model/MessageNumbers.h"
#include "solver/Row.h"

#include <algorithm>

namespace tg {

void PuzzleSession::Start(RunKind kind, SessionOutcome& out) {
    PuzzleDocument& doc = *doc_;
    // A new run also waits until the last one's thread has gone.
    if (Running() || workerThread_ || commands_.buildRunning || commands_.conversionRunning ||
        (doc.mode != ModeTable && doc.mode != ModePicture))
        return;
    const bool steps = kind == RunKind::Steps;
    // Solving keeps what a build added.
    if (commands_.buildPending) SettlePending(true, out);
    if (!edit_.text.empty() && EditorAllowed()) {
        // What the box holds is part of the puzzle to solve; a line that does not go in stops the
        // start with its message, and the box keeps it for correction.
        std::lock_guard lock(tables_);
        TakeEdit(CommitLine(doc, edit_), out);
        if (!out.edit.ok) return;
    }
    if (const RunRefusal refusal = CheckRunStart(doc)) {
        // Step mode begins by clearing the old result, refused or not; so does the size rule.
        if (steps || refusal.text == msg::kSizeRule) ClearResult(out);
        out.commandsChanged = true;
        out.refusal = refusal;
        return;
    }
    ClearResult(out);
    if (steps) {
        // The table exists before the worker does: the step commands read it during the run.
        if (!state_.steps) state_.steps = std::make_unique<HandSteps>(state_);
        StartStepBrowsing(steps_);
        view_.stepCursor = true;
        view_.stepLabel.clear();
        view_.stepLabelBold = true;
    }
    // The editor has no place beside a run: its panel goes until the user asks for it again.
    if (EditorShown()) ShowEditor(false, out);
    state_.runKind = kind;
    state_.runPhase = 0;
    state_.runResult = RunResult::Stopped;
    doc.stopRequested.store(false, std::memory_order_relaxed);
    SetRun(steps ? RunState::StepRunning : RunState::Running);
    out.worker = WorkerRequest::Start;
    workerThread_ = true;
    out.commandsChanged = true;
}

void PuzzleSession::ClearResult(SessionOutcome& out) {
    PuzzleDocument& doc = *doc_;
    doc.RowSolveGrid.fill(CellUnknown);
    doc.ColumnSolveGrid.fill(CellUnknown);
    if (state_.steps)
        LeaveStepMode(steps_, *state_.steps, state_);
    else
        steps_ = StepBrowser{};
    out.stepTimer = TimerRequest::Stop;
    if (doc.mode == ModePicture)
        doc.WorkGrid = doc.PictureGrid;
    else
        doc.WorkGrid.fill(WorkUnknown);
    state_.variants.reset();
    browser_ = VariantBrowser{};
    view_.stepCursor = false;
    view_.stepLabel.clear();
    view_.stepLabelBold = false;
    view_.variantBrowser = false;
    view_.variantShown = 0;
    view_.stepMarker = StepMarker{};
    out.viewChanged = true;
    ShowStatus(StatusRequest{}, out);
    SetRun(RunState::Idle);
    doc.stopRequested.store(false, std::memory_order_relaxed);
}

// --- What the worker reports ----------------------------------------------------------------------

SessionOutcome PuzzleSession::OnWorkerEvent(const WorkerEvent& event, bool sent) {
    SessionOutcome out;
    switch (event.kind) {
    case WorkerEvent::Kind::Progress:
        // A posted report comes from the first pass, where the line number is the count so far; a
        // sent one may read the counter, the worker waiting meanwhile.
        out.progress = sent ? state_.linesSolved : event.line;
        break;
    case WorkerEvent::Kind::RunEnded:
        ShowResult(out);
        // A finished run may have made the solution known; the history keeps it with the tables.
        Push(out);
        break;
    case WorkerEvent::Kind::RefreshCommands:
        out.commandsChanged = true;
        break;
    case WorkerEvent::Kind::PhaseChanged:
        ShowPhase(out);
        break;
    case WorkerEvent::Kind::VariantStored:
        ShowVariantStored(out);
        break;
    }
    return out;
}

void PuzzleSession::ShowPhase(SessionOutcome& out) {
    using K = StatusRequest::Kind;
    const bool steps = StepMode();
    switch (state_.runPhase) {
    case 1:
        if (steps) {
            ShowStatus({K::Message, msg::kStepSolving, 0, {}, StatusPicture::Running}, out);
            view_.stepLabel.assign(1, '0');
            view_.stepLabelBold = true;
            out.viewChanged = true;
        } else {
            ShowStatus({K::Message, msg::kLogicSolving, 0, {}, StatusPicture::Running}, out);
        }
        break;
    case 2:
        if (!steps) ShowStatus({K::Message, msg::kUniqueSearch, 0, {}, StatusPicture::Search}, out);
        break;
    case 3:
        if (!steps) ShowStatus({K::Message, msg::kSearching, 0, {}, StatusPicture::Search}, out);
        break;
    default:
        break;
    }
    out.commandsChanged = true;
}

void PuzzleSession::ShowVariantStored(SessionOutcome& out) {
    using K = StatusRequest::Kind;
    if (!state_.variants) return;
    const int text = VariantStored(browser_, *state_.variants, state_);
    if (text == 0) return;
    if (browser_.count == 1) {
        out.redraw = Redraw::All;
        if (state_.runPhase == 3) ShowStatus({K::Message, text, 0, {}, StatusPicture::Search}, out);
        return;
    }
    const auto showBrowser = [&] {
        view_.variantBrowser = true;
        view_.variantShown = browser_.current;
        out.viewChanged = true;
        out.commandsChanged = true;
    };
    if (text == msg::kSearching) {
        ShowStatus({K::Message, msg::kSearching, 0, {}, StatusPicture::Search}, out);
        showBrowser();
        return;
    }
    if (browser_.shown && !view_.variantBrowser) showBrowser();
    if (state_.runPhase == 3)
        ShowStatus({K::MessageCount, msg::kVariants, browser_.count, {}, StatusPicture::Search}, out);
}

void PuzzleSession::ShowResult(SessionOutcome& out) {
    std::lock_guard lock(tables_); // the accepted result is recorded with the clues
    PuzzleDocument& doc = *doc_;
    doc.stopRequested.store(false, std::memory_order_relaxed);
    if (Closing()) {
        // The window closes once the worker has ended; nothing is shown any more.
        state_.variants.reset();
        SetRun(RunState::Idle);
        return;
    }
    const RunResult result = state_.runResult;
    const bool found = result == RunResult::CellsRemain || result == RunResult::Solved;
    RunOutcome outcome = DescribeRun(state_);
    outcome.variantBrowser = browser_.shown;
    if (found) outcome.level = AcceptRunResult(state_, doc);

    StatusPicture picture = StatusPicture::Unsolved;
    if (result == RunResult::Error)
        picture = StatusPicture::Error;
    else if (result == RunResult::Stopped)
        picture = StatusPicture::Stopped;
    else if (result == RunResult::Solved)
        picture = StatusPicture::Solved;
    // A step run that found cells has its steps for a result and no text.
    if (!(outcome.stepMode && found)) ShowStatus({StatusRequest::Kind::Run, 0, 0, outcome, picture}, out);

    bool steps = StepMode();
    if (steps && state_.steps && !FinishStepRun(steps_, *state_.steps, result)) {
        // A stopped or wrong step run leaves nothing to walk through.
        steps = false;
        view_.stepCursor = false;
        out.viewChanged = true;
    }
    SetRun(steps ? RunState::StepMode : RunState::ResultShown);

    switch (ResultGridShown(outcome)) {
    case ResultGrid::SolveGrid:
        ShowSolveGrid(doc);
        break;
    case ResultGrid::Variant:
        ShowVariant(doc, *state_.variants, std::max(browser_.current, 1));
        break;
    case ResultGrid::Keep:
        break;
    }
    if (browser_.shown) {
        view_.variantBrowser = true;
        view_.variantShown = browser_.current;
        out.viewChanged = true;
    }
    out.redraw = Redraw::All;
    out.commandsChanged = true;
}

void PuzzleSession::ShowStep(const HandOutcome& step, SessionOutcome& out) {
    if (step.statusText != 0)
        ShowStatus({StatusRequest::Kind::Message, step.statusText, 0, {}, StatusPicture::Step}, out);
    view_.stepLabel = steps_.label;
    view_.stepLabelBold = true;
    view_.stepMarker = CurrentStepMarker(steps_, *state_.steps, state_);
    out.viewChanged = true;
    out.redraw = Redraw::All;
    // Only a held pointer button repeats; a key press steps once.
    out.stepTimer =
        steps_.timerInterval > 0 && pointer_.button >= 0 ? TimerRequest::Start : TimerRequest::Stop;
}

} // namespace tg
