// The clue undo history: which pushes make records, how far undo and redo walk, and what an
// applied record brings back (size, tables, the solution picture and what the grid shows).
#include "../model/DocumentFixture.h"

#include "edit/ClueUndo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tg {
namespace {

using test::NewDocument;
using test::TableText;

std::vector<std::string> Rows(const PuzzleDocument& doc) {
    return TableText(doc.RowClues, doc.height);
}

// The 3 x 3 corner puzzle with its solution known, as after a solving run.
std::unique_ptr<PuzzleDocument> SolvedCorner() {
    auto doc = NewDocument();
    test::SetClues(*doc, {"3", "1", "1"}, {"3", "1", "1"});
    test::SetPicture(doc->PictureGrid, {"###", "#..", "#.."}, WorkFilled);
    doc->record.recordWidth = doc->width;
    doc->record.recordHeight = doc->height;
    RecordSolution(*doc);
    return doc;
}

TEST(ClueUndo, FirstPushIsTheBaseAndEqualTablesMakeNoRecord) {
    auto doc = NewDocument(3, 3);
    ClueUndoHistory history;
    ClueUndoOutcome out = history.Push(*doc);
    EXPECT_EQ(history.count(), 1);
    EXPECT_FALSE(out.canUndo);
    EXPECT_FALSE(out.canRedo);
    EXPECT_FALSE(history.Undo(*doc).applied);
    EXPECT_EQ(history.count(), 1);

    history.Push(*doc);
    doc->RowClues[2][0] = EndOfLastLine; // another end value is the same line
    history.Push(*doc);
    EXPECT_EQ(history.redoMark(), 1);
}

TEST(ClueUndo, UndoAndRedoWalkTheRecordsAndANewPushDropsTheRedoTail) {
    auto doc = NewDocument();
    test::SetClues(*doc, {"", "", ""}, {"", "", ""});
    ClueUndoHistory history;
    history.Push(*doc);
    test::SetLine(doc->RowClues[0], "1");
    history.Push(*doc);
    test::SetLine(doc->RowClues[1], "2 X");
    history.Push(*doc);
    Recount(*doc);
    EXPECT_EQ(doc->rowClueDepth, 2);

    ClueUndoOutcome out = history.Undo(*doc);
    EXPECT_TRUE(out.applied);
    EXPECT_TRUE(out.depthChanged);
    EXPECT_EQ(Rows(*doc), (std::vector<std::string>{"1", "", ""}));
    EXPECT_EQ(doc->rowSum, 1); // recounted
    EXPECT_TRUE(out.canUndo);
    EXPECT_TRUE(out.canRedo);
    history.Undo(*doc);
    EXPECT_EQ(Rows(*doc), (std::vector<std::string>{"", "", ""}));
    EXPECT_FALSE(history.Undo(*doc).applied);

    history.Redo(*doc);
    out = history.Redo(*doc);
    EXPECT_EQ(Rows(*doc), (std::vector<std::string>{"1", "2 X", ""}));
    EXPECT_FALSE(out.canRedo);
    EXPECT_FALSE(history.Redo(*doc).applied);

    history.Undo(*doc);
    test::SetLine(doc->RowClues[2], "3", EndOfLastLine);
    out = history.Push(*doc);
    EXPECT_FALSE(out.canRedo);
    EXPECT_EQ(history.redoMark(), 3);
    EXPECT_FALSE(history.Redo(*doc).applied);
    EXPECT_EQ(Rows(*doc), (std::vector<std::string>{"1", "", "3"}));
}

TEST(ClueUndo, RecordsTheSizeAndEveryLineToItsEnd) {
    auto doc = NewDocument(4, 2);
    for (int i = 0; i < kMaxLineTokens; ++i)
        doc->ColumnClues[3][static_cast<std::size_t>(i)] = 1; // a full line has no end value
    test::SetLine(doc->RowClues[1], "X 2", EndOfLastLine);
    ClueUndoHistory history;
    history.Push(*doc);
    const ClueTable rows = doc->RowClues, columns = doc->ColumnClues;
    doc->width = 6;
    doc->ColumnClues[3].fill(0);
    doc->ColumnClues[5][0] = 2;
    history.Push(*doc);

    history.Undo(*doc);
    EXPECT_EQ(doc->width, 4);
    EXPECT_EQ(doc->height, 2);
    EXPECT_EQ(doc->RowClues, rows);
    EXPECT_EQ(doc->ColumnClues, columns);
}

TEST(ClueUndo, KeepsAtMost1999Records) {
    auto doc = NewDocument(5, 5);
    ClueUndoHistory history;
    for (int i = 0; i < ClueUndoHistory::kMaxRecords + 5; ++i) {
        doc->RowClues[0][0] = 1 + i % 5;
        doc->RowClues[1][0] = 1 + i / 5 % 5;
        doc->RowClues[2][0] = 1 + i / 25 % 5;
        doc->RowClues[3][0] = 1 + i / 125 % 5;
        doc->RowClues[4][0] = 1 + i / 625 % 5;
        history.Push(*doc);
    }
    EXPECT_EQ(history.count(), ClueUndoHistory::kMaxRecords);
    EXPECT_EQ(history.redoMark(), ClueUndoHistory::kMaxRecords);
    // a full history refuses even after an undo: the count of records decides
    history.Undo(*doc);
    doc->RowClues[0][0] = 5;
    history.Push(*doc);
    EXPECT_TRUE(history.CanRedo());
}

// An undo into the solved tables shows the solution again; away from them the grid is cleared.
TEST(ClueUndo, TheSolutionPictureTravelsWithItsTables) {
    auto doc = SolvedCorner();
    ClueUndoHistory history;
    history.Push(*doc);
    test::SetLine(doc->RowClues[1], "1 1");
    doc->solutionKnown() = SolutionMatches(*doc); // as a commit leaves it
    doc->WorkGrid[0] = WorkFilled;
    history.Push(*doc);

    // the window forgets its solution (a new picture on the way, say): the record still has it
    doc->record.SolutionPicture.fill(0);
    doc->record.SolutionRowClues.fill({});
    ClueUndoOutcome out = history.Undo(*doc);
    EXPECT_TRUE(out.applied);
    EXPECT_TRUE(doc->solutionKnown());
    EXPECT_TRUE(SolutionMatches(*doc));
    EXPECT_EQ(doc->record.SolutionPicture[CellIndex(0, 2)], WorkFilled);
    EXPECT_EQ(doc->WorkGrid[CellIndex(0, 2)], WorkFilled);
    EXPECT_EQ(doc->WorkGrid[CellIndex(1, 1)], WorkUnknown);

    history.Redo(*doc);
    EXPECT_FALSE(doc->solutionKnown());
    EXPECT_EQ(doc->WorkGrid[CellIndex(0, 2)], WorkUnknown);
}

TEST(ClueUndo, AnEqualPushTradesThePictureWithTheCurrentRecord) {
    auto doc = SolvedCorner();
    doc->solutionKnown() = false;
    ClueUndoHistory history;
    history.Push(*doc); // a record without a picture
    doc->solutionKnown() = true;
    history.Push(*doc); // the solution, found since, joins it
    EXPECT_EQ(history.redoMark(), 1);

    const CellGrid solved = doc->record.SolutionPicture;
    doc->record.SolutionPicture.fill(0);
    doc->solutionKnown() = false;
    history.Push(*doc); // and comes back from it
    EXPECT_EQ(history.redoMark(), 1);
    EXPECT_TRUE(doc->solutionKnown());
    EXPECT_EQ(doc->record.SolutionPicture, solved);
}

} // namespace
} // namespace tg
