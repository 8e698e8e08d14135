/*
 * Reads and writes the .mk text form: a "height width" line, the row clues, a line holding only
 * "#", then the column clues. ParseMk finds the size line and the "#" line and lets ReadSection
 * check and read each side's clue lines; FormatMk writes the same layout once FromRecord has
 * checked the record against kMk.
 */
#include "formats/FormatCodecs.h"
#include "formats/PlainPuzzle.h"

namespace tg::formats {
namespace {

const FormatHolds kMk{.name = ".mk", .fields = {}};

// The clue lines from `first` up to `end`; blank lines past the count the size gives are taken for
// trailing whitespace, not for empty lines.
Result<> ReadSection(const std::vector<std::string_view>& lines, std::size_t first, std::size_t end,
                     int count, const char* what, std::vector<std::vector<ClueToken>>& out) {
    // Only blank lines beyond the count are dropped, from the end: with a count of 3 and five
    // lines whose last two are blank, end moves back by 2; a blank line within the count stays a
    // clue line.
    while (end > first && end - first > static_cast<std::size_t>(count) && IsBlank(lines[end - 1]))
        --end;
    // The line number given is end, the 1-based number of the last line kept.
    if (end - first != static_cast<std::size_t>(count))
        return Unreadable(static_cast<int>(end), std::to_string(end - first) + " " + what +
                                                     " lines, the size says " + std::to_string(count));
    for (std::size_t i = first; i < end; ++i) {
        out.emplace_back();
        if (auto read = ParseClueLine(lines[i], static_cast<int>(i) + 1, out.back()); !read) return read;
    }
    return {};
}

} // namespace

Result<> ParseMk(std::string_view bytes, PuzzleRecord& record) {
    const std::vector<std::string_view> lines = SplitLines(bytes);
    std::size_t i = 0;
    while (i < lines.size() && IsBlank(lines[i]))
        ++i;
    if (i == lines.size()) return Unreadable(0, "no size line");
    std::vector<ClueToken> size;
    // The size line goes through the clue-line reader, so it must yield exactly two numbers.
    if (auto read = ParseClueLine(lines[i], static_cast<int>(i) + 1, size); !read) return read;
    if (size.size() != 2) return Unreadable(static_cast<int>(i) + 1, "the size line is not \"height width\"");
    PlainPuzzle puzzle;
    puzzle.height = size[0];
    puzzle.width = size[1];
    // A size past the maximum goes straight to ToRecord without looking for "#".
    if (puzzle.width > kMaxWidth || puzzle.height > kMaxHeight) return ToRecord(puzzle, record);
    std::size_t hash = i + 1;
    while (hash < lines.size() && TrimBlanks(lines[hash]) != "#")
        ++hash;
    if (hash == lines.size())
        return Unreadable(static_cast<int>(lines.size()), "no \"#\" line before the columns");
    if (auto read = ReadSection(lines, i + 1, hash, puzzle.height, "row", puzzle.rows); !read) return read;
    if (auto read = ReadSection(lines, hash + 1, lines.size(), puzzle.width, "column", puzzle.columns); !read)
        return read;
    return ToRecord(puzzle, record);
}

Result<> FormatMk(const PuzzleRecord& record, std::string& text) {
    PlainPuzzle puzzle;
    if (auto fits = FromRecord(record, kMk, puzzle); !fits) return fits;
    std::string out = std::to_string(puzzle.height) + " " + std::to_string(puzzle.width) + "\n";
    for (const auto& clues : puzzle.rows)
        out += ClueLineText(clues, " ") + "\n";
    out += "#\n";
    for (const auto& clues : puzzle.columns)
        out += ClueLineText(clues, " ") + "\n";
    text = std::move(out);
    return {};
}

} // namespace tg::formats
