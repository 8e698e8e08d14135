#pragma once

#include "edit/FloatingBlock.h"
#include "edit/PictureClipboard.h"
#include "edit/PictureTools.h"
#include "edit/PictureUndo.h"
#include "edit/StrokeLayer.h"
#include "model/PuzzleDocument.h"

#include <array>
#include <cstdint>
#include <span>

namespace tg {

// What the window redraws after an editor operation.
enum class PictureRedraw : std::uint8_t {
    None,
    Cells, // only the cells that changed: RedrawChangedCells with previous()
    All,   // the whole main area
};

// What one editor operation did, for the window to apply.
struct PictureOutcome {
    PictureRedraw redraw = PictureRedraw::None;
    bool cluesChanged = false;    // the clues were computed from the picture: both clue areas and
                                  // whatever shows the clues
    bool depthChanged = false;    // a clue depth changed: lay the window out again
    bool sizeChanged = false;     // show width " x " height in the size field; turn, undo, redo
    bool documentChanged = false; // mark the puzzle changed
    bool wakeMonitor = false;     // wake MSTREAM
    bool commandsChanged = false; // cut, copy, delete (HasBlock), paste, undo and redo may have
                                  // changed their enabling

    void Merge(const PictureOutcome& other);
};

// The picture editor of one puzzle window: the chosen tool and pen, the drag in progress, the
// floating block and the undo history, which outlives picture mode with the window. The window
// holds one, hands it the document with every call and applies the outcomes; it routes only the
// left button here, and nothing at all while a solving or building thread runs or while the
// picture monitor scans (the monitor reads PictureGrid meanwhile). It holds a few grids of its
// own (about 100 KB): keep it on the heap.
class PictureEditor {
  public:
    // The document side of entering picture mode: `known` (any non-zero cell black) becomes the
    // picture, the clues are computed from it with one spare cell of depth (two with no clues),
    // a first state is recorded and the points tool chosen. The caller has asked its questions
    // and stopped any run.
    PictureOutcome Enter(PuzzleDocument& doc, const CellGrid& known);
    // The document side of leaving: the picture WorkGrid shows (a floating block where it lies)
    // goes to PictureGrid and SolutionPicture, and the clues are computed from it and recorded as
    // the solution. The caller switches the mode afterwards.
    PictureOutcome Leave(PuzzleDocument& doc);

    // A tool item was chosen (PicPenClick with that item checked).
    PictureOutcome ChooseTool(PuzzleDocument& doc, PictureTool tool);
    // A pen item was chosen (BlackClick).
    PictureOutcome ChoosePen(PuzzleDocument& doc, PenColour pen);
    // PicPenClick: drops a floating block where it lies and the selection marks, computes the
    // clues, takes the checked tool, records a state and wakes the monitor.
    PictureOutcome PenClick(PuzzleDocument& doc);

    // The left button went down on a cell of the picture, the pointer moved to a cell, the button
    // came up. Off the picture a move passes the cell the pointer would be in (row and column
    // counted on past the edges, negative above and left), so that a shape follows it and is
    // clipped; a press off the picture is ignored.
    PictureOutcome Press(PuzzleDocument& doc, PictureCell cell);
    PictureOutcome Move(PuzzleDocument& doc, PictureCell cell);
    PictureOutcome Release(PuzzleDocument& doc, PictureCell cell);

    // The whole-picture commands.
    PictureOutcome Turn(PuzzleDocument& doc);            // PicTurnClick
    PictureOutcome MirrorLeftRight(PuzzleDocument& doc); // PicLefrigClick
    PictureOutcome MirrorTopDown(PuzzleDocument& doc);   // PicTopdownClick
    PictureOutcome Negative(PuzzleDocument& doc);        // PicNegativClick
    PictureOutcome Clear(PuzzleDocument& doc);           // PicClearClick

    // With a block floating these only cancel it.
    PictureOutcome Undo(PuzzleDocument& doc); // PicUndoClick
    PictureOutcome Redo(PuzzleDocument& doc); // PicRedoClick

    // The selection clipboard; `clipboard` is the main window's. Copy, cut and delete need a
    // floating block. Paste drops a floating block first; the caller refuses it while a thread
    // runs or the monitor scans.
    PictureOutcome Copy(PictureBlock& clipboard) const;
    PictureOutcome Cut(PuzzleDocument& doc, PictureBlock& clipboard);
    PictureOutcome Delete(PuzzleDocument& doc);
    PictureOutcome Paste(PuzzleDocument& doc, const PictureBlock& clipboard);

    // Puts a floating block back (a lifted one where it came from; a pasted one vanishes).
    PictureOutcome CancelBlock(PuzzleDocument& doc);

    PictureTool tool() const { return tool_; } // ToolBlock while a block floats
    // The tool item to show checked; a block is lifted or pasted with the selection item checked.
    PictureTool checkedTool() const { return checked_; }
    PenColour pen() const { return pen_; }
    PictureTool dragTool() const { return drag_; }  // ToolNone between drags
    bool HasBlock() const { return block_.exists; } // cut, copy and delete
    const FloatingBlock& block() const { return block_; }
    const CellBox& selection() const { return selection_; }
    bool CanUndo() const { return history_.CanUndo(); }
    bool CanRedo() const { return history_.CanRedo(); }
    const PictureUndoHistory& history() const { return history_; }

    // WorkGrid before the last pointer step, and the cells (CellIndex) that step changed.
    const CellGrid& previous() const { return previous_; }
    std::span<const std::uint16_t> changedCells() const {
        return {changed_.data(), static_cast<std::size_t>(changedCount_)};
    }

  private:
    void Step(PuzzleDocument& doc, PictureCell from, PictureCell cell, PictureOutcome& out);
    void MoveBlock(PuzzleDocument& doc, PictureCell cell, PictureOutcome& out);
    void Lift(PuzzleDocument& doc, PictureOutcome& out);
    void DropInPlace(PuzzleDocument& doc);
    void Recompute(PuzzleDocument& doc, PictureOutcome& out);
    bool Commit(PuzzleDocument& doc, PictureOutcome& out);
    void BeginStep(const PuzzleDocument& doc);
    void EndStep(PuzzleDocument& doc, PictureOutcome& out);

    PictureTool checked_ = ToolPoints;
    PictureTool tool_ = ToolPoints;
    PenColour pen_ = PenBlack;
    PictureTool drag_ = ToolNone;
    PictureCell start_, last_;
    bool strokeBlack_ = true; // the points tool's colour for this drag
    CellBox selection_;
    FloatingBlock block_;
    PictureUndoHistory history_;

    StrokeLayer startLayer_, strokeLayer_;
    CellGrid base_{};
    CellGrid previous_{};
    std::array<std::uint16_t, kGridCells> changed_{};
    int changedCount_ = 0;
    std::array<std::uint16_t, kGridCells> fillStack_{};
};

} // namespace tg
