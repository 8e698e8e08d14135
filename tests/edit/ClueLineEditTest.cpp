// Typing clue lines: what a key in the editor's box does to the current line, the box and the
// choice of line, and what the document keeps current after a commit.
#include "../model/DocumentFixture.h"

#include "edit/ClueLineEdit.h"
#include "edit/EditorKeys.h"
#include "model/MessageNumbers.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tg {
namespace {

using test::LineText;
using test::NewDocument;
using test::SetLine;

constexpr int kEnd = -1; // the caret at the end of the box

struct KeyCase {
    std::string name;
    int width, height;
    LineTarget at;      // the current line
    std::string before; // its tokens, as typed
    std::string box;    // the box's text
    BoxKey key;
    int caret;
    // expected
    int message;       // 0: no error to show
    std::string after; // the tokens of the line `at` afterwards
    std::string boxAfter;
    LineTarget now; // the current line afterwards
};

const std::vector<KeyCase> kKeyCases = {
    // the length check: numbers and X blocks with a blank between each must fit the line
    {"3 3 3 overflows 10",
     10,
     10,
     {true, 0},
     "",
     "3, 3, 3",
     BoxKey::Right,
     kEnd,
     msg::kLineTooLong,
     "",
     "3, 3, 3",
     {true, 0}},
    {"3 3 2 fills 10", 10, 10, {true, 0}, "", "3, 3, 2", BoxKey::Right, kEnd, 0, "3 3 2", "", {true, 0}},
    {"X X X fills 5", 5, 5, {true, 2}, "", "X, X, X", BoxKey::Right, kEnd, 0, "X X X", "", {true, 2}},
    {"X X X X overflows 5",
     5,
     5,
     {true, 2},
     "",
     "X X X X",
     BoxKey::Right,
     kEnd,
     msg::kLineTooLong,
     "",
     "X X X X",
     {true, 2}},
    {"other symbols need no cells",
     5,
     5,
     {true, 2},
     "",
     "X,X,X,*,<,+-,3.5",
     BoxKey::Right,
     kEnd,
     0,
     "X X X * < +- 3.5",
     "",
     {true, 2}},
    {"a column is height long", 10, 4, {false, 1}, "", "2 1", BoxKey::Down, kEnd, 0, "2 1", "", {false, 2}},
    {"a column too long for its height",
     10,
     4,
     {false, 1},
     "",
     "2 2",
     BoxKey::Down,
     kEnd,
     msg::kLineTooLong,
     "",
     "2 2",
     {false, 1}},
    // typed tokens follow the line's own; a refused line keeps what it held
    {"typing 4 after 1 2", 10, 10, {true, 0}, "1, 2", "4", BoxKey::Right, kEnd, 0, "1 2 4", "", {true, 0}},
    {"a refused line is kept",
     5,
     5,
     {true, 0},
     "1, 2",
     "3",
     BoxKey::Down,
     kEnd,
     msg::kLineTooLong,
     "1 2",
     "3",
     {true, 0}},
    {"a wrong piece stops the commit",
     10,
     10,
     {true, 0},
     "2",
     "1, q",
     BoxKey::Down,
     kEnd,
     msg::kWrongEntry,
     "2",
     "1, q",
     {true, 0}},
    // Left at the start commits and pulls the line back for editing
    {"Left at 0 pulls", 10, 10, {true, 0}, "1, 2", "", BoxKey::Left, 0, 0, "", " 1,  2, ", {true, 0}},
    {"Left at 0 commits, then pulls",
     10,
     10,
     {true, 0},
     "1, 2",
     "4",
     BoxKey::Left,
     0,
     0,
     "",
     " 1,  2,  4, ",
     {true, 0}},
    {"Left at 0 keeps a refused text",
     5,
     5,
     {true, 0},
     "1, 2",
     "3",
     BoxKey::Left,
     0,
     msg::kLineTooLong,
     "1 2",
     "3",
     {true, 0}},
    {"Left inside the text is the box's",
     10,
     10,
     {true, 0},
     "1",
     "4",
     BoxKey::Left,
     1,
     0,
     "1",
     "4",
     {true, 0}},
    {"Right inside the text is the box's",
     10,
     10,
     {true, 0},
     "1",
     "4",
     BoxKey::Right,
     0,
     0,
     "1",
     "4",
     {true, 0}},
    // Enter on the current line: pull an empty box, commit a full one
    {"Enter pulls", 10, 10, {true, 3}, "X, 3&*7", "", BoxKey::Enter, kEnd, 0, "", " X,  3&*7, ", {true, 3}},
    {"Enter commits", 10, 10, {true, 3}, "", "1 1", BoxKey::Enter, kEnd, 0, "1 1", "", {true, 3}},
    {"Enter refused pulls in front",
     5,
     5,
     {true, 3},
     "2",
     "3",
     BoxKey::Enter,
     kEnd,
     msg::kLineTooLong,
     "",
     " 2, 3",
     {true, 3}},
    // the ring of lines: rows, then columns, then rows again
    {"Down from the last row", 10, 5, {true, 4}, "", "1", BoxKey::Down, kEnd, 0, "1", "", {false, 0}},
    {"Up from the first row", 10, 5, {true, 0}, "", "", BoxKey::Up, kEnd, 0, "", "", {false, 9}},
    {"Down from the last column", 10, 5, {false, 9}, "", "", BoxKey::Down, kEnd, 0, "", "", {true, 0}},
    {"Up from the first column", 10, 5, {false, 0}, "", "", BoxKey::Up, kEnd, 0, "", "", {true, 4}},
    {"Page Down", 10, 5, {false, 2}, "", "", BoxKey::PageDown, kEnd, 0, "", "", {false, 9}},
    {"Tab", 10, 5, {false, 2}, "", "", BoxKey::Tab, kEnd, 0, "", "", {true, 0}},
    {"a refused line does not move",
     10,
     5,
     {true, 4},
     "",
     "20",
     BoxKey::Down,
     kEnd,
     msg::kLineTooLong,
     "",
     "20",
     {true, 4}},
};

class KeyCases : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyCases, LineBoxAndPlace) {
    const KeyCase& c = GetParam();
    auto doc = NewDocument(c.width, c.height);
    ClueTable& table = c.at.isRow ? doc->RowClues : doc->ColumnClues;
    SetLine(table[static_cast<std::size_t>(c.at.line)], c.before);
    ClueEditState state{c.at.isRow, c.at.line, -1, c.box};
    const BoxKeyPress press{c.key, false, c.caret == kEnd ? static_cast<int>(c.box.size()) : c.caret, {}};

    const EditOutcome out = BoxKeyDown(*doc, state, press);

    EXPECT_EQ(out.error.message, c.message) << out.error.reason;
    EXPECT_EQ(out.pushUndo, c.message == 0 && !c.box.empty() && c.boxAfter != c.box);
    EXPECT_EQ(LineText(table[static_cast<std::size_t>(c.at.line)]), c.after);
    EXPECT_EQ(state.text, c.boxAfter);
    EXPECT_EQ((LineTarget{state.editIsRow, state.editLine}), c.now);
    if (out.textChanged) {
        EXPECT_EQ(out.caret, static_cast<int>(state.text.size()));
    }
}

INSTANTIATE_TEST_SUITE_P(Editor, KeyCases, testing::ValuesIn(kKeyCases), [](const auto& info) {
    std::string name;
    for (const char ch : info.param.name)
        name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
});

TEST(CommitLine, KeepsFiftyNineTokensAndTheEndValue) {
    auto doc = NewDocument(120, 3);
    std::string sixty;
    for (int i = 0; i < 60; ++i)
        sixty += "1, ";
    ClueEditState state{true, 2, -1, sixty + "q"}; // the 60th piece and after are never read
    ASSERT_TRUE(CommitLine(*doc, state).ok);
    EXPECT_EQ(LineTokenCount(doc->RowClues[2]), 59);
    EXPECT_EQ(doc->RowClues[2][59], EndOfLastLine); // the last row

    state = {false, 0, -1, "1"};
    ASSERT_TRUE(CommitLine(*doc, state).ok);
    EXPECT_EQ(doc->ColumnClues[0][1], EndOfLine);
}

TEST(CommitLine, RefusalNamesThePieceAndChangesNothing) {
    auto doc = NewDocument(10, 10);
    test::SetTable(doc->RowClues, {"1", "2 2"});
    const auto before = std::make_unique<PuzzleDocument>();
    before->RowClues = doc->RowClues;
    ClueEditState state{true, 1, -1, "3, 0&7, 1"};

    const EditOutcome out = CommitLine(*doc, state);

    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.error.message, msg::kWrongEntry);
    EXPECT_EQ(out.error.reason, "0&7");
    EXPECT_EQ(ErrorTitle(out.error), msg::kWrongEntryTitle);
    EXPECT_EQ(doc->RowClues, before->RowClues); // the end values too
    EXPECT_EQ(state.text, "3, 0&7, 1");
    EXPECT_FALSE(out.pushUndo);
}

// A commit keeps the counts and the solution flag current: the solution holds exactly while the
// tables are the solved ones.
TEST(CommitLine, RecountsAndFollowsTheSolution) {
    auto doc = NewDocument();
    test::SetClues(*doc, {"1", "2"}, {"1", "2"});
    doc->record.recordWidth = doc->width;
    doc->record.recordHeight = doc->height;
    RecordSolution(*doc);
    Recount(*doc);

    ClueEditState state{true, 1, -1, ""};
    PullLine(*doc, state);
    EXPECT_EQ(state.text, " 2, ");
    state.text = "1";
    EditOutcome out = CommitLine(*doc, state);
    ASSERT_TRUE(out.ok);
    EXPECT_EQ(doc->rowSum, 2);
    EXPECT_FALSE(doc->solutionKnown());
    EXPECT_EQ(EditorLabel(*doc, state), "2). 2x3");

    state.text = "";
    PullLine(*doc, state);
    state.text = "2";
    ASSERT_TRUE(CommitLine(*doc, state).ok);
    EXPECT_TRUE(doc->solutionKnown());
    EXPECT_EQ(EditorLabel(*doc, state), "2). 3=3");

    state.text = "";
    PullLine(*doc, state);
    state.text = "X";
    out = CommitLine(*doc, state);
    EXPECT_TRUE(out.ok);
    EXPECT_EQ(EditorLabel(*doc, state), "2). X");
}

struct SelectCase {
    int n;
    std::string text;
    int depth;
    std::optional<TextRange> range;
};

TEST(SelectTokenText, PieceBetweenCommas) {
    const std::vector<SelectCase> cases = {
        {3, " 1,  2, ", 5, TextRange{0, 2}}, // the first of two right-aligned tokens
        {4, " 1,  2, ", 5, TextRange{3, 3}},
        {2, " 1,  2, ", 5, std::nullopt},     // a blank cell in front of the tokens
        {5, " 1,  2, 4", 5, TextRange{7, 2}}, // typed after the last comma
        {6, " 1,  2, ", 5, std::nullopt},
        {1, "X\xD0\xA5, 3", 1, TextRange{3, 2}}, // positions count characters
        {0, "", 1, std::nullopt},
    };
    for (const SelectCase& c : cases)
        EXPECT_EQ(SelectTokenText(c.n, c.text, c.depth), c.range) << c.n << " in \"" << c.text << '"';
}

TEST(ClickClueCell, PullsTheLineAndSelectsTheToken) {
    auto doc = NewDocument(10, 10);
    test::SetTable(doc->ColumnClues, {"", "", "4, 1, 2"});
    Recount(*doc); // column clue depth 3
    ClueEditState state{true, 0, -1, "5"};

    const EditOutcome out = ClickClueCell(*doc, state, false, 2, 1);

    EXPECT_TRUE(out.ok);
    EXPECT_TRUE(out.pushUndo); // the row's 5 went in on the way
    EXPECT_EQ(LineText(doc->RowClues[0]), "5");
    EXPECT_EQ(LineText(doc->ColumnClues[2]), "");
    EXPECT_EQ(state.text, " 4,  1,  2, ");
    EXPECT_EQ(state.editToken, 1);
    EXPECT_EQ(out.selection, (TextRange{3, 3}));
}

TEST(KeepLineInRange, AfterShrinkingTheLastLineTakesTheBox) {
    auto doc = NewDocument(10, 4);
    ClueEditState state{true, 7, -1, "2"};
    EditOutcome out = KeepLineInRange(*doc, state);
    EXPECT_TRUE(out.ok);
    EXPECT_EQ(state.editLine, 3);
    EXPECT_EQ(LineText(doc->RowClues[3]), "2");

    state = {false, 12, -1, "q"};
    out = KeepLineInRange(*doc, state);
    EXPECT_EQ(state.editLine, 9);
    EXPECT_EQ(state.text, "");
}

} // namespace
} // namespace tg
