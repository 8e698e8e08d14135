// The size dialog's changes to a puzzle window: the picture or the tables take the new size and
// the undo history of the mode records it.
#include "model/DocumentOps.h"
#include "session/PuzzleSession.h"

namespace tg {

bool PuzzleSession::ResizeAllowed() const {
    const int mode = doc_->mode;
    return (mode == ModeTable || mode == ModePicture) && !Running() && !StepMode() &&
           !commands_.buildRunning && !commands_.conversionRunning && !Closing();
}

SessionOutcome PuzzleSession::PrepareResize() {
    SessionOutcome out;
    if (!ResizeAllowed() || doc_->mode != ModePicture || !picture_) return out;
    if (ResultShown()) ClearResult(out);
    std::lock_guard lock(tables_);
    TakePicture(picture_->ChooseTool(*doc_, ToolPoints), out);
    return out;
}

SessionOutcome PuzzleSession::ResizePicture(const PictureSizer& sizer) {
    SessionOutcome out;
    if (!ResizeAllowed() || doc_->mode != ModePicture || !picture_) return out;
    if (ResultShown()) ClearResult(out);
    std::lock_guard lock(tables_);
    sizer.ApplyTo(*doc_);
    // Committing the new cells computes their clues and records the state, size and all, so that
    // undo takes the whole change back.
    PictureOutcome picture = picture_->ChooseTool(*doc_, ToolPoints);
    picture.sizeChanged = true;
    picture.documentChanged = true;
    TakePicture(picture, out);
    return out;
}

SessionOutcome PuzzleSession::ResizeTable(int width, int height) {
    SessionOutcome out;
    if (!ResizeAllowed() || doc_->mode != ModeTable) return out;
    if (ResultShown()) ClearResult(out);
    if (width != doc_->width || height != doc_->height) {
        std::lock_guard lock(tables_);
        // The line in the clue editor lives in its box until committed. When the resize removes
        // it, it goes back into its (now hidden) line first, where a size back finds it.
        const bool editorLeaves = EditorShown() && edit_.editLine >= (edit_.editIsRow ? height : width);
        if (editorLeaves) {
            CommitLine(*doc_, edit_);
            edit_.text.clear();
        }
        doc_->width = static_cast<std::int16_t>(width);
        doc_->height = static_cast<std::int16_t>(height);
        doc_->WorkGrid.fill(0);
        doc_->solutionKnown() = false;
        Recount(*doc_);
        out.commandsChanged = true;
        if (editorLeaves) {
            // It moves to the last line of the same table, as after an undo.
            EditOutcome edit = KeepLineInRange(*doc_, edit_);
            edit.textChanged = true;
            edit.caret = 0;
            TakeEdit(edit, out);
            out.editorChanged = true;
        }
    }
    Push(out);
    out.RedrawAtLeast(Redraw::All);
    return out;
}

} // namespace tg
