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
    if (doc_->mode == ModePicture) EnterPicture(false, ignored);
}

PuzzleSession::~PuzzleSession() = default;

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
    case CommandKind::KeepBuildResult:
        if (commands_.buildPending && !commands_.buildRunning) SettlePending(true, out);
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
    default:
        break; // not the session's: the window forwards it to its owner
    }
    return out;
}

// --- Picture mode: the picture editor --------------------------------------------------------------

// Drawing waits while a run or a build owns the grids, and in step mode.
bool PuzzleSession::PictureAllowed() const {
    return picture_ && doc_->mode == ModePicture && !Running() && !StepMode() && !commands_.buildRunning;
}

void PuzzleSession::EnterPicture(bool empty, SessionOutcome& out) {
    PuzzleDocument& doc = *doc_;
    if (ResultShown()) ClearResult(out);
    if (EditorShown()) ShowEditor(false, out);
    if (!picture_) picture_ = std::make_unique<PictureEditor>();
    // A window that opens in picture mode draws its picture; one that comes from another mode
    // draws the solution it knows.
    static const CellGrid kEmpty{};
    const CellGrid& known = empty                     ? kEmpty
                            : doc.mode == ModePicture ? doc.PictureGrid
                            : doc.solutionKnown()     ? doc.record.SolutionPicture
                                                      : kEmpty;
    const CellGrid start = known;
    std::lock_guard lock(tables_);
    TakePicture(picture_->Enter(doc, start), out);
    out.modeChanged = true;
    out.commandsChanged = true;
    out.RedrawAtLeast(Redraw::All);
}

// Carries what a picture editor operation did into the outcome.
void PuzzleSession::TakePicture(const PictureOutcome& picture, SessionOutcome& out) {
    switch (picture.redraw) {
    case PictureRedraw::Cells:
        out.RedrawAtLeast(Redraw::Cells);
        out.previousCells = &picture_->previous();
        break;
    case PictureRedraw::All:
        out.RedrawAtLeast(Redraw::All);
        break;
    case PictureRedraw::None:
        break;
    }
    if (picture.depthChanged || picture.sizeChanged) out.RedrawAtLeast(Redraw::All);
    if (picture.cluesChanged) out.RedrawAtLeast(Redraw::Clues);
    if (picture.documentChanged || picture.wakeMonitor) out.pictureChanged = true;
    if (picture.commandsChanged || picture.sizeChanged) out.commandsChanged = true;
    commands_.pictureTool = picture_->checkedTool();
    commands_.pen = picture_->pen();
    commands_.pictureBlock = picture_->HasBlock();
    if (doc_->mode == ModePicture) {
        commands_.canUndo = picture_->CanUndo();
        commands_.canRedo = picture_->CanRedo();
    }
}

// The left button's stroke: press, moves with the button held, release.
void PuzzleSession::Stroke(const Command& command, SessionOutcome& out) {
    if (!PictureAllowed()) return;
    // The window reads a drag against the grid wherever the pointer is, so a drag's cells lie on
    // the picture; a press elsewhere starts nothing.
    const bool onGrid = command.hit.area == HitGrid;
    const PictureCell cell{std::clamp(command.hit.row, 0, doc_->height - 1),
                           std::clamp(command.hit.column, 0, doc_->width - 1)};
    PictureEditor& editor = *picture_;
    std::lock_guard lock(tables_);
    switch (command.phase) {
    case 0:
        if (command.button != 0 || !onGrid) break;
        // Drawing on keeps what a build added.
        if (commands_.buildPending) {
            SettleBuild(*doc_, true);
            commands_.buildPending = false;
            RefreshStop();
            TakePicture(editor.PenClick(*doc_), out);
        }
        TakePicture(editor.Press(*doc_, cell), out);
        break;
    case 1:
        if (editor.dragTool() != ToolNone) TakePicture(editor.Move(*doc_, cell), out);
        break;
    default:
        if (editor.dragTool() != ToolNone && command.button == 0)
            TakePicture(editor.Release(*doc_, cell), out);
        break;
    }
}

// "Построить логический": the build starts from the picture as it is drawn.
void PuzzleSession::StartBuild(SessionOutcome& out) {
    PuzzleDocument& doc = *doc_;
    if (!picture_ || doc.mode != ModePicture || Running() || StepMode() || commands_.buildRunning ||
        commands_.conversionRunning)
        return;
    if (ResultShown()) ClearResult(out);
    if (commands_.buildPending) SettlePending(false, out);
    {
        // A floating block is put down first: the build works on the picture as it stands.
        std::lock_guard lock(tables_);
        TakePicture(picture_->PenClick(doc), out);
    }
    commands_.buildRunning = true;
    RefreshStop();
    ShowStatus({StatusRequest::Kind::Build, -1, 0, {}, StatusPicture::Running}, out);
    out.build = WorkerRequest::Start;
    out.commandsChanged = true;
}

SessionOutcome PuzzleSession::OnBuildEnded(const BuildOutcome& outcome) {
    SessionOutcome out;
    commands_.buildRunning = false;
    PuzzleDocument& doc = *doc_;
    if (doc.closing) return out;
    const bool built = outcome.result == BuildResult::Built || outcome.result == BuildResult::AlreadyLogical;
    const StatusPicture picture = built ? StatusPicture::Solved : StatusPicture::Stopped;
    if (doc.mode == ModePicture) {
        std::lock_guard lock(tables_);
        commands_.buildPending = ApplyBuildResult(doc, outcome) > 0;
    }
    RefreshStop();
    ShowStatus({StatusRequest::Kind::Build, static_cast<int>(outcome.result), 0, {}, picture}, out);
    out.pictureChanged = true;
    out.commandsChanged = true;
    out.RedrawAtLeast(Redraw::All);
    return out;
}

// Keeps or drops what a build added; a kept picture is recorded as the editor's new state.
void PuzzleSession::SettlePending(bool keep, SessionOutcome& out) {
    std::lock_guard lock(tables_);
    SettleBuild(*doc_, keep);
    commands_.buildPending = false;
    RefreshStop();
    if (picture_ && doc_->mode == ModePicture) TakePicture(picture_->PenClick(*doc_), out);
    out.pictureChanged = true;
    out.commandsChanged = true;
    out.RedrawAtLeast(Redraw::All);
}

SessionOutcome PuzzleSession::PictureClipboard(ClipboardOp op, PictureBlock& clipboard) {
    SessionOutcome out;
    if (!PictureAllowed()) return out;
    PictureEditor& editor = *picture_;
    std::lock_guard lock(tables_);
    switch (op) {
    case ClipboardOp::Cut:
        TakePicture(editor.Cut(*doc_, clipboard), out);
        break;
    case ClipboardOp::Copy:
        TakePicture(editor.Copy(clipboard), out);
        break;
    case ClipboardOp::Paste:
        TakePicture(editor.Paste(*doc_, clipboard), out);
        break;
    case ClipboardOp::Delete:
        TakePicture(editor.Delete(*doc_), out);
        break;
    }
    out.commandsChanged = true;
    return out;
}

// --- Table mode: the clue editor and the clue undo history ----------------------------------------

void PuzzleSession::EnterTable(SessionOutcome& out) {
    Push(out);
    // An empty table is there to be typed: the editor comes up on its first row.
    if (doc_->rowSum == 0 && doc_->columnSum == 0 && EditorAllowed()) {
        std::lock_guard lock(tables_);
        edit_ = ClueEditState{};
        ShowEditor(true, out);
    }
}

bool PuzzleSession::EditorAllowed() const {
    return doc_->mode == ModeTable && !Running() && !StepMode() && !commands_.conversionRunning;
}

std::string PuzzleSession::EditorCaption() const {
    return EditorLabel(*doc_, edit_);
}

void PuzzleSession::ShowEditor(bool shown, SessionOutcome& out) {
    commands_.clueEditorVisible = shown;
    out.editorChanged = true;
    out.commandsChanged = true;
}

// Carries what an editor operation did into the outcome, and records a written line.
void PuzzleSession::TakeEdit(const EditOutcome& edit, SessionOutcome& out) {
    out.edited = true;
    out.edit = edit;
    if (edit.depthChanged)
        out.RedrawAtLeast(Redraw::All);
    else if (edit.redrawClues)
        out.RedrawAtLeast(Redraw::Clues);
    if (edit.lineChanged || edit.pushUndo || edit.redrawClues) out.editorChanged = true;
    if (edit.closePanel) ShowEditor(false, out);
    if (edit.pushUndo) Push(out);
}

SessionOutcome PuzzleSession::EditorKey(const BoxKeyPress& press) {
    SessionOutcome out;
    if (!EditorShown() || !EditorAllowed()) return out;
    std::lock_guard lock(tables_);
    TakeEdit(BoxKeyDown(*doc_, edit_, press), out);
    out.consumed = out.edit.consumed;
    return out;
}

SessionOutcome PuzzleSession::CommitEditor() {
    SessionOutcome out;
    if (edit_.text.empty() || !EditorAllowed()) {
        out.edit.ok = true;
        return out;
    }
    std::lock_guard lock(tables_);
    TakeEdit(CommitLine(*doc_, edit_), out);
    return out;
}

SessionOutcome PuzzleSession::PushClueUndo() {
    SessionOutcome out;
    Push(out);
    return out;
}

// Nothing is recorded or restored while a run or a conversion owns the tables, or in step mode.
bool PuzzleSession::HistoryRefused() const {
    return Running() || StepMode() || commands_.conversionRunning;
}

void PuzzleSession::Push(SessionOutcome& out) {
    if (HistoryRefused()) return;
    UndoEnabling(undo_.Push(*doc_), out);
}

void PuzzleSession::UndoEnabling(const ClueUndoOutcome& undo, SessionOutcome& out) {
    if (commands_.canUndo != undo.canUndo || commands_.canRedo != undo.canRedo) out.commandsChanged = true;
    commands_.canUndo = undo.canUndo;
    commands_.canRedo = undo.canRedo;
}

void PuzzleSession::StepHistory(int direction, SessionOutcome& out) {
    if (doc_->mode == ModePicture) {
        if (!PictureAllowed()) return;
        std::lock_guard lock(tables_);
        TakePicture(direction < 0 ? picture_->Undo(*doc_) : picture_->Redo(*doc_), out);
        out.commandsChanged = true;
        return;
    }
    if (doc_->mode == ModeGame) {
        GameHistoryStep(direction, out);
        return;
    }
    if (HistoryRefused() || doc_->mode != ModeTable) return;
    if (direction < 0 && ResultShown()) {
        ClearResult(out);
        out.commandsChanged = true;
        out.RedrawAtLeast(Redraw::All);
    }
    std::lock_guard lock(tables_);
    const ClueUndoOutcome undo = direction < 0 ? undo_.Undo(*doc_) : undo_.Redo(*doc_);
    UndoEnabling(undo, out);
    if (!undo.applied) return;
    out.RedrawAtLeast(Redraw::All);
    if (EditorShown()) {
        // The box held a line of the tables just left behind: it goes with them.
        edit_.text.clear();
        EditOutcome edit = KeepLineInRange(*doc_, edit_);
        edit.textChanged = true;
        edit.caret = 0;
        TakeEdit(edit, out);
        out.editorChanged = true;
    }
}

SessionOutcome PuzzleSession::ApplyMonitorResult(const MonitorClue& clue, const MonitorResult& result,
                                                 const SolveGrid& solved) {
    SessionOutcome out;
    if (doc_->mode != ModeTable || StepMode() || Running()) return out;
    MonitorApplied applied;
    {
        std::lock_guard lock(tables_);
        applied = ::tg::ApplyMonitorResult(*doc_, clue.area, clue.line, clue.tokenIndex, result, solved);
    }
    if (!applied.changed) return out;
    if (applied.pushUndo) Push(out);
    if (EditorShown()) out.editorChanged = true; // the caption's sums
    out.RedrawAtLeast(Redraw::All);
    return out;
}

void PuzzleSession::Start(RunKind kind, SessionOutcome& out) {
    PuzzleDocument& doc = *doc_;
    if (Running() || commands_.buildRunning || commands_.conversionRunning ||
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

void PuzzleSession::ShowStatus(StatusRequest status, SessionOutcome& out) {
    view_.status = status;
    out.statusChanged = true;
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
    if (doc.closing) {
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
