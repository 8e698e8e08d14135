#pragma once

#include "model/DocumentOps.h"
#include "solver/LogicRun.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace tg {

// Failure messages name a run's kind and result by their stored numbers.
inline std::ostream& operator<<(std::ostream& out, RunKind kind) {
    return out << static_cast<int>(kind);
}
inline std::ostream& operator<<(std::ostream& out, RunResult result) {
    return out << static_cast<int>(result);
}

} // namespace tg

namespace tg::test {

// A puzzle in table mode whose clues come from a picture of '#' and '.' rows.
inline std::unique_ptr<PuzzleDocument> PuzzleFromPicture(const std::vector<std::string>& picture) {
    auto doc = std::make_unique<PuzzleDocument>();
    CreateDocument(*doc);
    doc->height = static_cast<std::int16_t>(picture.size());
    doc->width = static_cast<std::int16_t>(picture.empty() ? 0 : picture[0].size());
    for (int r = 0; r < doc->height; ++r)
        for (int c = 0; c < doc->width; ++c)
            doc->PictureGrid[CellIndex(r, c)] = picture[r][c] == '#' ? 1 : 0;
    CluesFromPicture(*doc);
    doc->mode = ModeTable;
    Recount(*doc);
    return doc;
}

// The solve grids as rows of '#', '.' and '?'.
inline std::vector<std::string> SolvedRows(const PuzzleDocument& doc) {
    return SolveGridText(doc);
}

} // namespace tg::test
