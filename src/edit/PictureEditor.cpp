/*
 * Runs picture mode: a press starts a drag with the current tool, each move redraws the stroke
 * over a snapshot taken at the press, and the release commits it. Two stroke layers carry a drag:
 * startLayer_ holds the black cells at the press and strokeLayer_ the shape for the current
 * pointer cell, so a shape is redrawn from scratch on every move and can shrink again. A select
 * drag whose rectangle spans more than one cell is lifted on release into a floating block over
 * base_, which moves and pastes then rewrite into WorkGrid. Commit ends each change to the
 * picture, and BeginStep and EndStep bracket every pointer step to list the cells it changed.
 */
#include "edit/PictureEditor.h"

#include "edit/PictureShapes.h"
#include "edit/PictureTransforms.h"
#include "model/DocumentOps.h"

#include <algorithm>

namespace tg {

// redraw keeps the larger of the two in enum order (None, Cells, All) and the flags are or-ed, so
// a command built from several calls reports all that its parts did.
void PictureOutcome::Merge(const PictureOutcome& other) {
    redraw = std::max(redraw, other.redraw);
    cluesChanged |= other.cluesChanged;
    depthChanged |= other.depthChanged;
    sizeChanged |= other.sizeChanged;
    documentChanged |= other.documentChanged;
    wakeMonitor |= other.wakeMonitor;
    commandsChanged |= other.commandsChanged;
}

namespace {

bool InPicture(const PuzzleDocument& doc, PictureCell cell) {
    return cell.row >= 0 && cell.row < doc.height && cell.column >= 0 && cell.column < doc.width;
}

// The pointer may wander far off the grid during a drag; a grid's size beyond each edge is as
// far as any shape needs to reach.
PictureCell KeepNear(const PuzzleDocument& doc, PictureCell cell) {
    // For a 10 x 10 picture a row of -50 becomes -10 and a row of 40 becomes 19.
    return {std::clamp(cell.row, -static_cast<int>(doc.height), 2 * doc.height - 1),
            std::clamp(cell.column, -static_cast<int>(doc.width), 2 * doc.width - 1)};
}

// The largest token count among the first `lines` lines; 0 when all of them are empty.
int LargestLine(const ClueTable& table, int lines) {
    int largest = 0;
    for (int i = 0; i < lines; ++i)
        largest = std::max(largest, LineTokenCount(table[static_cast<std::size_t>(i)]));
    return largest;
}

} // namespace

// --- Mode entry and exit ------------------------------------------------------------------------

PictureOutcome PictureEditor::Enter(PuzzleDocument& doc, const CellGrid& known) {
    CellGrid picture{};
    for (int r = 0; r < doc.height; ++r)
        for (int c = 0; c < doc.width; ++c) {
            const auto i = static_cast<std::size_t>(CellIndex(r, c));
            picture[i] = known[i] != 0 ? PicBlack : PicWhite;
        }
    // Both grids start equal, so no cell carries a selection mark.
    doc.WorkGrid = doc.PictureGrid = picture;
    doc.mode = ModePicture;
    block_ = {};
    drag_ = ToolNone;
    PictureOutcome out;
    Recompute(doc, out);
    // Room for one more number in every line, so that drawing rarely has to lay the window out.
    const int rows = LargestLine(doc.RowClues, doc.height);
    const int columns = LargestLine(doc.ColumnClues, doc.width);
    // A longest row line of 3 numbers gives a depth of 4; no row numbers at all give 2.
    doc.rowClueDepth = static_cast<std::int16_t>(rows > 0 ? rows + 1 : 2);
    doc.columnClueDepth = static_cast<std::int16_t>(columns > 0 ? columns + 1 : 2);
    out.depthChanged = true;
    out.sizeChanged = true;
    // The first state goes in before PenClick, whose Commit records again only if the picture
    // looks different from it.
    history_.Record(doc);
    checked_ = ToolPoints;
    out.Merge(PenClick(doc));
    return out;
}

PictureOutcome PictureEditor::Leave(PuzzleDocument& doc) {
    // A floating block already lies in WorkGrid where it was last drawn, so dropping the marks
    // keeps it there without writing it again.
    DropMarks(doc);
    block_ = {};
    drag_ = ToolNone;
    // The tool reverts to the checked one, so a block tool does not survive into the next entry.
    tool_ = checked_;
    PictureOutcome out;
    Recompute(doc, out);
    doc.record.SolutionPicture = doc.PictureGrid;
    doc.solutionKnown() = true;
    out.redraw = PictureRedraw::All;
    out.commandsChanged = true;
    return out;
}

// --- Tools ----------------------------------------------------------------------------------------

PictureOutcome PictureEditor::ChooseTool(PuzzleDocument& doc, PictureTool tool) {
    // Choosing a tool or pen goes through PenClick, so a floating block is put down where it lies
    // before the change.
    checked_ = tool;
    return PenClick(doc);
}

PictureOutcome PictureEditor::ChoosePen(PuzzleDocument& doc, PenColour pen) {
    pen_ = pen;
    return PenClick(doc);
}

PictureOutcome PictureEditor::PenClick(PuzzleDocument& doc) {
    // The block is merged and the marks dropped before Commit, so the recorded state and the clues
    // carry no selection.
    DropInPlace(doc);
    drag_ = ToolNone;
    tool_ = checked_;
    PictureOutcome out;
    Commit(doc, out);
    out.commandsChanged = true;
    return out;
}

// --- Strokes --------------------------------------------------------------------------------------

PictureOutcome PictureEditor::Press(PuzzleDocument& doc, PictureCell cell) {
    PictureOutcome out;
    // A press during a drag, or off the picture, does nothing.
    if (drag_ != ToolNone || !InPicture(doc, cell)) return out;
    if (tool_ == ToolBlock) {
        // A press on the block starts dragging it; dragOrigin is saved so that MoveBlock offsets
        // from where the drag began, not from the last move.
        if (block_.box.Contains(cell)) {
            drag_ = ToolBlock;
            start_ = last_ = cell;
            block_.dragOrigin = block_.box;
            return out;
        }
        // A press beside the block puts it down and starts a new selection there.
        DropInPlace(doc);
        Commit(doc, out);
        out.documentChanged = true;
        out.commandsChanged = true;
    }
    start_ = last_ = cell;
    drag_ = tool_;
    // Marked black counts as black, so a selection outline does not change the snapshot.
    startLayer_.Reset(doc.width, doc.height);
    strokeLayer_.Reset(doc.width, doc.height);
    for (int r = 0; r < doc.height; ++r)
        for (int c = 0; c < doc.width; ++c) {
            const std::uint8_t code = doc.WorkGrid[static_cast<std::size_t>(CellIndex(r, c))];
            if (code == PicBlack || code == PicMarkedBlack) startLayer_.Set(r, c);
        }
    // One click toggles a cell with the black pen; the white pen only ever clears.
    strokeBlack_ = pen_ == PenBlack && !startLayer_.Test(cell);
    Step(doc, cell, cell, out);
    return out;
}

PictureOutcome PictureEditor::Move(PuzzleDocument& doc, PictureCell cell) {
    PictureOutcome out;
    if (drag_ == ToolNone) return out;
    // A move that stays in the same clamped cell returns at once, so repeated pointer events cost
    // nothing.
    cell = KeepNear(doc, cell);
    if (cell == last_) return out;
    const PictureCell from = last_;
    last_ = cell;
    if (drag_ == ToolBlock)
        MoveBlock(doc, cell, out);
    else
        Step(doc, from, cell, out);
    return out;
}

PictureOutcome PictureEditor::Release(PuzzleDocument& doc, PictureCell cell) {
    // The release position goes through Move first, so the stroke ends exactly there.
    PictureOutcome out = Move(doc, cell);
    const PictureTool tool = drag_;
    drag_ = ToolNone;
    switch (tool) {
    case ToolNone:
    case ToolBlock: // the block stays where it is: the next drag starts from there
        break;
    case ToolSelect:
        // A plain click selects a single cell; it only clears the marks and lifts nothing.
        if (selection_.Width() * selection_.Height() > 1) {
            Lift(doc, out);
        } else {
            BeginStep(doc);
            DropMarks(doc);
            EndStep(doc, out);
        }
        break;
    default:
        // A stroke that left the picture as it was (a fill on its own colour) changes nothing.
        out.documentChanged = Commit(doc, out);
        out.commandsChanged = true;
        break;
    }
    return out;
}

void PictureEditor::BeginStep(const PuzzleDocument& doc) {
    // previous_ feeds both the diff in EndStep and previous() for the window's partial redraw.
    previous_ = doc.WorkGrid;
}

// Collects the cells the step changed and keeps the solution picture with the drawing, so that
// leaving and entering picture mode again shows it.
void PictureEditor::EndStep(PuzzleDocument& doc, PictureOutcome& out) {
    // changed_ has one slot per grid cell, so even a step that changes every cell fits.
    changedCount_ = 0;
    for (int r = 0; r < doc.height; ++r)
        for (int c = 0; c < doc.width; ++c) {
            const auto i = static_cast<std::size_t>(CellIndex(r, c));
            if (doc.WorkGrid[i] != previous_[i])
                changed_[static_cast<std::size_t>(changedCount_++)] = static_cast<std::uint16_t>(i);
        }
    doc.record.SolutionPicture = doc.PictureGrid;
    // Raised only to Cells, so an All set earlier in the same call stays.
    out.redraw = std::max(out.redraw, PictureRedraw::Cells);
}

// `from` is the cell of the previous pointer event: the points tool joins it to `cell` with a
// straight line, so that a fast drag leaves no gaps.
void PictureEditor::Step(PuzzleDocument& doc, PictureCell from, PictureCell cell, PictureOutcome& out) {
    BeginStep(doc);
    // Cleared on each step because shapes are drawn from start_ to the current cell afresh:
    // dragging back makes a rectangle smaller.
    strokeLayer_.Clear();
    const CellBox box = BoxOf(start_, cell);
    switch (drag_) {
    case ToolPoints:
        // Points land on the start layer too, so that they add up over the drag.
        ForEachCellOnLine(from, cell, [this](PictureCell at) {
            strokeLayer_.Set(at.row, at.column, strokeBlack_);
            startLayer_.Set(at.row, at.column, strokeBlack_);
        });
        break;
    case ToolLine:
        DrawLine(strokeLayer_, start_, cell);
        break;
    case ToolRectangle:
    case ToolFilledRectangle:
        DrawRectangle(strokeLayer_, box, drag_ == ToolFilledRectangle);
        break;
    case ToolOval:
    case ToolFilledOval:
        DrawOval(strokeLayer_, box, drag_ == ToolFilledOval);
        break;
    case ToolFill:
        // The fill works on startLayer_ itself from the press cell and leaves strokeLayer_ empty,
        // so the merge below keeps the filled layer as it is.
        FloodFill(startLayer_, start_, pen_ == PenBlack, fillStack_);
        break;
    case ToolSelect:
        // Clamped to the grid: a drag from row 3 up to row -4 gives a top of 0.
        selection_ = {std::max(box.top, 0), std::max(box.left, 0), std::min<int>(box.bottom, doc.height - 1),
                      std::min<int>(box.right, doc.width - 1)};
        DrawRectangle(strokeLayer_, selection_, false);
        break;
    default:
        return;
    }
    // The points and fill tools have already put their colour on the start layer; the other
    // tools add their shape with the black pen and cut it out with the white one.
    const bool adds = pen_ == PenBlack || drag_ == ToolPoints || drag_ == ToolFill;
    for (int r = 0; r < doc.height; ++r)
        for (int c = 0; c < doc.width; ++c) {
            const auto i = static_cast<std::size_t>(CellIndex(r, c));
            const bool drawn = strokeLayer_.Test(r, c);
            // Selecting only marks the outline cells in WorkGrid; PictureGrid gets the unmarked
            // code, so the picture's colours do not change.
            if (drag_ == ToolSelect) {
                const std::uint8_t code = Unmarked(doc.WorkGrid[i]);
                doc.WorkGrid[i] = !drawn ? code : code == PicBlack ? PicMarkedBlack : PicMarkedWhite;
                doc.PictureGrid[i] = code;
            } else {
                const bool was = startLayer_.Test(r, c);
                const bool black = adds ? was || drawn : was && !drawn;
                doc.WorkGrid[i] = doc.PictureGrid[i] = black ? PicBlack : PicWhite;
            }
        }
    EndStep(doc, out);
}

// --- The floating block ---------------------------------------------------------------------------

void PictureEditor::Lift(PuzzleDocument& doc, PictureOutcome& out) {
    // WorkGrid is left as it is, so the block still shows in place; base_ is the picture with the
    // selected rectangle white, and no history state is recorded until the block is put down.
    base_ = doc.WorkGrid;
    block_.block = CopyBlock(doc.WorkGrid, selection_);
    for (int r = selection_.top; r <= selection_.bottom; ++r)
        std::fill_n(base_.begin() + CellIndex(r, selection_.left), selection_.Width(), PicWhite);
    block_.exists = true;
    block_.box = block_.dragOrigin = selection_;
    block_.lifted = true;
    block_.liftAt = {selection_.top, selection_.left};
    // Only tool_ changes: checked_ stays on the select item while the block floats.
    tool_ = ToolBlock;
    out.commandsChanged = true;
}

void PictureEditor::MoveBlock(PuzzleDocument& doc, PictureCell cell, PictureOutcome& out) {
    // The offset is measured from the press cell and applied to dragOrigin: a press at (2, 2) and
    // a move to (5, 1) shift the block 3 down and 1 left.
    const int dr = cell.row - start_.row, dc = cell.column - start_.column;
    const CellBox& from = block_.dragOrigin;
    const CellBox box{from.top + dr, from.left + dc, from.bottom + dr, from.right + dc};
    // A position that would leave no cell of the block on the picture is ignored, so the block
    // stays where some of it is still inside.
    if (!Overlaps(box, doc.width, doc.height)) return;
    BeginStep(doc);
    block_.box = box;
    // Restoring base_ before writing the block brings back the cells the block covered at its
    // previous position.
    doc.WorkGrid = base_;
    PictureFromWork(doc);
    WriteBlock(doc, block_.block, {box.top, box.left});
    EndStep(doc, out);
}

// Puts a floating block down as the picture shows it and drops every selection mark.
void PictureEditor::DropInPlace(PuzzleDocument& doc) {
    DropMarks(doc);
    // DropMarks has already left the block's cells in WorkGrid; clearing block_ only stops it
    // floating.
    if (!block_.exists) return;
    block_ = {};
    tool_ = ToolSelect;
}

PictureOutcome PictureEditor::CancelBlock(PuzzleDocument& doc) {
    PictureOutcome out;
    if (!block_.exists) return out;
    // base_ plus a lifted block at liftAt gives back the picture as it was before the lift; a
    // pasted block is simply not written.
    doc.WorkGrid = base_;
    PictureFromWork(doc);
    if (block_.lifted) WriteBlock(doc, block_.block, block_.liftAt);
    DropMarks(doc);
    // No Commit: the history gets no state, since the picture is back to what it was before the
    // block began floating.
    doc.record.SolutionPicture = doc.PictureGrid;
    block_ = {};
    drag_ = ToolNone;
    tool_ = ToolSelect;
    out.redraw = PictureRedraw::All;
    out.commandsChanged = true;
    return out;
}

PictureOutcome PictureEditor::Copy(PictureBlock& clipboard) const {
    PictureOutcome out;
    if (!block_.exists) return out;
    clipboard = block_.block;
    out.commandsChanged = true;
    return out;
}

PictureOutcome PictureEditor::Cut(PuzzleDocument& doc, PictureBlock& clipboard) {
    PictureOutcome out = Copy(clipboard);
    out.Merge(Delete(doc));
    return out;
}

PictureOutcome PictureEditor::Delete(PuzzleDocument& doc) {
    PictureOutcome out;
    if (!block_.exists) return out;
    // Restoring base_ without the block leaves a lifted block's rectangle white and removes a
    // pasted one.
    doc.WorkGrid = base_;
    DropMarks(doc);
    block_ = {};
    drag_ = ToolNone;
    tool_ = ToolSelect;
    Commit(doc, out);
    out.documentChanged = true;
    out.commandsChanged = true;
    return out;
}

PictureOutcome PictureEditor::Paste(PuzzleDocument& doc, const PictureBlock& clipboard) {
    PictureOutcome out;
    drag_ = ToolNone;
    if (block_.exists) {
        // A block already floating is put down and committed before the new one appears.
        DropInPlace(doc);
        Commit(doc, out);
        out.documentChanged = true;
    }
    if (clipboard.empty()) return out;
    DropMarks(doc);
    base_ = doc.WorkGrid;
    block_ = {};
    block_.exists = true;
    // The pasted block starts at the top-left corner; a clipboard larger than the picture gives a
    // box past the edges, and WriteBlock clips it.
    block_.box = block_.dragOrigin = {0, 0, clipboard.height - 1, clipboard.width - 1};
    block_.block = clipboard;
    WriteBlock(doc, block_.block, {0, 0});
    doc.record.SolutionPicture = doc.PictureGrid;
    // checked_ moves to the select item, matching how a lifted block shows.
    checked_ = ToolSelect;
    tool_ = ToolBlock;
    out.redraw = PictureRedraw::All;
    out.commandsChanged = true;
    return out;
}

// --- Whole-picture commands -----------------------------------------------------------------------

PictureOutcome PictureEditor::Turn(PuzzleDocument& doc) {
    PictureOutcome out = CancelBlock(doc);
    out.Merge(PenClick(doc));
    // The transform runs on WorkGrid; Commit then copies it to PictureGrid and computes the clues
    // from it.
    TurnClockwise(doc.WorkGrid, doc.width, doc.height);
    out.sizeChanged = true;
    Commit(doc, out);
    out.documentChanged = true;
    return out;
}

PictureOutcome PictureEditor::MirrorLeftRight(PuzzleDocument& doc) {
    PictureOutcome out = CancelBlock(doc);
    out.Merge(PenClick(doc));
    tg::MirrorLeftRight(doc.WorkGrid, doc.width, doc.height);
    Commit(doc, out);
    out.documentChanged = true;
    return out;
}

PictureOutcome PictureEditor::MirrorTopDown(PuzzleDocument& doc) {
    PictureOutcome out = PenClick(doc);
    tg::MirrorTopDown(doc.WorkGrid, doc.width, doc.height);
    Commit(doc, out);
    out.documentChanged = true;
    return out;
}

PictureOutcome PictureEditor::Negative(PuzzleDocument& doc) {
    PictureOutcome out = CancelBlock(doc);
    out.Merge(PenClick(doc));
    tg::Negative(doc.WorkGrid, doc.width, doc.height);
    Commit(doc, out);
    out.documentChanged = true;
    return out;
}

PictureOutcome PictureEditor::Clear(PuzzleDocument& doc) {
    PictureOutcome out;
    // commandsChanged only when a block was floating, because DropInPlace ends it and cut, copy
    // and delete change their enabling.
    if (block_.exists) out.commandsChanged = true;
    DropInPlace(doc);
    drag_ = ToolNone;
    ClearPicture(doc.WorkGrid, doc.width, doc.height);
    Commit(doc, out);
    out.documentChanged = true;
    return out;
}

// --- Undo -----------------------------------------------------------------------------------------

PictureOutcome PictureEditor::Undo(PuzzleDocument& doc) {
    // A floating block is cancelled without touching the history.
    if (block_.exists) return CancelBlock(doc);
    PictureOutcome out;
    // Set even when there is nothing to undo, so the window refreshes the size field and the
    // commands either way.
    out.sizeChanged = true;
    out.commandsChanged = true;
    if (history_.Undo(doc)) {
        Recompute(doc, out);
        out.redraw = PictureRedraw::All;
        out.documentChanged = true;
    }
    return out;
}

PictureOutcome PictureEditor::Redo(PuzzleDocument& doc) {
    if (block_.exists) return CancelBlock(doc);
    PictureOutcome out;
    out.sizeChanged = true;
    out.commandsChanged = true;
    if (history_.Redo(doc)) {
        Recompute(doc, out);
        out.redraw = PictureRedraw::All;
        out.documentChanged = true;
    }
    return out;
}

// --- Shared tails ---------------------------------------------------------------------------------

void PictureEditor::Recompute(PuzzleDocument& doc, PictureOutcome& out) {
    CluesFromPicture(doc);
    // Recount's result is or-ed in, so a depth change reported earlier in the same call stays.
    out.depthChanged |= Recount(doc);
    out.cluesChanged = true;
}

// The end of every change to the picture: the clues follow it, the solution picture keeps it, and
// the history gets a state when it looks different from the last one. True if it got one.
bool PictureEditor::Commit(PuzzleDocument& doc, PictureOutcome& out) {
    // PictureGrid is brought in step first so the clues and SolutionPicture see the current
    // drawing; marks stay in WorkGrid.
    PictureFromWork(doc);
    Recompute(doc, out);
    doc.record.SolutionPicture = doc.PictureGrid;
    const bool recorded = history_.Record(doc);
    // The history's answer decides whether undo and redo enabling may have changed.
    if (recorded) out.commandsChanged = true;
    out.redraw = PictureRedraw::All;
    out.wakeMonitor = true;
    return recorded;
}

} // namespace tg
