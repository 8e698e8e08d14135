/*
 * Reads and writes the .nin text form: a "width height" line, then one line per row and per column
 * with no separator. Lines whose first non-blank character is "#" are comments and are skipped
 * anywhere, but after the size line a blank line is a clue line, not a gap. FormatNin writes the
 * sizes and all clue lines in that order once FromRecord has checked the record against kNin.
 */
#include "formats/FormatCodecs.h"
#include "formats/PlainPuzzle.h"

namespace tg::formats {
namespace {

const FormatHolds kNin{.name = ".nin", .fields = {}};

bool IsComment(std::string_view line) {
    return TrimBlanks(line).starts_with('#');
}

} // namespace

// "W H" on the first line that is neither blank nor a "#" comment; then one line per row and per
// column, each of them literal: a blank line is an empty clue, as "0" is.
Result<> ParseNin(std::string_view bytes, PuzzleRecord& record) {
    const std::vector<std::string_view> lines = SplitLines(bytes);
    std::size_t i = 0;
    while (i < lines.size() && (IsBlank(lines[i]) || IsComment(lines[i])))
        ++i;
    if (i == lines.size()) return Unreadable(0, "no size line");
    std::vector<ClueToken> size;
    if (auto read = ParseClueLine(lines[i], static_cast<int>(i) + 1, size); !read) return read;
    if (size.size() != 2) return Unreadable(static_cast<int>(i) + 1, "the size line is not \"width height\"");
    PlainPuzzle puzzle;
    puzzle.width = size[0];
    puzzle.height = size[1];
    if (puzzle.width > kMaxWidth || puzzle.height > kMaxHeight) return ToRecord(puzzle, record);
    // Steps past the size line; the loop below advances i with n, one file line per clue line.
    ++i;
    const int total = puzzle.width + puzzle.height;
    for (int n = 0; n < total; ++n, ++i) {
        while (i < lines.size() && IsComment(lines[i]))
            ++i;
        // Only comments are skipped here, so a file that ends early reports how many of the width
        // + height lines it held, such as 3 of 10.
        if (i >= lines.size())
            return Unreadable(static_cast<int>(lines.size()), "the file ends after " + std::to_string(n) +
                                                                  " of " + std::to_string(total) +
                                                                  " clue lines");
        auto& out = n < puzzle.height ? puzzle.rows : puzzle.columns;
        out.emplace_back();
        if (auto read = ParseClueLine(lines[i], static_cast<int>(i) + 1, out.back()); !read) return read;
    }
    // After the last clue only blank and comment lines may follow.
    for (; i < lines.size(); ++i)
        if (!IsBlank(lines[i]) && !IsComment(lines[i]))
            return Unreadable(static_cast<int>(i) + 1, "more clue lines than width + height");
    return ToRecord(puzzle, record);
}

Result<> FormatNin(const PuzzleRecord& record, std::string& text) {
    PlainPuzzle puzzle;
    if (auto fits = FromRecord(record, kNin, puzzle); !fits) return fits;
    std::string out = std::to_string(puzzle.width) + " " + std::to_string(puzzle.height) + "\n";
    for (const auto* lines : {&puzzle.rows, &puzzle.columns})
        for (const auto& clues : *lines)
            out += ClueLineText(clues, " ") + "\n";
    text = std::move(out);
    return {};
}

} // namespace tg::formats
