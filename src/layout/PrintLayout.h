#pragma once

// The sheet of the print window, decided without a screen: the page in preview pixels, where the
// blocks go and how large they are, which block lies in front, the limits of the print settings
// and what "printer.ini" keeps. Preview pixels are screen pixels at true size (r per millimetre);
// the printer scales them by DeviceScale.

#include "layout/Geometry.h"
#include "model/Settings.h"
#include "model/ThemeRecord.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tg {

inline constexpr int kPrintMinCell = 5;
inline constexpr int kPrintMaxCell = 30;
inline constexpr int kPrintDefaultCell = 16;
inline constexpr int kPrintMinFontReduction = -3;
inline constexpr int kPrintMaxFontReduction = 5;
inline constexpr int kPrintMaxCopies = 100;
// A block's title line, and the free band above a block that holds it (two title heights).
inline constexpr int kPrintTitleHeight = 16;
// Where the puzzle block starts on a fresh sheet, from the page's top left corner.
inline constexpr int kPrintPageMargin = 24;
// The picture block's first place when no other fits: this far right of and below the puzzle.
inline constexpr int kPrintPictureOffset = 120;

constexpr int PrintZoomedIn(int cell) {
    return cell < kPrintMaxCell ? cell + 1 : cell;
}
constexpr int PrintZoomedOut(int cell) {
    return cell > kPrintMinCell ? cell - 1 : cell;
}
// A smaller reduction is a larger font.
constexpr int PrintFontLarger(int dxfont) {
    return dxfont > kPrintMinFontReduction ? dxfont - 1 : dxfont;
}
constexpr int PrintFontSmaller(int dxfont) {
    return dxfont < kPrintMaxFontReduction ? dxfont + 1 : dxfont;
}

// The copies field: nothing when it is no whole number; 0 prints nothing, below 0 counts as one,
// more than kPrintMaxCopies as kPrintMaxCopies.
std::optional<int> CopiesFromText(std::string_view text);

// The "printer.ini" key of the cell size of a puzzle by its number of cells: "cell20" up to
// 20 x 20, then "cell25" … "cell45", and "cellxx" beyond 45 x 45.
inline constexpr std::array<std::string_view, 7> kPrintCellKeys = {"cell20", "cell25", "cell30", "cell35",
                                                                   "cell40", "cell45", "cellxx"};
std::string_view PrintCellKey(int width, int height);

// Everything "printer.ini" keeps. A key that is absent or unreadable leaves the default.
struct PrintSettings {
    std::string font = "Tahoma";
    int dxfont = 0;
    bool bold = false;
    bool italic = false;
    bool landscape = false;
    bool framed = false; // cell style of the picture block
    // Paper is white: the clues and cells print in black ink unless the window's own colours
    // are asked for.
    bool themeColours = false;
    std::optional<int> panelLeft, panelTop;     // puzzle block
    std::optional<int> pictureLeft, pictureTop; // picture block
    std::optional<int> windowTop, windowLeft, windowWidth, windowHeight;
    std::array<std::optional<int>, kPrintCellKeys.size()> cells{};

    // The cell size remembered for a puzzle of this size, within the zoom limits, or `fallback`.
    int CellFor(int width, int height, int fallback = kPrintDefaultCell) const;
    void StoreCell(int width, int height, int cell);
};
PrintSettings ReadPrintSettings(const KeyValueFile& file);
// Sets every key that has a value; other lines of the file stay as they are.
void WritePrintSettings(const PrintSettings& settings, KeyValueFile& file);

// A rectangle in preview pixels.
struct SheetRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int right() const { return left + width; }
    int bottom() const { return top + height; }
    bool Contains(int x, int y) const { return x >= left && x < right() && y >= top && y < bottom(); }
    bool operator==(const SheetRect&) const = default;
};

struct PageSize {
    int width = 0;
    int height = 0;
    bool operator==(const PageSize&) const = default;
};
// The printable area of W x H millimetres (as the paper stands upright) at r pixels per
// millimetre; landscape exchanges width and height.
PageSize PagePixels(double widthMm, double heightMm, double pixelsPerMm, bool landscape);
// Device pixels per preview pixel: the device's pixels across the page over the page's preview
// width.
double DeviceScale(int devicePixelsAcross, double pageWidthMm, double pixelsPerMm);

// What a block shows: the puzzle's size and clue depths (clue cells across each clue area).
struct BlockShape {
    int width = 1;
    int height = 1;
    int rowDepth = 1;
    int columnDepth = 1;
    int sepstep = 5;
};
// The grid metrics of the print theme (lines 1, separators 2) at a cell size.
GridMetrics PrintMetrics(int cell, int sepstep);
// The areas of a block at a cell size; false when the shape cannot be laid out.
bool LayoutBlock(const BlockShape& shape, int cell, ViewLayout& out);
// The block's size (its three areas) in preview pixels; 0 x 0 when it cannot be laid out.
PageSize BlockSize(const BlockShape& shape, int cell);
// The block and its title band above it.
SheetRect WithTitle(const SheetRect& block);

// A stored block position is taken only while the block stays at least half on the page.
bool StoredLeftFits(int left, int blockWidth, int pageWidth);
bool StoredTopFits(int top, int blockHeight, int pageHeight);

// The puzzle block's place on a fresh sheet.
SheetRect DefaultPuzzleBlock(PageSize block);
// The picture block's first place: below the puzzle block when it fits on the page, else to its
// right, else kPrintPictureOffset right of and below it (overlapping: the user drags it away).
SheetRect DefaultPictureBlock(const SheetRect& puzzle, PageSize block, PageSize page);

// The largest cell size up to `preferred` (and at least kPrintMinCell) at which the puzzle block,
// and with `picture` the picture block placed by default, lie wholly on the page.
int FittingPrintCell(const BlockShape& shape, PageSize page, bool picture, int preferred);

enum class SheetBlock { None, Puzzle, Picture };
// The blocks in the order they are drawn: the one behind first, the one in front last. Without
// the picture block only the puzzle block.
std::array<SheetBlock, 2> DrawOrder(SheetBlock front, bool pictureShown);
// The block under a point: the one in front wins where they overlap.
SheetBlock BlockAt(int x, int y, const SheetRect& puzzle, const std::optional<SheetRect>& picture,
                   SheetBlock front);

// The fixed theme the sheet is drawn with: white areas and black lines, the puzzle window's
// separator period and the clue font of the print settings. Filled cells and clues are black, or
// with `themeColours` in the window's filled-cell and clue colours.
ThemeRecord PrintTheme(const ThemeRecord& window, const PrintSettings& settings);

// "+рисунок" and the cell styles are offered only for a puzzle whose picture is known.
constexpr bool PictureBlockOffered(bool solutionKnown) {
    return solutionKnown;
}

} // namespace tg
