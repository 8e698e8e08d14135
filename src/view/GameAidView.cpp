/*
 * Turns the play aids' results into marks placed on the grid or on a clue area, and paints each
 * mark as a small picture inside one cell. FlagsMarks and PositionMarks lay out the clue line with
 * LayoutClueLine to find which clue cells show a token's blocks, then emit AidMarks carrying area,
 * line, cell and picture. AidRect maps a mark to a cell-sized square through GridMetrics, and
 * PaintAid draws inside that square. A frame spanning several clue cells is one mark per cell, and
 * the openBefore/openAfter flags leave out the shared sides so that neighbouring marks read as one
 * frame.
 */
#include "view/GameAidView.h"

#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <array>

namespace tg {

namespace {

// The clue cell of every block of a clue line: a group takes one cell per block.
struct BlockCells {
    // Only the first `tokens` entries hold what LayoutClueLine placed; the rest keep their
    // value-initialised defaults.
    std::array<PlacedClue, kMaxLineTokens> placed{};
    int tokens = 0;
    // The clue cell of token `token`'s block `block` (blocks counted along the whole line); -1 when
    // it is not shown.
    int Cell(int token, int block) const {
        // A negative token, or one past the laid-out tokens, has no cell.
        if (token < 0 || token >= tokens) return -1;
        // `first` counts the blocks of the earlier tokens: with tokens of 1, 3 and 1 cells, token
        // 2's first block is block 4.
        int first = 0;
        for (int t = 0; t < token; ++t)
            first += placed[static_cast<std::size_t>(t)].cells;
        const PlacedClue& clue = placed[static_cast<std::size_t>(token)];
        // A token laid out with a negative first cell is not on show.
        if (clue.firstCell < 0) return -1;
        // A block beyond the token's range is pinned to its nearest cell: with `first` 4 and a
        // 3-cell token, block 9 gives 9 - 4 = 5, clamped to 2.
        const int within = std::clamp(block - first, 0, clue.cells - 1);
        return clue.firstCell + within;
    }
};

BlockCells PlaceLine(const ClueLine& clues, int depth) {
    BlockCells cells;
    cells.tokens = LayoutClueLine(clues, depth, cells.placed);
    return cells;
}

} // namespace

// Every rectangle is one cell square. On the grid, x comes from the column (cell) and y from the
// row (line). A row clue takes its x from the clue cell, and a column clue takes its y from the
// clue cell. Any other area gives an empty rectangle.
QRect AidRect(const GridMetrics& m, const AidMark& mark) {
    switch (mark.area) {
    case ViewArea::Main:
        return {CellStart(m, mark.cell), CellStart(m, mark.line), m.cell, m.cell};
    case ViewArea::Rows:
        return {ClueCellStart(m, mark.cell), CellStart(m, mark.line), m.cell, m.cell};
    case ViewArea::Columns:
        return {CellStart(m, mark.line), ClueCellStart(m, mark.cell), m.cell, m.cell};
    }
    return {};
}

void PaintAid(QPainter& p, const GridMetrics& m, const AidMark& mark) {
    const QRect r = AidRect(m, mark);
    // `s` is a third of the cell but at least 3 px: a 20-px cell gives s = 6, so the circles below
    // get a radius of 6 / 2 + 1 = 4.
    const int s = std::max(3, m.cell / 3);
    const QPoint c = r.center();
    // Pen, brush and antialiasing change per picture; save and restore keep these changes away
    // from the caller's painter.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    switch (mark.picture) {
    case AidPicture::Yellow:
        p.setPen(QPen(QColor(150, 120, 0), 1));
        p.setBrush(QColor(255, 220, 0));
        p.drawEllipse(c, s / 2 + 1, s / 2 + 1);
        break;
    case AidPicture::GreenEmpty:
        p.setPen(QPen(QColor(0, 150, 40), 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, s / 2 + 1, s / 2 + 1);
        break;
    case AidPicture::GreenFlag: {
        p.setPen(QPen(QColor(30, 30, 30), 1));
        // The pole stands s/2 left of centre and is 2s tall; the pennant runs from its top to the
        // centre height, reaching s + 1 px to the right.
        const int pole = c.x() - s / 2;
        p.drawLine(pole, c.y() - s, pole, c.y() + s);
        QPolygon pennant;
        pennant << QPoint(pole + 1, c.y() - s) << QPoint(pole + s + 2, c.y() - s / 2)
                << QPoint(pole + 1, c.y());
        p.setBrush(QColor(20, 170, 50));
        p.drawPolygon(pennant);
        break;
    }
    case AidPicture::Error:
        p.setPen(QPen(QColor(220, 20, 20), 2));
        p.drawLine(c + QPoint(-s / 2, -s / 2), c + QPoint(s / 2, s / 2));
        p.drawLine(c + QPoint(-s / 2, s / 2), c + QPoint(s / 2, -s / 2));
        break;
    case AidPicture::RedFrame:
    case AidPicture::GreenFrame: {
        // Frames are drawn without antialiasing, so their straight 2-pixel sides are not blended.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(mark.picture == AidPicture::RedFrame ? QColor(225, 25, 25) : QColor(20, 170, 50), 2));
        // The frame is inset one pixel inside the cell square.
        const QRect f = r.adjusted(1, 1, -1, -1);
        // Every area but Columns, the grid included, is framed as a row: open sides are left and
        // right. A column frame opens at the top and bottom instead.
        const bool rows = mark.area != ViewArea::Columns;
        // The sides along the line are always drawn; an open side is the one facing the other
        // middle block of an even group.
        if (rows) {
            p.drawLine(f.topLeft(), f.topRight());
            p.drawLine(f.bottomLeft(), f.bottomRight());
            if (!mark.openBefore) p.drawLine(f.topLeft(), f.bottomLeft());
            if (!mark.openAfter) p.drawLine(f.topRight(), f.bottomRight());
        } else {
            p.drawLine(f.topLeft(), f.bottomLeft());
            p.drawLine(f.topRight(), f.bottomRight());
            if (!mark.openBefore) p.drawLine(f.topLeft(), f.topRight());
            if (!mark.openAfter) p.drawLine(f.bottomLeft(), f.bottomRight());
        }
        break;
    }
    }
    p.restore();
}

std::vector<AidMark> FlagsMarks(const ClueTable& rows, const ClueTable& columns, int height, int rowDepth,
                                int columnDepth, int line, const FlagsDisplay& display) {
    std::vector<AidMark> marks;
    const bool row = line < height;
    const int index = row ? line : line - height;
    // Each of the kMaxWidth display entries is checked; None entries give no mark.
    for (int cell = 0; cell < kMaxWidth; ++cell) {
        const FlagPicture flag = display.cells[static_cast<std::size_t>(cell)];
        if (flag == FlagPicture::None) continue;
        AidMark mark;
        mark.line = row ? index : cell;
        mark.cell = row ? cell : index;
        mark.picture = flag == FlagPicture::Yellow       ? AidPicture::Yellow
                       : flag == FlagPicture::GreenEmpty ? AidPicture::GreenEmpty
                       : flag == FlagPicture::GreenFlag  ? AidPicture::GreenFlag
                                                         : AidPicture::Error;
        marks.push_back(mark);
    }
    // Each token named in redFrames is framed over all its clue cells, one mark per cell. A 3-cell
    // group gets (openBefore, openAfter) of (false, true), (true, true) and (true, false). Unknown
    // or hidden tokens are skipped.
    const ClueLine& clues = (row ? rows : columns)[static_cast<std::size_t>(index)];
    const BlockCells cells = PlaceLine(clues, row ? rowDepth : columnDepth);
    for (int token : display.redFrames) {
        if (token < 0 || token >= cells.tokens) continue;
        const PlacedClue& clue = cells.placed[static_cast<std::size_t>(token)];
        if (clue.firstCell < 0) continue;
        for (int k = 0; k < clue.cells; ++k) {
            AidMark mark;
            mark.area = row ? ViewArea::Rows : ViewArea::Columns;
            mark.line = index;
            mark.cell = clue.firstCell + k;
            mark.picture = AidPicture::RedFrame;
            mark.openBefore = k > 0;
            mark.openAfter = k + 1 < clue.cells;
            marks.push_back(mark);
        }
    }
    return marks;
}

// Each frame's token and block go through BlockCells::Cell to a single clue cell, and frames whose
// token is not shown are dropped. The open sides are copied from the frame as given.
std::vector<AidMark> PositionMarks(const ClueLine& clues, bool row, int line, int depth,
                                   const std::vector<BlockFrame>& frames) {
    std::vector<AidMark> marks;
    const BlockCells cells = PlaceLine(clues, depth);
    for (const BlockFrame& frame : frames) {
        const int cell = cells.Cell(frame.token, frame.block);
        if (cell < 0) continue;
        AidMark mark;
        mark.area = row ? ViewArea::Rows : ViewArea::Columns;
        mark.line = line;
        mark.cell = cell;
        mark.picture = frame.red ? AidPicture::RedFrame : AidPicture::GreenFrame;
        mark.openAfter = frame.openAfter;
        mark.openBefore = frame.openBefore;
        marks.push_back(mark);
    }
    return marks;
}

} // namespace tg
