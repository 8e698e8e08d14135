/*
 * Draws a puzzle view into three area bitmaps held in a DrawContext: the main grid, the row clues
 * and the column clues. LayoutAreas must succeed first and sets laidOut, which every drawing
 * function checks. Backgrounds are painted into separate images so that any part of an area can be
 * redrawn by copying its background back and drawing lines and cells over it. DrawAreaPart draws
 * one rectangle of an area, and the whole-area functions call it with the full rectangle.
 * RenderPuzzleImage and PanelImage put the three bitmaps together into one panel picture, and
 * RenderPicturePreview draws a small cell picture.
 */
#include "view/Renderer.h"

#include "layout/ThemeWords.h"
#include "view/AreaDrawing.h"
#include "view/Backgrounds.h"
#include "view/ClueAreas.h"
#include "view/ThemeColour.h"

#include <QPainter>

#include <algorithm>

namespace tg {
namespace {

// A full area is drawn by the same code as any part of it, with the whole area as the part.
QRect Whole(const QImage& image) {
    return image.rect();
}

// Only codes 1 to 9 have images, and 0 or a null image leaves the cell as its background shows it.
// The cell is placed by the pixel start of its column and row.
void DrawCell(QPainter& p, const DrawContext& ctx, int row, int column, std::uint8_t code) {
    if (code == 0 || code > 9) return;
    const QImage& image = ctx.cells.images[code];
    if (image.isNull()) return;
    const GridMetrics& m = ctx.layout.metrics;
    p.drawImage(CellStart(m, column), CellStart(m, row), image);
}

} // namespace

// The layout is computed into a local first, so a size that fails leaves ctx.layout and laidOut as
// they were.
bool LayoutAreas(DrawContext& ctx) {
    ViewLayout layout;
    const GridMetrics m = MetricsFor(*ctx.theme, ctx.doc->cellSize);
    if (!LayoutView(m, *ctx.doc, layout)) return false;
    ctx.layout = layout;
    ctx.laidOut = true;
    SizeImage(ctx.main, layout.grid.width, layout.grid.height);
    SizeImage(ctx.rows, layout.rowClues.width, layout.rowClues.height);
    SizeImage(ctx.columns, layout.columnClues.width, layout.columnClues.height);
    return true;
}

void LoadAreaPictures(DrawContext& ctx) {
    const ThemeRecord& t = *ctx.theme;
    // The target is reset before loading, so an area whose style wants no picture, or whose
    // picture fails to load, ends with a null image.
    auto load = [](QImage& into, bool wanted, const std::string& path, std::int32_t adjustment) {
        into = QImage();
        if (wanted && !LoadThemePicture(into, path, adjustment)) into = QImage();
    };
    // The main area takes a picture for both the picture style and the common picture style, while
    // the clue areas take one only for the plain picture style.
    const int task = StyleWord::Unpack(t.taskstyle).style;
    load(ctx.mainPicture, task == StylePicture || task == StyleCommonPicture, t.taskpic, t.taskHSV);
    load(ctx.rowsPicture, StyleWord::Unpack(t.horstyle).style == StylePicture, t.horpic, t.horHSV);
    load(ctx.columnsPicture, StyleWord::Unpack(t.verstyle).style == StylePicture, t.verpic, t.verHSV);
}

bool SharedBackground(const DrawContext& ctx) {
    return StyleWord::Unpack(ctx.theme->taskstyle).style == StyleCommonPicture && !ctx.mainPicture.isNull();
}

void SizeAreaBackgrounds(DrawContext& ctx) {
    if (!ctx.laidOut) return;
    const ViewLayout& l = ctx.layout;
    SizeImage(ctx.mainBack, l.grid.width, l.grid.height);
    SizeImage(ctx.rowsBack, l.rowClues.width, l.rowClues.height);
    SizeImage(ctx.columnsBack, l.columnClues.width, l.columnClues.height);
}

// When no picture is shared, only the chosen area's background is painted, and only within `part`.
void BuildAreaBackground(DrawContext& ctx, ViewArea area, const QRect& part) {
    if (!ctx.laidOut) return;
    const ThemeRecord& t = *ctx.theme;
    if (SharedBackground(ctx)) {
        // One picture behind all three areas, cut apart where they lie: built whole, always.
        const ViewLayout& l = ctx.layout;
        // The shared picture is painted at the full panel size, and each area's background is
        // copied out at that area's position in the panel.
        QImage all(l.panelWidth, l.panelHeight, QImage::Format_RGB32);
        PaintBackground(
            all, {t.taskstyle, t.taskcolor, t.taskcolfrom, t.taskcolto, &ctx.mainPicture, t.trans_task});
        ctx.mainBack = all.copy(l.grid.x, l.grid.y, l.grid.width, l.grid.height);
        ctx.rowsBack = all.copy(l.rowClues.x, l.rowClues.y, l.rowClues.width, l.rowClues.height);
        ctx.columnsBack =
            all.copy(l.columnClues.x, l.columnClues.y, l.columnClues.width, l.columnClues.height);
        return;
    }
    switch (area) {
    case ViewArea::Main:
        PaintBackground(
            ctx.mainBack,
            {t.taskstyle, t.taskcolor, t.taskcolfrom, t.taskcolto, &ctx.mainPicture, t.trans_task}, part);
        break;
    case ViewArea::Rows:
        PaintBackground(ctx.rowsBack,
                        {t.horstyle, t.horcolor, t.horcolfrom, t.horcolto, &ctx.rowsPicture, t.trans_hor},
                        part);
        break;
    case ViewArea::Columns:
        PaintBackground(ctx.columnsBack,
                        {t.verstyle, t.vercolor, t.vercolfrom, t.vercolto, &ctx.columnsPicture, t.trans_ver},
                        part);
        break;
    }
}

void BuildAreaBackgrounds(DrawContext& ctx) {
    if (!ctx.laidOut) return;
    SizeAreaBackgrounds(ctx);
    // A shared background ignores the area and the part and fills all three images in one call, so
    // the empty rectangle here is never read.
    if (SharedBackground(ctx)) {
        BuildAreaBackground(ctx, ViewArea::Main, QRect());
        return;
    }
    BuildAreaBackground(ctx, ViewArea::Main, Whole(ctx.mainBack));
    BuildAreaBackground(ctx, ViewArea::Rows, Whole(ctx.rowsBack));
    BuildAreaBackground(ctx, ViewArea::Columns, Whole(ctx.columnsBack));
}

QRect BackgroundReadBy(const DrawContext& ctx, ViewArea area, const QRect& part) {
    // The grid reads only the pixels it draws, while the clue areas read a margin around the part.
    if (area == ViewArea::Main) return part;
    // A text's colour follows the background under its whole box, which may stand out of the
    // overlay's margin by as much again.
    const int margin = 2 * ClueDrawingMargin(ctx.layout.metrics.cell);
    return part.adjusted(-margin, -margin, margin, margin);
}

void DrawGridLines(DrawContext& ctx) {
    const ViewLayout& l = ctx.layout;
    QPainter p(&ctx.main);
    TwoPassLines(p, l.metrics, true, l.width, true, l.height, l.grid.width, l.grid.height,
                 ctx.theme->taskline, ctx.theme->tasksep);
}

void DrawAreaPart(DrawContext& ctx, ViewArea area, const QRect& part) {
    if (!ctx.laidOut) return;
    if (area == ViewArea::Rows) {
        DrawClueAreaPart(ctx, true, part);
        return;
    }
    if (area == ViewArea::Columns) {
        DrawClueAreaPart(ctx, false, part);
        return;
    }
    // The part is clipped to the bitmap, and restoring the background under it first removes
    // whatever was drawn there before.
    const QRect r = part & ctx.main.rect();
    if (r.isEmpty()) return;
    CopyRect(ctx.main, ctx.mainBack, r);
    const ViewLayout& l = ctx.layout;
    const GridMetrics& m = l.metrics;
    // Cell images are rebuilt only when their size no longer matches the layout's cell size.
    if (ctx.cells.cellSize != m.cell) BuildCellImages(ctx.cells, *ctx.theme, m.cell);
    {
        QPainter p(&ctx.main);
        // The clip keeps lines and cells from painting outside the part, even though whole rows
        // and columns are drawn.
        p.setClipRect(r);
        TwoPassLines(p, m, true, l.width, true, l.height, l.grid.width, l.grid.height, ctx.theme->taskline,
                     ctx.theme->tasksep);
        // Only the cells that meet the part.
        const int top = std::max(0, GridIndexAt(m, r.top(), l.height) - 1);
        const int bottom = std::min(l.height - 1, GridIndexAt(m, r.bottom(), l.height) + 1);
        const int left = std::max(0, GridIndexAt(m, r.left(), l.width) - 1);
        const int right = std::min(l.width - 1, GridIndexAt(m, r.right(), l.width) + 1);
        const CellGrid& work = ctx.doc->WorkGrid;
        for (int row = top; row <= bottom; ++row)
            for (int column = left; column <= right; ++column)
                DrawCell(p, ctx, row, column, work[static_cast<std::size_t>(CellIndex(row, column))]);
    }
    // The step frame is drawn last, so it lies over the cells.
    DrawStepFrame(ctx, ViewArea::Main, r);
}

void DrawMainArea(DrawContext& ctx) {
    if (!ctx.laidOut) return;
    // Unlike DrawAreaPart, this rebuilds the cell images unconditionally before drawing the whole
    // grid.
    BuildCellImages(ctx.cells, *ctx.theme, ctx.layout.metrics.cell);
    DrawAreaPart(ctx, ViewArea::Main, Whole(ctx.main));
    // The step frame spans the grid and the clues, so both clue areas are redrawn with it.
    if (ctx.step.shown) {
        DrawRowClues(ctx);
        DrawColumnClues(ctx);
    }
}

QRegion RedrawChangedCells(DrawContext& ctx, const CellGrid& previous) {
    QRegion changed;
    if (!ctx.laidOut) return changed;
    const GridMetrics& m = ctx.layout.metrics;
    BuildCellImages(ctx.cells, *ctx.theme, m.cell);
    QPainter p(&ctx.main);
    const CellGrid& work = ctx.doc->WorkGrid;
    for (int row = 0; row < ctx.layout.height; ++row)
        for (int column = 0; column < ctx.layout.width; ++column) {
            const auto index = static_cast<std::size_t>(CellIndex(row, column));
            // Unchanged cells are skipped. Each changed cell has its background copied back from
            // mainBack before the new image is drawn, and grid lines are not redrawn.
            if (work[index] == previous[index]) continue;
            const QRect cell(CellStart(m, column), CellStart(m, row), m.cell, m.cell);
            p.drawImage(cell.topLeft(), ctx.mainBack, cell);
            DrawCell(p, ctx, row, column, work[index]);
            changed += cell;
        }
    return changed;
}

// This finds the same cells as RedrawChangedCells but draws nothing, so the caller can choose when
// to draw them.
QRegion ChangedCells(const DrawContext& ctx, const CellGrid& previous) {
    QRegion changed;
    if (!ctx.laidOut) return changed;
    const GridMetrics& m = ctx.layout.metrics;
    const CellGrid& work = ctx.doc->WorkGrid;
    for (int row = 0; row < ctx.layout.height; ++row)
        for (int column = 0; column < ctx.layout.width; ++column) {
            const auto index = static_cast<std::size_t>(CellIndex(row, column));
            if (work[index] != previous[index])
                changed += QRect(CellStart(m, column), CellStart(m, row), m.cell, m.cell);
        }
    return changed;
}

void DrawRowClues(DrawContext& ctx) {
    if (ctx.laidOut) DrawClueAreaPart(ctx, true, Whole(ctx.rows));
}

void DrawColumnClues(DrawContext& ctx) {
    if (ctx.laidOut) DrawClueAreaPart(ctx, false, Whole(ctx.columns));
}

void DrawAll(DrawContext& ctx) {
    // The backgrounds come first because every later drawing step copies from them.
    BuildAreaBackgrounds(ctx);
    DrawRowClues(ctx);
    DrawColumnClues(ctx);
    DrawMainArea(ctx);
}

QImage PanelImage(const DrawContext& ctx, const QImage& corner) {
    const ViewLayout& l = ctx.layout;
    // The image is at least 1×1, so a zero-size layout still gives a valid image. The layers go
    // down in this order: fill, corner, column clues, row clues and grid.
    QImage panel(std::max(1, l.panelWidth), std::max(1, l.panelHeight), QImage::Format_RGB32);
    panel.fill(ButtonFace());
    QPainter p(&panel);
    if (!corner.isNull()) p.drawImage(0, 0, corner);
    p.drawImage(l.columnClues.x, l.columnClues.y, ctx.columns);
    p.drawImage(l.rowClues.x, l.rowClues.y, ctx.rows);
    p.drawImage(l.grid.x, l.grid.y, ctx.main);
    return panel;
}

QImage RenderPuzzleImage(const PuzzleDocument& doc, const ThemeRecord& theme) {
    // ctx.theme is a non-const pointer, so the const theme is copied and the context points at the
    // copy.
    ThemeRecord own = theme;
    DrawContext ctx;
    ctx.theme = &own;
    ctx.doc = &doc;
    if (!LayoutAreas(ctx)) return QImage();
    LoadAreaPictures(ctx);
    DrawAll(ctx);
    const ViewLayout& l = ctx.layout;
    // The corner is the space above the row clues and left of the column clues: the row-clue width
    // by the column-clue height.
    const QImage corner = WindowBackground(own, false, QSize(l.rowClues.width, l.columnClues.height));
    return PanelImage(ctx, corner);
}

QImage RenderPicturePreview(const std::vector<std::uint8_t>& cells, int width, int height, QSize box,
                            QColor background) {
    QImage image(box, QImage::Format_RGB32);
    image.fill(background);
    // Sizes under 1, or a cell vector that does not hold exactly width×height entries, return just
    // the filled background.
    if (width < 1 || height < 1 || cells.size() != static_cast<std::size_t>(width) * height) return image;
    // The cell size leaves one pixel of frame on each side and is at least 1. For example, a
    // 100×60 box with a 10×5 grid gives min(58/5, 98/10) = min(11, 9) = 9. The frame is then 92×47
    // at (4, 6).
    const int cell = std::max(1, std::min((box.height() - 2) / height, (box.width() - 2) / width));
    const QRect frame((box.width() - cell * width - 2) / 2, (box.height() - cell * height - 2) / 2,
                      cell * width + 2, cell * height + 2);
    QPainter painter(&image);
    painter.fillRect(frame, Qt::black);
    painter.fillRect(frame.adjusted(1, 1, -1, -1), Qt::white);
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c)
            if (cells[static_cast<std::size_t>(r) * width + c] != 0)
                painter.fillRect(frame.left() + 1 + c * cell, frame.top() + 1 + r * cell, cell, cell,
                                 Qt::black);
    return image;
}

} // namespace tg
