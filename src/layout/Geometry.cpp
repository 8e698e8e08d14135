/*
 * Maps a puzzle's grid and clue areas to pixel positions and back again. MetricsFor turns a
 * theme's line widths into GridMetrics, and the position functions build every coordinate from
 * those numbers. LayoutView uses them to place the grid, row clues and column clues in one panel.
 * HitTest reads that layout in reverse through GridIndexAt and CluePositionAt. Clue-line
 * placement, the step frame, picture fitting and panel centring use the same metrics and layout.
 */
#include "layout/Geometry.h"

#include <algorithm>
#include <cmath>

namespace tg {

GridMetrics MetricsFor(const ThemeRecord& theme, int cellSize) {
    GridMetrics m;
    m.line = std::clamp(theme.linewid, 0, kMaxLineWidth);
    m.sep = std::clamp(theme.sepwid, 0, kMaxLineWidth);
    m.step = theme.sepstep;
    // A period of at least 1 is needed because IsSeparator and CellStart divide by it.
    if (m.step < 1) {
        m.step = 1;
        m.sep = m.line;
    }
    m.cell = cellSize;
    return m;
}

bool IsSeparator(const GridMetrics& m, int i, int n) {
    return i % m.step == 0 || i == n;
}

int LineWidth(const GridMetrics& m, int i, int n) {
    return IsSeparator(m, i, n) ? m.sep : m.line;
}

int CellStart(const GridMetrics& m, int j) {
    return m.line * (j + 1) + m.cell * j + (m.sep - m.line) * (j / m.step + 1);
}

int LinePosition(const GridMetrics& m, int i, int n) {
    // Line i ends where cell i begins. The closing line n instead sits one separator width before
    // the grid's end.
    return i < n ? CellStart(m, i) - LineWidth(m, i, n) : GridLength(m, n) - m.sep;
}

int GridLength(const GridMetrics& m, int n) {
    const int separators = (n - 1) / m.step + 2;
    return n * m.cell + separators * m.sep + (n + 1 - separators) * m.line;
}

int ClueAreaLength(const GridMetrics& m, int depth) {
    // Each clue cell has one line before it, and there is no closing line.
    return depth * (m.line + m.cell);
}

int ClueCellStart(const GridMetrics& m, int p) {
    return m.line * (p + 1) + m.cell * p;
}

bool LayoutView(const GridMetrics& m, int width, int height, int rowDepth, int columnDepth, ViewLayout& out) {
    if (width < 1 || width > kMaxWidth || height < 1 || height > kMaxHeight) return false;
    if (rowDepth < 1 || rowDepth > kMaxLineTokens || columnDepth < 1 || columnDepth > kMaxLineTokens)
        return false;
    if (m.cell < 1 || m.cell > kMaxCellSize || m.step < 1) return false;
    ViewLayout l;
    l.metrics = m;
    l.width = width;
    l.height = height;
    l.rowDepth = rowDepth;
    l.columnDepth = columnDepth;
    const int gridW = GridLength(m, width);
    const int gridH = GridLength(m, height);
    const int rowW = ClueAreaLength(m, rowDepth);
    const int colH = ClueAreaLength(m, columnDepth);
    // The grid lies right of the row clues and below the column clues, so the top-left corner of
    // size rowW x colH stays empty.
    l.grid = {rowW, colH, gridW, gridH};
    l.rowClues = {0, colH, rowW, gridH};
    l.columnClues = {rowW, 0, gridW, colH};
    l.panelWidth = rowW + gridW;
    l.panelHeight = colH + gridH;
    out = l;
    return true;
}

bool LayoutView(const GridMetrics& m, const PuzzleDocument& doc, ViewLayout& out) {
    return LayoutView(m, doc.width, doc.height, doc.rowClueDepth, doc.columnClueDepth, out);
}

int GridIndexAt(const GridMetrics& m, int v, int count) {
    const int L = m.line, S = m.sep, k = m.step, c = m.cell;
    // Each period of k cells spans (L+c)k+S-L pixels, so this estimate inverts CellStart's average
    // spacing. The two checks below then correct it by at most one cell. With defaults, v=88 gives
    // 430/86=5, and CellStart(5) is 88.
    int j = (v - S) * k / ((L + c) * k + S - L);
    if (j < 0) j = 0; // the estimate only; a negative index has no start to compare with
    // A coordinate before cell j's first pixel goes back one cell. One past cell j's last pixel
    // goes forward, but not beyond count-1.
    if (v < CellStart(m, j) && j > 0) --j;
    if (v > CellStart(m, j) + c && j < count - 1) ++j;
    return j;
}

int CluePositionAt(const GridMetrics& m, int v) {
    const int L = m.line, c = m.cell;
    // Clue cells repeat every L+c pixels, so division finds the cell. The checks move line pixels
    // to a neighbour. Nothing stops p from passing the depth; HitTest clamps it.
    int p = (v - L) / (L + c);
    if (v < ClueCellStart(m, p) && p > 0) --p;
    if (v > ClueCellStart(m, p) + c) ++p;
    return p;
}

int EdgeZoneAt(const ViewLayout& l, int x, int y) {
    const PixelRect& g = l.grid;
    // Left and right bands are tested over the whole height from 0, so they reach up beside the
    // column clues. Top and bottom bands likewise reach left beside the row clues. A corner pixel
    // goes to whichever test comes first, in the order left, top, right, bottom.
    const bool besideRows = y >= 0 && y <= g.bottom();
    const bool besideColumns = x >= 0 && x <= g.right();
    if (besideRows && x >= g.x && x < g.x + kEdgeZonePixels) return EdgeLeft;
    if (besideColumns && y >= g.y && y < g.y + kEdgeZonePixels) return EdgeTop;
    if (besideRows && x <= g.right() && x > g.right() - kEdgeZonePixels) return EdgeRight;
    if (besideColumns && y <= g.bottom() && y > g.bottom() - kEdgeZonePixels) return EdgeBottom;
    return EdgeNone;
}

HitResult HitTest(const ViewLayout& l, int x, int y, bool selectionMove) {
    const GridMetrics& m = l.metrics;
    HitResult hit;
    // The grid's box is not checked here, so a drag outside the grid still yields a cell, which is
    // clamped below.
    if (selectionMove) {
        hit.area = HitGrid;
        hit.column = GridIndexAt(m, x - l.grid.x, l.width);
        hit.row = GridIndexAt(m, y - l.grid.y, l.height);
    } else if (l.grid.ContainsInclusive(x, y)) {
        hit.area = HitGrid;
        hit.column = GridIndexAt(m, x - l.grid.x, l.width);
        hit.row = GridIndexAt(m, y - l.grid.y, l.height);
    } else if (l.rowClues.ContainsInclusive(x, y)) {
        hit.area = HitRowClues;
        hit.column = CluePositionAt(m, x - l.rowClues.x);
        hit.row = GridIndexAt(m, y - l.rowClues.y, l.height);
    } else if (l.columnClues.ContainsInclusive(x, y)) {
        hit.area = HitColumnClues;
        hit.column = GridIndexAt(m, x - l.columnClues.x, l.width);
        hit.row = CluePositionAt(m, y - l.columnClues.y);
    } else {
        hit.edge = EdgeZoneAt(l, x, y);
        return hit;
    }
    // Grid indices stay inside the puzzle and clue positions inside their area's depth.
    const int maxColumn = hit.area == HitRowClues ? l.rowDepth - 1 : l.width - 1;
    const int maxRow = hit.area == HitColumnClues ? l.columnDepth - 1 : l.height - 1;
    hit.column = std::clamp(hit.column, 0, maxColumn);
    hit.row = std::clamp(hit.row, 0, maxRow);
    hit.edge = EdgeZoneAt(l, x, y);
    return hit;
}

int LayoutClueLine(const ClueLine& line, int depth, std::array<PlacedClue, kMaxLineTokens>& out) {
    int count = 0;
    int cells = 0;
    // Stops at the line's end mark or after kMaxLineTokens slots.
    for (; count < kMaxLineTokens && !IsLineEnd(line[count]); ++count) {
        PlacedClue& placed = out[count];
        placed = PlacedClue{};
        placed.index = count;
        placed.valid = DecodeToken(placed.info, line[count]);
        // An undecodable token or a non-group takes one cell, and so does a group that reports
        // zero blocks.
        placed.cells = placed.valid && placed.info.isGroup ? std::max<int>(placed.info.groupCount, 1) : 1;
        cells += placed.cells;
    }
    // The line is right-aligned in the clue area. With depth 5 and tokens of 1 and 2 cells, the
    // first cells are 2 and 3. When the tokens need more than depth cells, the leading tokens get
    // negative starts.
    int next = depth - cells;
    for (int i = 0; i < count; ++i) {
        out[i].firstCell = next;
        next += out[i].cells;
    }
    return count;
}

StepFrameLines StepFrame(const ViewLayout& l, bool isRow, int line, int blocks) {
    const GridMetrics& m = l.metrics;
    const int L = m.line, c = m.cell;
    // The pen is L+1 wide and centred on the grid lines around the cell. a1 lies half a line
    // before the cell, and a2 lies one cell plus one line further on.
    const int a1 = CellStart(m, line) - (L + 1) / 2;
    const int a2 = a1 + c + L + 1;
    const int across = isRow ? l.grid.width : l.grid.height;
    const int clueEnd = isRow ? l.rowClues.width : l.columnClues.height;
    // Measured back from the clue area's edge next to the grid, over the last `blocks` clue cells
    // and their lines.
    const int clueStart = clueEnd - (blocks * c + (blocks + 1) * L);
    StepFrameLines f;
    f.penWidth = L + 1;
    if (isRow) {
        // Each path runs out, across and back, leaving one side open. In the grid that is the side
        // at x=0; in the clues it is the side at clueEnd, where the two areas meet.
        f.grid = {{{0, a1}, {across, a1}, {across, a2}, {0, a2}}};
        f.clues = {{{clueEnd, a1}, {clueStart, a1}, {clueStart, a2}, {clueEnd, a2}}};
    } else {
        f.grid = {{{a1, 0}, {a1, across}, {a2, across}, {a2, 0}}};
        f.clues = {{{a1, clueEnd}, {a1, clueStart}, {a2, clueStart}, {a2, clueEnd}}};
    }
    return f;
}

PixelRect CentredPicture(int w, int h, int pw, int ph) {
    // A picture larger than the area starts at 0 and spills past the right or bottom edge.
    return {std::max(0, (w - pw) / 2), std::max(0, (h - ph) / 2), pw, ph};
}

PixelRect ProportionalPicture(int w, int h, int pw, int ph) {
    // With any empty size the picture simply fills the area.
    if (pw <= 0 || ph <= 0 || w <= 0 || h <= 0) return {0, 0, w, h};
    const double r = static_cast<double>(ph) / pw;
    const double R = static_cast<double>(h) / w;
    // The picture is relatively taller than the area, so it takes the full height. For an area of
    // 200x100 and a picture of 100x100, it is drawn 100 wide at x=50.
    if (r > R) {
        const int drawn = static_cast<int>(std::trunc(h / r));
        return {(w - drawn) / 2, 0, drawn, h};
    }
    const int drawn = static_cast<int>(std::trunc(w * r));
    return {0, (h - drawn) / 2, w, drawn};
}

int CentredPanelOffset(int client, int panel) {
    const int b = kFrameBevel;
    // Two bevels on each side are set aside and the panel is centred in the rest. With client 200
    // and panel 100 that gives 44+6=50. When that would come before the frame's inner edge, 2b is
    // used instead.
    const int centred = (client - 4 * b - panel) / 2 + 2 * b;
    return centred >= 2 * b ? centred : 2 * b;
}

std::string_view CellSizeKey(int width, int height) {
    const int cells = width * height;
    // The limits are the squares of 20, 25, 30, 35 and 40 cells; anything larger shares "Celxx".
    if (cells <= 400) return "Cel20";
    if (cells <= 625) return "Cel25";
    if (cells <= 900) return "Cel30";
    if (cells <= 1225) return "Cel35";
    if (cells <= 1600) return "Cel40";
    return "Celxx";
}

} // namespace tg
