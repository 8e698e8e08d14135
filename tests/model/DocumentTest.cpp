/*
 * Checks the document operations against small puzzles: resetting a document, recounting clue
 * depths and sums, deriving clues from a picture, comparing clues with the recorded solution,
 * grading symbol use by size, loading a record and copying a document. Each test takes a fresh
 * heap document from the fixture, writes clues as typed text and pictures as '#'/'.' rows, calls
 * one operation and checks the fields it leaves. The table-driven tests wrap each row in
 * SCOPED_TRACE so that a failure names its case. Several expectations depend on SetTable ending
 * the last line with EndOfLastLine and every other line with EndOfLine.
 */
#include "DocumentFixture.h"

#include "model/ClosedRecord.h"

#include <gtest/gtest.h>

namespace tg {
namespace {

using test::LineText;
using test::NewDocument;
using test::SetClues;
using test::SetLine;
using test::SetPicture;
using test::SetTable;
using test::TableText;

using Lines = std::vector<std::string>;

// Every field that CreateDocument resets is changed first, so that each expectation below shows a
// real reset and not a value left from construction.
TEST(DocumentTest, CreateDocumentResetsEverything) {
    auto doc = NewDocument(7, 9);
    SetClues(*doc, {"1 2", "X"}, {"3"});
    doc->WorkGrid[5] = 2;
    // A cell far outside the 7 by 9 size, so the reset must clear the whole grid and not only the
    // part within the size.
    doc->record.SolutionPicture[CellIndex(119, 119)] = 1;
    doc->record.closed = ClosedRecord{};
    doc->record.comment = "note";
    doc->mode = ModeGame;
    doc->copyCounter = 4;
    doc->filePath = "/tmp/a.tsz";
    doc->stopRequested = true;

    // NewDocument already called CreateDocument and then set 7 by 9; calling it again must restore
    // the default 20 by 20 along with everything else.
    CreateDocument(*doc);
    EXPECT_EQ(doc->width, 20);
    EXPECT_EQ(doc->height, 20);
    EXPECT_EQ(doc->rowClueDepth, 5);
    EXPECT_EQ(doc->columnClueDepth, 5);
    EXPECT_EQ(doc->cellSize, 16);
    EXPECT_EQ(doc->mode, ModeNone);
    EXPECT_EQ(doc->copyCounter, 0);
    EXPECT_TRUE(doc->filePath.empty());
    EXPECT_FALSE(doc->stopRequested);
    EXPECT_EQ(doc->RowClues, ClueTable{});
    EXPECT_EQ(doc->WorkGrid, CellGrid{});
    EXPECT_EQ(doc->record.SolutionPicture, CellGrid{});
    EXPECT_FALSE(doc->record.closed);
    EXPECT_FALSE(doc->record.comment);
}

// Rows of the Recount table give the clues to load, the mode, the starting depths, whether Recount
// should report a change, and the depths, row sum, row token count and symbol count it should
// leave.
struct RecountCase {
    std::string name;
    Lines rows, columns;
    DocumentMode mode;
    int depthsBefore; // both depths
    bool changed;
    int rowDepth, columnDepth;
    int rowSum, rowTokens, symbols;
};

// Trace of "plain": the longest row has 3 tokens and the longest column 2, so the depths become 3
// and 2. The row sum is 3+1+2+2+2+1 = 11 over 6 tokens. Empty tables still get depth 1. In picture
// mode a depth 2 or fewer above the need stays, as in "keeps 2 short" (3 needed, 5 kept). A depth
// more than 2 above it, or below it, becomes the need plus one: 2 gives 3 and 6 gives 7. Game mode
// takes the need exactly.
TEST(DocumentTest, RecountCountsAndSetsDepths) {
    const std::vector<RecountCase> cases = {
        {"empty tables", {"", ""}, {"", "", ""}, ModeTable, 5, true, 1, 1, 0, 0, 0},
        {"plain", {"3 1", "2 2 2", "1"}, {"4", "1 1"}, ModeTable, 5, true, 3, 2, 11, 6, 0},
        {"depths already right", {"3 1", "1"}, {"1 1 1"}, ModeTable, 0, false, 2, 3, 5, 3, 0},
        {"group counts its blocks", {"3&7 2", "X"}, {"1"}, ModeTable, 5, true, 4, 1, 2, 5, 2},
        {"symbols add no sum", {"X * <3 +4 2"}, {"1"}, ModeTable, 5, true, 5, 1, 2, 5, 4},
        // picture mode keeps a spare cell and shrinks only when more than 2 too large
        {"picture keeps 2 short", {"1 1 1"}, {"1 1", "1 1 1 1 1"}, ModePicture, 5, false, 5, 5, 3, 3, 0},
        {"picture shrinks", {"1 1"}, {"1 1 1"}, ModePicture, 5, true, 3, 5, 2, 2, 0},
        {"picture grows", {"1 1 1 1 1 1"}, {"1"}, ModePicture, 5, true, 7, 2, 6, 6, 0},
        {"game follows exactly", {"1 1 1 1 1 1"}, {"1"}, ModeGame, 5, true, 6, 1, 6, 6, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = NewDocument();
        SetClues(*doc, c.rows, c.columns);
        doc->mode = c.mode;
        // A depthsBefore of 0 presets the expected depths, so that the false return in that case
        // shows Recount reports only an actual change.
        if (c.depthsBefore > 0) {
            doc->rowClueDepth = doc->columnClueDepth = static_cast<std::int16_t>(c.depthsBefore);
        } else {
            doc->rowClueDepth = static_cast<std::int16_t>(c.rowDepth);
            doc->columnClueDepth = static_cast<std::int16_t>(c.columnDepth);
        }
        EXPECT_EQ(Recount(*doc), c.changed);
        EXPECT_EQ(doc->rowClueDepth, c.rowDepth);
        EXPECT_EQ(doc->columnClueDepth, c.columnDepth);
        EXPECT_EQ(doc->rowSum, c.rowSum);
        EXPECT_EQ(doc->rowTokenCount, c.rowTokens);
        EXPECT_EQ(doc->record.symbolCount, c.symbols);
    }
}

// The first row fills all 60 slots with 1 and has no end value, so the count must stop at the end
// of the array. Sum 60 + 7 + 7 = 74, tokens 60 + 2 = 62.
TEST(DocumentTest, RecountReadsAFullLineWithoutEndValue) {
    auto doc = NewDocument(120, 2);
    doc->RowClues[0].fill(1); // 60 tokens, no slot left for an end value
    SetLine(doc->RowClues[1], "7 7", EndOfLastLine);
    EXPECT_EQ(LineTokenCount(doc->RowClues[0]), 60);
    Recount(*doc);
    EXPECT_EQ(doc->rowClueDepth, 60);
    EXPECT_EQ(doc->rowSum, 74);
    EXPECT_EQ(doc->rowTokenCount, 62);
}

// Row 2 and column 2 lie outside the 2 by 2 size: their eight nines and three X change neither the
// depth, the sum (1 + 2 = 3) nor the symbol count.
TEST(DocumentTest, RecountIgnoresLinesBeyondTheSize) {
    auto doc = NewDocument();
    SetClues(*doc, {"1", "2"}, {"1", "1"});
    SetLine(doc->RowClues[2], "9 9 9 9 9 9 9 9");
    SetLine(doc->ColumnClues[2], "X X X");
    Recount(*doc);
    EXPECT_EQ(doc->rowClueDepth, 1);
    EXPECT_EQ(doc->rowSum, 3);
    EXPECT_EQ(doc->record.symbolCount, 0);
}

// Runs of '#' become the clue numbers, for example "##.#." gives "2 1" and column 0 ('#', '.',
// '#') gives "1 1". Each line gets EndOfLine after its last run, except the last line within the
// size (row 2 of 3, column 4 of 5), which gets EndOfLastLine.
TEST(DocumentTest, CluesFromPictureWritesRunsAndEndValues) {
    auto doc = NewDocument();
    doc->width = 5;
    doc->height = 3;
    doc->mode = ModeTable;
    // clang-format off
    SetPicture(doc->PictureGrid, {"##.#.",
                                  ".....",
                                  "#####"});
    // clang-format on
    doc->PictureGrid[CellIndex(0, 7)] = 1; // outside the width: not part of the puzzle
    // A marker value that the later expectation finds again, showing that table mode leaves the
    // solution clues alone.
    doc->record.SolutionRowClues[0][0] = 42;
    CluesFromPicture(*doc);

    EXPECT_EQ(TableText(doc->RowClues, 3), (Lines{"2 1", "", "5"}));
    EXPECT_EQ(TableText(doc->ColumnClues, 5), (Lines{"1 1", "1 1", "1", "1 1", "1"}));
    EXPECT_EQ(doc->RowClues[0][2], EndOfLine);
    EXPECT_EQ(doc->RowClues[1][0], EndOfLine); // an empty line holds only its end value
    EXPECT_EQ(doc->RowClues[2][1], EndOfLastLine);
    EXPECT_EQ(doc->ColumnClues[3][2], EndOfLine);
    EXPECT_EQ(doc->ColumnClues[4][1], EndOfLastLine);
    // outside picture mode the solution snapshot stays as it was
    EXPECT_EQ(doc->record.SolutionRowClues[0][0], 42);
}

// In picture mode the derived clues, the picture and the size are also written into the record, so
// the document at once matches its own solution.
TEST(DocumentTest, CluesFromPictureInPictureModeRecordsTheSnapshot) {
    auto doc = NewDocument(4, 2);
    doc->mode = ModePicture;
    SetPicture(doc->PictureGrid, {"#..#", ".##."});
    CluesFromPicture(*doc);
    EXPECT_EQ(doc->record.SolutionRowClues, doc->RowClues);
    EXPECT_EQ(doc->record.SolutionColumnClues, doc->ColumnClues);
    EXPECT_EQ(doc->record.SolutionPicture, doc->PictureGrid);
    EXPECT_EQ(doc->record.recordWidth, 4);
    EXPECT_EQ(doc->record.recordHeight, 2);
    EXPECT_TRUE(SolutionMatches(*doc));
}

// Alternating "#." makes 60 one-cell runs, which use every slot of the line and leave no room for
// an end value. The full row of 120 gives a single run "120", followed by EndOfLastLine since it
// is the last row.
TEST(DocumentTest, CluesFromPictureFillsAllSlotsOfTheBusiestLine) {
    auto doc = NewDocument(120, 2);
    std::string row0, row1(120, '#');
    for (int i = 0; i < 60; ++i)
        row0 += "#.";
    SetPicture(doc->PictureGrid, {row0, row1});
    CluesFromPicture(*doc);
    EXPECT_EQ(LineTokenCount(doc->RowClues[0]), 60);
    EXPECT_EQ(doc->RowClues[0][59], 1);
    EXPECT_EQ(LineText(doc->RowClues[1]), "120");
    EXPECT_EQ(doc->RowClues[1][1], EndOfLastLine);
}

// SolutionMatches compares the current clues with the recorded ones token by token up to the end
// value. A line cut short or run longer fails as a changed token does. A recorded width of 3
// against the document's 2 fails unless the size test is skipped.
TEST(DocumentTest, SolutionMatchesComparesTokensUpToTheEnd) {
    struct Case {
        std::string name;
        Lines solutionRows;
        bool sizeDiffers, skipSizeTest, matches;
    };
    const std::vector<Case> cases = {
        {"same", {"3 1", "X", ""}, false, false, true},
        {"token differs", {"3 2", "X", ""}, false, false, false},
        {"solution line shorter", {"3", "X", ""}, false, false, false},
        {"solution line longer", {"3 1 1", "X", ""}, false, false, false},
        {"size differs", {"3 1", "X", ""}, true, false, false},
        {"size test skipped", {"3 1", "X", ""}, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = NewDocument();
        // SetClues makes the document 2 wide and 3 high; the recorded height matches it in every
        // case, so only the width varies.
        SetClues(*doc, {"3 1", "X", ""}, {"1", "2"});
        SetTable(doc->record.SolutionRowClues, c.solutionRows);
        doc->record.SolutionColumnClues = doc->ColumnClues;
        doc->record.recordWidth = static_cast<std::int16_t>(c.sizeDiffers ? 3 : 2);
        doc->record.recordHeight = 3;
        EXPECT_EQ(SolutionMatches(*doc, c.skipSizeTest), c.matches);
    }
}

// After RecordSolution the stored end values are changed: a 0 where EndOfLine stood and EndOfLine
// where EndOfLastLine stood. The match must still hold, since all three end a line. A line past
// the width is not compared either.
TEST(DocumentTest, SolutionMatchesTreatsEndValuesAlikeAndIgnoresUnusedLines) {
    auto doc = NewDocument();
    SetClues(*doc, {"3 1", "2"}, {"1", "1"});
    RecordSolution(*doc);
    doc->record.recordWidth = 2;
    doc->record.recordHeight = 2;
    doc->record.SolutionRowClues[0][2] = 0;             // was EndOfLine
    doc->record.SolutionRowClues[1][1] = EndOfLine;     // was EndOfLastLine
    SetLine(doc->record.SolutionColumnClues[5], "9 9"); // beyond the width
    EXPECT_TRUE(SolutionMatches(*doc));
    EXPECT_TRUE(doc->solutionKnown());
}

// A 25 x 25 puzzle whose first row holds `tokens`.
std::unique_ptr<PuzzleDocument> BigPuzzle(const std::string& tokens, int size = 25) {
    auto doc = NewDocument(size, size);
    SetLine(doc->RowClues[0], tokens);
    // Only the first row varies between cases; column 0 gets one fixed clue of its own.
    SetLine(doc->ColumnClues[0], "1");
    return doc;
}

// Outside the strict check a puzzle of size 20 gets 0 whatever its tokens. At 25, plain numbers
// give 4 and X with * gives 2. "<3" or a composite gives 3, even next to X. The strict check gives
// 3 for "*" and for size 20 with "<3", and a running conversion or build gives 3 even at size 10.
TEST(DocumentTest, SymbolSizeClass) {
    struct Case {
        std::string tokens;
        int size;
        bool strict, running;
        int expected;
    };
    const std::vector<Case> cases = {
        // clang-format off
        {"<3 1",  20, false, false, 0}, // small puzzles are always allowed
        {"<3 1",  20, true,  false, 3}, // ...but not for the strict check
        {"1 2",   20, true,  false, 4},
        {"1 2",   25, false, false, 4},
        {"X * 2", 25, false, false, 2},
        {"X 2",   25, true,  false, 2},
        {"X * 2", 25, true,  false, 3}, // the strict check refuses "*"
        {"<3 1",  25, false, false, 3},
        {"X 3&7", 25, false, false, 3}, // one composite spoils an X-only puzzle
        {"X",     25, false, true,  3}, // a conversion or build is running
        {"1",     10, false, true,  3},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tokens + " size " + std::to_string(c.size) + (c.strict ? " strict" : ""));
        auto doc = BigPuzzle(c.tokens, c.size);
        // The running flag goes in as a third argument here, while the certified test below leaves
        // it out.
        EXPECT_EQ(SymbolSizeClass(*doc, c.strict, c.running), c.expected);
    }
}

// A closed record made from the current clues lifts both checks to 1. Once the second slot of the
// first row changes, the record no longer fits and the result falls back to 3.
TEST(DocumentTest, SymbolSizeClassAllowsACertifiedPuzzleOnlyWhileItsCluesStand) {
    auto doc = BigPuzzle("<3 1 -2");
    doc->record.closed = MakeClosedRecord(*doc);
    EXPECT_EQ(SymbolSizeClass(*doc, false), 1);
    EXPECT_EQ(SymbolSizeClass(*doc, true), 1);
    doc->RowClues[0][1] = 2;
    EXPECT_EQ(SymbolSizeClass(*doc, false), 3);
}

// A free-standing record as the file reader leaves it.
std::unique_ptr<PuzzleRecord> MakeRecord(const Lines& rows, const Lines& columns, const Lines& picture,
                                         std::int16_t type) {
    auto record = std::make_unique<PuzzleRecord>();
    SetTable(record->SolutionRowClues, rows);
    SetTable(record->SolutionColumnClues, columns);
    SetPicture(record->SolutionPicture, picture);
    record->recordWidth = static_cast<std::int16_t>(columns.size());
    record->recordHeight = static_cast<std::int16_t>(rows.size());
    record->type = type;
    record->hasPicture = true;
    // LoadRecord copies this name into the document's filePath, as the loading test checks.
    record->name = "/puzzles/boat.tsz";
    record->runResult = 2;
    record->runKind = 1;
    return record;
}

// The size comes from recordWidth and recordHeight (3 by 2), and the depths are recounted after
// loading. The longest row has 2 tokens and every column 1, and the row sum is 2 + 1 + 1 = 4.
TEST(DocumentTest, LoadRecordWithPicture) {
    auto doc = NewDocument();
    const auto record = MakeRecord({"2", "1 1"}, {"2", "1", "1"}, {"##.", "#.#"}, ModeTable);
    record->comment = "a boat";
    LoadRecord(*doc, *record);
    EXPECT_EQ(doc->width, 3);
    EXPECT_EQ(doc->height, 2);
    EXPECT_EQ(TableText(doc->RowClues, 2), (Lines{"2", "1 1"}));
    EXPECT_EQ(doc->PictureGrid, record->SolutionPicture);
    EXPECT_TRUE(doc->solutionKnown());
    EXPECT_TRUE(SolutionMatches(*doc));
    EXPECT_EQ(doc->filePath, "/puzzles/boat.tsz");
    EXPECT_EQ(doc->record.comment, "a boat");
    EXPECT_EQ(doc->record.runResult, 2);
    EXPECT_EQ(doc->mode, ModeTable);
    EXPECT_EQ(doc->rowClueDepth, 2); // recounted
    EXPECT_EQ(doc->columnClueDepth, 1);
    EXPECT_EQ(doc->rowSum, 4);
}

// With no filled cell inside the 3 by 2 size the solution counts as unknown, and the recorded clue
// tables are cleared. The cell at (5, 5) lies outside the size and does not count.
TEST(DocumentTest, LoadRecordWithoutFilledCellForgetsTheSolution) {
    auto doc = NewDocument();
    const auto record = MakeRecord({"2", "1 1"}, {"2", "1", "1"}, {"...", "..."}, ModeTable);
    record->SolutionPicture[CellIndex(5, 5)] = 1; // outside the size: not part of the picture
    LoadRecord(*doc, *record);
    EXPECT_FALSE(doc->solutionKnown());
    EXPECT_EQ(doc->record.SolutionRowClues, ClueTable{});
    EXPECT_EQ(doc->record.SolutionColumnClues, ClueTable{});
    EXPECT_EQ(TableText(doc->RowClues, 2), (Lines{"2", "1 1"})); // the clues themselves stay
}

// An imported record carries only a picture: the clues are derived from it, the mode becomes
// picture and fileBacked is cleared.
TEST(DocumentTest, LoadRecordOfAnImportedPictureEntersPictureMode) {
    auto doc = NewDocument();
    doc->fileBacked = true;
    const auto record = MakeRecord({"", ""}, {"", "", ""}, {"##.", "#.#"}, TypeImported);
    LoadRecord(*doc, *record);
    EXPECT_EQ(doc->mode, ModePicture);
    EXPECT_EQ(doc->record.type, ModePicture);
    EXPECT_FALSE(doc->fileBacked);
    EXPECT_EQ(TableText(doc->RowClues, 2), (Lines{"2", "1 1"}));
    EXPECT_EQ(TableText(doc->ColumnClues, 3), (Lines{"2", "1", "1"}));
    EXPECT_EQ(doc->record.SolutionRowClues, doc->RowClues);
    EXPECT_TRUE(SolutionMatches(*doc));
    // picture mode's depth rule: 2 clues are more than 2 below the new document's 5, so 2 + 1
    EXPECT_EQ(doc->rowClueDepth, 3);
}

// Table, picture and game types are kept; ModeBusy, 0 and negative types become ModeTable. The
// cell sizes bracket the accepted range: 2 and 74 are taken, while 0, 1 and 75 fall back to 16.
TEST(DocumentTest, LoadRecordModeAndCellSizeRules) {
    struct Case {
        std::int16_t type;
        int preferredCellSize;
        DocumentMode mode;
        int cellSize;
    };
    const std::vector<Case> cases = {
        {ModeTable, 0, ModeTable, 16}, {ModePicture, 2, ModePicture, 2}, {ModeGame, 74, ModeGame, 74},
        {ModeBusy, 1, ModeTable, 16},  {0, 75, ModeTable, 16},           {-3, 30, ModeTable, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + " cell " + std::to_string(c.preferredCellSize));
        auto doc = NewDocument();
        auto record = MakeRecord({"1"}, {"1"}, {"#"}, c.type);
        record->gameText = "A1";
        LoadRecord(*doc, *record, c.preferredCellSize);
        EXPECT_EQ(doc->mode, c.mode);
        EXPECT_EQ(doc->record.type, c.mode);
        EXPECT_EQ(doc->cellSize, c.cellSize);
        EXPECT_EQ(doc->record.gameText, "A1"); // decoded later, when the game resumes
    }
}

// The second load reads from the document's own record, so source and destination are the same
// object and must survive the aliasing.
TEST(DocumentTest, LoadRecordOfItsOwnRecord) {
    auto doc = NewDocument();
    LoadRecord(*doc, *MakeRecord({"2", "1 1"}, {"2", "1", "1"}, {"##.", "#.#"}, ModeTable));
    LoadRecord(*doc, doc->record);
    EXPECT_EQ(TableText(doc->RowClues, 2), (Lines{"2", "1 1"}));
    EXPECT_TRUE(SolutionMatches(*doc));
}

// Each copy increments the source's copyCounter and adds "'N" before the extension. The extension
// is written in lower case (".TSZ" becomes ".tsz"), a name without extension gets the suffix at
// its end, and an existing "'1" stays with a new suffix added. The source's path is left as it
// was.
TEST(DocumentTest, CopyDocumentNamesTheCopies) {
    struct Case {
        std::string sourcePath, first, second;
    };
    const std::vector<Case> cases = {
        {"/home/ann/puzzles/cat.tsz", "/home/ann/puzzles/cat'1.tsz", "/home/ann/puzzles/cat'2.tsz"},
        {"/home/ann/puzzles/Cat.TSZ", "/home/ann/puzzles/Cat'1.tsz", "/home/ann/puzzles/Cat'2.tsz"},
        {"/cat.tsz", "/cat'1.tsz", "/cat'2.tsz"},
        {"Новая задача", "Новая задача'1", "Новая задача'2"},
        {"/home/ann/cat'1.tsz", "/home/ann/cat'1'1.tsz", "/home/ann/cat'1'2.tsz"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sourcePath);
        auto source = NewDocument();
        source->filePath = c.sourcePath;
        auto copy = NewDocument();
        CopyDocument(*copy, *source, false);
        EXPECT_EQ(copy->filePath, c.first);
        EXPECT_EQ(copy->record.name, c.first);
        CopyDocument(*copy, *source, false);
        EXPECT_EQ(copy->filePath, c.second);
        EXPECT_EQ(source->copyCounter, 2);
        EXPECT_EQ(source->filePath, c.sourcePath);
    }
}

// The copy takes clues, grids, game state, record and cell size. It starts in ModeNone, not
// file-backed and with its own counter at 0.
TEST(DocumentTest, CopyDocumentCopiesTheData) {
    auto source = NewDocument();
    SetClues(*source, {"1 1", "3"}, {"2", "1", "2"});
    SetPicture(source->PictureGrid, {"#.#", "###"});
    source->mode = ModeTable;
    source->fileBacked = true;
    source->cellSize = 22;
    source->WorkGrid[CellIndex(1, 1)] = 2;
    source->GameRowTokenState[1][0] = 7;
    source->record.closed = MakeClosedRecord(*source);
    source->record.comment = "two rows";
    source->record.runResult = 2;
    RecordSolution(*source);

    auto copy = NewDocument();
    CopyDocument(*copy, *source, false);
    EXPECT_EQ(copy->width, 3);
    EXPECT_EQ(copy->height, 2);
    EXPECT_EQ(copy->RowClues, source->RowClues);
    EXPECT_EQ(copy->ColumnClues, source->ColumnClues);
    EXPECT_EQ(copy->PictureGrid, source->PictureGrid);
    EXPECT_EQ(copy->WorkGrid, source->WorkGrid);
    EXPECT_EQ(copy->GameRowTokenState, source->GameRowTokenState);
    EXPECT_EQ(copy->record.SolutionRowClues, source->record.SolutionRowClues);
    EXPECT_EQ(copy->record.comment, "two rows");
    EXPECT_EQ(copy->record.runResult, 2);
    EXPECT_EQ(copy->cellSize, 22);
    ASSERT_TRUE(copy->record.closed);
    EXPECT_TRUE(ClosedRecordMatches(*copy->record.closed, *copy));
    EXPECT_TRUE(copy->solutionKnown());
    EXPECT_EQ(copy->mode, ModeNone); // the window enters the source's mode
    EXPECT_FALSE(copy->fileBacked);
    EXPECT_EQ(copy->copyCounter, 0);

    // The counter already stands at 1 from the copy above and stays there, so a self-copy does not
    // count.
    CopyDocument(*source, *source, false); // copying onto itself changes nothing
    EXPECT_EQ(source->copyCounter, 1);
}

// With the variant flag the copy's solution picture is built from the source's work grid. Only
// cell 0, which is WorkFilled, becomes a solution cell, with value 2. The source's own solution
// picture is not taken over.
TEST(DocumentTest, CopyDocumentOfAVariantTakesTheWorkGridAsSolution) {
    auto source = NewDocument(3, 1);
    source->WorkGrid[0] = WorkFilled;
    source->WorkGrid[1] = WorkEmpty;
    source->WorkGrid[2] = 4; // a marked filled cell is not part of the variant
    SetPicture(source->record.SolutionPicture, {"###"}, 2);
    auto copy = NewDocument();
    CopyDocument(*copy, *source, true);
    CellGrid expected{};
    expected[0] = 2;
    EXPECT_EQ(copy->record.SolutionPicture, expected);
    EXPECT_TRUE(copy->solutionKnown());
    EXPECT_FALSE(source->solutionKnown());
}

// In picture mode the copy's work grid receives the source's picture, not its work grid, whose
// cell 1 holds 2.
TEST(DocumentTest, CopyDocumentInPictureModeTakesThePictureAsDrawing) {
    auto source = NewDocument(3, 1);
    source->mode = ModePicture;
    SetPicture(source->PictureGrid, {"#.#"});
    source->WorkGrid[1] = 2;
    auto copy = NewDocument();
    CopyDocument(*copy, *source, false);
    EXPECT_EQ(copy->WorkGrid, source->PictureGrid);
}

} // namespace
} // namespace tg
