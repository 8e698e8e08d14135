#pragma once

#include "game/GameAids.h"
#include "layout/Geometry.h"
#include "model/PuzzleDocument.h"
#include "view/Renderer.h"

#include <QRect>

#include <cstdint>
#include <vector>

class QPainter;

namespace tg {

// The small pictures the play aids put over a game window.
enum class AidPicture : std::uint8_t {
    Yellow,     // the pointed clue can cover the cell
    GreenEmpty, // the cell is certainly empty
    GreenFlag,  // the cell certainly belongs to the pointed clue
    Error,      // the line is wrong
    RedFrame,   // a clue cell: the pointed cell certainly belongs to it (or a clue to look at)
    GreenFrame, // a clue cell: it may cover the pointed cell
};

// One aid picture: on the grid at (line = row, cell = column); on a clue area at (line, the clue
// cell's position across the area).
struct AidMark {
    ViewArea area = ViewArea::Main;
    int line = 0;
    int cell = 0;
    AidPicture picture = AidPicture::Yellow;
    bool openAfter = false; // a frame left open on its right (row clues) or bottom side
    bool openBefore = false;
};

// No more aid pictures than this are on show at once.
inline constexpr int kMaxAidPictures = 121;

// The area pixels an aid picture covers.
QRect AidRect(const GridMetrics& m, const AidMark& mark);
void PaintAid(QPainter& p, const GridMetrics& m, const AidMark& mark);

// The flags display of clue `clue` of `line` (rows first, then columns) as pictures: one per cell
// of the line, and red frames on the clues it names. `rows` and `columns` are the clue tables on
// show, `depth` the clue areas' depths.
std::vector<AidMark> FlagsMarks(const ClueTable& rows, const ClueTable& columns, int height, int rowDepth,
                                int columnDepth, int line, const FlagsDisplay& display);

// Position on digits: the frames on the clue cells of the blocks of a row (or a column).
std::vector<AidMark> PositionMarks(const ClueLine& clues, bool row, int line, int depth,
                                   const std::vector<BlockFrame>& frames);

} // namespace tg
