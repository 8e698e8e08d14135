/*
 * Reads and writes the .cwd text form of a black-and-white puzzle through PlainPuzzle. The reader
 * first indexes the non-blank lines, because blank lines only separate: the first two give the
 * height and the width, and exactly height + width more follow as clue lines, rows first. The
 * writer puts the two sizes on lines of their own, then the rows, a blank line and the columns,
 * and leaves the check of what .cwd can hold to FromRecord with kCwd.
 */
#include "formats/FormatCodecs.h"
#include "formats/PlainPuzzle.h"

namespace tg::formats {
namespace {

const FormatHolds kCwd{.name = ".cwd", .fields = {}};

} // namespace

// The height, the width, then the clue lines: blank lines only separate, so an empty line is "0".
Result<> ParseCwd(std::string_view bytes, PuzzleRecord& record) {
    const std::vector<std::string_view> lines = SplitLines(bytes);
    std::vector<std::size_t> filled;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (!IsBlank(lines[i])) filled.push_back(i);
    PlainPuzzle puzzle;
    for (int k = 0; k < 2; ++k) {
        // A file with fewer than two non-blank lines has no size, and 0 is passed instead of a
        // line number.
        if (filled.size() <= static_cast<std::size_t>(k)) return Unreadable(0, "no height and width lines");
        const std::size_t i = filled[static_cast<std::size_t>(k)];
        if (TrimBlanks(lines[i]).starts_with('-'))
            return Unreadable(static_cast<int>(i) + 1, "negative size");
        if (!ParseCount(lines[i], k == 0 ? puzzle.height : puzzle.width))
            return Unreadable(static_cast<int>(i) + 1,
                              k == 0 ? "the height is not a number" : "the width is not a number");
    }
    // A size outside 1 up to the maximum is handed to ToRecord at once, before any clue line is
    // counted against width + height.
    if (puzzle.width < 1 || puzzle.height < 1 || puzzle.width > kMaxWidth || puzzle.height > kMaxHeight)
        return ToRecord(puzzle, record);
    const std::size_t total = static_cast<std::size_t>(puzzle.width + puzzle.height);
    // Example: height 2 and width 3 need 2 + 5 = 7 non-blank lines; with 6 the message says 4 of 5
    // clue lines. Line numbers made with i + 1 count the blank lines too.
    if (filled.size() < 2 + total)
        return Unreadable(static_cast<int>(lines.size()), "the file ends after " +
                                                              std::to_string(filled.size() - 2) + " of " +
                                                              std::to_string(total) + " clue lines");
    if (filled.size() > 2 + total)
        return Unreadable(static_cast<int>(filled[2 + total]) + 1, "more clue lines than height + width");
    for (std::size_t n = 0; n < total; ++n) {
        const std::size_t i = filled[2 + n];
        // The first height clue lines are the rows, the rest the columns.
        auto& out = n < static_cast<std::size_t>(puzzle.height) ? puzzle.rows : puzzle.columns;
        out.emplace_back();
        if (auto read = ParseClueLine(lines[i], static_cast<int>(i) + 1, out.back()); !read) return read;
    }
    return ToRecord(puzzle, record);
}

// Numbers only, an empty line as "0" (a blank line would only separate).
Result<> FormatCwd(const PuzzleRecord& record, std::string& text) {
    PlainPuzzle puzzle;
    if (auto fits = FromRecord(record, kCwd, puzzle); !fits) return fits;
    std::string out = std::to_string(puzzle.height) + "\n" + std::to_string(puzzle.width) + "\n\n";
    for (const auto& clues : puzzle.rows)
        out += ClueLineText(clues, " ") + "\n";
    out += "\n";
    for (const auto& clues : puzzle.columns)
        out += ClueLineText(clues, " ") + "\n";
    text = std::move(out);
    return {};
}

} // namespace tg::formats
