/*
 * Carries out the clue editor's line operations on a document and the editor state the window
 * holds, and returns an EditOutcome for the window to apply. PullLine moves a table line into the
 * box as text and empties the line. CommitLine reparses the line's own text followed by what was
 * typed and writes the result back; when parsing fails it restores the line token for token.
 * GoToLine and ClickClueCell commit the box before moving to another line, while KeepLineInRange
 * commits it into the table's last line.
 */
#include "edit/ClueLineEdit.h"

#include "edit/BoxText.h"
#include "model/ClueText.h"
#include "model/DocumentOps.h"
#include "model/MessageNumbers.h"

#include <algorithm>
#include <cassert>

namespace tg {

namespace {

// Picks RowClues or ColumnClues by editIsRow; the assert requires editLine to lie within that
// table's line count.
ClueLine& CurrentLine(PuzzleDocument& doc, const ClueEditState& state) {
    assert(state.editLine >= 0 && state.editLine < LineCount(doc, state.editIsRow));
    ClueTable& table = state.editIsRow ? doc.RowClues : doc.ColumnClues;
    return table[static_cast<std::size_t>(state.editLine)];
}

// The caret goes to the end of the box, counted in characters, so after a successful commit
// empties the box it is 0.
void ShowText(const ClueEditState& state, EditOutcome& out) {
    out.textChanged = true;
    out.caret = CharCount(state.text);
}

} // namespace

int ErrorTitle(const InputError& error) {
    // Any message other than kLineTooLong gets the wrong-entry title.
    return error.message == msg::kLineTooLong ? msg::kLineTooLongTitle : msg::kWrongEntryTitle;
}

int LineLength(const PuzzleDocument& doc, const ClueEditState& state) {
    return state.editIsRow ? doc.width : doc.height;
}

int LineCount(const PuzzleDocument& doc, bool isRow) {
    return isRow ? doc.height : doc.width;
}

// Reading stops at the first end value, or after the last slot of a full line; each decoded token
// adds exactly one comma to the text.
std::string LineBoxText(const ClueLine& line) {
    std::string text;
    for (const ClueToken t : line) {
        if (IsLineEnd(t)) break;
        TokenInfo info;
        if (DecodeToken(info, t)) text += " " + FormatToken(info, false, false) + ", ";
    }
    return text;
}

// The box text is replaced, not appended to. Tokens are set to 0 up to the end value, which stays
// in place; a line with no end value is cleared to its last slot.
void PullLine(PuzzleDocument& doc, ClueEditState& state) {
    ClueLine& line = CurrentLine(doc, state);
    state.text = LineBoxText(line);
    for (ClueToken& t : line) {
        if (IsLineEnd(t)) break;
        t = 0;
    }
}

EditOutcome CommitLine(PuzzleDocument& doc, ClueEditState& state) {
    EditOutcome out;
    // With nothing typed, ok stays true and both the line and the box are left untouched.
    if (state.text.empty()) return out;
    ClueLine& line = CurrentLine(doc, state);
    // These copies are taken before PullLine empties the line and overwrites the box.
    const ClueLine before = line;
    const std::string typed = state.text;
    // The line's own tokens become text in front of what was typed: a line holding 3 and a box
    // holding "5" parse as " 3, 5".
    PullLine(doc, state);
    // The last line of a table takes EndOfLastLine as its end value; every other line takes
    // EndOfLine.
    const bool last = state.editLine == LineCount(doc, state.editIsRow) - 1;
    ClueLine parsed;
    const Result<int> read = ParseClueText(state.text + typed, LineLength(doc, state),
                                           last ? EndOfLastLine : EndOfLine, parsed, TokenOverflow::Keep);
    if (!read) {
        // The line goes back as it was, token for token: committing its formatted text again
        // could lose what typing cannot give (a 60th token, a line a file made too long).
        line = before;
        state.text = typed;
        out.ok = false;
        out.error = read.error();
        ShowText(state, out);
        return out;
    }
    line = parsed;
    state.text.clear();
    // Both run on the written line; pushing the undo record is left to the caller through
    // pushUndo.
    out.depthChanged = Recount(doc);
    doc.solutionKnown() = SolutionMatches(doc);
    out.pushUndo = true;
    out.redrawClues = true;
    ShowText(state, out);
    return out;
}

EditOutcome GoToLine(PuzzleDocument& doc, ClueEditState& state, bool isRow, int line, int token) {
    if (isRow == state.editIsRow && line == state.editLine) {
        if (state.text.empty()) {
            EditOutcome out;
            PullLine(doc, state);
            out.redrawClues = true;
            ShowText(state, out);
            return out;
        }
        EditOutcome out = CommitLine(doc, state);
        if (!out.ok) {
            const std::string typed = state.text;
            PullLine(doc, state);
            state.text += typed;
            out.redrawClues = true;
            ShowText(state, out);
            // The error is still to be told, but the line stays the current one.
            out.ok = true;
        }
        return out;
    }
    // An empty box commits nothing and succeeds, so leaving an untouched line goes through; a
    // refused commit keeps the old line current.
    EditOutcome out = CommitLine(doc, state);
    if (!out.ok) return out;
    state.editIsRow = isRow;
    state.editLine = line;
    state.editToken = token;
    out.lineChanged = true;
    // Keyboard moves pass -1, which leaves the box empty on the new line; clicks pass the cell,
    // which pulls the line in.
    if (token >= 0) {
        PullLine(doc, state);
        out.redrawClues = true;
        ShowText(state, out);
    }
    return out;
}

// With text " 3,  X, " (two commas) and clueDepth 4: n 2 gives k 0 and {0, 2}; n 3 gives k 1 and
// {3, 3}; n 4 gives k 2, the tail after the last comma, {7, 1}.
std::optional<TextRange> SelectTokenText(int n, std::string_view text, int clueDepth) {
    const int commas = static_cast<int>(std::count(text.begin(), text.end(), ','));
    const int k = n + commas - clueDepth;
    // Cells before the first piece, or past the tail, select nothing.
    if (k < 0 || k > commas) return std::nullopt;
    int start = 0;
    int index = 0; // characters so far
    int seen = 0;  // commas so far
    for (std::size_t i = 0; i < text.size(); ++i) {
        // UTF-8 continuation bytes are skipped, so index counts characters as the window does.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (text[i] == ',') {
            if (seen == k) return TextRange{start, index - start};
            if (++seen == k) start = index + 1;
        }
        ++index;
    }
    return TextRange{start, index - start};
}

EditOutcome ClickClueCell(PuzzleDocument& doc, ClueEditState& state, bool isRow, int line, int position) {
    EditOutcome out = GoToLine(doc, state, isRow, line, position);
    if (!out.ok) return out;
    // The depth is read after GoToLine because its commit may have run Recount and changed it.
    const int depth = isRow ? doc.rowClueDepth : doc.columnClueDepth;
    out.selection = SelectTokenText(position, state.text, depth);
    return out;
}

EditOutcome KeepLineInRange(PuzzleDocument& doc, ClueEditState& state) {
    const int count = LineCount(doc, state.editIsRow);
    // A line still in range needs nothing, and the default outcome reports no change.
    if (state.editLine < count && state.editLine >= 0) return {};
    state.editLine = std::max(count - 1, 0);
    // The box is committed into the new last line, not into the line that vanished.
    EditOutcome out = CommitLine(doc, state);
    if (!out.ok) {
        // A refused commit drops the typed text, so the box ends empty while ok and error still
        // report the refusal.
        state.text.clear();
        ShowText(state, out);
    }
    out.lineChanged = true;
    return out;
}

std::string EditorLabel(const PuzzleDocument& doc, const ClueEditState& state) {
    // For example, editLine 4 with sums 12 and 12 gives "5). 12=12", and sums 12 and 11 give "5).
    // 12x11".
    std::string label = std::to_string(state.editLine + 1) + "). ";
    if (doc.record.symbolCount > 0) return label + "X";
    return label + std::to_string(doc.rowSum) + (doc.rowSum == doc.columnSum ? "=" : "x") +
           std::to_string(doc.columnSum);
}

} // namespace tg
