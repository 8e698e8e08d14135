#pragma once

#include "model/PuzzleDocument.h"
#include "model/Result.h"

#include <optional>
#include <string>
#include <string_view>

namespace tg {

// The clue editor as the window holds it: which line is current and what the box holds. The
// window keeps one of these, shows `text` in its box and applies the outcomes below; everything
// that decides lives here. Texts are UTF-8, positions are counted in characters.
struct ClueEditState {
    bool editIsRow = true; // a row (RowClues, `width` long); false: a column (ColumnClues, `height`)
    int editLine = 0;      // 0-based, within the current table
    int editToken = -1;    // the token a click asked for, or -1
    std::string text;      // the box: tokens typed for the current line, not yet written; the
                           // window keeps it equal to its box as the user types
};

// A range of the box's text, in characters.
struct TextRange {
    int start = 0;
    int length = 0;
    bool operator==(const TextRange&) const = default;
};

// What one editor operation did, for the window to apply.
struct EditOutcome {
    bool ok = true;                     // the commit went through, or the asked-for line is now current
    InputError error;                   // to show when its message is not 0: 272 followed by the piece in
                                        // `reason`, or 270; the title is ErrorTitle
    bool pushUndo = false;              // a line was written (Recount and solutionKnown are done): push a
                                        // clue undo record
    bool depthChanged = false;          // Recount changed a clue depth: lay the window out again
    bool redrawClues = false;           // a table line changed (written, or pulled into the box)
    bool lineChanged = false;           // the current line moved: frame and label (EnterLine)
    bool textChanged = false;           // the box shows `text` anew with the caret at `caret`
    int caret = 0;                      // in characters; meaningful with textChanged
    bool consumed = false;              // a key the box must not handle itself
    bool closePanel = false;            // hide the panel and uncheck the editor's items
    int panelDx = 0, panelDy = 0;       // move the panel by this many pixels
    std::optional<TextRange> selection; // select this part of the box's text
};

// The title message that goes with an editor error: 273 for 272, 271 for 270.
int ErrorTitle(const InputError& error);

// Length of the current line: `width` for a row, `height` for a column.
int LineLength(const PuzzleDocument& doc, const ClueEditState& state);
// Number of lines of the current table.
int LineCount(const PuzzleDocument& doc, bool isRow);

// The box text of a line's tokens (" 3,  X, " ...), each with its group count shown. Tokens that
// do not decode give no text.
std::string LineBoxText(const ClueLine& line);

// Moves the tokens of the current line into the box as text (replacing the box's text) and
// empties the line in the table, keeping its end value.
void PullLine(PuzzleDocument& doc, ClueEditState& state);

// Writes the box into the current line: the line's tokens in front of the typed ones, split at
// commas and blanks, at most 59 tokens, the end value (EndOfLastLine on the last line), and no
// more numbers and X blocks than the line holds. On success the box is emptied, Recount has run
// and solutionKnown := SolutionMatches; the caller pushes the undo record. On failure the line
// is exactly as it was and the typed text stays in the box. An empty box commits nothing.
EditOutcome CommitLine(PuzzleDocument& doc, ClueEditState& state);

// Makes a line current. For the current line, an empty box pulls the line for editing and a
// full one is committed (a failed commit pulls the line in front of the typed text). For another
// line the box is committed first, and only on success the line changes; with token >= 0 the new
// line is pulled into the box. ok: the line is now current.
EditOutcome GoToLine(PuzzleDocument& doc, ClueEditState& state, bool isRow, int line, int token);

// For a click on clue cell `n` (counted across the clue area of the current line, whose depth is
// `clueDepth`): the piece of `text` between the k-th comma (or the start) and the next comma
// (or the end), k = n + commas in the text - clueDepth; none when there is no k-th piece.
std::optional<TextRange> SelectTokenText(int n, std::string_view text, int clueDepth);

// A left press on clue cell `position` of a row's or column's clue area: go to that line with
// the line pulled into the box, and select the clicked token's text.
EditOutcome ClickClueCell(PuzzleDocument& doc, ClueEditState& state, bool isRow, int line, int position);

// After a size change, and when the panel is shown: a current line that no longer exists gives
// way to the last line of its table, which takes the box (an empty box when that commit fails).
EditOutcome KeepLineInRange(PuzzleDocument& doc, ClueEditState& state);

// The panel's caption: the 1-based line number and ")." then the row sum, "=" or "x" and the
// column sum, or "X" in place of the sums for a puzzle with symbols.
std::string EditorLabel(const PuzzleDocument& doc, const ClueEditState& state);

} // namespace tg
