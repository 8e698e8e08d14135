/*
 * Holds the shared middle step of the plain file formats. Each reader fills a PlainPuzzle, and
 * ToRecord checks it and builds a PuzzleRecord. Each writer has FromRecord turn a record back into
 * a PlainPuzzle, refusing what the format's FormatHolds does not allow. SplitComment and
 * JoinComment move the four labelled properties between a record's single comment string and
 * CommentParts, and they must agree so a comment survives a round trip. The other helpers split
 * lines, read counts and clue lines, and word the errors.
 */
#include "formats/PlainPuzzle.h"
#include "model/TextLines.h"

#include "model/DocumentOps.h"
#include "model/MessageNumbers.h"
#include "model/PuzzleFile.h"

#include <algorithm>
#include <array>
#include <memory>

namespace tg::formats {
namespace {

// Ties a label to the CommentParts string it fills and to the PropertyFields flag saying whether a
// format holds it, so one loop serves all four.
struct Property {
    std::string_view label;
    std::string CommentParts::*field;
    bool PropertyFields::*held;
};

// The only order in which SplitComment takes labelled lines, and the order in which JoinComment
// writes them.
constexpr std::array kProperties{
    Property{"Title: ", &CommentParts::title, &PropertyFields::title},
    Property{"Author: ", &CommentParts::author, &PropertyFields::author},
    Property{"Copyright: ", &CommentParts::copyright, &PropertyFields::copyright},
    Property{"License: ", &CommentParts::license, &PropertyFields::license},
};

// Splits on "\n" only, keeping empty lines and a trailing empty piece: "a\n" gives "a" and "", so
// joining with "\n" restores the text exactly.
std::vector<std::string> CommentLines(const std::string& comment) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = comment.find('\n', start);
        lines.push_back(comment.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return lines;
        start = end + 1;
    }
}

// A refusal with no line number, naming what the format cannot carry.
Result<> Refuse(const FormatHolds& holds, std::string what) {
    return Refusal(msg::kFormatCannotHold, 0,
                   what + ": a " + std::string(holds.name) + " file cannot hold it");
}

// Copies a fixed-size clue row up to its end marker, or all kMaxLineTokens slots if none comes
// first.
std::vector<ClueToken> TableLine(const ClueLine& line) {
    std::vector<ClueToken> clues;
    for (int k = 0; k < kMaxLineTokens && !IsLineEnd(line[static_cast<std::size_t>(k)]); ++k)
        clues.push_back(line[static_cast<std::size_t>(k)]);
    return clues;
}

// A comment as the program keeps it from a foreign file: lines end in "\n" ("\r\n" and a lone "\r"
// become one) and no control character but the tab is left. A NUL or an escape sequence would
// otherwise ride along into every format the puzzle is exported to, and reach terminals.
std::string PlainCommentText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\r') {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (c == '\n' || c == '\t' || (c >= 0x20 && c != 0x7F)) {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// The first line whose clues the picture does not give, or -1. A blotted count ("X") stands for a
// block of any length.
int PictureMismatch(const PuzzleRecord& given, const PuzzleDocument& drawn) {
    // Rows come first; a column i is returned as recordHeight + i, so with height 5 a mismatch in
    // column 2 gives 7.
    for (int pass = 0; pass < 2; ++pass) {
        const bool rows = pass == 0;
        const int lines = rows ? given.recordHeight : given.recordWidth;
        for (int i = 0; i < lines; ++i) {
            const ClueLine& want = (rows ? given.SolutionRowClues : given.SolutionColumnClues)[i];
            const ClueLine& have = (rows ? drawn.RowClues : drawn.ColumnClues)[i];
            for (std::size_t k = 0; k < want.size(); ++k) {
                // Both lines must end together: a given line with fewer or more clues than the
                // picture gives is a mismatch.
                if (IsLineEnd(want[k]) != IsLineEnd(have[k])) return rows ? i : given.recordHeight + i;
                if (IsLineEnd(want[k])) break;
                if (want[k] != have[k] && want[k] != TokenX) return rows ? i : given.recordHeight + i;
            }
        }
    }
    return -1;
}

} // namespace

CommentParts SplitComment(const std::optional<std::string>& comment, PropertyFields fields) {
    CommentParts parts;
    if (!comment || comment->empty()) return parts;
    std::vector<std::string> lines = CommentLines(*comment);
    std::size_t taken = 0;
    std::size_t next = 0; // properties are taken in their order only, so that joining restores the text
    while (taken < lines.size()) {
        const std::string& line = lines[taken];
        bool took = false;
        // A line may match only a property the format holds, at or after the last one taken, with
        // text after the label. With "Author: A" then "Title: T", Author is taken; Title lies
        // earlier in the table, so "Title: T" stays free text and JoinComment writes the same
        // order back.
        for (std::size_t p = next; p < kProperties.size() && !took; ++p) {
            const Property& property = kProperties[p];
            if (fields.*property.held && line.starts_with(property.label) &&
                line.size() > property.label.size()) {
                parts.*property.field = line.substr(property.label.size());
                next = p + 1;
                took = true;
            }
        }
        // The first line that is no property ends the labelled block; it and all later lines are
        // free text, even ones that look like labels.
        if (!took) break;
        ++taken;
    }
    parts.text.assign(lines.begin() + static_cast<std::ptrdiff_t>(taken), lines.end());
    return parts;
}

std::optional<std::string> JoinComment(const CommentParts& parts) {
    if (parts.empty()) return std::nullopt;
    std::vector<std::string> lines;
    // Properties first in table order, then the free lines, joined by "\n" with no trailing line
    // end.
    for (const Property& property : kProperties)
        if (!(parts.*property.field).empty())
            lines.push_back(std::string(property.label) + parts.*property.field);
    lines.insert(lines.end(), parts.text.begin(), parts.text.end());
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i)
        text += (i ? "\n" : "") + lines[i];
    return text;
}

InputError Unreadable(int line, std::string reason) {
    return Refusal(msg::kUnreadableFile, line, std::move(reason));
}

std::string LineName(bool row, int index) {
    return (row ? "row " : "column ") + std::to_string(index + 1);
}

std::string ClueLineText(const std::vector<ClueToken>& clues, std::string_view separator) {
    // ParseClueLine drops zeros, so the "0" written here reads back as an empty line.
    if (clues.empty()) return "0";
    std::string text;
    for (std::size_t i = 0; i < clues.size(); ++i) {
        if (i) text += separator;
        text += std::to_string(clues[i]);
    }
    return text;
}

bool IsBlank(std::string_view s) {
    return Trim(s, Blanks::PlainText).empty();
}

// Drops a leading UTF-8 byte order mark. "\r\n", a lone "\r" and "\n" each end a line; a final
// line end adds no empty line, blank lines between are kept: "a\r\n\nb" gives "a", "" and "b".
std::vector<std::string_view> SplitLines(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r') continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

bool ParseCount(std::string_view text, int& value) {
    // Line ends too: an XML element may put its number on a line of its own.
    const auto space = [](char c) { return c == '\n' || c == '\r' || IsBlank(std::string_view(&c, 1)); };
    while (!text.empty() && space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && space(text.back()))
        text.remove_suffix(1);
    // At most nine digits, so the value stays below 1000000000 and cannot overflow an int; signs
    // and any other character fail.
    if (text.empty() || text.size() > 9) return false;
    int v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    value = v;
    return true;
}

Result<> ParseClueLine(std::string_view text, int line, std::vector<ClueToken>& clues) {
    clues.clear();
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        // Blanks, tabs, commas, vertical tabs and form feeds separate counts in any mix, so "1, 2"
        // and "1 2" read alike.
        if (c == ' ' || c == '\t' || c == ',' || c == '\v' || c == '\f') {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && text[end] != ' ' && text[end] != '\t' && text[end] != ',')
            ++end;
        const std::string_view piece = text.substr(i, end - i);
        if (piece.starts_with('-')) return Unreadable(line, "negative number " + std::string(piece));
        int value = 0;
        if (!ParseCount(piece, value))
            return Unreadable(line, "not a clue number: " + std::string(piece.substr(0, 20)));
        // Zeros are dropped: "0" alone is an empty line and "0 2" reads as 2. Up to kMaxLineTokens
        // + 1 clues pass here; ToRecord refuses the rest with a fuller message.
        if (value > 0) {
            // Far past any line: stop before a hostile file fills memory.
            if (clues.size() > static_cast<std::size_t>(kMaxLineTokens))
                return Unreadable(line, "more than " + std::to_string(kMaxLineTokens) + " clues on a line");
            clues.push_back(value);
        }
        i = end;
    }
    return {};
}

Result<> ToRecord(const PlainPuzzle& puzzle, PuzzleRecord& record) {
    // Every check and the whole build happen in fresh; record is replaced only at the end, so any
    // failure leaves it unchanged.
    if (puzzle.width < 1 || puzzle.width > kMaxWidth)
        return Unreadable(0, "width " + std::to_string(puzzle.width) + " is outside 1.." +
                                 std::to_string(kMaxWidth));
    if (puzzle.height < 1 || puzzle.height > kMaxHeight)
        return Unreadable(0, "height " + std::to_string(puzzle.height) + " is outside 1.." +
                                 std::to_string(kMaxHeight));
    const std::size_t cells =
        static_cast<std::size_t>(puzzle.width) * static_cast<std::size_t>(puzzle.height);
    // Both clue blocks present and matching the size, or both absent, in which case a picture is
    // required.
    const bool hasClues = !puzzle.rows.empty() || !puzzle.columns.empty();
    if (hasClues && (puzzle.rows.size() != static_cast<std::size_t>(puzzle.height) ||
                     puzzle.columns.size() != static_cast<std::size_t>(puzzle.width)))
        return Unreadable(0, std::to_string(puzzle.rows.size()) + " rows and " +
                                 std::to_string(puzzle.columns.size()) +
                                 " columns of clues for a puzzle of " + std::to_string(puzzle.width) + " x " +
                                 std::to_string(puzzle.height));
    if (!hasClues && puzzle.picture.empty()) return Unreadable(0, "neither clues nor a picture");
    if (!puzzle.picture.empty() && puzzle.picture.size() != cells)
        return Unreadable(0, "the picture does not fill the grid");
    if (!puzzle.saved.empty() && puzzle.saved.size() != cells)
        return Unreadable(0, "the saved game does not fill the grid");

    auto fresh = std::make_unique<PuzzleRecord>();
    fresh->recordWidth = static_cast<std::int16_t>(puzzle.width);
    fresh->recordHeight = static_cast<std::int16_t>(puzzle.height);
    int symbols = 0;
    for (int pass = 0; pass < 2 && hasClues; ++pass) {
        const bool rows = pass == 0;
        const auto& lines = rows ? puzzle.rows : puzzle.columns;
        const int length = rows ? puzzle.width : puzzle.height;
        ClueTable& table = rows ? fresh->SolutionRowClues : fresh->SolutionColumnClues;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const auto& clues = lines[i];
            if (clues.size() > static_cast<std::size_t>(kMaxLineTokens))
                return Unreadable(0, LineName(rows, static_cast<int>(i)) + " has " +
                                         std::to_string(clues.size()) + " clues; a line holds at most " +
                                         std::to_string(kMaxLineTokens));
            // Cells needed: each block plus one gap, less the gap after the last, a blotted count
            // taken as one cell. Clues 3, X: -1 + 4 + 2 = 5, fitting a line of 5; an empty line
            // needs -1.
            int need = -1;
            for (std::size_t k = 0; k < clues.size(); ++k) {
                const ClueToken token = clues[k];
                if (token == TokenX) {
                    ++symbols;
                    need += 2;
                } else if (token >= 1 && token <= MaxBlockLength) {
                    need += token + 1;
                } else {
                    return Unreadable(0, LineName(rows, static_cast<int>(i)) + ": clue " +
                                             std::to_string(token) + " is longer than any line");
                }
                table[i][k] = token;
            }
            if (need > length)
                return Unreadable(0, LineName(rows, static_cast<int>(i)) + ": its clues need " +
                                         std::to_string(need) + " cells, the line has " +
                                         std::to_string(length));
        }
    }
    for (std::size_t i = 0; i < puzzle.picture.size(); ++i) {
        const int r = static_cast<int>(i) / puzzle.width, c = static_cast<int>(i) % puzzle.width;
        // Cells go through CellIndex into the record's layout, normalised to 1 and 0.
        fresh->SolutionPicture[static_cast<std::size_t>(CellIndex(r, c))] = puzzle.picture[i] ? 1 : 0;
    }
    // Beside clues, an empty goal is no solution (some programs write one for an unsolved puzzle),
    // as in the program's own files.
    fresh->hasPicture =
        !puzzle.picture.empty() && (!hasClues || std::any_of(puzzle.picture.begin(), puzzle.picture.end(),
                                                             [](std::uint8_t cell) { return cell != 0; }));
    if (fresh->hasPicture) {
        // A scratch document derives the clues the picture gives: they become the puzzle when
        // there are none, and are checked against the given ones otherwise.
        auto doc = std::make_unique<PuzzleDocument>();
        CreateDocument(*doc);
        doc->width = fresh->recordWidth;
        doc->height = fresh->recordHeight;
        doc->PictureGrid = fresh->SolutionPicture;
        CluesFromPicture(*doc);
        if (!hasClues) {
            fresh->SolutionRowClues = doc->RowClues;
            fresh->SolutionColumnClues = doc->ColumnClues;
        } else if (const int line = PictureMismatch(*fresh, *doc); line >= 0) {
            // A save keeps the picture in place of the clues it gives, so a goal that disagrees
            // with the clues would silently replace them.
            const bool row = line < puzzle.height;
            return Unreadable(0, "the goal picture does not match the clues (" +
                                     LineName(row, row ? line : line - puzzle.height) + ")");
        }
    }
    // Counts the blotted clues of both directions.
    fresh->symbolCount = static_cast<std::int16_t>(symbols);
    fresh->type = ModeTable;
    // A saved grid makes the record a game: its cells go through CellIndex into a grid first
    // filled with WorkUnknown, then encoded as game text.
    if (!puzzle.saved.empty()) {
        auto grid = std::make_unique<CellGrid>();
        grid->fill(WorkUnknown);
        for (std::size_t i = 0; i < puzzle.saved.size(); ++i) {
            const int r = static_cast<int>(i) / puzzle.width, c = static_cast<int>(i) % puzzle.width;
            (*grid)[static_cast<std::size_t>(CellIndex(r, c))] = puzzle.saved[i];
        }
        fresh->gameText = EncodeGameLine(*grid, puzzle.width, puzzle.height);
        fresh->type = ModeGame;
    }
    fresh->comment = JoinComment(puzzle.comment);
    // The joined comment is cleaned of control characters; if nothing is left, the record carries
    // none.
    if (fresh->comment) {
        *fresh->comment = PlainCommentText(*fresh->comment);
        if (fresh->comment->empty()) fresh->comment.reset();
    }
    record = std::move(*fresh);
    return {};
}

Result<> FromRecord(const PuzzleRecord& record, const FormatHolds& holds, PlainPuzzle& puzzle) {
    // Resets the caller's puzzle so nothing from an earlier use remains.
    puzzle = PlainPuzzle{};
    puzzle.width = record.recordWidth;
    puzzle.height = record.recordHeight;
    if (puzzle.width < 1 || puzzle.width > kMaxWidth || puzzle.height < 1 || puzzle.height > kMaxHeight)
        return Refuse(holds,
                      "the size " + std::to_string(puzzle.width) + " x " + std::to_string(puzzle.height));
    const std::size_t cells =
        static_cast<std::size_t>(puzzle.width) * static_cast<std::size_t>(puzzle.height);
    if (record.hasPicture) {
        puzzle.picture.resize(cells);
        for (std::size_t i = 0; i < cells; ++i) {
            const int r = static_cast<int>(i) / puzzle.width, c = static_cast<int>(i) % puzzle.width;
            puzzle.picture[i] = record.SolutionPicture[static_cast<std::size_t>(CellIndex(r, c))] ? 1 : 0;
        }
    }
    // A drawing is the puzzle itself: its clues are the picture's, whatever the tables last held.
    const bool drawing = record.hasPicture && record.type == ModePicture;
    auto doc = std::make_unique<PuzzleDocument>();
    const ClueTable* rowTable = &record.SolutionRowClues;
    const ClueTable* columnTable = &record.SolutionColumnClues;
    if (drawing) {
        CreateDocument(*doc);
        doc->width = record.recordWidth;
        doc->height = record.recordHeight;
        doc->PictureGrid = record.SolutionPicture;
        CluesFromPicture(*doc);
        rowTable = &doc->RowClues;
        columnTable = &doc->ColumnClues;
    }
    // Each clue must be a plain count, or a blotted one where the format holds blotted clues; for
    // a picture-only format, a symbol beside a solved picture gets its own message.
    for (int pass = 0; pass < 2; ++pass) {
        const bool rows = pass == 0;
        const int count = rows ? puzzle.height : puzzle.width;
        auto& lines = rows ? puzzle.rows : puzzle.columns;
        for (int i = 0; i < count; ++i) {
            lines.push_back(TableLine((rows ? *rowTable : *columnTable)[static_cast<std::size_t>(i)]));
            for (const ClueToken token : lines.back()) {
                const bool number = token >= 1 && token <= MaxBlockLength;
                if (number || (token == TokenX && holds.blotted)) continue;
                if (holds.pictureOnly && record.hasPicture && !drawing)
                    return Refuse(holds, LineName(rows, i) + " holds the symbol " + FormatToken(token) +
                                             " that its picture does not show");
                return Refuse(holds, LineName(rows, i) + " holds the symbol " + FormatToken(token));
            }
        }
    }
    // Only a game record with game text carries a saved grid; it is refused where saved games are
    // not held or when it does not decode at this size.
    if (record.type == ModeGame && record.gameText) {
        if (!holds.saved) return Refuse(holds, "the saved game");
        auto grid = std::make_unique<CellGrid>();
        if (!DecodeGameLine(*record.gameText, puzzle.width, puzzle.height, *grid))
            return Refuse(holds, "the saved game");
        puzzle.saved.resize(cells);
        for (std::size_t i = 0; i < cells; ++i) {
            const int r = static_cast<int>(i) / puzzle.width, c = static_cast<int>(i) % puzzle.width;
            puzzle.saved[i] = (*grid)[static_cast<std::size_t>(CellIndex(r, c))];
        }
    }
    // These refusals come after the clue and game checks, so those are reported first when several
    // apply.
    if (holds.pictureOnly && !record.hasPicture)
        return Refuse(holds, "a puzzle without its picture (solve it first)");
    if (record.comment && !record.comment->empty() && !holds.comment) return Refuse(holds, "the comment");
    // A picture the format cannot hold is dropped without refusal, unlike a comment.
    if (!holds.picture) puzzle.picture.clear();
    // Only the properties the format holds are split off; the rest stay free lines.
    if (holds.comment) puzzle.comment = SplitComment(record.comment, holds.fields);
    return {};
}

} // namespace tg::formats
