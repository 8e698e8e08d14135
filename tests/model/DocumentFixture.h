#pragma once

// Small builders that let document tests read like the puzzle: clue lines as typed text, pictures
// as rows of '#' and '.'.

#include "model/ClueText.h"
#include "model/DocumentOps.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tg::test {

// Documents are a few hundred kilobytes; keep them off the stack.
inline std::unique_ptr<PuzzleDocument> NewDocument(int width = 20, int height = 20) {
    auto doc = std::make_unique<PuzzleDocument>();
    CreateDocument(*doc);
    doc->width = static_cast<std::int16_t>(width);
    doc->height = static_cast<std::int16_t>(height);
    return doc;
}

// Writes the tokens of `text`, typed as in the clue editor, and an end value into `line`. A row
// of a case table that does not parse fails the test: it would test some other clue.
inline void SetLine(ClueLine& line, const std::string& text, ClueToken end = EndOfLine) {
    line.fill(0);
    const Result<int> read = ParseClueTokens(text, line);
    if (!read) {
        ADD_FAILURE() << "clue \"" << text << "\" does not parse: " << read.error().reason;
        return;
    }
    if (static_cast<std::size_t>(read.value()) < line.size()) line[read.value()] = end;
}

inline void SetTable(ClueTable& table, const std::vector<std::string>& lines) {
    table.fill({});
    for (std::size_t i = 0; i < lines.size(); ++i)
        SetLine(table[i], lines[i], i + 1 == lines.size() ? EndOfLastLine : EndOfLine);
}

// The tokens of a line up to its end value, formatted and joined by blanks.
inline std::string LineText(const ClueLine& line) {
    std::string text;
    for (int i = 0; i < LineTokenCount(line); ++i) {
        if (!text.empty()) text += ' ';
        text += FormatToken(line[static_cast<std::size_t>(i)]);
    }
    return text;
}

inline std::vector<std::string> TableText(const ClueTable& table, int lines) {
    std::vector<std::string> out;
    for (int i = 0; i < lines; ++i)
        out.push_back(LineText(table[static_cast<std::size_t>(i)]));
    return out;
}

// Sets size and both tables: one entry per row, one per column.
inline void SetClues(PuzzleDocument& doc, const std::vector<std::string>& rows,
                     const std::vector<std::string>& columns) {
    doc.height = static_cast<std::int16_t>(rows.size());
    doc.width = static_cast<std::int16_t>(columns.size());
    SetTable(doc.RowClues, rows);
    SetTable(doc.ColumnClues, columns);
}

// '#' is a filled cell (1 unless `filled` says otherwise), anything else empty.
inline void SetPicture(CellGrid& grid, const std::vector<std::string>& rows, std::uint8_t filled = 1) {
    grid.fill(0);
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            grid[static_cast<std::size_t>(CellIndex(static_cast<int>(r), static_cast<int>(c)))] =
                rows[r][c] == '#' ? filled : 0;
}

} // namespace tg::test
