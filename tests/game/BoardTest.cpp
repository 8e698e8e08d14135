// The board: strokes, the check with its solved rule and error line, the undo history, entering
// and leaving the game.
#include "GameFixture.h"

#include "game/GameUndo.h"
#include "game/NewGame.h"
#include "model/MessageNumbers.h"

#include <gtest/gtest.h>

namespace tg::test {
namespace {

// Each case gives the cell's code before the press, the button, and the value the stroke paints;
// -1 means the button starts no stroke, which is why the middle press further down fails.
TEST(Strokes, ButtonAndPressedCellChooseTheValue) {
    struct Case {
        std::uint8_t cell;
        StrokeButton button;
        int value;
    };
    const Case cases[] = {
        {GameUnknown, StrokeButton::Left, GameFilled},    {GameFilled, StrokeButton::Left, GameUnknown},
        {GameEmpty, StrokeButton::Left, GameUnknown},     {GameUnknown, StrokeButton::Right, GameEmpty},
        {GameEmpty, StrokeButton::Right, GameUnknown},    {GameFilled, StrokeButton::Right, GameUnknown},
        {GameHintEmpty, StrokeButton::Left, GameUnknown}, {GameUnknown, StrokeButton::Middle, -1},
    };
    // The streamed cell and button codes identify a failing case, since the table rows carry no
    // labels.
    for (const Case& c : cases)
        EXPECT_EQ(StrokeValue(c.cell, c.button), c.value) << int(c.cell) << " button " << int(c.button);
}

TEST(Strokes, DraggingPaintsThePressedValueAndChangesAcknowledgeHints) {
    auto doc = GamePuzzle({"#.#.", "####"});
    SetBoard(*doc, {"?#.e", "f???"});
    GameStroke stroke;
    // Pressing the unknown cell (1,1) fills it and also converts the hint cells present at that
    // moment: the 'e' at (0,3) becomes '.' and the 'f' at (1,0) becomes '#'.
    ASSERT_TRUE(stroke.Press(*doc, 1, 1, StrokeButton::Left)); // fills: hint cells become the player's
    EXPECT_TRUE(stroke.hintsAcknowledged());
    EXPECT_EQ(BoardText(*doc), (std::vector<std::string>{"?#..", "##??"}));
    EXPECT_TRUE(stroke.Enter(*doc, 1, 2));
    EXPECT_TRUE(stroke.Enter(*doc, 0, 2)); // an empty-marked cell takes the stroke's value too
    // A cell that already holds the value changes nothing, and new hint cells stay as they are.
    doc->WorkGrid[CellIndex(1, 3)] = GameHintFilled;
    EXPECT_FALSE(stroke.Enter(*doc, 0, 1));
    // Cell (1,3) keeps its 'f' because it was set after the press had converted the hints.
    EXPECT_EQ(BoardText(*doc), (std::vector<std::string>{"?##.", "###f"}));
    // Release reports true only while a stroke is active, so the second release below returns
    // false.
    EXPECT_TRUE(stroke.Release());
    EXPECT_FALSE(stroke.Enter(*doc, 0, 0)) << "no stroke after the release";
    EXPECT_FALSE(stroke.Press(*doc, 0, 0, StrokeButton::Middle));
    EXPECT_FALSE(stroke.Release());
}

TEST(Strokes, AFastDragFillsTheCellsItSkipped) {
    auto doc = GamePuzzle({"....", "....", "...."});
    GameStroke stroke;
    // A right press on an unknown cell marks it empty, so the whole stroke paints '.'.
    ASSERT_TRUE(stroke.Press(*doc, 0, 0, StrokeButton::Right));
    EXPECT_TRUE(stroke.Enter(*doc, 2, 3)); // the pointer jumped two rows and three columns
    // The jump from (0,0) to (2,3) also marks (1,1) and (1,2), the cells on the straight path
    // between them; every other cell stays unknown.
    EXPECT_EQ(BoardText(*doc), (std::vector<std::string>{".???", "?..?", "???."}));
    // Filling starts from the last entered cell, (2,3), not from the press, so row 2 is painted
    // from column 3 back to column 0.
    EXPECT_TRUE(stroke.Enter(*doc, 2, 0));
    EXPECT_EQ(BoardText(*doc), (std::vector<std::string>{".???", "?..?", "...."}));
}

// A board whose filled cells all match is still not solved while its empty cells are unknown;
// every empty cell must be marked '.'.
TEST(BoardCheck, SolvedOnlyWhenEveryEmptyCellIsMarked) {
    auto doc = GamePuzzle({"#.#", "###", ".#."});
    GRow row;
    GameStatus status;
    SetBoard(*doc, {"#?#", "###", "?#?"});
    EXPECT_EQ(CheckBoard(*doc, row, status).kind, CheckOutcome::Kind::Nothing) << "right so far, not solved";
    EXPECT_EQ(status.state, GameState::Playing);
    EXPECT_FALSE(doc->solutionKnown());

    SetBoard(*doc, {"#.#", "###", ".#."});
    const CheckOutcome solved = CheckBoard(*doc, row, status);
    EXPECT_EQ(solved.kind, CheckOutcome::Kind::Solved);
    EXPECT_EQ(status.state, GameState::Solved);
    // The puzzle had no solution: the board became it, row for row, with the clues it solves.
    EXPECT_TRUE(solved.solutionStored);
    EXPECT_TRUE(doc->solutionKnown());
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(doc->record.SolutionPicture[CellIndex(r, c)],
                      BoardFilled(doc->WorkGrid[CellIndex(r, c)]));
    EXPECT_EQ(doc->record.SolutionRowClues, doc->RowClues);
    EXPECT_EQ(doc->record.SolutionColumnClues, doc->ColumnClues);

    // A later solution of a puzzle whose solution is known stores nothing.
    SetBoard(*doc, {"#?#", "###", "?#?"});
    // Checking an unfinished board right after a solved one reports Cleared rather than Nothing.
    EXPECT_EQ(CheckBoard(*doc, row, status).kind, CheckOutcome::Kind::Cleared);
    // Hint codes stand at (0,0) and (2,0); whatever the outcome, the solution stored above must
    // not be stored again.
    SetBoard(*doc, {"f.#", "###", "e#."});
    EXPECT_FALSE(CheckBoard(*doc, row, status).solutionStored);
}

TEST(BoardCheck, TheLastWrongColumnIsReportedBeforeAnyRow) {
    // Row 2 and column 4 are the only full lines; every other line has a single filled cell, in
    // column 4 or in row 2.
    auto doc = GamePuzzle({"....#.", "....#.", "######", "....#.", "....#.", "....#."});
    GRow row;
    GameStatus status;
    // Row 3 cannot be full any more, nor can column 5.
    SetBoard(*doc, {"????.?", "??????", ".?????", "??????", "??????", "??????"});
    const CheckOutcome out = CheckBoard(*doc, row, status);
    ASSERT_EQ(out.kind, CheckOutcome::Kind::Error);
    EXPECT_EQ(out.line, doc->height + 4);
    const ErrorLineText text = DescribeErrorLine(*doc, out.line);
    EXPECT_EQ(text.lead, msg::kErrorInLine);
    EXPECT_EQ(text.kind, msg::kErrorColumn);
    EXPECT_EQ(text.number, 5);
    EXPECT_EQ(status.state, GameState::Error);

    // With only (2,0) marked, row 2 alone is wrong, and its line number is the row index itself.
    SetBoard(*doc, {"??????", "??????", ".?????", "??????", "??????", "??????"});
    EXPECT_EQ(CheckBoard(*doc, row, status).line, 2);
    EXPECT_EQ(DescribeErrorLine(*doc, 2).kind, msg::kErrorRow);
    SetBoard(*doc, {"??????", "??????", "??????", "??????", "??????", "??????"});
    EXPECT_EQ(CheckBoard(*doc, row, status).kind, CheckOutcome::Kind::Cleared);
    EXPECT_EQ(status.state, GameState::Playing);
}

TEST(GameUndo, TheStartCannotBeUndoneAndANewMoveCutsRedo) {
    auto doc = GamePuzzle({"##", "#."});
    GameHistory history;
    SetBoard(*doc, {"??", "??"});
    // The first Record stores the starting snapshot, and Undo never goes below it.
    EXPECT_TRUE(history.Record(*doc));
    EXPECT_FALSE(history.Record(*doc)) << "an unchanged board is not recorded twice";
    EXPECT_FALSE(history.Undo(*doc)) << "only the starting snapshot";
    EXPECT_EQ(BoardText(*doc), (std::vector<std::string>{"??", "??"}));

    SetBoard(*doc, {"#?", "??"});
    history.Record(*doc);
    SetBoard(*doc, {"##", "??"});
    history.Record(*doc);
    ASSERT_TRUE(history.Undo(*doc));
    EXPECT_EQ(BoardText(*doc), (std::vector<std::string>{"#?", "??"}));
    EXPECT_TRUE(history.CanRedo());
    SetBoard(*doc, {"#?", "#?"}); // a new move
    // Recording after an undo discards the snapshot that could have been redone.
    history.Record(*doc);
    EXPECT_FALSE(history.CanRedo());
    EXPECT_FALSE(history.Redo(*doc));
    ASSERT_TRUE(history.Undo(*doc));
    ASSERT_TRUE(history.Undo(*doc));
    EXPECT_FALSE(history.Undo(*doc));
    EXPECT_EQ(BoardText(*doc), (std::vector<std::string>{"??", "??"}));
    ASSERT_TRUE(history.Redo(*doc));
    EXPECT_EQ(BoardText(*doc), (std::vector<std::string>{"#?", "??"}));
}

TEST(GameEntryRules, SavedBoardContinuesOnlyWithTheSameCluesAndSize) {
    auto doc = GamePuzzle({"##.", "#..", "###"});
    GameHistory history;
    EXPECT_FALSE(EnterGame(*doc, history).continued);
    SetBoard(*doc, {"#.?", "???", "??#"});
    history.Record(*doc);
    LeaveGame(*doc);
    doc->WorkGrid.fill(0); // table mode empties the working grid

    // The clues and size are unchanged, so the saved board returns without a message (text 0), and
    // history.end() becomes 1.
    const GameEntry again = EnterGame(*doc, history);
    EXPECT_EQ(again.text, 0);
    EXPECT_TRUE(again.continued);
    EXPECT_EQ(BoardText(*doc), (std::vector<std::string>{"#.?", "???", "??#"}));
    EXPECT_EQ(doc->SavedWorkGrid, CellGrid{}) << "the saved board is emptied once taken";
    EXPECT_EQ(history.end(), 1);

    LeaveGame(*doc);
    // Swapping two row clues keeps every sum equal, yet the clues differ from those the board was
    // saved with, so the saved board is not used.
    std::swap(doc->RowClues[0], doc->RowClues[1]); // a clue edit that keeps the sums
    const GameEntry fresh = EnterGame(*doc, history);
    EXPECT_EQ(fresh.text, 0);
    EXPECT_FALSE(fresh.continued);
    EXPECT_EQ(BoardText(*doc), (std::vector<std::string>{"???", "???", "???"}));
    EXPECT_EQ(history.end(), 0);
    EXPECT_EQ(doc->mode, ModeGame);
}

TEST(GameEntryRules, PlainPuzzlesNeedEqualSumsAndSomeClues) {
    auto doc = GamePuzzle({"#.", ".."});
    GameHistory history;
    // A clue of 1 in row 1 makes the row clues sum to 2 while the columns still sum to 1;
    // EndOfLastLine closes the row's token list.
    doc->RowClues[1][0] = 1;
    doc->RowClues[1][1] = EndOfLastLine;
    GameEntry e = EnterGame(*doc, history);
    EXPECT_EQ(e.text, msg::kSumsDiffer);
    EXPECT_EQ(e.title, msg::kSumsDifferTitle);
    EXPECT_NE(doc->mode, ModeGame);

    // A picture without a filled cell has no clues at all and is refused with its own message.
    auto empty = GamePuzzle({"..", ".."});
    e = EnterGame(*empty, history);
    EXPECT_EQ(e.text, msg::kEmptyTable);
    EXPECT_EQ(e.title, msg::kEmptyTableTitle);
}

TEST(NewGameRules, SizeAndLevelAreClamped) {
    // Each dimension is clamped into 5..20: 3 rises to 5, 30 falls to 20, and -1 rises to 5.
    EXPECT_EQ(ClampGameSize(3, 30), (GameSize{5, 20}));
    EXPECT_EQ(ClampGameSize(20, 20), (GameSize{20, 20}));
    EXPECT_EQ(ClampGameSize(12, -1), (GameSize{12, 5}));
    // Levels 0 and 4 both become 3, while level 1 is kept.
    EXPECT_EQ(GameLevel(0), 3);
    EXPECT_EQ(GameLevel(4), 3);
    EXPECT_EQ(GameLevel(1), 1);
}

} // namespace
} // namespace tg::test
