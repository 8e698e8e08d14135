// The picture editor driven as the window drives it: presses, moves and releases on cells, the
// toolbar's commands, the floating block and the clipboard, and the undo history.
#include "../model/DocumentFixture.h"
#include "PictureFixture.h"

#include "edit/PictureEditor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tg {
namespace {

using test::GridOf;
using test::WorkRows;
using Rows = std::vector<std::string>;
using Path = std::vector<PictureCell>;

// A window in picture mode: its document and its editor, entered with `picture`.
struct Window {
    std::unique_ptr<PuzzleDocument> doc;
    std::unique_ptr<PictureEditor> editor = std::make_unique<PictureEditor>();

    // The document takes its width from the first row and its height from the row count, so the
    // rows must be non-empty and of equal length. Enter then loads them as the picture.
    explicit Window(const Rows& picture) {
        doc = test::NewDocument(static_cast<int>(picture[0].size()), static_cast<int>(picture.size()));
        editor->Enter(*doc, GridOf(picture));
    }
    // Work shows WorkGrid, where a selection border appears as 'x' over black and 'o' over white.
    Rows Work() const { return WorkRows(*doc); }
    Rows Picture() const { return test::PictureRows(doc->PictureGrid, doc->width, doc->height); }
    // Press on the first cell, move through the others, release on the last.
    void Drag(const Path& path) {
        // The path must not be empty. A one-cell path presses and releases on the same cell, with
        // no move in between.
        editor->Press(*doc, path.front());
        for (std::size_t i = 1; i < path.size(); ++i)
            editor->Move(*doc, path[i]);
        editor->Release(*doc, path.back());
    }
    void Use(PictureTool tool, PenColour pen = PenBlack) {
        editor->ChoosePen(*doc, pen);
        editor->ChooseTool(*doc, tool);
    }
};

struct StrokeCase {
    std::string name;
    PictureTool tool;
    PenColour pen;
    Rows before;
    Path path; // {row, column}
    Rows after;
};

// Paths are {row, column}. With the points tool, a black-pen press on a black cell makes it white,
// and the rest of the drag paints white too, so "#.#." ends as "....". Two cells four apart are
// joined as if every step had been seen. For fill, only the pressed cell's region changes: the
// white pen on {0, 0} clears the three joined black cells, while {2, 2}, the release cell, stays
// black.
const std::vector<StrokeCase> kStrokes = {
    {"points: black pen blackens a white cell", ToolPoints, PenBlack, {"...."}, {{0, 1}}, {".#.."}},
    {"points: black pen toggles a black cell", ToolPoints, PenBlack, {".#.."}, {{0, 1}}, {"...."}},
    {"points: white pen clears", ToolPoints, PenWhite, {".#.."}, {{0, 1}}, {"...."}},
    {"points: white pen never blackens", ToolPoints, PenWhite, {"...."}, {{0, 1}}, {"...."}},
    {"points: a drag paints the start's colour",
     ToolPoints,
     PenBlack,
     {"#.#."},
     {{0, 0}, {0, 1}, {0, 2}},
     {"...."}},
    {"points: a fast drag joins its steps", ToolPoints, PenBlack, {"....."}, {{0, 0}, {0, 4}}, {"#####"}},
    {"points: a fast diagonal drag joins its steps in a straight line",
     ToolPoints,
     PenWhite,
     {"####", "####", "####"},
     {{0, 0}, {2, 3}},
     {".###", "#..#", "###."}},
    {"line: one cell",
     ToolLine,
     PenBlack,
     {".....", ".....", "....."},
     {{2, 3}},
     {".....", ".....", "...#."}},
    {"line: each step replaces the last shape",
     ToolLine,
     PenBlack,
     {"....."},
     {{0, 0}, {0, 4}, {0, 2}},
     {"###.."}},
    {"line: white pen cuts", ToolLine, PenWhite, {"###", "###"}, {{0, 0}, {0, 2}}, {"...", "###"}},
    {"rectangle down and right",
     ToolRectangle,
     PenBlack,
     {"....", "....", "...."},
     {{0, 0}, {2, 3}},
     {"####", "#..#", "####"}},
    {"rectangle up and left",
     ToolRectangle,
     PenBlack,
     {"....", "....", "...."},
     {{2, 3}, {0, 0}},
     {"####", "#..#", "####"}},
    {"rectangle: the inside is not drawn, white pen",
     ToolRectangle,
     PenWhite,
     {"####", "####", "####"},
     {{0, 0}, {2, 3}},
     {"....", ".##.", "...."}},
    {"filled rectangle up and right",
     ToolFilledRectangle,
     PenBlack,
     {"....", "....", "...."},
     {{2, 0}, {1, 2}},
     {"....", "###.", "###."}},
    {"filled rectangle, white pen",
     ToolFilledRectangle,
     PenWhite,
     {"####", "####"},
     {{1, 3}, {0, 2}},
     {"##..", "##.."}},
    {"oval: white pen leaves the inside",
     ToolOval,
     PenWhite,
     {"#####", "#####", "#####"},
     {{0, 0}, {2, 4}},
     {"#...#", ".###.", "#...#"}},
    {"filled oval", ToolFilledOval, PenBlack, {"...", "...", "..."}, {{2, 2}, {0, 0}}, {".#.", "###", ".#."}},
    {"fill: black pen on a black cell changes nothing",
     ToolFill,
     PenBlack,
     {"#..", "#..", "###"},
     {{0, 0}},
     {"#..", "#..", "###"}},
    {"fill: black pen fills the white region",
     ToolFill,
     PenBlack,
     {".#.", "#..", "..."},
     {{2, 2}},
     {".##", "###", "###"}},
    {"fill: white pen clears the black region",
     ToolFill,
     PenWhite,
     {"##.", ".#.", "..#"},
     {{0, 0}, {2, 2}},
     {"...", "...", "..#"}},
};

// The work grid, the picture and the solution picture must all equal the expected rows. The drag
// tool must be back to ToolNone. The history holds the entry state, plus one more only when the
// stroke changed the picture.
TEST(PictureEditor, StrokesCombineWithThePicture) {
    for (const StrokeCase& k : kStrokes) {
        Window w(k.before);
        w.Use(k.tool, k.pen);
        w.Drag(k.path);
        EXPECT_EQ(w.Work(), k.after) << k.name;
        EXPECT_EQ(w.Picture(), k.after) << k.name;
        EXPECT_EQ(test::PictureRows(w.doc->record.SolutionPicture, w.doc->width, w.doc->height), k.after)
            << k.name;
        EXPECT_EQ(w.editor->dragTool(), ToolNone) << k.name;
        EXPECT_EQ(w.editor->history().count(), k.after == k.before ? 1 : 2) << k.name;
    }
}

// During a line drag, each step reports cell redraws and the cells it changed, without touching
// the clues. Only the release recomputes the clues, marks the document changed, wakes the monitor
// and adds one history state.
TEST(PictureEditor, AStepListsTheCellsItChangedAndTheReleaseCommits) {
    Window w({".....", "....."});
    w.Use(ToolLine);
    const int states = w.editor->history().count();
    PictureOutcome out = w.editor->Press(*w.doc, {1, 0});
    EXPECT_EQ(out.redraw, PictureRedraw::Cells);
    out = w.editor->Move(*w.doc, {1, 3});
    EXPECT_EQ(out.redraw, PictureRedraw::Cells);
    EXPECT_FALSE(out.cluesChanged);
    // The press at {1, 0} already drew its cell, so the move to {1, 3} lists only columns 1 to 3
    // of row 1.
    EXPECT_EQ(std::vector<std::uint16_t>(w.editor->changedCells().begin(), w.editor->changedCells().end()),
              (std::vector<std::uint16_t>{static_cast<std::uint16_t>(CellIndex(1, 1)),
                                          static_cast<std::uint16_t>(CellIndex(1, 2)),
                                          static_cast<std::uint16_t>(CellIndex(1, 3))}));
    EXPECT_EQ(WorkRows(*w.doc), (Rows{".....", "####."}));
    // previous() keeps each cell's colour from before the stroke, so {1, 3} still reads white
    // although the line now covers it.
    EXPECT_EQ(w.editor->previous()[static_cast<std::size_t>(CellIndex(1, 3))], PicWhite);
    EXPECT_EQ(w.editor->Move(*w.doc, {1, 3}).redraw, PictureRedraw::None); // the same cell again

    out = w.editor->Release(*w.doc, {1, 3});
    EXPECT_TRUE(out.cluesChanged);
    EXPECT_TRUE(out.documentChanged);
    EXPECT_TRUE(out.wakeMonitor);
    // Row 1 now holds one block of four cells, so its clue is "4", and row 0's clue is empty.
    EXPECT_EQ(test::TableText(w.doc->RowClues, 2), (Rows{"", "4"}));
    EXPECT_EQ(w.editor->history().count(), states + 1);
}

TEST(PictureEditor, UndoWalksThePictureStates) {
    Window w({"...", "..."});
    EXPECT_EQ(w.editor->history().count(), 1); // entry records one state, the tool choice none
    EXPECT_FALSE(w.editor->CanUndo());
    // At the first state, Undo changes nothing and asks for no redraw.
    EXPECT_EQ(w.editor->Undo(*w.doc).redraw, PictureRedraw::None);
    EXPECT_EQ(w.Work(), (Rows{"...", "..."}));

    w.Drag({{0, 0}});
    w.Drag({{1, 2}});
    EXPECT_EQ(w.Work(), (Rows{"#..", "..#"}));
    // Undo returns to the picture after the first stroke and recomputes the clues. Column 0 holds
    // the one black cell, so its clue is "1".
    PictureOutcome out = w.editor->Undo(*w.doc);
    EXPECT_TRUE(out.cluesChanged);
    EXPECT_EQ(w.Work(), (Rows{"#..", "..."}));
    EXPECT_EQ(test::TableText(w.doc->ColumnClues, 3), (Rows{"1", "", ""}));
    EXPECT_TRUE(w.editor->CanRedo());
    w.editor->Undo(*w.doc);
    EXPECT_EQ(w.Work(), (Rows{"...", "..."}));
    EXPECT_FALSE(w.editor->CanUndo());
    w.editor->Redo(*w.doc);
    EXPECT_EQ(w.Work(), (Rows{"#..", "..."}));

    w.Drag({{0, 1}}); // a new stroke drops the redo states
    EXPECT_FALSE(w.editor->CanRedo());
    // After a new stroke the current state is the last one, so count and top are equal.
    EXPECT_EQ(w.editor->history().count(), w.editor->history().top());
    w.editor->Undo(*w.doc);
    EXPECT_EQ(w.Work(), (Rows{"#..", "..."}));
}

// Turning the 3 by 2 picture gives a 2 by 3 one, with the top left cell ending top right. Undoing
// the turn must report the size change.
TEST(PictureEditor, UndoBringsBackTheSizeOfATurn) {
    Window w({"#..", "..."});
    w.editor->Turn(*w.doc);
    EXPECT_EQ(w.Work(), (Rows{".#", "..", ".."}));
    const PictureOutcome out = w.editor->Undo(*w.doc);
    EXPECT_TRUE(out.sizeChanged);
    EXPECT_EQ(w.Work(), (Rows{"#..", "..."}));
}

// Rows whose index is a multiple of 3 get '#' in the left column. The turn is clockwise: the new
// top row is the old left column read upwards, and the old corner at row 0, column 9 lands at row
// 9, column 14. Three more turns give back the start.
TEST(PictureEditor, TurningA10By15PictureGives15By10) {
    Rows before(15, std::string(10, '.'));
    for (int r = 0; r < 15; ++r)
        before[static_cast<std::size_t>(r)][0] = r % 3 == 0 ? '#' : '.'; // the left column
    before[0][9] = '#';                                                  // top right corner
    Window w(before);
    w.editor->Turn(*w.doc);
    ASSERT_EQ(w.doc->width, 15);
    ASSERT_EQ(w.doc->height, 10);
    std::string leftColumnUpwards;
    for (int r = 14; r >= 0; --r)
        leftColumnUpwards += before[static_cast<std::size_t>(r)][0];
    EXPECT_EQ(w.Work()[0], leftColumnUpwards);
    EXPECT_EQ(w.Work()[9], std::string(14, '.') + "#"); // the top right corner ends bottom right
    for (int i = 0; i < 3; ++i)
        w.editor->Turn(*w.doc);
    EXPECT_EQ(w.Work(), before);
}

struct CommandCase {
    std::string name;
    // Each command is a PictureEditor member that takes the document and returns an outcome. It is
    // called through this pointer on a fresh window.
    PictureOutcome (PictureEditor::*command)(PuzzleDocument&);
    Rows after;
};

TEST(PictureEditor, WholePictureCommands) {
    const Rows before = {"##..", "#...", "...#"};
    const std::vector<CommandCase> cases = {
        {"mirror left to right", &PictureEditor::MirrorLeftRight, {"..##", "...#", "#..."}},
        {"mirror top to bottom", &PictureEditor::MirrorTopDown, {"...#", "#...", "##.."}},
        {"negative", &PictureEditor::Negative, {"..##", ".###", "###."}},
        {"clear", &PictureEditor::Clear, {"....", "....", "...."}},
    };
    // Every command must change the clues and the document, add exactly one state to the entry
    // state, and be undone in one step.
    for (const CommandCase& k : cases) {
        Window w(before);
        const PictureOutcome out = (w.editor.get()->*k.command)(*w.doc);
        EXPECT_EQ(w.Work(), k.after) << k.name;
        EXPECT_EQ(w.Picture(), k.after) << k.name;
        EXPECT_TRUE(out.cluesChanged && out.documentChanged) << k.name;
        EXPECT_EQ(w.editor->history().count(), 2) << k.name;
        w.editor->Undo(*w.doc);
        EXPECT_EQ(w.Work(), before) << k.name;
    }
}

// Selects rows top..bottom, columns left..right by a drag and lets go.
void Select(Window& w, PictureCell from, PictureCell to) {
    w.editor->ChooseTool(*w.doc, ToolSelect);
    w.Drag({from, to});
}

// While the drag lasts, the box is only marked in WorkGrid and PictureGrid is untouched. The
// release lifts it as a block whose box is written {top, left, bottom, right}, and switches the
// tool to ToolBlock.
TEST(PictureEditor, ASelectionIsMarkedWhileDraggedAndLiftedOnRelease) {
    Window w({"##..", "#...", "...."});
    w.editor->ChooseTool(*w.doc, ToolSelect);
    w.editor->Press(*w.doc, {0, 0});
    w.editor->Move(*w.doc, {1, 9}); // past the edge: the box stops at the grid
    EXPECT_EQ(w.Work(), (Rows{"xxoo", "xooo", "...."}));
    EXPECT_EQ(w.Picture(), (Rows{"##..", "#...", "...."}));
    w.editor->Move(*w.doc, {1, 1});
    EXPECT_EQ(w.Work(), (Rows{"xx..", "xo..", "...."}));
    w.editor->Release(*w.doc, {1, 1});
    EXPECT_TRUE(w.editor->HasBlock());
    EXPECT_EQ(w.editor->tool(), ToolBlock);
    EXPECT_EQ(w.editor->block().box, (CellBox{0, 0, 1, 1}));
}

TEST(PictureEditor, AOneCellSelectionLiftsNothing) {
    Window w({"#.", ".."});
    Select(w, {0, 0}, {0, 0});
    EXPECT_FALSE(w.editor->HasBlock());
    EXPECT_EQ(w.editor->tool(), ToolSelect);
    EXPECT_EQ(w.Work(), (Rows{"#.", ".."})); // no marks left
}

// Dragging a block moves it by the offset from the grab cell to the last cell. {0, 0} to {1, 3}
// shifts {0, 0, 1, 1} to {1, 3, 2, 4}, and the picture shows the block there with its old place
// white.
TEST(PictureEditor, ALiftedBlockMovesAndDropsAndUndoPutsItBack) {
    Window w({"##...", "#....", "....."});
    Select(w, {0, 0}, {1, 1});
    const int states = w.editor->history().count();
    w.Drag({{0, 0}, {1, 2}, {1, 3}}); // grab the block and move it one down, three right
    EXPECT_EQ(w.Work(), (Rows{".....", "...xx", "...xo"}));
    EXPECT_EQ(w.Picture(), (Rows{".....", "...##", "...#."}));
    EXPECT_EQ(w.editor->block().box, (CellBox{1, 3, 2, 4}));

    w.Drag({{2, 4}, {1, 4}}); // a second drag goes on from where the first ended
    // {2, 4} to {1, 4} is one row up, so the box becomes {0, 3, 1, 4}.
    EXPECT_EQ(w.editor->block().box, (CellBox{0, 3, 1, 4}));

    // undo only cancels the block: back where it was lifted, no state undone
    PictureOutcome out = w.editor->Undo(*w.doc);
    EXPECT_EQ(out.redraw, PictureRedraw::All);
    EXPECT_FALSE(w.editor->HasBlock());
    EXPECT_EQ(w.editor->tool(), ToolSelect);
    EXPECT_EQ(w.Work(), (Rows{"##...", "#....", "....."}));
    EXPECT_EQ(w.editor->history().count(), states);

    // a press beside a moved block puts it down there and records the picture
    Select(w, {0, 0}, {1, 1});
    // This drag moves the new block one down and one right, before the press at {0, 4} drops it.
    w.Drag({{1, 1}, {2, 2}});
    w.editor->Press(*w.doc, {0, 4});
    EXPECT_FALSE(w.editor->HasBlock());
    EXPECT_EQ(w.Work(), (Rows{"....o", ".##..", ".#..."})); // the press begins a selection
    w.editor->Release(*w.doc, {0, 4});
    // The drop and the new selection's release together add one state, and one undo returns to the
    // picture from before the move.
    EXPECT_EQ(w.editor->history().count(), states + 1);
    w.editor->Undo(*w.doc);
    EXPECT_EQ(w.Work(), (Rows{"##...", "#....", "....."}));
}

// With nothing floating, Copy reports no change to the commands. Once rows 0 and 1 are lifted,
// Copy fills the clipboard that the second window pastes from.
TEST(PictureEditor, ABlockCopiedInOneWindowPastesIntoAnother) {
    Window from({"#.#", ".#.", "..."});
    PictureBlock clipboard;                                         // the main window's
    EXPECT_EQ(from.editor->Copy(clipboard).commandsChanged, false); // nothing floats yet
    Select(from, {0, 0}, {1, 2});
    from.editor->Copy(clipboard);
    ASSERT_FALSE(clipboard.empty());

    Window to({"....", "....", "...."});
    to.editor->Paste(*to.doc, clipboard);
    // The pasted block floats at the top left while the checked tool stays ToolSelect. Choosing
    // another tool drops it and recomputes the clues, giving "1 1" for row 0.
    EXPECT_TRUE(to.editor->HasBlock());
    EXPECT_EQ(to.editor->tool(), ToolBlock);
    EXPECT_EQ(to.editor->checkedTool(), ToolSelect);
    EXPECT_EQ(to.Picture(), (Rows{"#.#.", ".#..", "...."}));
    to.editor->ChooseTool(*to.doc, ToolPoints); // drops it where it lies
    EXPECT_EQ(to.Work(), (Rows{"#.#.", ".#..", "...."}));
    EXPECT_EQ(to.editor->tool(), ToolPoints);
    EXPECT_EQ(test::TableText(to.doc->RowClues, 3), (Rows{"1 1", "1", ""}));
}

TEST(PictureEditor, APastedBlockDraggedPartlyOutsideLosesThoseCells) {
    Window w({"....", "....", "...."});
    // A 2 by 2 block with three cells of code 2, which the fixture prints as '#', and one white
    // cell.
    const PictureBlock block{2, 2, {2, 2, 2, 0}};
    w.editor->Paste(*w.doc, block);
    // The offset from {0, 0} to {2, 3} moves the box to {2, 3, 3, 4}, where only its top left
    // cell, a black one, is inside the grid.
    w.Drag({{0, 0}, {2, 3}}); // the block's right column and bottom row fall outside
    EXPECT_EQ(w.Picture(), (Rows{"....", "....", "...#"}));
    w.Drag({{2, 3}, {2, 9}}); // wholly outside: refused, the block stays
    EXPECT_EQ(w.editor->block().box, (CellBox{2, 3, 3, 4}));
    w.editor->PenClick(*w.doc);
    EXPECT_EQ(w.Work(), (Rows{"....", "....", "...#"}));
    w.Drag({{2, 3}, {0, 0}}); // a selection now: the lost cells did not come along
    w.Drag({{2, 3}, {0, 0}});
    // Lifting rows 0 to 2, columns 0 to 3, and moving them by -2, -3 brings only the one black
    // cell to {0, 0}.
    EXPECT_EQ(w.Picture(), (Rows{"#...", "....", "...."}));
}

TEST(PictureEditor, CancellingAPastedBlockDiscardsIt) {
    Window w({"#..", "..."});
    w.editor->Paste(*w.doc, PictureBlock{1, 1, {2}});
    w.Drag({{0, 0}, {1, 2}});
    w.editor->Negative(*w.doc); // cancels first
    // The discarded paste leaves nothing behind, so Negative inverts the original "#.." and "...".
    EXPECT_EQ(w.Work(), (Rows{".##", "###"}));
}

TEST(PictureEditor, CutAndDeleteLeaveTheLiftedPlaceWhite) {
    Window w({"##.", "##.", "..."});
    Select(w, {0, 0}, {1, 1});
    w.Drag({{0, 0}, {1, 1}});
    PictureBlock clipboard;
    // The block had been moved one down and one right, yet nothing is left: the cut takes the
    // block without dropping it, and its lifted place is white.
    const PictureOutcome out = w.editor->Cut(*w.doc, clipboard);
    EXPECT_TRUE(out.documentChanged);
    EXPECT_FALSE(w.editor->HasBlock());
    EXPECT_EQ(w.Work(), (Rows{"...", "...", "..."}));
    EXPECT_EQ(clipboard.width, 2);
    w.editor->Undo(*w.doc);
    EXPECT_EQ(w.Work(), (Rows{"##.", "##.", "..."}));

    Select(w, {0, 0}, {0, 1});
    // Delete clears the lifted top row and keeps the rest.
    w.editor->Delete(*w.doc);
    EXPECT_EQ(w.Work(), (Rows{"...", "##.", "..."}));
}

TEST(PictureEditor, LeavingWritesThePictureAsTheSolution) {
    Window w({"#..", "..."});
    Select(w, {0, 0}, {1, 1});
    w.Drag({{0, 0}, {1, 1}});
    // Leave first drops the block, which was moved one down and one right. The black cell from {0,
    // 0} lands at {1, 1}, and the block's second row, pushed below the 2-row grid, is lost.
    w.editor->Leave(*w.doc);
    EXPECT_FALSE(w.editor->HasBlock());
    EXPECT_EQ(test::PictureRows(w.doc->record.SolutionPicture, 3, 2), (Rows{"...", ".#."}));
    EXPECT_EQ(w.Work(), (Rows{"...", ".#."}));
    EXPECT_TRUE(w.doc->solutionKnown());
    EXPECT_EQ(test::TableText(w.doc->record.SolutionRowClues, 2), (Rows{"", "1"}));
}

// The clue depth is the longest clue list plus one spare cell. Row 0 of "#.#.#" has three blocks,
// giving 4. Its columns hold at most one block, giving 2, and the blank picture also gets 2.
TEST(PictureEditor, EnteringSetsOneSpareClueCell) {
    Window blank({"...", "..."});
    EXPECT_EQ(blank.doc->rowClueDepth, 2);
    EXPECT_EQ(blank.doc->columnClueDepth, 2);
    Window drawn({"#.#.#", "....."});
    EXPECT_EQ(drawn.doc->rowClueDepth, 4);
    EXPECT_EQ(drawn.doc->columnClueDepth, 2);
    EXPECT_EQ(drawn.doc->mode, ModePicture);
}

// Record returns whether it stored a new state. A marked white cell counts as white and a marked
// black one as black, so only the change to black in between is stored.
TEST(PictureUndo, KeepsTheOldestStatesAndMarksCountAsTheirColour) {
    auto doc = test::NewDocument(120, 120);
    PictureUndoHistory history;
    EXPECT_TRUE(history.Record(*doc));
    doc->WorkGrid[0] = PicMarkedWhite;
    EXPECT_FALSE(history.Record(*doc)); // looks the same
    doc->WorkGrid[0] = PicMarkedBlack;
    EXPECT_TRUE(history.Record(*doc));
    doc->WorkGrid[0] = PicBlack;
    EXPECT_FALSE(history.Record(*doc));
    // From state k on, cells 0 to k - 1 are black, so the last state, kMaxStates - 1, has cells up
    // to kMaxStates - 2 black.
    for (int i = 1; history.count() < PictureUndoHistory::kMaxStates; ++i) {
        doc->WorkGrid[static_cast<std::size_t>(i)] = PicBlack;
        ASSERT_TRUE(history.Record(*doc));
    }
    doc->WorkGrid.fill(PicWhite);
    EXPECT_FALSE(history.Record(*doc)); // full: silently not recorded
    EXPECT_EQ(history.count(), PictureUndoHistory::kMaxStates);
    EXPECT_LT(history.MemoryBytes(), std::size_t{8} << 20);
    // Undo writes the state before into PictureGrid. There, cell kMaxStates - 2 is still white and
    // the cell before it is black.
    history.Undo(*doc);
    EXPECT_EQ(doc->PictureGrid[static_cast<std::size_t>(PictureUndoHistory::kMaxStates - 3)], PicBlack);
    EXPECT_EQ(doc->PictureGrid[static_cast<std::size_t>(PictureUndoHistory::kMaxStates - 2)], PicWhite);
    // Undo left room under the limit, so this change is stored and the redo state is dropped.
    doc->WorkGrid[5000] = PicBlack;
    EXPECT_TRUE(history.Record(*doc)); // below the limit again, a new state drops the redo one
    EXPECT_FALSE(history.CanRedo());
}

} // namespace
} // namespace tg
