// The editor's keys without a document: the ring of lines, the quick-entry texts and the filter
// of typed characters.
#include "edit/EditorKeys.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tg {
namespace {

TEST(NextLine, RingOfRowsAndColumns) {
    struct Case {
        LineTarget from;
        BoxKey key;
        LineTarget to;
    };
    // 10 columns, 5 rows
    const std::vector<Case> cases = {
        {{true, 0}, BoxKey::Down, {true, 1}},     {{true, 4}, BoxKey::Down, {false, 0}},
        {{false, 8}, BoxKey::Down, {false, 9}},   {{false, 9}, BoxKey::Down, {true, 0}},
        {{true, 3}, BoxKey::Up, {true, 2}},       {{true, 0}, BoxKey::Up, {false, 9}},
        {{false, 0}, BoxKey::Up, {true, 4}},      {{true, 3}, BoxKey::PageUp, {true, 0}},
        {{true, 3}, BoxKey::PageDown, {true, 4}}, {{false, 2}, BoxKey::PageDown, {false, 9}},
        {{true, 3}, BoxKey::Tab, {false, 0}},     {{false, 3}, BoxKey::Tab, {true, 0}},
        {{false, 3}, BoxKey::Enter, {false, 3}},
    };
    // NextLine takes the column count before the row count, 10 and 5 here. LineTarget is written
    // {isRow, line}, so {false, 9} is the last column.
    for (const Case& c : cases)
        EXPECT_EQ(NextLine(c.from, c.key, 10, 5), c.to)
            << (c.from.isRow ? "row " : "column ") << c.from.line << " key " << static_cast<int>(c.key);
    // a single line is its own ring
    EXPECT_EQ(NextLine({true, 0}, BoxKey::Down, 1, 1), (LineTarget{false, 0}));
}

// Each case gives the key, the text, the caret and a selection written {start, length}. The
// expected value is the new text and caret, or nullopt where QuickEntry leaves the key to the box.
// In the selection case, "2" at index 3 of "1, 2, 3" becomes "10, ", so the caret ends at 3 + 4 =
// 7.
TEST(QuickEntry, InsertsAtTheCaretOrOverTheSelection) {
    struct Case {
        BoxKey key;
        std::string text;
        int caret;
        TextRange selection;
        std::optional<BoxEdit> edit;
    };
    const std::string ha = "\xD0\xA5"; // Cyrillic Ha: one character, two bytes
    // Carets count characters, not bytes. ha + ", 2" is five bytes but four characters, so the
    // caret at its end is 4, and after ", " is inserted it becomes 6.
    const std::vector<Case> cases = {
        {BoxKey::Space, "3", 1, {}, BoxEdit{"3, ", 3}},
        {BoxKey::Space, "31", 1, {}, std::nullopt}, // a blank typed inside the text is the box's
        {BoxKey::Space, ha + ", 2", 4, {}, BoxEdit{ha + ", 2, ", 6}},
        {BoxKey::X, "3, ", 3, {}, BoxEdit{"3,  X, ", 7}},
        {BoxKey::X, "", 0, {}, BoxEdit{" X, ", 4}},
        {BoxKey::X, "1, 2", 1, {}, BoxEdit{"1 X, , 2", 5}},
        {BoxKey::Star, "3&", 2, {}, BoxEdit{"3&*", 3}}, // the group 3&*7 typed as it reads
        {BoxKey::Star, "3, ", 3, {}, BoxEdit{"3,  *, ", 7}},
        {BoxKey::Star, "3,", 2, {}, BoxEdit{"3, *, ", 6}},
        {BoxKey::Star, "5.", 2, {}, BoxEdit{"5. *, ", 6}},
        {BoxKey::Star, "", 0, {}, BoxEdit{" *, ", 4}},
        {BoxKey::Star, ha, 1, {}, BoxEdit{ha + "*", 2}},
        {BoxKey::Q, "", 0, {}, BoxEdit{"10, ", 4}},
        {BoxKey::P, "1, ", 3, {}, BoxEdit{"1, 19, ", 7}},
        {BoxKey::Q, "1, 2, 3", 4, {3, 1}, BoxEdit{"1, 10, , 3", 7}},
        {BoxKey::Other, "1", 1, {}, std::nullopt},
        {BoxKey::Down, "1", 1, {}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QuickEntry(c.key, c.text, c.caret, c.selection), c.edit)
            << "key " << static_cast<int>(c.key) << " in \"" << c.text << "\" at " << c.caret;
}

// Digits, the blank, the listed signs, backspace, return and escape pass. Letters, two of them
// outside ASCII, and the other signs are refused.
TEST(TypedFilter, ClueCharactersPassAndCtrlLetsOneThrough) {
    TypedFilter filter;
    for (const char32_t ch : std::u32string(U"0123456789 %&+,-.<=>\b\r\x1b"))
        EXPECT_TRUE(filter.Passes(ch)) << static_cast<unsigned>(ch);
    for (const char32_t ch : std::u32string(U"aXx*/;[#\u0425\u0445"))
        EXPECT_FALSE(filter.Passes(ch)) << static_cast<unsigned>(ch);

    // A key down with the flag set lets exactly the next character through; the one after is
    // refused again. A key down without the flag withdraws an allowance not yet used.
    filter.KeyDown(true);
    EXPECT_TRUE(filter.Passes(U'a'));
    EXPECT_FALSE(filter.Passes(U'a'));
    filter.KeyDown(true);
    filter.KeyDown(false);
    EXPECT_FALSE(filter.Passes(U'a'));
}

// The key event is written {key, flag, caret, selection}. With the flag set, Up and Right only
// return a panel shift of kPanelStep, while Tab is left to the caller and nothing is committed.
// Without the flag, X goes through quick entry: "1" with the caret at 1 becomes "1 X, " with the
// caret at 5.
TEST(BoxKeyDown, CtrlOrAltMovesThePanelWithTheArrowsOnly) {
    auto doc = std::make_unique<PuzzleDocument>();
    ClueEditState state{true, 0, -1, "1"};
    EditOutcome out = BoxKeyDown(*doc, state, {BoxKey::Up, true, 1, {}});
    EXPECT_TRUE(out.consumed);
    EXPECT_EQ(out.panelDx, 0);
    EXPECT_EQ(out.panelDy, -kPanelStep);
    out = BoxKeyDown(*doc, state, {BoxKey::Right, true, 1, {}});
    EXPECT_EQ(out.panelDx, kPanelStep);
    out = BoxKeyDown(*doc, state, {BoxKey::Tab, true, 1, {}});
    EXPECT_FALSE(out.consumed);
    EXPECT_EQ(state.text, "1"); // nothing committed
    EXPECT_EQ(doc->RowClues[0][0], 0);

    out = BoxKeyDown(*doc, state, {BoxKey::X, false, 1, {}});
    EXPECT_TRUE(out.consumed);
    EXPECT_EQ(state.text, "1 X, ");
    EXPECT_EQ(out.caret, 5);
}

// In a document 20 cells wide, the text "30" does not commit, so Escape keeps the panel open. "3"
// commits into row 0's first clue, closes the panel and asks for an undo state.
TEST(BoxKeyDown, EscapeClosesUnlessTheCommitFails) {
    auto doc = std::make_unique<PuzzleDocument>(); // 20 x 20
    ClueEditState state{true, 0, -1, "30"};
    EXPECT_FALSE(BoxKeyDown(*doc, state, {BoxKey::Escape, false, 2, {}}).closePanel);
    state.text = "3";
    EditOutcome out = BoxKeyDown(*doc, state, {BoxKey::Escape, false, 1, {}});
    EXPECT_TRUE(out.closePanel);
    EXPECT_TRUE(out.pushUndo);
    EXPECT_EQ(doc->RowClues[0][0], 3);
}

} // namespace
} // namespace tg
