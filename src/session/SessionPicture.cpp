// Picture mode in a puzzle window: the picture editor, the build and its pending result, the clipboard.
#include "session/PuzzleSession.h"

#include "model/DocumentOps.h"
#include "model/MessageNumbers.h"
#include "solver/Row.h"

#include <algorithm>

namespace tg {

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
    if (Closing()) return out;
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

} // namespace tg
