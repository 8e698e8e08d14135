#pragma once

#include "game/GameBoard.h"
#include "model/DocumentOps.h"

#include <memory>
#include <string>
#include <vector>

namespace tg::test {

// A puzzle made from a picture ('#' filled), in table mode, its solution not yet known.
inline std::unique_ptr<PuzzleDocument> GamePuzzle(const std::vector<std::string>& picture) {
    auto doc = std::make_unique<PuzzleDocument>();
    CreateDocument(*doc);
    doc->height = static_cast<std::int16_t>(picture.size());
    doc->width = static_cast<std::int16_t>(picture[0].size());
    for (int r = 0; r < doc->height; ++r)
        for (int c = 0; c < doc->width; ++c)
            doc->PictureGrid[CellIndex(r, c)] = picture[r][c] == '#' ? 1 : 0;
    CluesFromPicture(*doc);
    doc->PictureGrid.fill(0);
    doc->mode = ModeTable;
    Recount(*doc);
    return doc;
}

// Board rows: '?' unknown, '.' empty, '#' filled, 'e' empty by the hint, 'f' filled by the hint.
inline void SetBoard(PuzzleDocument& doc, const std::vector<std::string>& rows) {
    const std::string codes = "?.#ef";
    for (int r = 0; r < doc.height; ++r)
        for (int c = 0; c < doc.width; ++c)
            doc.WorkGrid[CellIndex(r, c)] = static_cast<std::uint8_t>(codes.find(rows[r][c]));
}

inline std::vector<std::string> BoardText(const PuzzleDocument& doc) {
    const std::string codes = "?.#ef";
    std::vector<std::string> rows;
    for (int r = 0; r < doc.height; ++r) {
        std::string row;
        for (int c = 0; c < doc.width; ++c)
            row += codes[doc.WorkGrid[CellIndex(r, c)] % 5];
        rows.push_back(row);
    }
    return rows;
}

} // namespace tg::test
