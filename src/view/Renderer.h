#pragma once

#include "layout/Colour.h"
#include "layout/Geometry.h"
#include "model/PuzzleDocument.h"
#include "model/ThemeRecord.h"
#include "view/CellImages.h"

#include <QImage>
#include <QRegion>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace tg {

// The frame round the line of the current step of step-by-step solving.
struct StepFrameState {
    bool shown = false;
    bool isRow = true;
    int line = 0;
    int blocks = 0;       // the line's block count when the step was recorded
    bool applied = false; // its cells are drawn (the "after" colour)
};

// A group clue the game has established, shown as its run lengths (0 shows as ".").
struct ReplacementList {
    int count = 0;
    bool indefinite = false;
    std::array<std::int16_t, 15> values{};
};

using MarkTable = std::array<std::array<std::int32_t, kMaxLineTokens>, kMaxHeight>;

// The game's clue marks as the clue areas show them.
struct ClueMarkView {
    bool show = false;    // main setting hintmark, in game mode
    bool green = false;   // markgreen: an arc on established clues
    bool red = false;     // markred: a stroke under placed clues of known length
    bool replace = false; // markreplace: established symbols and groups as numbers
    const MarkTable* rowMarks = nullptr;
    const MarkTable* columnMarks = nullptr;
    // The replacement list of the group clue whose first block is block `block` of its line, or
    // nullptr.
    std::function<const ReplacementList*(bool rows, int line, int block)> replacement;
};

// Everything one view draws with: the three area bitmaps (main grid, row clues, column clues),
// their backgrounds and pictures, the cell images and the overlay clue texts are drawn on.
struct DrawContext {
    QImage main, rows, columns;
    QImage mainBack, rowsBack, columnsBack;
    QImage mainPicture, rowsPicture, columnsPicture; // null when the area has none
    ThemeRecord* theme = nullptr;
    const PuzzleDocument* doc = nullptr;
    // The clue tables shown; null shows the document's own (the game shows its copies).
    const ClueTable* rowTable = nullptr;
    const ClueTable* columnTable = nullptr;
    ViewLayout layout;
    bool laidOut = false;
    CellImageSet cells;
    // The scratch layers the clue texts are drawn on, one per clue area so that neither is
    // reallocated when the other is drawn.
    QImage rowsOverlay, columnsOverlay;
    StepFrameState step;
    ClueMarkView marks;
};

// The three areas of a view.
enum class ViewArea { Main, Rows, Columns };

// Lays the areas out for the document's size, clue depths and cell size with the context's
// theme, and sizes the area bitmaps. False when the size cannot be laid out; the previous layout
// stays.
bool LayoutAreas(DrawContext& ctx);

// Loads the pictures the area styles name (taskpic for styles 4 and 5, horpic and verpic for 4).
// A picture that cannot be read leaves its area without one.
void LoadAreaPictures(DrawContext& ctx);

// Paints the three backgrounds from the theme at the current layout.
void BuildAreaBackgrounds(DrawContext& ctx);

// A view that shows only part of a large puzzle draws only that part: the pieces below draw any
// rectangle of an area exactly as the whole area's drawing makes it.
// Sizes the three backgrounds to the layout without painting them.
void SizeAreaBackgrounds(DrawContext& ctx);
// Paints one area's background inside `part`. A picture common to all three areas is painted
// whole, into all three, whatever the part.
void BuildAreaBackground(DrawContext& ctx, ViewArea area, const QRect& part);
// True when one picture spans all three backgrounds (they are then built together).
bool SharedBackground(const DrawContext& ctx);
// The background pixels that drawing `part` of an area reads; they must be built first.
QRect BackgroundReadBy(const DrawContext& ctx, ViewArea area, const QRect& part);
// Draws the pixels of `part` of an area: for the grid its background, lines, cells and step frame
// (the cell images must have been built for the current size and theme), for a clue area its
// background, texts, lines, groups and step frame.
void DrawAreaPart(DrawContext& ctx, ViewArea area, const QRect& part);
// The cells whose code differs from `previous`, in main-area pixels.
QRegion ChangedCells(const DrawContext& ctx, const CellGrid& previous);

// The grid lines of the main bitmap, ordinary lines first and separators over them.
void DrawGridLines(DrawContext& ctx);
// Background, grid lines and every cell; while a step frame is shown also both clue areas and
// the frame.
void DrawMainArea(DrawContext& ctx);
// Redraws only the cells whose code differs from `previous`; returns the changed pixels of the
// main bitmap.
QRegion RedrawChangedCells(DrawContext& ctx, const CellGrid& previous);
void DrawRowClues(DrawContext& ctx);
void DrawColumnClues(DrawContext& ctx);
// Backgrounds, main area and both clue areas.
void DrawAll(DrawContext& ctx);

// The text colour adjusted to the background under the text rectangle, and that background's
// average; nullopt when the rectangle holds no pixel of the background.
std::optional<std::pair<Rgb, Rgb>> ContrastTextColour(const QImage& background, Rgb text, QRect rect);

// The three areas at their places in one picture of the panel's size; the corner above the row
// clues shows `corner`.
QImage PanelImage(const DrawContext& ctx, const QImage& corner = QImage());

// A document drawn completely off screen with a theme at the document's cell size, as one
// picture of its three areas (what the window's screenshot holds). Null when the document's
// size cannot be laid out.
QImage RenderPuzzleImage(const PuzzleDocument& doc, const ThemeRecord& theme);

// The file browser's small picture of a puzzle: `cells` row by row (non-zero filled), black on
// white in a black frame, as large as whole cells fit into `box` and centred on `background`.
QImage RenderPicturePreview(const std::vector<std::uint8_t>& cells, int width, int height, QSize box,
                            QColor background);

} // namespace tg
