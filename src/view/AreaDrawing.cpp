// The drawing pieces the grid and the clue areas share.
#include "view/AreaDrawing.h"

#include "view/ThemeColour.h"

#include <QPainter>

#include <algorithm>
#include <cstring>
#include <vector>

namespace tg {
namespace {

// One grid direction's lines across an area: vertical lines for `columns`, else horizontal.
// `pass` 0 draws ordinary lines, 1 separators, 2 both.
void GridLines(QPainter& p, const GridMetrics& m, int n, bool columns, int length, ThemeColour ordinary,
               ThemeColour separator, int pass) {
    // n cells have n + 1 lines, so i runs to n inclusive.
    for (int i = 0; i <= n; ++i) {
        const bool sep = IsSeparator(m, i, n);
        // Pass 2 draws both kinds of line in one go.
        if ((pass == 0 && sep) || (pass == 1 && !sep)) continue;
        const QColor colour = OverlayColour(sep ? separator : ordinary);
        if (colour.alpha() == 0) continue; // skipped, but the line keeps its pixels
        const int at = LinePosition(m, i, n), thick = LineWidth(m, i, n);
        if (columns)
            p.fillRect(at, 0, thick, length, colour);
        else
            p.fillRect(0, at, length, thick, colour);
    }
}

void DrawPolyline(QPainter& p, const FrameLine& line, ThemeColour colour, int width) {
    if (colour == kNoColour) return;
    p.setPen(QPen(ToQColor(colour), width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    const QPoint points[4] = {
        {line[0].x, line[0].y}, {line[1].x, line[1].y}, {line[2].x, line[2].y}, {line[3].x, line[3].y}};
    p.drawPolyline(points, 4);
}

} // namespace

int ClueDrawingMargin(int cell) {
    return cell + 4;
}

QColor OverlayColour(ThemeColour colour) {
    const QColor c = ToQColor(colour);
    // A colour whose RGB equals kOverlayKey becomes fully transparent, and GridLines then skips
    // the lines that use it.
    return c.rgb() == kOverlayKey ? QColor(Qt::transparent) : c;
}

void SizeImage(QImage& image, int w, int h, QImage::Format format) {
    // The image is reallocated only on a size or format change, so a matching image keeps its
    // pixels.
    if (image.width() != w || image.height() != h || image.format() != format) image = QImage(w, h, format);
}

void CopyRect(QImage& to, const QImage& from, const QRect& rect) {
    // The rectangle is clipped to both images, and mismatched formats copy nothing.
    const QRect r = rect & to.rect() & from.rect();
    if (r.isEmpty() || to.format() != from.format()) return;
    // Four bytes per pixel: the copy assumes a 32-bit pixel format.
    const int bytes = r.width() * 4;
    for (int y = r.top(); y <= r.bottom(); ++y)
        std::memcpy(to.scanLine(y) + r.left() * 4, from.constScanLine(y) + r.left() * 4,
                    static_cast<std::size_t>(bytes));
}

void TwoPassLines(QPainter& p, const GridMetrics& m, bool doColumns, int columns, bool doRows, int rows,
                  int width, int height, ThemeColour ordinary, ThemeColour separator) {
    const bool same = ordinary == separator;
    // With distinct colours, all ordinary lines in both directions come before any separator, so
    // separators are drawn over ordinary lines where they cross. Equal colours need only the
    // single combined pass.
    for (int pass : same ? std::vector<int>{2} : std::vector<int>{0, 1}) {
        if (doColumns) GridLines(p, m, columns, true, height, ordinary, separator, pass);
        if (doRows) GridLines(p, m, rows, false, width, ordinary, separator, pass);
    }
}

void DrawStepFrame(DrawContext& ctx, ViewArea area, const QRect& clip) {
    const StepFrameState& s = ctx.step;
    if (!s.shown) return;
    if (area == ViewArea::Rows && !s.isRow) return;
    if (area == ViewArea::Columns && s.isRow) return;
    // A row frame is checked against the layout height, a column frame against the width. An
    // out-of-range line draws nothing.
    const int count = s.isRow ? ctx.layout.height : ctx.layout.width;
    if (s.line < 0 || s.line >= count) return;
    // A negative block count is treated as 0.
    const StepFrameLines f = StepFrame(ctx.layout, s.isRow, s.line, std::max(0, s.blocks));
    const ThemeColour colour = s.applied ? ctx.theme->ramkaafter : ctx.theme->ramkabefore;
    // The Main area draws the grid polyline, and a clue area draws the clue polyline. The earlier
    // checks have already kept a row frame out of the Columns area and a column frame out of the
    // Rows area.
    QPainter p(area == ViewArea::Main ? &ctx.main : area == ViewArea::Rows ? &ctx.rows : &ctx.columns);
    p.setClipRect(clip);
    DrawPolyline(p, area == ViewArea::Main ? f.grid : f.clues, colour, f.penWidth);
}

} // namespace tg
