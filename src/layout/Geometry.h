#pragma once

#include "model/PuzzleArea.h"

#include "model/ClueToken.h"
#include "model/Limits.h"
#include "model/PuzzleDocument.h"
#include "model/ThemeRecord.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <tuple>
#include <utility>

namespace tg {

inline constexpr int kMinCellSize = 5;
inline constexpr int kMaxCellSize = 50;
// Widths beyond this come only from hand-edited theme files; they would only waste memory.
inline constexpr int kMaxLineWidth = 50;

// The numbers every position of a puzzle's picture follows: L ordinary line width, S separator
// width, k separator period, c cell size.
struct GridMetrics {
    int line = 1;
    int sep = 2;
    int step = 5;
    int cell = 16;
};

// The metrics of a theme at a cell size. Widths are kept within 0..kMaxLineWidth. A period below
// 1 (possible only in a hand-made file) is read as the settings dialog stores "no grid step":
// period 1 with separators as wide as lines.
GridMetrics MetricsFor(const ThemeRecord& theme, int cellSize);

// Grid line i (0..n) lies before column i (row i); it is a separator when i is a multiple of the
// period or the last line.
bool IsSeparator(const GridMetrics& m, int i, int n);
int LineWidth(const GridMetrics& m, int i, int n);
// First pixel of cell j (column or row).
int CellStart(const GridMetrics& m, int j);
// First pixel of grid line i.
int LinePosition(const GridMetrics& m, int i, int n);
// Extent of the main area across n cells.
int GridLength(const GridMetrics& m, int n);
// Extent of a clue area across `depth` clue cells, and where clue cell p starts.
int ClueAreaLength(const GridMetrics& m, int depth);
int ClueCellStart(const GridMetrics& m, int p);

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int right() const { return x + width; }
    int bottom() const { return y + height; }
    // Edges inclusive, as the pointer lands on a box's last pixel line too.
    bool ContainsInclusive(int px, int py) const {
        return px >= x && px <= x + width && py >= y && py <= y + height;
    }
    bool operator==(const PixelRect&) const = default;
};

// Where the three areas of a puzzle lie in the panel: row clues left of the grid, column clues
// above it, the corner above the row clues left empty.
struct ViewLayout {
    GridMetrics metrics;
    int width = 0;  // columns
    int height = 0; // rows
    int rowDepth = 0;
    int columnDepth = 0;
    PixelRect grid;
    PixelRect rowClues;
    PixelRect columnClues;
    int panelWidth = 0;
    int panelHeight = 0;
};

// False (and `out` untouched) unless the puzzle size is 1..120 each way and both clue depths are
// 1..60 and the cell size 1..kMaxCellSize.
bool LayoutView(const GridMetrics& m, int width, int height, int rowDepth, int columnDepth, ViewLayout& out);
bool LayoutView(const GridMetrics& m, const PuzzleDocument& doc, ViewLayout& out);

// --- Hit testing --------------------------------------------------------------------------

enum EdgeZone : int { EdgeNone = 0, EdgeLeft = 1, EdgeTop = 2, EdgeRight = 3, EdgeBottom = 4 };
inline constexpr int kEdgeZonePixels = 5;

struct HitResult {
    HitArea area = HitNone;
    // In the grid: column and row. In the row clues: clue position across the area and the row.
    // In the column clues: the column and the clue position down the area. -1 outside.
    int column = -1;
    int row = -1;
    int edge = EdgeNone;
    bool operator==(const HitResult&) const = default;
};

// The cell (of `count`) a coordinate falls in; a coordinate on a line goes to the nearer cell.
// Not clamped.
int GridIndexAt(const GridMetrics& m, int v, int count);
// The clue cell a coordinate falls in. Not clamped.
int CluePositionAt(const GridMetrics& m, int v);

// Panel coordinates to area and cell, clamped into the area. While the picture editor moves a
// selection (`selectionMove`) the point is read against the grid whichever box holds it.
HitResult HitTest(const ViewLayout& layout, int x, int y, bool selectionMove = false);
// The 5-pixel bands inside the grid's edges, reaching out over the clue area beside them.
int EdgeZoneAt(const ViewLayout& layout, int x, int y);

// --- Clue areas ------------------------------------------------------------------------------

// One token of a clue line placed into its clue cells.
struct PlacedClue {
    int index = 0;     // slot in the clue line
    int firstCell = 0; // clue cell of its first member; negative = does not fit, not drawn
    int cells = 1;     // a group takes one cell per block
    bool valid = false;
    TokenInfo info;
};

// Places a clue line so that its last token ends in the last clue cell. Tokens that do not decode
// keep their one cell. Returns the number of tokens.
int LayoutClueLine(const ClueLine& line, int depth, std::array<PlacedClue, kMaxLineTokens>& out);

// The clue text's font size and box inside its cell. `Extent(size)` gives the width and height
// of the text at a pixel size.
struct ClueTextBox {
    int size = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    // Too wide for its cell even at the smallest size worth reading: the text is to be drawn
    // narrowed in between the free columns at the cell's sides (ClueInkGap).
    bool condensed = false;
};

// The base font size of a clue area: the cell size, lowered while "88" is wider than a cell and
// the size is above 4. `Width88(size)` measures it.
template <class Width88> int BaseClueFontSize(int cell, Width88 width88) {
    int size = cell;
    while (size > 4 && width88(size) > cell)
        --size;
    return size;
}

template <class Extent>
ClueTextBox PlaceClueText(int cell, int x0, int y0, int baseSize, int dxfont, Extent extent) {
    int size = baseSize;
    while (size >= 5 && extent(size).first > cell)
        --size;
    size -= std::min(dxfont, cell / 2 + 1);
    auto [w, h] = extent(size);
    while (w > cell + 1 && size > 0) {
        --size;
        std::tie(w, h) = extent(size);
    }
    ClueTextBox box;
    box.x = x0 + (cell - w) / 2;
    if ((cell - w) % 2 != 0 && cell - w > 3) ++box.x;
    if (h > cell + 3 && size > 0) {
        --size;
        std::tie(w, h) = extent(size);
    }
    box.y = h > cell ? y0 - 1 : y0 + (cell - h) / 2 + 1;
    box.size = size;
    box.width = w;
    box.height = h;
    return box;
}

// The ink of a text drawn at a pen position: its first column relative to the pen and its width
// in columns (0: no ink).
struct InkSpan {
    int left = 0;
    int width = 0;
};

// The smallest clue font worth reading; a text that does not fit above it is narrowed instead.
inline constexpr int kMinClueFontSize = 4;

// The free columns kept on each side of a clue text's ink: at least one, and more in larger cells,
// so that the space between two numbers stays wider than the space between two digits.
constexpr int ClueInkGap(int cell) {
    return 1 + cell / 12;
}

// PlaceClueText, then kept clear of the cell's edges: a text whose ink would come closer to either
// side than ClueInkGap (two-digit numbers side by side would read as one) is made smaller until it
// fits, and moved, when needed, so that it lies between the free columns. Below the smallest
// readable size it is condensed instead. `ink(size)` gives the ink of the text at a pixel size.
template <class Extent, class Ink>
ClueTextBox PlaceClueTextInside(int cell, int x0, int y0, int baseSize, int dxfont, Extent extent, Ink ink) {
    const int gap = ClueInkGap(cell);
    const int low = x0 + gap, high = x0 + cell - 1 - gap; // the columns the ink may take
    for (int base = baseSize;; --base) {
        ClueTextBox box = PlaceClueText(cell, x0, y0, base, dxfont, extent);
        if (box.size <= 0) return box;
        const InkSpan span = ink(box.size);
        if (span.width > high - low + 1) {
            if (box.size > kMinClueFontSize && base > 1) continue;
            box.condensed = true;
            return box;
        }
        if (span.width == 0) return box;
        const int first = box.x + span.left, last = first + span.width - 1;
        if (first < low)
            box.x += low - first;
        else if (last > high)
            box.x -= last - high;
        return box;
    }
}

// --- Step frame ----------------------------------------------------------------------------

struct PixelPoint {
    int x = 0;
    int y = 0;
    bool operator==(const PixelPoint&) const = default;
};
using FrameLine = std::array<PixelPoint, 4>;

// The two open lines round the line of the current solving step: one across the grid, one round
// the line's `blocks` last clue cells. Coordinates are those of each area's own bitmap.
struct StepFrameLines {
    FrameLine grid;
    FrameLine clues;
    int penWidth = 2;
};
StepFrameLines StepFrame(const ViewLayout& layout, bool isRow, int line, int blocks);

// --- Pictures behind the areas ---------------------------------------------------------------

// A picture of pw x ph centred in an area of w x h, clipped at the left and top.
PixelRect CentredPicture(int w, int h, int pw, int ph);
// Scaled to fill one dimension of the area and centred in the other.
PixelRect ProportionalPicture(int w, int h, int pw, int ph);

// --- Window view ---------------------------------------------------------------------------

inline constexpr int kFrameBevel = 3;

constexpr int ZoomedIn(int cell) {
    return cell < kMaxCellSize ? cell + 1 : cell;
}
constexpr int ZoomedOut(int cell) {
    return cell >= kMinCellSize + 1 ? cell - 1 : cell;
}
// More reduction shrinks the clue font; the reduction stays below half a cell and at least -1.
constexpr int FontReducedMore(int reduction, int cell) {
    return reduction < cell / 2 ? reduction + 1 : reduction;
}
constexpr int FontReducedLess(int reduction) {
    return reduction >= 0 ? reduction - 1 : reduction;
}

// Where the panel goes across a client extent: centred inside its frame, or, when the framed
// panel does not fit, at the edge (the scroll bars take over).
int CentredPanelOffset(int client, int panel);
// The client extent that just holds the framed panel.
constexpr int FittedClientExtent(int panel) {
    return panel + 4 * kFrameBevel + 5;
}

// The main.ini key under which the cell size of puzzles of this many cells is remembered.
std::string_view CellSizeKey(int width, int height);
// A remembered cell size is used only within these bounds.
constexpr bool UsableStoredCellSize(int size) {
    return size >= 2 && size <= 74;
}

} // namespace tg
