#include "session/PuzzleSession.h"

#include "model/DocumentOps.h"
#include "model/MessageNumbers.h"
#include "solver/Row.h"

#include <algorithm>

namespace tg {

PuzzleSession::PuzzleSession(std::unique_ptr<PuzzleDocument> doc)
    : doc_(doc ? std::move(doc) : std::make_unique<PuzzleDocument>()), state_(*doc_) {
    SetRun(RunState::Idle);
    SessionOutcome ignored;
    if (doc_->mode == ModeTable) EnterTable(ignored);
    // An opened, imported or new picture is drawn from the picture it holds: the one place where
    // a drawing starts from the stored picture (a save writes the drawing).
    if (doc_->mode == ModePicture) EnterPicture(false, ignored);
}

PuzzleSession::~PuzzleSession() = default;

void PuzzleSession::BeginClose(CloseStep step) {
    close_ = step;
    doc_->stopRequested.store(true, std::memory_order_relaxed);
}

void PuzzleSession::CancelClose() {
    close_ = CloseStep::Open;
    doc_->stopRequested.store(false, std::memory_order_relaxed);
}

void PuzzleSession::SetRunState(RunState state) {
    SetRun(state);
}

void PuzzleSession::SetRun(RunState state) {
    run_ = state;
    // The solver reads step mode from its state; the window's commands read the rest from here.
    state_.stepMode = StepMode();
    commands_.solverRunning = Running();
    commands_.stepMode = StepMode();
    commands_.resultShown = ResultShown();
    commands_.logicEnabled = !Running() && !StepMode();
    RefreshStop();
}

// The stop command stops a run or a build, or clears what one left on show.
void PuzzleSession::RefreshStop() {
    commands_.stopEnabled = Running() || ResultShown() || commands_.buildRunning || commands_.buildPending ||
                            commands_.conversionRunning;
}

void PuzzleSession::SetActivity(Activity activity, bool on) {
    switch (activity) {
    case Activity::Conversion:
        commands_.conversionRunning = on;
        break;
    case Activity::Build:
        commands_.buildRunning = on;
        break;
    case Activity::Hint:
        commands_.hintRunning = on;
        break;
    case Activity::GameWorker:
        commands_.gameWorkerActive = on;
        break;
    case Activity::ClueEditor:
        commands_.clueEditorVisible = on;
        break;
    case Activity::ContextMenu:
        commands_.contextMenuShown = on;
        break;
    case Activity::TableMonitor:
        commands_.digitMonitoring = on;
        break;
    }
}

bool PuzzleSession::StepsWalkable() const {
    return StepMode() && state_.steps && (run_ == RunState::StepRunning || state_.steps->Count() > 0);
}

SessionOutcome PuzzleSession::Input(const SessionInput& input) {
    SessionOutcome out;
    RoutesFor(doc_->mode).Route(input, commands_, pointer_, out);
    return out;
}

// --- Run commands -------------------------------------------------------------------------------

SessionOutcome PuzzleSession::Apply(const Command& command) {
    SessionOutcome out;
    PuzzleDocument& doc = *doc_;
    switch (command.kind) {
    case CommandKind::Logic:
        Start(RunKind::Logic, out);
        break;
    case CommandKind::Full:
        Start(RunKind::Full, out);
        break;
    case CommandKind::Steps:
        if (doc.mode == ModeTable) Start(RunKind::Steps, out); // other modes give the command other meanings
        break;
    case CommandKind::StopOrClear:
        if (Running()) {
            doc.stopRequested.store(true, std::memory_order_relaxed);
            out.worker = WorkerRequest::Stop;
            break;
        }
        if (commands_.buildRunning) {
            out.build = WorkerRequest::Stop;
            break;
        }
        if (commands_.conversionRunning) {
            if (conversionDoc_) conversionDoc_->stopRequested.store(true, std::memory_order_relaxed);
            out.conversion = WorkerRequest::Stop;
            break;
        }
        if (gameLive_) {
            ClearGameBoard(out);
            break;
        }
        if (newGameRunning_) {
            out.newGame = WorkerRequest::Stop;
            break;
        }
        // What a build added goes when it is not kept.
        if (commands_.buildPending) SettlePending(false, out);
        ClearResult(out);
        out.commandsChanged = true;
        out.redraw = Redraw::All;
        break;
    case CommandKind::StepForward:
        if (state_.steps && StepMode())
            ShowStep(HandForward(steps_, *state_.steps, state_, run_ == RunState::StepRunning), out);
        break;
    case CommandKind::StepBack:
        if (state_.steps && StepMode()) ShowStep(HandBack(steps_, *state_.steps, state_), out);
        break;
    case CommandKind::RepeatStep:
        // Only a held pointer button repeats.
        if (pointer_.button < 0)
            out.stepTimer = TimerRequest::Stop;
        else
            return Apply(steps_.forward ? CommandKind::StepForward : CommandKind::StepBack);
        break;
    case CommandKind::StopStepRepeat:
        StopHandTimer(steps_);
        out.stepTimer = TimerRequest::Stop;
        break;
    case CommandKind::NextVariant:
    case CommandKind::PreviousVariant: {
        // Browsing waits for the end of the run: until then the worker owns the store.
        if (Running() || !state_.variants) break;
        const bool moved = command.kind == CommandKind::NextVariant
                               ? NextVariant(browser_, *state_.variants, doc)
                               : PreviousVariant(browser_, *state_.variants, doc);
        if (!moved) break;
        view_.variantBrowser = true;
        view_.variantShown = browser_.current;
        out.viewChanged = true;
        out.redraw = Redraw::All;
        break;
    }
    case CommandKind::ClueClick: {
        if (!EditorAllowed()) break;
        const bool isRow = command.hit.area == HitRowClues;
        if (!isRow && command.hit.area != HitColumnClues) break;
        std::lock_guard lock(tables_);
        // Row clues: the column is the position across the area; column clues: the row.
        TakeEdit(isRow ? ClickClueCell(doc, edit_, true, command.hit.row, command.hit.column)
                       : ClickClueCell(doc, edit_, false, command.hit.column, command.hit.row),
                 out);
        ShowEditor(true, out);
        break;
    }
    case CommandKind::ShowEditor: {
        if (!EditorAllowed()) {
            ShowEditor(false, out);
            break;
        }
        std::lock_guard lock(tables_);
        TakeEdit(KeepLineInRange(doc, edit_), out);
        ShowEditor(true, out);
        break;
    }
    case CommandKind::CloseEditor:
        // The close button does what Escape in the box does.
        if (EditorShown()) {
            out = EditorKey(BoxKeyPress{BoxKey::Escape, false, 0, {}});
            // The panel goes even where the box is gone: nothing is typed into a hidden box.
            if (!EditorAllowed()) ShowEditor(false, out);
        }
        break;
    case CommandKind::Undo:
    case CommandKind::Redo:
        StepHistory(command.kind == CommandKind::Undo ? -1 : 1, out);
        break;
    case CommandKind::ToTable:
        // A live game ends first (EndsGame): its worker still writes the board.
        if (gameLive_ || Running() || doc.mode == ModeTable || doc.mode == ModeBusy || commands_.buildRunning)
            break;
        // A result on show belongs to the mode being left.
        if (ResultShown()) ClearResult(out);
        {
            std::lock_guard lock(tables_);
            // The picture as drawn becomes the puzzle's solution, and its clues the tables.
            if (doc.mode == ModePicture && picture_) TakePicture(picture_->Leave(doc), out);
            if (!::tg::ToTable(doc)) break;
        }
        EnterTable(out);
        out.modeChanged = true;
        out.commandsChanged = true;
        out.redraw = Redraw::All;
        break;
    case CommandKind::ToPicture:
        if (gameLive_ || doc.mode == ModePicture || doc.mode == ModeBusy || Running() ||
            commands_.buildRunning || commands_.conversionRunning)
            break;
        EnterPicture(command.value == 1, out);
        break;
    case CommandKind::PictureStroke:
        Stroke(command, out);
        break;
    case CommandKind::Build:
        StartBuild(out);
        break;
    case CommandKind::ToNumbers:
        ToNumbers(out);
        break;
    case CommandKind::ToGame:
        EnterGameMode(out);
        break;
    case CommandKind::Hint:
        // A symbolic puzzle too large for the aids has no hint either.
        out.gameHint = gameLive_ && gameAidsActive_;
        break;
    case CommandKind::KeepBuildResult:
        if (commands_.buildPending && !commands_.buildRunning) SettlePending(true, out);
        break;
    case CommandKind::GamePress:
    case CommandKind::GameMove:
    case CommandKind::GameRelease:
        GamePointer(command, out);
        break;
    case CommandKind::WakeTableMonitor:
        out.wakeTableMonitor = true;
        break;
    case CommandKind::WakePictureMonitor:
        out.wakePictureMonitor = true;
        break;
    case CommandKind::WakeGameWorker:
        out.wakeGameWorker = true;
        break;
    case CommandKind::ShowPointerPosition:
        out.pointerShown = true;
        out.pointerCell = command.hit;
        break;
    case CommandKind::CloseWindow:
        // Escape the window has no use for: the key goes on to the window's holder, which asks the
        // close question.
        break;
    case CommandKind::PictureTool:
    case CommandKind::PicturePen:
    case CommandKind::PictureTurn:
    case CommandKind::PictureMirrorLeftRight:
    case CommandKind::PictureMirrorTopDown:
    case CommandKind::PictureNegative:
    case CommandKind::PictureClear: {
        if (!PictureAllowed()) break;
        PictureEditor& editor = *picture_;
        std::lock_guard lock(tables_);
        switch (command.kind) {
        case CommandKind::PictureTool:
            TakePicture(editor.ChooseTool(doc, static_cast<PictureTool>(command.value)), out);
            break;
        case CommandKind::PicturePen:
            TakePicture(editor.ChoosePen(doc, static_cast<PenColour>(command.value)), out);
            break;
        case CommandKind::PictureTurn:
            TakePicture(editor.Turn(doc), out);
            break;
        case CommandKind::PictureMirrorLeftRight:
            TakePicture(editor.MirrorLeftRight(doc), out);
            break;
        case CommandKind::PictureMirrorTopDown:
            TakePicture(editor.MirrorTopDown(doc), out);
            break;
        case CommandKind::PictureNegative:
            TakePicture(editor.Negative(doc), out);
            break;
        default:
            TakePicture(editor.Clear(doc), out);
            break;
        }
        break;
    }
    case CommandKind::None:
        break;
    }
    return out;
}

void PuzzleSession::ShowStatus(StatusRequest status, SessionOutcome& out) {
    view_.status = status;
    out.statusChanged = true;
}

} // namespace tg
