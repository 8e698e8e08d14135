// Table mode in a puzzle window: the clue editor, the clue undo history and the table monitor's results.
#include "session/PuzzleSession.h"

#include "model/DocumentOps.h"
#include "model/MessageNumbers.h"
#include "solver/Row.h"

#include <algorithm>

namespace tg {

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

} // namespace tg
