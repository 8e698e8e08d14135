/*
 * Turns key presses in the clue box into editor outcomes. BoxKeyDown first routes Ctrl or Alt
 * arrows to moving the panel. It then sends line keys through NextLine and GoToLine, and Left and
 * Right at the box's edges and Escape through CommitLine. Last come quick keys, handled by
 * QuickEntry, which splices a fixed text into the box at the caret or over the selection.
 * TypedFilter separately decides which typed characters the box may take.
 */
#include "edit/EditorKeys.h"

#include "edit/BoxText.h"

#include <string_view>
#include <utility>

namespace tg {

// Down from the last line and Up from the first cross to the other table. With height 10 and width
// 15, Down from row 9 reaches column 0, and Up from row 0 reaches column 14.
LineTarget NextLine(LineTarget from, BoxKey key, int width, int height) {
    const int count = from.isRow ? height : width;
    const int otherCount = from.isRow ? width : height;
    switch (key) {
    case BoxKey::Down:
        if (from.line + 1 < count) return {from.isRow, from.line + 1};
        return {!from.isRow, 0};
    case BoxKey::Up:
        if (from.line > 0) return {from.isRow, from.line - 1};
        return {!from.isRow, otherCount - 1};
    case BoxKey::PageUp:
        // PageUp and PageDown stay within the current table.
        return {from.isRow, 0};
    case BoxKey::PageDown:
        return {from.isRow, count - 1};
    case BoxKey::Tab:
        return {!from.isRow, 0};
    default:
        return from;
    }
}

namespace {

// The text a quick key inserts with `before` the character in front of the insertion point
// (0 at the start), or an empty text.
std::string_view QuickText(BoxKey key, char before) {
    // The key's offset from BoxKey::Q picks the entry, so Q inserts "10, ".
    static constexpr std::string_view kTens[] = {"10, ", "11, ", "12, ", "13, ", "14, ",
                                                 "15, ", "16, ", "17, ", "18, ", "19, "};
    switch (key) {
    case BoxKey::Space:
        return ", ";
    case BoxKey::X:
        return " X, ";
    case BoxKey::Star:
        // Right after a number or a symbol the star belongs to it, as in the group 3&*7.
        return before != 0 && before != ' ' && before != ',' && before != '.' ? "*" : " *, ";
    default:
        if (key >= BoxKey::Q && key <= BoxKey::P)
            return kTens[static_cast<int>(key) - static_cast<int>(BoxKey::Q)];
        return {};
    }
}

} // namespace

std::optional<BoxEdit> QuickEntry(BoxKey key, std::string_view text, int caret, TextRange selection) {
    // Space is taken over only at the end of the text; anywhere else it is left to the box.
    if (key == BoxKey::Space && caret != CharCount(text)) return std::nullopt;
    // A selection is replaced by the insert; without one, the insert goes in at the caret.
    const int at = selection.length > 0 ? selection.start : caret;
    const std::size_t from = ByteOffset(text, at);
    const std::size_t to = selection.length > 0 ? ByteOffset(text, at + selection.length) : from;
    // The byte just before the insertion point decides the star's form, and 0 stands for the start
    // of the text.
    const std::string_view insert = QuickText(key, from > 0 ? text[from - 1] : 0);
    if (insert.empty()) return std::nullopt;
    BoxEdit edit;
    edit.text.append(text.substr(0, from)).append(insert).append(text.substr(to));
    // The inserts are ASCII, so their byte size equals their character count: text "3" with the
    // caret at 1 and key X gives "3 X, " with the caret at 5.
    edit.caret = at + static_cast<int>(insert.size());
    return edit;
}

bool TypedFilter::Passes(char32_t ch) {
    // The one character after afterCtrl_ is set passes unchecked, and the flag resets.
    if (afterCtrl_) {
        afterCtrl_ = false;
        return true;
    }
    // Control characters and DEL pass, as do digits and the listed signs; every other character is
    // refused.
    if (ch < 0x20 || ch == 0x7F) return true;
    if (ch >= '0' && ch <= '9') return true;
    return std::u32string_view(U" %&+,-.<=>").find(ch) != std::u32string_view::npos;
}

EditOutcome BoxKeyDown(PuzzleDocument& doc, ClueEditState& state, const BoxKeyPress& press) {
    EditOutcome out;
    const bool arrow = press.key == BoxKey::Down || press.key == BoxKey::Up || press.key == BoxKey::Left ||
                       press.key == BoxKey::Right;
    if (press.ctrlOrAlt) {
        // Without an arrow, a Ctrl or Alt key is left unconsumed for the box.
        if (!arrow) return out;
        out.consumed = true;
        // Ctrl+Left gives panelDx -kPanelStep and panelDy 0.
        out.panelDx = press.key == BoxKey::Left ? -kPanelStep : press.key == BoxKey::Right ? kPanelStep : 0;
        out.panelDy = press.key == BoxKey::Up ? -kPanelStep : press.key == BoxKey::Down ? kPanelStep : 0;
        return out;
    }
    const bool noSelection = press.selection.length == 0;
    switch (press.key) {
    case BoxKey::Down:
    case BoxKey::Up:
    case BoxKey::PageUp:
    case BoxKey::PageDown:
    case BoxKey::Tab: {
        const LineTarget to = NextLine({state.editIsRow, state.editLine}, press.key, doc.width, doc.height);
        // With -1 the new line is not pulled in, so its box starts empty after the commit.
        out = GoToLine(doc, state, to.isRow, to.line, -1);
        out.consumed = true;
        return out;
    }
    case BoxKey::Left:
        // Left leaves the box only from its start with nothing selected; otherwise the box moves
        // the caret itself.
        if (!noSelection || press.caret != 0) return out;
        out = CommitLine(doc, state);
        // A refused line keeps the typed text alone in the box, for correcting it.
        if (out.ok) {
            // An empty box commits nothing and succeeds, so Left at the start of an empty box
            // pulls the line in for editing.
            PullLine(doc, state);
            out.redrawClues = true;
            out.textChanged = true;
            out.caret = CharCount(state.text);
        }
        out.consumed = true;
        return out;
    case BoxKey::Right:
        // Right acts only at the end of the text; it commits and leaves the box empty without
        // pulling the line back.
        if (!noSelection || press.caret != CharCount(state.text)) return out;
        out = CommitLine(doc, state);
        out.consumed = true;
        return out;
    case BoxKey::Enter:
        // On the same line, an empty box pulls the line in and a full one is committed.
        out = GoToLine(doc, state, state.editIsRow, state.editLine, -1);
        out.consumed = true;
        return out;
    case BoxKey::Escape:
        out = CommitLine(doc, state);
        // A refused commit keeps the panel open with the typed text in the box.
        out.closePanel = out.ok;
        out.consumed = true;
        return out;
    default:
        break;
    }
    // Quick keys are consumed only when they produce an edit; other keys reach the box unchanged.
    if (std::optional<BoxEdit> edit = QuickEntry(press.key, state.text, press.caret, press.selection)) {
        state.text = std::move(edit->text);
        out.textChanged = true;
        out.caret = edit->caret;
        out.consumed = true;
    }
    return out;
}

} // namespace tg
