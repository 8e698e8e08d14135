/*
 * Reads and writes the plain-text .non puzzle format. ParseNon walks keyword lines into a
 * PlainPuzzle, using ReadGrid for "goal" and "saved" grids and the shared count and clue parsers
 * for the rest; ToRecord then checks the whole and builds the PuzzleRecord. FormatNon goes the
 * other way through FromRecord, which refuses what kNon cannot hold. It writes properties, comment
 * lines, size, clue blocks and grids, in a form ParseNon reads back: each grid sits on its
 * keyword's line and each property is quoted.
 */
#include "formats/FormatCodecs.h"
#include "formats/HtmlEntities.h"
#include "formats/PlainPuzzle.h"

#include <algorithm>
#include <cctype>

namespace tg::formats {
namespace {

// What FromRecord lets a .non file carry: picture, saved game, free comment and all four comment
// properties.
const FormatHolds kNon{.name = ".non",
                       .picture = true,
                       .saved = true,
                       .comment = true,
                       .fields = {.title = true, .author = true, .copyright = true, .license = true}};

// Lowercases ASCII letters only; every other byte, including UTF-8 text, passes unchanged.
std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return out;
}

// A property's text: between the first and the last double quote, or the whole rest unquoted. The
// files come from web pages and keep their character references ("&copy;").
std::string PropertyText(std::string_view value) {
    // With a single quote, close equals open and the whole trimmed value is kept, quote included.
    // With quotes inside, the last one ends the text: title "A "big" one" gives A "big" one.
    const std::size_t open = value.find('"');
    const std::size_t close = value.rfind('"');
    if (open != std::string_view::npos && close > open)
        return DecodeHtmlEntities(value.substr(open + 1, close - open - 1));
    return DecodeHtmlEntities(TrimBlanks(value));
}

// Only cell digits, blanks and quotes, so rows written one per line, quoted or not, are
// recognised; a blank line is not one and ends the grid.
bool IsGridLine(std::string_view line) {
    return !IsBlank(line) && std::all_of(line.begin(), line.end(), [](char c) {
        return c == '0' || c == '1' || c == '?' || c == ' ' || c == '\t' || c == '"';
    });
}

// A "goal" or "saved" grid: its cells follow the keyword on the same line, or on the lines after it
// (a row a line is easier to read); anything but the cell characters is skipped.
Result<> ReadGrid(const std::vector<std::string_view>& lines, std::size_t& i, std::string_view value,
                  int cells, bool saved, std::vector<std::uint8_t>& grid) {
    // The keyword's 1-based line; every error of the grid is reported there, not on the line with
    // the bad cell.
    const int start = static_cast<int>(i) + 1;
    grid.clear();
    // A goal stores 1 and 0, a saved grid WorkFilled, WorkEmpty or WorkUnknown; the count is
    // checked before each push, so an extra cell fails at once.
    const auto take = [&](std::string_view text) -> Result<> {
        for (const char c : text) {
            if (c != '0' && c != '1' && c != '?') continue;
            if (c == '?' && !saved) return Unreadable(start, "the goal has an unknown cell");
            if (grid.size() == static_cast<std::size_t>(cells))
                return Unreadable(start, std::string(saved ? "the saved grid" : "the goal") +
                                             " has more than " + std::to_string(cells) + " cells");
            grid.push_back(c == '1'   ? (saved ? WorkFilled : 1)
                           : c == '0' ? (saved ? WorkEmpty : 0)
                                      : WorkUnknown);
        }
        return {};
    };
    if (auto read = take(value); !read) return read;
    // Pulls following lines only while cells are missing and the next line looks like grid text,
    // moving the caller's index past them so they are not read again as keywords. For a 3 x 2
    // puzzle, "goal" then "011" and "100" reads both lines and stops at 6 cells.
    while (grid.size() < static_cast<std::size_t>(cells) && i + 1 < lines.size() &&
           IsGridLine(lines[i + 1])) {
        ++i;
        if (auto read = take(lines[i]); !read) return read;
    }
    if (grid.size() != static_cast<std::size_t>(cells))
        return Unreadable(start, std::string(saved ? "the saved grid" : "the goal") + " has " +
                                     std::to_string(grid.size()) + " of " + std::to_string(cells) + " cells");
    return {};
}

// Nothing is escaped; because PropertyText reads up to the last quote, inner quotes come back
// whole.
std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

} // namespace

// Keyword lines in any order ("#" lines are comments, unknown keywords are properties of other
// programs and skipped); "rows" and "columns" are followed by one line per row or column, a blank
// line counting as an empty one. "comment" lines are this program's: the free text of the comment.
Result<> ParseNon(std::string_view bytes, PuzzleRecord& record) {
    const std::vector<std::string_view> lines = SplitLines(bytes);
    PlainPuzzle puzzle;
    bool haveWidth = false, haveHeight = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Blank and "#" lines are skipped only between keywords; inside a rows or columns block
        // every line is a clue line.
        const std::string_view line = TrimBlanks(lines[i]);
        if (line.empty() || line.starts_with('#')) continue;
        const int number = static_cast<int>(i) + 1;
        const std::size_t gap = line.find_first_of(" \t");
        // The value is the rest of the line after the first blank or tab, trimmed, or empty when
        // the keyword stands alone.
        const std::string keyword = Lower(line.substr(0, gap));
        const std::string_view value =
            gap == std::string_view::npos ? std::string_view{} : TrimBlanks(line.substr(gap));
        if (keyword == "width" || keyword == "height") {
            // Rejected here by name, since ParseCount takes digits only and would call a minus
            // "not a number".
            if (value.starts_with('-')) return Unreadable(number, "negative " + keyword);
            int size = 0;
            if (!ParseCount(value, size)) return Unreadable(number, "the " + keyword + " is not a number");
            (keyword == "width" ? puzzle.width : puzzle.height) = size;
            (keyword == "width" ? haveWidth : haveHeight) = true;
            // Hands what has been read to ToRecord at once, so a huge count never drives the rows
            // or columns loop.
            if (size > kMaxWidth) return ToRecord(puzzle, record);
        } else if (keyword == "rows" || keyword == "columns") {
            const bool rows = keyword == "rows";
            // The block's line count comes from the size, so it must be known first; a repeated
            // block replaces the earlier one through the clear below.
            if (!(rows ? haveHeight : haveWidth))
                return Unreadable(number, "\"" + keyword + "\" before the " + (rows ? "height" : "width"));
            auto& out = rows ? puzzle.rows : puzzle.columns;
            out.clear();
            const int count = rows ? puzzle.height : puzzle.width;
            for (int n = 0; n < count; ++n) {
                // Clue lines advance the outer index past the block; running out reports the
                // file's last line.
                if (++i >= lines.size())
                    return Unreadable(static_cast<int>(lines.size()),
                                      "the file ends after " + std::to_string(n) + " of " +
                                          std::to_string(count) + " " + keyword);
                out.emplace_back();
                // Colour files give each block its colour by name or letter ("1 red", "2a").
                const std::string_view clues = TrimBlanks(lines[i]);
                // The mask keeps the value in unsigned char range for isalpha, even for bytes
                // above 0x7F.
                if (std::any_of(clues.begin(), clues.end(), [](char c) { return std::isalpha(c & 0xFF); }))
                    return Unreadable(static_cast<int>(i) + 1, "a colour puzzle (the clues \"" +
                                                                   std::string(clues.substr(0, 20)) +
                                                                   "\"): only black and white are read");
                if (auto read = ParseClueLine(lines[i], static_cast<int>(i) + 1, out.back()); !read)
                    return read;
            }
        } else if (keyword == "goal" || keyword == "saved") {
            const bool saved = keyword == "saved";
            if (!haveWidth || !haveHeight) return Unreadable(number, "\"" + keyword + "\" before the size");
            // A later saved grid is still read, so its lines are consumed and its cells checked,
            // then thrown away.
            if (saved && !puzzle.saved.empty()) {
                std::vector<std::uint8_t> ignored; // the first saved grid is the one resumed
                if (auto read = ReadGrid(lines, i, value, puzzle.width * puzzle.height, true, ignored); !read)
                    return read;
                continue;
            }
            // A repeated goal replaces the earlier one, since ReadGrid clears its target.
            if (auto read = ReadGrid(lines, i, value, puzzle.width * puzzle.height, saved,
                                     saved ? puzzle.saved : puzzle.picture);
                !read)
                return read;
        } else if (keyword == "color" || keyword == "colour") {
            // Only the first word is the colour name; anything but black or white ends the parse.
            const std::string name = Lower(value.substr(0, value.find_first_of(" \t")));
            if (name != "black" && name != "white")
                return Unreadable(number, "a colour puzzle (colour \"" + name.substr(0, 20) +
                                              "\"): only black and white are read");
        } else if (keyword == "title") {
            puzzle.comment.title = PropertyText(value);
        } else if (keyword == "by") {
            puzzle.comment.author = PropertyText(value);
        } else if (keyword == "copyright") {
            puzzle.comment.copyright = PropertyText(value);
        } else if (keyword == "license") {
            puzzle.comment.license = PropertyText(value);
        } else if (keyword == "comment") {
            // Each "comment" line adds one free line, kept in file order; repeated properties
            // above keep the last value.
            puzzle.comment.text.push_back(PropertyText(value));
        }
    }
    // Checked after the loop because keywords come in any order; with neither clue block, ToRecord
    // demands a goal instead.
    if (!haveWidth || !haveHeight) return Unreadable(0, "no width and height");
    if (puzzle.rows.empty() != puzzle.columns.empty())
        return Unreadable(0, puzzle.rows.empty() ? "columns but no rows" : "rows but no columns");
    return ToRecord(puzzle, record);
}

Result<> FormatNon(const PuzzleRecord& record, std::string& text) {
    PlainPuzzle puzzle;
    if (auto fits = FromRecord(record, kNon, puzzle); !fits) return fits;
    std::string out;
    const CommentParts& comment = puzzle.comment;
    if (!comment.title.empty()) out += "title " + Quoted(comment.title) + "\n";
    if (!comment.author.empty()) out += "by " + Quoted(comment.author) + "\n";
    if (!comment.copyright.empty()) out += "copyright " + Quoted(comment.copyright) + "\n";
    if (!comment.license.empty()) out += "license " + Quoted(comment.license) + "\n";
    for (const std::string& line : comment.text)
        out += "comment " + Quoted(line) + "\n";
    out +=
        "width " + std::to_string(puzzle.width) + "\nheight " + std::to_string(puzzle.height) + "\n\nrows\n";
    // One line per row, counts joined by commas; an empty line is written as "0", which
    // ParseClueLine reads back as no clues.
    for (const auto& clues : puzzle.rows)
        out += ClueLineText(clues, ",") + "\n";
    out += "\ncolumns\n";
    for (const auto& clues : puzzle.columns)
        out += ClueLineText(clues, ",") + "\n";
    if (!puzzle.picture.empty()) {
        // The whole goal goes on one quoted line, row after row; ReadGrid takes cells from the
        // keyword's own line.
        out += "\ngoal \"";
        for (const std::uint8_t cell : puzzle.picture)
            out += cell ? '1' : '0';
        out += "\"\n";
    }
    if (!puzzle.saved.empty()) {
        out += "saved \"";
        for (const std::uint8_t cell : puzzle.saved)
            out += cell == WorkFilled ? '1' : cell == WorkEmpty ? '0' : '?';
        out += "\"\n";
    }
    text = std::move(out);
    return {};
}

} // namespace tg::formats
