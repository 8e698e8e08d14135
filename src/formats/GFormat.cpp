#include "formats/FormatCodecs.h"
#include "formats/PlainPuzzle.h"

namespace tg::formats {
namespace {

const FormatHolds kG{.name = ".g", .comment = true, .fields = {}};

bool StartsSection(std::string_view line) {
    return line.starts_with(':');
}

// A clue line of numbers; a letter glued to a number gives the block a colour.
Result<> ReadClue(std::string_view line, int number, std::vector<ClueToken>& clues) {
    for (std::size_t k = 0; k + 1 < line.size(); ++k) {
        const bool digit = line[k] >= '0' && line[k] <= '9';
        const char next = line[k + 1];
        if (digit && next != ' ' && next != '\t' && next != ',' && (next < '0' || next > '9'))
            return Unreadable(number, "a colour puzzle (a block of colour \"" + std::string(1, next) +
                                          "\"): only black and white are read");
    }
    return ParseClueLine(line, number, clues);
}

} // namespace

// Lines before the first ":" line are the header: "#" followed by a blank (or nothing) is the
// comment, "#d" declares colours and "#t" a triangular grid, which are refused; other text there is
// the file's own notes and is skipped. Rows follow the ":" line up to the next one, columns after it
// up to a closing ":" line or the end; without the closing line, blank lines at the very end are
// whitespace, not columns.
Result<> ParseG(std::string_view bytes, PuzzleRecord& record) {
    const std::vector<std::string_view> lines = SplitLines(bytes);
    PlainPuzzle puzzle;
    std::size_t i = 0;
    for (; i < lines.size() && !StartsSection(lines[i]); ++i) {
        const std::string_view line = lines[i];
        if (!line.starts_with('#')) continue;
        if (line.size() == 1 || line[1] == ' ') {
            puzzle.comment.text.emplace_back(line.substr(line.size() > 1 ? 2 : 1));
        } else if (line[1] == 'd' || line[1] == 'D') {
            return Unreadable(static_cast<int>(i) + 1, "a colour puzzle (#d): only black and white are read");
        } else if (line[1] == 't' || line[1] == 'T') {
            return Unreadable(static_cast<int>(i) + 1, "a triangular grid (#t) is not read");
        }
    }
    if (i == lines.size()) return Unreadable(0, "no \": rows\" line");
    std::size_t columns = i + 1;
    while (columns < lines.size() && !StartsSection(lines[columns]))
        ++columns;
    if (columns == lines.size()) return Unreadable(static_cast<int>(lines.size()), "no \": columns\" line");
    std::size_t end = columns + 1;
    while (end < lines.size() && !StartsSection(lines[end]))
        ++end;
    std::size_t last = end;
    while (end == lines.size() && last > columns + 1 && IsBlank(lines[last - 1]))
        --last;
    for (std::size_t k = i + 1; k < columns; ++k) {
        puzzle.rows.emplace_back();
        if (auto read = ReadClue(lines[k], static_cast<int>(k) + 1, puzzle.rows.back()); !read) return read;
    }
    for (std::size_t k = columns + 1; k < last; ++k) {
        puzzle.columns.emplace_back();
        if (auto read = ReadClue(lines[k], static_cast<int>(k) + 1, puzzle.columns.back()); !read)
            return read;
    }
    puzzle.height = static_cast<int>(puzzle.rows.size());
    puzzle.width = static_cast<int>(puzzle.columns.size());
    return ToRecord(puzzle, record);
}

// An empty line is written empty, as other solvers read it (they refuse a "0"); a closing ":"
// line follows when the last column is empty, so that it is not taken for trailing whitespace.
Result<> FormatG(const PuzzleRecord& record, std::string& text) {
    PlainPuzzle puzzle;
    if (auto fits = FromRecord(record, kG, puzzle); !fits) return fits;
    std::string out;
    for (const std::string& line : puzzle.comment.text)
        out += line.empty() ? "#\n" : "# " + line + "\n";
    out += ": rows\n";
    const auto line = [](const std::vector<ClueToken>& clues) {
        return clues.empty() ? std::string("\n") : ClueLineText(clues, " ") + "\n";
    };
    for (const auto& clues : puzzle.rows)
        out += line(clues);
    out += ": columns\n";
    for (const auto& clues : puzzle.columns)
        out += line(clues);
    if (puzzle.columns.back().empty()) out += ":\n";
    text = std::move(out);
    return {};
}

} // namespace tg::formats
