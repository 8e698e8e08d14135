#pragma once

namespace tg {

// A cell of a puzzle's picture, or none (a negative row or column): what the picture editor draws
// on and what the picture monitor tests around.
struct PictureCell {
    int row = -1;
    int column = -1;
    bool none() const { return row < 0 || column < 0; }
    bool operator==(const PictureCell&) const = default;
};

// Visits the cells of a one-cell-wide straight line from a to b, both ends included, in order;
// each step moves to one of the eight neighbours (Bresenham, integers only). The drawing tools'
// lines and the cells a fast drag skips between two pointer positions are both walked this way.
template <class Visit> void ForEachCellOnLine(PictureCell a, PictureCell b, Visit visit) {
    const int dx = b.column > a.column ? b.column - a.column : a.column - b.column;
    const int dy = -(b.row > a.row ? b.row - a.row : a.row - b.row);
    const int stepX = a.column < b.column ? 1 : -1;
    const int stepY = a.row < b.row ? 1 : -1;
    // The error term tracks how far the cells walked lie off the true line.
    int error = dx + dy;
    PictureCell at = a;
    for (;;) {
        visit(at);
        if (at == b) break;
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            at.column += stepX;
        }
        if (twice <= dx) {
            error += dx;
            at.row += stepY;
        }
    }
}

} // namespace tg
