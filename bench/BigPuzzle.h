#pragma once

// The largest puzzle a window holds, 120 x 120, with full clue areas: a random picture of which
// two cells in five are filled, its clues, and a working grid of all three display codes.
#include "model/DocumentOps.h"

#include <cstdint>
#include <memory>
#include <random>

namespace tg::bench {

inline std::unique_ptr<PuzzleDocument> BigPuzzle(int cell) {
    auto doc = std::make_unique<PuzzleDocument>();
    CreateDocument(*doc);
    doc->width = doc->height = 120;
    std::mt19937 random(7);
    for (int r = 0; r < 120; ++r)
        for (int c = 0; c < 120; ++c)
            doc->PictureGrid[static_cast<std::size_t>(CellIndex(r, c))] = (random() % 5 < 2) ? 1 : 0;
    CluesFromPicture(*doc);
    Recount(*doc);
    for (std::size_t i = 0; i < doc->WorkGrid.size(); ++i)
        doc->WorkGrid[i] = static_cast<std::uint8_t>(random() % 3);
    doc->cellSize = static_cast<std::int16_t>(cell);
    return doc;
}

} // namespace tg::bench
