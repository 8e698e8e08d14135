#pragma once

#include "model/ClueToken.h"
#include "model/PuzzleDocument.h"
#include "model/Result.h"
#include "model/TextLines.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tg::formats {

// The comment of a record split into the properties other formats keep in fields of their own.
// In a comment they are leading "Title: ..." lines in this order; the rest is free text.
struct CommentParts {
    std::string title, author, copyright, license;
    std::vector<std::string> text; // the free text, a line each
    bool empty() const {
        return title.empty() && author.empty() && copyright.empty() && license.empty() && text.empty();
    }
};

// Which properties a format has fields for; the others stay in the free text.
struct PropertyFields {
    bool title = false, author = false, copyright = false, license = false;
};

CommentParts SplitComment(const std::optional<std::string>& comment, PropertyFields fields);
std::optional<std::string> JoinComment(const CommentParts& parts);

// A puzzle as a foreign file holds it, on its way to or from a PuzzleRecord. Cells are row-major
// over `width`.
struct PlainPuzzle {
    int width = 0;
    int height = 0;
    std::vector<std::vector<ClueToken>> rows, columns; // both empty when the file holds only a picture
    std::vector<std::uint8_t> picture;                 // 1 filled; empty when there is none
    std::vector<std::uint8_t> saved;                   // WorkGrid codes 0, 1, 2; empty when none
    CommentParts comment;
};

// What a format holds besides plain numeric clues.
struct FormatHolds {
    std::string_view name;    // for the messages: "webpbn XML"
    bool blotted = false;     // the "X" token
    bool picture = false;     // the solution picture (a format that holds only it needs it)
    bool pictureOnly = false; // no clues: they are computed from the picture
    bool saved = false;       // a game in progress
    bool comment = false;     // the whole comment, in some form
    PropertyFields fields;    // the comment's properties it has fields for
};

// Checks a puzzle a reader built against the program's limits and fills `record` (a free-standing
// record in table mode, or game mode with a saved game). Fails for a size outside 1..120, a line of
// more clues than the table holds, a clue over 120 or clues longer than their line.
Result<> ToRecord(const PlainPuzzle& puzzle, PuzzleRecord& record);

// The puzzle a writer writes, or the refusal that names the first thing of the record the format
// cannot hold (message kFormatCannotHold). A picture a format has no place for is left out: the
// clues carry the puzzle, and solving gives the picture back.
Result<> FromRecord(const PuzzleRecord& record, const FormatHolds& holds, PlainPuzzle& puzzle);

// The lines of a text: "\n", "\r\n" and "\r" end a line, a byte order mark is skipped, and the
// end of the last line is not a line of its own.
std::vector<std::string_view> SplitLines(std::string_view text);
// The blanks other programs' text formats put round a value.
inline std::string_view TrimBlanks(std::string_view s) {
    return Trim(s, Blanks::PlainText);
}
bool IsBlank(std::string_view s);

// The numbers of a clue line separated by blanks, tabs or commas; a zero is no clue, so "0" is an
// empty line. `line` is the 1-based line for the message.
Result<> ParseClueLine(std::string_view text, int line, std::vector<ClueToken>& clues);
// A non-negative decimal integer of at most 9 digits, blanks around it allowed.
bool ParseCount(std::string_view text, int& value);

// "row 3" / "column 12" (1-based).
std::string LineName(bool row, int index);
// "1 2 3" (numbers only), "0" for an empty line; `separator` between the numbers.
std::string ClueLineText(const std::vector<ClueToken>& clues, std::string_view separator);

InputError Unreadable(int line, std::string reason);

} // namespace tg::formats
