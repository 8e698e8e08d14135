/*
 * Draws print sheets and sends them to a paged device or to PDF, SVG and PNG files. A PrintSheet
 * holds a private document copy from PrintCopy, the theme, the block shape and the rectangles of
 * its puzzle and optional picture block. DefaultSheet builds a sheet, and Resize refits the blocks
 * to a new cell size. DrawSheet applies the sheet's scale and draws the blocks in DrawOrder;
 * DrawBlock writes each block's title and hands the block to BlockPainter, which paints the
 * background, the filled cells if any, the grid lines and both clue areas. Every exporter renders
 * into memory first and only passes finished bytes to WriteFileAtomically.
 */
#include "view/PrintSheet.h"

#include "model/AtomicFile.h"
#include "model/DocumentOps.h"
#include "view/ThemeColour.h"
#include "view/ThemeFont.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QImage>
#include <QImageWriter>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace tg {
namespace {

// Pixel size of each block's title, set in Tahoma.
constexpr int kTitlePixelSize = 12;

// Clue fonts by pixel size, measured once per drawing. Text is laid out with the fonts' design
// metrics, not the screen's hinted ones, so that a printer at any resolution places it alike.
class SheetFonts {
  public:
    SheetFonts(const std::string& family, bool bold, bool italic)
        : family_(family), bold_(bold), italic_(italic) {}
    const QFont& Font(int size) { return Get(size).first; }
    // Width and height are rounded up to whole pixels, so an advance of 13.2 gives 14. A size of 0
    // or less yields (0, 0) without building a font.
    std::pair<int, int> Extent(const QString& text, int size) {
        if (size <= 0) return {0, 0};
        const QFontMetricsF& fm = Get(size).second;
        return {static_cast<int>(std::ceil(fm.horizontalAdvance(text))),
                static_cast<int>(std::ceil(fm.height()))};
    }
    double Ascent(int size) { return Get(size).second.ascent(); }

  private:
    // Sizes below 1 are treated as 1. Each size builds its font, unhinted and without kerning, and
    // its metrics once; std::map keeps the returned references valid as more sizes are added.
    std::pair<QFont, QFontMetricsF>& Get(int size) {
        size = std::max(1, size);
        auto found = fonts_.find(size);
        if (found == fonts_.end()) {
            QFont font = ThemeFont(family_, bold_, italic_, size);
            font.setHintingPreference(QFont::PreferNoHinting);
            font.setKerning(false);
            found = fonts_.emplace(size, std::pair<QFont, QFontMetricsF>(font, QFontMetricsF(font))).first;
        }
        return found->second;
    }
    std::string family_;
    bool bold_, italic_;
    std::map<int, std::pair<QFont, QFontMetricsF>> fonts_;
};

// A theme colour with zero alpha prints as black, so a transparent theme entry never gives
// invisible ink.
QColor Ink(ThemeColour colour) {
    const QColor c = ToQColor(colour);
    return c.alpha() == 0 ? QColor(Qt::black) : c;
}

// Grid lines of one direction across an area whose origin is the painter's: vertical lines for
// `columns`, otherwise horizontal, `length` long.
void GridLines(QPainter& p, const GridMetrics& m, int n, bool columns, int length) {
    // n cells have n + 1 lines, 0 to n. Each line is a filled rectangle whose position and
    // thickness come from LinePosition and LineWidth, not a pen stroke.
    for (int i = 0; i <= n; ++i) {
        const int at = LinePosition(m, i, n), thick = LineWidth(m, i, n);
        if (columns)
            p.fillRect(QRectF(at, 0, thick, length), Qt::black);
        else
            p.fillRect(QRectF(0, at, length, thick), Qt::black);
    }
}

// Paints one block with the painter's origin at the block's top-left corner. It holds references
// to the painter, sheet and layout, so it lives only for the DrawBlock call.
class BlockPainter {
  public:
    BlockPainter(QPainter& p, const PrintSheet& sheet, const ViewLayout& layout)
        : p_(p), sheet_(sheet), layout_(layout), m_(layout.metrics) {}

    // The panel is whitened first. In picture mode the cells are filled before the grid lines, so
    // the lines lie over the fills. Each clue area translates itself after the grid's translation
    // is undone.
    void Draw(bool picture) {
        p_.fillRect(QRectF(0, 0, layout_.panelWidth, layout_.panelHeight), Qt::white);
        p_.save();
        p_.translate(layout_.grid.x, layout_.grid.y);
        if (picture) Cells();
        GridLines(p_, m_, layout_.width, true, layout_.grid.height);
        GridLines(p_, m_, layout_.height, false, layout_.grid.width);
        p_.restore();
        ClueArea(true);
        ClueArea(false);
    }

  private:
    void Cells() {
        const PuzzleDocument& doc = *sheet_.doc;
        const ThemeRecord& t = sheet_.theme;
        const QColor fill = Ink(t.busyin);
        // The framed style leaves a white rim inside every filled cell, so neighbours stay apart.
        const double rim = t.figramka != 0 ? std::max(1.0, m_.cell / 8.0) : 0.0;
        for (int r = 0; r < layout_.height; ++r)
            for (int c = 0; c < layout_.width; ++c) {
                // Only cells whose solution entry is nonzero are filled.
                if (doc.record.SolutionPicture[static_cast<std::size_t>(CellIndex(r, c))] == 0) continue;
                p_.fillRect(QRectF(CellStart(m_, c) + rim, CellStart(m_, r) + rim, m_.cell - 2 * rim,
                                   m_.cell - 2 * rim),
                            fill);
            }
    }

    void ClueArea(bool rows) {
        const ThemeRecord& t = sheet_.theme;
        const PixelRect& area = rows ? layout_.rowClues : layout_.columnClues;
        const int depth = rows ? layout_.rowDepth : layout_.columnDepth;
        const int lines = rows ? layout_.height : layout_.width;
        const ClueTable& table = rows ? sheet_.doc->RowClues : sheet_.doc->ColumnClues;
        SheetFonts fonts(rows ? t.fonthor : t.fontver, (rows ? t.fonthorbold : t.fontverbold) != 0,
                         (rows ? t.fonthoritalic : t.fontveritalic) != 0);
        const QColor plain = Ink(rows ? t.fonthorcolor : t.fontvercolor);
        const QColor symbol = Ink(rows ? t.symhorcolor : t.symvercolor);
        const int c = m_.cell;
        // The base clue size is chosen by BaseClueFontSize from the width of the text "88" at each
        // size it tries.
        const int base =
            BaseClueFontSize(c, [&](int size) { return fonts.Extent(QStringLiteral("88"), size).first; });

        p_.save();
        p_.translate(area.x, area.y);
        p_.fillRect(QRectF(0, 0, area.width, area.height), Qt::white);
        // The lines between clue cells (none next to the grid: its own first line follows), then
        // the grid's lines through the area.
        for (int k = 0; k < depth; ++k) {
            // With a 20-px cell and 1-px lines, the dividers fall at 0, 21 and 42.
            const int at = k * (c + m_.line);
            if (rows)
                p_.fillRect(QRectF(at, 0, m_.line, area.height), Qt::black);
            else
                p_.fillRect(QRectF(0, at, area.width, m_.line), Qt::black);
        }
        // A row-clue area gets the grid's horizontal lines across its width, a column-clue area
        // its vertical lines.
        if (rows)
            GridLines(p_, m_, layout_.height, false, area.width);
        else
            GridLines(p_, m_, layout_.width, true, area.height);

        // One buffer serves every line; only the first `count` entries, just filled by
        // LayoutClueLine, are read.
        std::array<PlacedClue, kMaxLineTokens> placed{};
        p_.setRenderHint(QPainter::Antialiasing);
        for (int line = 0; line < lines; ++line) {
            const int count = LayoutClueLine(table[static_cast<std::size_t>(line)], depth, placed);
            for (int i = 0; i < count; ++i) {
                const PlacedClue& clue = placed[static_cast<std::size_t>(i)];
                // A clue not placed in a cell or not valid draws nothing, not even a group frame.
                if (clue.firstCell < 0 || !clue.valid) continue;
                const QString text = QString::fromStdString(FormatToken(clue.info, rows, true));
                if (text.isEmpty()) continue;
                const int first = ClueCellStart(m_, clue.firstCell);
                const int last = ClueCellStart(m_, clue.firstCell + clue.cells - 1);
                // A group over several cells centres its text between its first and last cells:
                // starts at 0 and 42 put it at 21.
                const int along = clue.info.isGroup && clue.cells > 1 ? (first + last) / 2 : first;
                const QPoint cell =
                    rows ? QPoint(along, CellStart(m_, line)) : QPoint(CellStart(m_, line), along);
                // PlaceClueText fits the text in the cell from the base size and the theme's
                // dxfont. A size of 0 means no text, but a group still gets its frame, with every
                // divider.
                const ClueTextBox box = PlaceClueText(c, cell.x(), cell.y(), base, t.dxfont,
                                                      [&](int size) { return fonts.Extent(text, size); });
                if (box.size > 0) {
                    p_.setFont(fonts.Font(box.size));
                    p_.setPen(clue.info.isSymbol ? symbol : plain);
                    // drawText takes a baseline point, so the box's top is moved down by the
                    // font's ascent.
                    p_.drawText(QPointF(box.x, box.y + fonts.Ascent(box.size)), text);
                }
                if (clue.info.isGroup)
                    GroupFrame(rows, line, first, last + c, clue.cells, symbol, box.size > 0);
            }
        }
        p_.restore();
    }

    // A group's rounded frame over its cells, with dotted lines between its members.
    void GroupFrame(bool rows, int line, int start, int end, int cells, const QColor& colour,
                    bool singleText) {
        const int c = m_.cell, across = CellStart(m_, line);
        // The corner radius is half of the cell less 2: a 20-px cell gives 9.
        const double corner = std::max(0, c - 2) / 2.0;
        p_.setBrush(Qt::NoBrush);
        p_.setPen(QPen(colour, 1));
        // The frame runs from start - 0.5 to end + 0.5, half a pixel beyond the cells at each end.
        const QRectF frame = rows ? QRectF(start - 0.5, across - 0.5, end - start + 1, c + 1)
                                  : QRectF(across - 0.5, start - 0.5, c + 1, end - start + 1);
        p_.drawRoundedRect(frame, corner, corner);
        p_.setPen(QPen(colour, 1, Qt::DotLine));
        for (int i = 1; i < cells; ++i) {
            // An even group's single text sits across its middle divider: with 4 cells, divider 2
            // is skipped.
            if (singleText && cells % 2 == 0 && i == cells / 2) continue; // would cut the text
            // Divider i lies in the gap after cell i: with a 20-px cell, 1-px lines and start 0, i
            // = 1 gives 20.5 and i = 2 gives 41.5.
            const double at = i * c + start + m_.line * (i - 1) + 0.5;
            if (rows)
                p_.drawLine(QPointF(at, across), QPointF(at, across + c));
            else
                p_.drawLine(QPointF(across, at), QPointF(across + c, at));
        }
    }

    QPainter& p_;
    const PrintSheet& sheet_;
    const ViewLayout& layout_;
    GridMetrics m_;
};

void DrawBlock(QPainter& p, const PrintSheet& sheet, bool picture, const SheetRect& at) {
    ViewLayout layout;
    // When the block cannot be laid out, nothing is drawn, not even the title.
    if (!LayoutBlock(sheet.shape, sheet.cell, layout)) return;
    p.save();
    // The title stands at the block's left edge, in the band of two title heights above it.
    QFont font = ThemeFont("Tahoma", false, false, kTitlePixelSize);
    // Unhinted like the clue fonts, so the title comes out alike at any resolution.
    font.setHintingPreference(QFont::PreferNoHinting);
    p.setFont(font);
    p.setPen(Qt::black);
    // The title is placed before translating, above `at.top`. Its box is at least 1 px wide, and
    // TextDontClip lets a long title run past it.
    if (!sheet.title.isEmpty())
        p.drawText(
            QRectF(at.left, at.top - 2 * kPrintTitleHeight, std::max(at.width, 1), 2 * kPrintTitleHeight),
            Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, sheet.title);
    p.translate(at.left, at.top);
    BlockPainter(p, sheet, layout).Draw(picture);
    p.restore();
}

// Writes what a device drew into a buffer to `path` in one step.
std::string WriteBuffer(const std::string& path, const QByteArray& bytes) {
    // The result of WriteFileAtomically is returned as it is.
    return WriteFileAtomically(path,
                               std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

} // namespace

void PrintSheet::Resize(int newCell) {
    // The cell is clamped to the print limits. Both blocks keep their left and top edges and take
    // the new width and height; the picture block only if there is one.
    cell = std::clamp(newCell, kPrintMinCell, kPrintMaxCell);
    const PageSize size = BlockSize(shape, cell);
    puzzle.width = size.width;
    puzzle.height = size.height;
    if (picture) {
        picture->width = size.width;
        picture->height = size.height;
    }
}

std::shared_ptr<const PuzzleDocument> PrintCopy(const PuzzleDocument& source) {
    // The copy starts from CreateDocument's defaults, takes only the fields below and is put in
    // table mode. It is shared as const by the sheets that use it.
    auto copy = std::make_shared<PuzzleDocument>();
    CreateDocument(*copy);
    copy->width = source.width;
    copy->height = source.height;
    copy->rowClueDepth = source.rowClueDepth;
    copy->columnClueDepth = source.columnClueDepth;
    copy->RowClues = source.RowClues;
    copy->ColumnClues = source.ColumnClues;
    copy->record.SolutionPicture = source.record.SolutionPicture;
    copy->record.hasPicture = source.record.hasPicture;
    copy->mode = ModeTable;
    return copy;
}

BlockShape ShapeOf(const PuzzleDocument& doc, int sepstep) {
    // Clue depths are at least 1, so a document with no clues still gets one clue cell each way.
    return BlockShape{.width = doc.width,
                      .height = doc.height,
                      .rowDepth = std::max<int>(1, doc.rowClueDepth),
                      .columnDepth = std::max<int>(1, doc.columnClueDepth),
                      .sepstep = sepstep};
}

PrintSheet DefaultSheet(std::shared_ptr<const PuzzleDocument> doc, const ThemeRecord& theme, PageSize page,
                        int cell, bool withPicture, const QString& title) {
    PrintSheet sheet;
    // The shape is read before `doc` is moved into the sheet, after which the parameter is empty.
    sheet.shape = ShapeOf(*doc, theme.sepstep);
    sheet.doc = std::move(doc);
    sheet.theme = theme;
    sheet.page = page;
    sheet.title = title;
    sheet.cell = std::clamp(cell, kPrintMinCell, kPrintMaxCell);
    const PageSize size = BlockSize(sheet.shape, sheet.cell);
    sheet.puzzle = DefaultPuzzleBlock(size);
    // A picture block is added only when asked for and PictureBlockOffered allows it for a known
    // or unknown solution; then it is drawn in front.
    if (withPicture && PictureBlockOffered(sheet.doc->solutionKnown())) {
        sheet.picture = DefaultPictureBlock(sheet.puzzle, size, page);
        sheet.front = SheetBlock::Picture;
    }
    return sheet;
}

void DrawSheet(QPainter& painter, const PrintSheet& sheet) {
    // A sheet without a document draws nothing. The scale applies to every block, and a picture
    // block is drawn only while set.
    if (!sheet.doc) return;
    painter.save();
    painter.scale(sheet.scale, sheet.scale);
    for (const SheetBlock block : DrawOrder(sheet.front, sheet.picture.has_value())) {
        if (block == SheetBlock::Puzzle) DrawBlock(painter, sheet, false, sheet.puzzle);
        if (block == SheetBlock::Picture && sheet.picture) DrawBlock(painter, sheet, true, *sheet.picture);
    }
    painter.restore();
}

bool PaintSheets(QPagedPaintDevice& device, const std::vector<const PrintSheet*>& sheets, int copies,
                 double pixelsPerMm) {
    // Zero copies or no sheets succeed without opening a painter.
    if (copies <= 0 || sheets.empty()) return true;
    QPainter painter;
    if (!painter.begin(&device)) return false;
    const QRectF paper = device.pageLayout().paintRect(QPageLayout::Millimeter);
    const double scale = DeviceScale(device.width(), paper.width(), pixelsPerMm);
    bool first = true;
    // Pages go copy by copy: two copies of sheets A and B print A, B, A, B. Every page but the
    // first is started with newPage.
    for (int copy = 0; copy < copies; ++copy)
        for (const PrintSheet* sheet : sheets) {
            if (!first && !device.newPage()) return false;
            first = false;
            painter.save();
            painter.scale(scale, scale);
            DrawSheet(painter, *sheet);
            painter.restore();
        }
    return painter.end();
}

PageSize PageFormat::Area() const {
    // An A4 area without margins at 96 dpi is 210 × 96 / 25.4 ≈ 793.7 px wide before PagePixels
    // rounds it.
    return PagePixels(AreaWidthMm(), AreaHeightMm(), pixelsPerMm, landscape);
}

QPageLayout PageFormat::Layout() const {
    // Turned a quarter: the upright paper's top margin comes to the left, and so on round.
    const QMarginsF m =
        landscape ? QMarginsF(marginsMm.top(), marginsMm.right(), marginsMm.bottom(), marginsMm.left())
                  : marginsMm;
    return QPageLayout(QPageSize(QSizeF(widthMm, heightMm), QPageSize::Millimeter),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, m,
                       QPageLayout::Millimeter);
}

PageFormat PageFormatOf(const QPageLayout& layout, bool landscape, double pixelsPerMm) {
    // Turning the layout upright reads the paper and margins the same way whatever the printer's
    // orientation. The orientation kept is the `landscape` argument, not the layout's.
    QPageLayout upright = layout;
    upright.setOrientation(QPageLayout::Portrait);
    const QRectF paper = upright.fullRect(QPageLayout::Millimeter);
    const QRectF area = upright.paintRect(QPageLayout::Millimeter);
    PageFormat format;
    format.widthMm = paper.width();
    format.heightMm = paper.height();
    // The margins are the gaps between the full paper and its paintable rectangle on each side.
    format.marginsMm = QMarginsF(area.left() - paper.left(), area.top() - paper.top(),
                                 paper.right() - area.right(), paper.bottom() - area.bottom());
    format.landscape = landscape;
    format.pixelsPerMm = pixelsPerMm;
    return format;
}

std::string WriteSheetsPdf(const std::string& path, const std::vector<const PrintSheet*>& sheets, int copies,
                           const PageFormat& format, const QString& creatorTitle) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setCreator(QStringLiteral("Teselgrid"));
        writer.setTitle(creatorTitle);
        writer.setResolution(600);
        // The whole paper is the page; the writer draws inside its margins, as a printer does.
        writer.setPageLayout(format.Layout());
        // A failed drawing returns before anything is written to `path`.
        if (!PaintSheets(writer, sheets, std::max(copies, 1), format.pixelsPerMm))
            return "the PDF could not be drawn";
    }
    return WriteBuffer(path, buffer.data());
}

std::string WriteSheetSvg(const std::string& path, const PrintSheet& sheet, const PageFormat& format,
                          const QString& title) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setTitle(title);
    svg.setDescription(QStringLiteral("Teselgrid"));
    // Drawn in preview pixels; the drawing states its size in millimetres.
    const double ppm = format.pixelsPerMm;
    svg.setResolution(static_cast<int>(std::lround(ppm * 25.4)));
    const QRectF paper = format.Layout().fullRect(QPageLayout::Millimeter);
    const QRectF area = format.Layout().paintRect(QPageLayout::Millimeter);
    const QSize size(static_cast<int>(std::lround(paper.width() * ppm)),
                     static_cast<int>(std::lround(paper.height() * ppm)));
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    QPainter painter;
    if (!painter.begin(&svg)) return "the SVG drawing could not be started";
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    // The drawing starts at the corner of the area inside the margins, in preview pixels.
    painter.translate(area.left() * ppm, area.top() * ppm);
    DrawSheet(painter, sheet);
    painter.end();
    return WriteBuffer(path, buffer.data());
}

std::string WriteSheetPng(const std::string& path, const PrintSheet& sheet, const PageFormat& format,
                          int dpi) {
    const double scale = dpi / (format.pixelsPerMm * 25.4);
    // The paper's own size at the resolution, not the preview page's (rounded to whole pixels).
    const QRectF paper = format.Layout().fullRect(QPageLayout::Millimeter);
    const QRectF area = format.Layout().paintRect(QPageLayout::Millimeter);
    const QSize size(static_cast<int>(std::lround(paper.width() / 25.4 * dpi)),
                     static_cast<int>(std::lround(paper.height() / 25.4 * dpi)));
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull()) return "the picture is too large";
    image.fill(Qt::white);
    image.setDotsPerMeterX(static_cast<int>(std::lround(dpi / 0.0254)));
    image.setDotsPerMeterY(static_cast<int>(std::lround(dpi / 0.0254)));
    {
        QPainter painter(&image);
        painter.translate(area.left() / 25.4 * dpi, area.top() / 25.4 * dpi);
        painter.scale(scale, scale);
        DrawSheet(painter, sheet);
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image)) return writer.errorString().toStdString();
    return WriteBuffer(path, buffer.data());
}

} // namespace tg
