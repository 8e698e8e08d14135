#pragma once

// The printed sheet: one page with the puzzle block (clue areas and an empty grid) and, when
// shown, the picture block, each under its title. It is drawn with vector operations in preview
// pixels on any paint device (the print window, a printer, a PDF or SVG file), the device's own
// resolution deciding how fine the lines come out.

#include "layout/PrintLayout.h"
#include "model/PuzzleDocument.h"
#include "model/ThemeRecord.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QPainter;
class QPagedPaintDevice;

namespace tg {

// Pixels per millimetre of a page drawn without a screen (96 dots per inch).
inline constexpr double kDefaultPixelsPerMm = 96.0 / 25.4;

struct PrintSheet {
    // A private copy of the puzzle, so that its window may go on changing meanwhile.
    std::shared_ptr<const PuzzleDocument> doc;
    ThemeRecord theme; // the print theme (PrintTheme)
    BlockShape shape;
    int cell = kPrintDefaultCell;
    PageSize page;
    SheetRect puzzle;
    std::optional<SheetRect> picture; // shown only while set
    SheetBlock front = SheetBlock::Puzzle;
    QString title;
    // Drawn at this fraction of its preview pixels. A puzzle too large for the page even at the
    // smallest cell is laid out on a page 1/scale times as large and drawn smaller to fit.
    double scale = 1.0;

    // The blocks sized for `cell` at their current places.
    void Resize(int newCell);
};

// What the print window keeps of a puzzle window's document: its size, clue depths, clue tables
// and solution picture, in table mode.
std::shared_ptr<const PuzzleDocument> PrintCopy(const PuzzleDocument& source);

// The shape of a document's blocks: its size and the clue cells its clue lines need.
BlockShape ShapeOf(const PuzzleDocument& doc, int sepstep);

// A sheet with the default layout: the puzzle block at the top left and, with `withPicture` and a
// known picture, the picture block beside or below it.
PrintSheet DefaultSheet(std::shared_ptr<const PuzzleDocument> doc, const ThemeRecord& theme, PageSize page,
                        int cell, bool withPicture, const QString& title);

// Draws the sheet in preview pixels (times its scale): the block behind first, each block with its
// title.
void DrawSheet(QPainter& painter, const PrintSheet& sheet);

// The paper the sheets are drawn on: its size and margins as the paper stands upright (A4 and no
// margins unless a printer says otherwise). The sheet is laid out in the area inside the margins;
// a file of the page is as large as the whole paper.
struct PageFormat {
    double widthMm = 210;
    double heightMm = 297;
    QMarginsF marginsMm;
    bool landscape = false;
    double pixelsPerMm = kDefaultPixelsPerMm;

    double AreaWidthMm() const { return widthMm - marginsMm.left() - marginsMm.right(); }
    double AreaHeightMm() const { return heightMm - marginsMm.top() - marginsMm.bottom(); }
    // The area inside the margins in preview pixels, turned for landscape.
    PageSize Area() const;
    // The whole paper as a page layout, turned for landscape, with the margins turned alike.
    QPageLayout Layout() const;
};

// The page a printer's layout describes: its paper and margins, whatever its orientation.
PageFormat PageFormatOf(const QPageLayout& layout, bool landscape, double pixelsPerMm);

// Draws `copies` copies of every sheet on a paged device (a printer or a PDF writer), a page
// each, scaled from preview pixels to the device's pixels. False when the device cannot be
// painted on.
bool PaintSheets(QPagedPaintDevice& device, const std::vector<const PrintSheet*>& sheets, int copies,
                 double pixelsPerMm);

// The sheets as a PDF file of the format's pages (written atomically); an empty text, or what
// failed.
std::string WriteSheetsPdf(const std::string& path, const std::vector<const PrintSheet*>& sheets, int copies,
                           const PageFormat& format, const QString& creatorTitle);
// One sheet as an SVG drawing of the paper's size in millimetres.
std::string WriteSheetSvg(const std::string& path, const PrintSheet& sheet, const PageFormat& format,
                          const QString& title);
// One sheet as a PNG picture of the whole paper at `dpi`.
std::string WriteSheetPng(const std::string& path, const PrintSheet& sheet, const PageFormat& format,
                          int dpi);

} // namespace tg
