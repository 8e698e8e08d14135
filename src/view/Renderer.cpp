#include "view/Renderer.h"

#include "layout/ThemeWords.h"
#include "view/Backgrounds.h"
#include "view/ThemeColour.h"
#include "view/ThemeFont.h"
#include "view/TokenGlyph.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

namespace tg {
namespace {

// Texts, clue lines and group frames are drawn on the overlay; pixels of exactly this colour
// never reach the area (the old program's transparent key, which themes may rely on).
constexpr QRgb kOverlayKey = qRgb(16, 0, 0);

// How far beyond a clue area's part its overlay is drawn: a whole clue cell and a little more, so
// that every text, frame and group member that reaches the part is drawn whole.
int ClueDrawingMargin(int cell) {
    return cell + 4;
}
constexpr int kFramePlate = 10;

// A theme colour as the overlay draws it: "no colour" and the key colour itself draw nothing,
// not even the soft edges of a text.
QColor OverlayColour(ThemeColour colour) {
    const QColor c = ToQColor(colour);
    return c.rgb() == kOverlayKey ? QColor(Qt::transparent) : c;
}

void SizeImage(QImage& image, int w, int h, QImage::Format format = QImage::Format_RGB32) {
    if (image.width() != w || image.height() != h || image.format() != format) image = QImage(w, h, format);
}

// The pixels of `rect` from `from` into `to` (both of one size and format).
void CopyRect(QImage& to, const QImage& from, const QRect& rect) {
    const QRect r = rect & to.rect() & from.rect();
    if (r.isEmpty() || to.format() != from.format()) return;
    const int bytes = r.width() * 4;
    for (int y = r.top(); y <= r.bottom(); ++y)
        std::memcpy(to.scanLine(y) + r.left() * 4, from.constScanLine(y) + r.left() * 4,
                    static_cast<std::size_t>(bytes));
}

// A full area is drawn by the same code as any part of it, with the whole area as the part.
QRect Whole(const QImage& image) {
    return image.rect();
}

// One grid direction's lines across an area: vertical lines for `columns`, else horizontal.
// `pass` 0 draws ordinary lines, 1 separators, 2 both.
void GridLines(QPainter& p, const GridMetrics& m, int n, bool columns, int length, ThemeColour ordinary,
               ThemeColour separator, int pass) {
    for (int i = 0; i <= n; ++i) {
        const bool sep = IsSeparator(m, i, n);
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

// Both directions of a grid's lines, in two passes when the colours differ so that separators
// lie over ordinary lines where they cross.
void TwoPassLines(QPainter& p, const GridMetrics& m, bool doColumns, int columns, bool doRows, int rows,
                  int width, int height, ThemeColour ordinary, ThemeColour separator) {
    const bool same = ordinary == separator;
    for (int pass : same ? std::vector<int>{2} : std::vector<int>{0, 1}) {
        if (doColumns) GridLines(p, m, columns, true, height, ordinary, separator, pass);
        if (doRows) GridLines(p, m, rows, false, width, ordinary, separator, pass);
    }
}

void DrawPolyline(QPainter& p, const FrameLine& line, ThemeColour colour, int width) {
    if (colour == kNoColour) return;
    p.setPen(QPen(ToQColor(colour), width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    const QPoint points[4] = {
        {line[0].x, line[0].y}, {line[1].x, line[1].y}, {line[2].x, line[2].y}, {line[3].x, line[3].y}};
    p.drawPolyline(points, 4);
}

// The step frame's part on one area: across the grid, or round the line's clues on the clue
// area of the step's direction.
void DrawStepFrame(DrawContext& ctx, ViewArea area, const QRect& clip) {
    const StepFrameState& s = ctx.step;
    if (!s.shown) return;
    if (area == ViewArea::Rows && !s.isRow) return;
    if (area == ViewArea::Columns && s.isRow) return;
    const int count = s.isRow ? ctx.layout.height : ctx.layout.width;
    if (s.line < 0 || s.line >= count) return;
    const StepFrameLines f = StepFrame(ctx.layout, s.isRow, s.line, std::max(0, s.blocks));
    const ThemeColour colour = s.applied ? ctx.theme->ramkaafter : ctx.theme->ramkabefore;
    QPainter p(area == ViewArea::Main ? &ctx.main : area == ViewArea::Rows ? &ctx.rows : &ctx.columns);
    p.setClipRect(clip);
    DrawPolyline(p, area == ViewArea::Main ? f.grid : f.clues, colour, f.penWidth);
}

void DrawCell(QPainter& p, const DrawContext& ctx, int row, int column, std::uint8_t code) {
    if (code == 0 || code > 9) return;
    const QImage& image = ctx.cells.images[code];
    if (image.isNull()) return;
    const GridMetrics& m = ctx.layout.metrics;
    p.drawImage(CellStart(m, column), CellStart(m, row), image);
}

// --- clue areas ------------------------------------------------------------------------------

// Fonts and measurements of one area at every pixel size, built once per drawing.
class AreaFonts {
  public:
    AreaFonts(const std::string& family, bool bold, bool italic)
        : family_(family), bold_(bold), italic_(italic) {}
    const QFont& Font(int size) {
        Entry& e = Get(size);
        return e.font;
    }
    const QFontMetrics& Metrics(int size) { return *Get(size).metrics; }
    std::pair<int, int> Extent(const QString& text, int size) {
        if (size <= 0) return {0, 0};
        const QFontMetrics& fm = Metrics(size);
        return {fm.horizontalAdvance(text), fm.height()};
    }
    // The text drawn alone in a colour, its pen `Pad(size)` pixels from the left and its top one
    // row down.
    QImage Alone(const QString& text, int size, const QColor& colour) {
        Entry& e = Get(size);
        const QFontMetrics& fm = *e.metrics;
        const int pad = Pad(size);
        QImage scratch(fm.horizontalAdvance(text) + 2 * pad, fm.height() + 2,
                       QImage::Format_ARGB32_Premultiplied);
        scratch.fill(Qt::transparent);
        QPainter p(&scratch);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setFont(e.font);
        p.setPen(colour);
        p.drawText(pad, 1 + fm.ascent(), text);
        return scratch;
    }
    int Pad(int size) { return Metrics(size).height(); }
    // The columns a text's pixels take when drawn, measured once per text and size.
    InkSpan Ink(const QString& text, int size) {
        Entry& e = Get(size);
        if (const auto found = e.ink.find(text); found != e.ink.end()) return found->second;
        const int pad = Pad(size);
        const QImage scratch = Alone(text, size, Qt::black);
        int first = scratch.width(), last = -1;
        for (int y = 0; y < scratch.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
            for (int x = 0; x < scratch.width(); ++x)
                if (qAlpha(line[x]) != 0) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
        }
        const InkSpan span = last < 0 ? InkSpan{} : InkSpan{first - pad, last - first + 1};
        e.ink.emplace(text, span);
        return span;
    }

  private:
    struct Entry {
        QFont font;
        std::optional<QFontMetrics> metrics;
        std::map<QString, InkSpan> ink;
    };
    Entry& Get(int size) {
        size = std::clamp(size, 1, kMaxSize - 1);
        Entry& e = entries_[static_cast<std::size_t>(size)];
        if (!e.metrics) {
            e.font = ThemeFont(family_, bold_, italic_, size);
            e.metrics.emplace(e.font);
        }
        return e;
    }
    static constexpr int kMaxSize = 2 * kMaxCellSize + 8;
    std::string family_;
    bool bold_, italic_;
    std::array<Entry, kMaxSize> entries_;
};

struct Member {
    QImage image;
    QPoint at;
};

// A group clue's frame and its captured members, finished when the whole area is drawn.
struct GroupPainter {
    int start = 0; // first pixel of the group's first cell along the line
    int end = 0;   // first pixel after its last cell
    int across = 0;
    int cells = 1;
    bool singleText = true;
    std::vector<Member> members;
};

struct AreaKeys {
    const std::string* font;
    bool bold, italic;
    ThemeColour plain, symbol, line, separator;
    int dynamic;
    const QImage* back;
};

class ClueAreaPainter {
  public:
    ClueAreaPainter(DrawContext& ctx, bool rowArea)
        : ctx_(ctx), rows_(rowArea), m_(ctx.layout.metrics), keys_(Keys(ctx, rowArea)),
          fonts_(*keys_.font, keys_.bold, keys_.italic) {}

    // Draws the pixels of `clip`. Everything that can reach them (texts, group frames and the
    // members they lift and put back) is drawn whole on the overlay around the clip, so that a
    // part comes out exactly as the full area does.
    void Draw(const QRect& clip) {
        QImage& area = rows_ ? ctx_.rows : ctx_.columns;
        const QImage& back = *keys_.back;
        QImage& overlay = rows_ ? ctx_.rowsOverlay : ctx_.columnsOverlay;
        SizeImage(overlay, area.width(), area.height(), QImage::Format_ARGB32_Premultiplied);
        if (area.isNull()) return;
        const QRect part = clip & area.rect();
        if (part.isEmpty()) return;
        CopyRect(area, back, part);
        const int margin = ClueDrawingMargin(m_.cell);
        reach_ = part.adjusted(-margin, -margin, margin, margin) & area.rect();

        const int c = m_.cell;
        base_ =
            BaseClueFontSize(c, [this](int size) { return fonts_.Extent(QStringLiteral("88"), size).first; });

        QPainter p(&overlay);
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.fillRect(reach_, Qt::black);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.setClipRect(reach_);
        p.setRenderHint(QPainter::TextAntialiasing);
        painter_ = &p;
        const int lines = rows_ ? ctx_.layout.height : ctx_.layout.width;
        const ClueTable& table = rows_ ? (ctx_.rowTable ? *ctx_.rowTable : ctx_.doc->RowClues)
                                       : (ctx_.columnTable ? *ctx_.columnTable : ctx_.doc->ColumnClues);
        for (int line = 0; line < lines; ++line)
            if (Reaches(CellStart(m_, line), c, false)) DrawLine(line, table[static_cast<std::size_t>(line)]);

        DrawAreaLines(p);
        FinishGroups(p);
        p.end();
        painter_ = nullptr;

        QPainter onto(&area);
        onto.drawImage(part.topLeft(), overlay, part);
        onto.end();
        DrawStepFrame(ctx_, rows_ ? ViewArea::Rows : ViewArea::Columns, part);
    }

  private:
    static AreaKeys Keys(DrawContext& ctx, bool rows) {
        const ThemeRecord& t = *ctx.theme;
        if (rows)
            return {&t.fonthor, t.fonthorbold != 0, t.fonthoritalic != 0, t.fonthorcolor, t.symhorcolor,
                    t.horline,  t.horsep,           t.fonthordynamic,     &ctx.rowsBack};
        return {&t.fontver, t.fontverbold != 0, t.fontveritalic != 0, t.fontvercolor,  t.symvercolor,
                t.verline,  t.versep,           t.fontverdynamic,     &ctx.columnsBack};
    }

    // The top-left corner of a clue cell: position p across the area in line `line`.
    QPoint CellCorner(int line, int along) const {
        return rows_ ? QPoint(along, CellStart(m_, line)) : QPoint(CellStart(m_, line), along);
    }

    std::int32_t MarkWord(int line, int block) const {
        const ClueMarkView& marks = ctx_.marks;
        if (!marks.show) return 0;
        const MarkTable* table = rows_ ? marks.rowMarks : marks.columnMarks;
        if (!table || block < 0 || block >= kMaxLineTokens) return 0;
        return (*table)[static_cast<std::size_t>(line)][static_cast<std::size_t>(block)];
    }

    // Whether the span [start - 4, start + length + 4) along (or across) the lines meets the
    // pixels being drawn: a text may stand out of its cell a little, a group frame by a pixel.
    bool Reaches(int start, int length, bool alongLine) const {
        const bool alongX = rows_ == alongLine;
        const int low = alongX ? reach_.left() : reach_.top();
        const int high = alongX ? reach_.right() : reach_.bottom();
        return start + length + 4 > low && start - 4 <= high;
    }

    void DrawLine(int line, const ClueLine& clues) {
        const int depth = rows_ ? ctx_.layout.rowDepth : ctx_.layout.columnDepth;
        const int count = LayoutClueLine(clues, depth, placed_);
        int firstBlockCell = count > 0 ? placed_[0].firstCell : 0;
        for (int i = 0; i < count; ++i) {
            const PlacedClue& clue = placed_[static_cast<std::size_t>(i)];
            const int block = clue.firstCell - firstBlockCell;
            if (clue.firstCell < 0 || !clue.valid) continue;
            const int start = ClueCellStart(m_, clue.firstCell);
            const int end = ClueCellStart(m_, clue.firstCell + clue.cells - 1) + m_.cell;
            if (!Reaches(start, end - start, true)) continue;
            DrawToken(line, clue, MarkWord(line, block), block);
        }
    }

    void DrawToken(int line, const PlacedClue& clue, std::int32_t mark, int block) {
        const int c = m_.cell;
        const int state = (mark >> 8) & 0xFF;
        const TokenInfo& info = clue.info;
        const int first = ClueCellStart(m_, clue.firstCell);

        const ReplacementList* list = nullptr;
        if (ctx_.marks.show && ctx_.marks.replace && state == 3 && ctx_.marks.replacement)
            list = ctx_.marks.replacement(rows_, line, block);
        if (list && list->count > 0) {
            // The established group shows each run in its own cell.
            GroupPainter group = NewGroup(line, clue, false);
            const int members = std::min({list->count, clue.cells, 15});
            for (int k = 0; k < members; ++k) {
                const int along = ClueCellStart(m_, clue.firstCell + k);
                const std::int16_t value = list->values[static_cast<std::size_t>(k)];
                const QString text = value == 0 ? QStringLiteral(".") : QString::number(value);
                DrawText(line, along, text, keys_.symbol, nullptr);
                Capture(group, CellCorner(line, along), value == 0);
            }
            groups_.push_back(std::move(group));
            return;
        }

        QString text = QString::fromStdString(FormatToken(info, rows_, true));
        if (text.isEmpty()) return;
        bool symbolColour = info.isSymbol;
        bool shownAsNumber = false;
        if (ctx_.marks.show && ctx_.marks.replace && state == 1 && info.isSymbol && !info.positionNumber &&
            ((mark >> 16) & 0xFF) != 0) {
            text = QString::number(mark & 0xFF);
            symbolColour = true;
            shownAsNumber = true;
        }
        int along = first;
        if (info.isGroup && clue.cells > 1) {
            const int last = ClueCellStart(m_, clue.firstCell + clue.cells - 1);
            along = (first + last) / 2;
        }
        const bool glyph =
            !rows_ && !shownAsNumber && (info.positionLess || info.positionGreater || info.hasSize);
        DrawText(line, along, text, symbolColour ? keys_.symbol : keys_.plain, glyph ? &info : nullptr);
        if (info.isGroup) {
            GroupPainter group = NewGroup(line, clue, true);
            Capture(group, CellCorner(line, along), text == QStringLiteral("."));
            groups_.push_back(std::move(group));
        }

        if (ctx_.marks.show) {
            const QPoint cell = CellCorner(line, along);
            const bool established = state == 1 || state == 3;
            if (established && ctx_.marks.green) {
                painter_->save();
                painter_->setRenderHint(QPainter::Antialiasing);
                painter_->setPen(QPen(QColor(0, 128, 0), c < 12 ? 1 : 2));
                // From the bottom, a little right of centre, round to the right edge.
                painter_->drawArc(QRect(cell.x(), cell.y(), c, c), -72 * 16, 54 * 16);
                painter_->restore();
            } else if (state == 2 && ctx_.marks.red) {
                painter_->setPen(QPen(QColor(200, 0, 0), 1));
                painter_->drawLine(cell.x(), cell.y() + c - c / 5, cell.x() + c, cell.y() + c);
            }
        }
    }

    // Places, colours and writes one text (or its glyph) into the clue cell at `along`.
    void DrawText(int line, int along, const QString& text, ThemeColour colour, const TokenInfo* glyph) {
        const int c = m_.cell;
        const QPoint cell = CellCorner(line, along);
        const ClueTextBox box = PlaceClueTextInside(
            c, cell.x(), cell.y(), base_, ctx_.theme->dxfont,
            [&](int size) { return fonts_.Extent(text, size); },
            [&](int size) { return fonts_.Ink(text, size); });
        if (box.size <= 0) return;
        Rgb rgb = ResolveColour(colour).value_or(Rgb{0, 0, 0});
        const bool transparent = colour == kNoColour;
        std::optional<Rgb> plate;
        if (const auto sampled =
                ContrastTextColour(*keys_.back, rgb, QRect(box.x, box.y, box.width, box.height))) {
            rgb = sampled->first;
            if (keys_.dynamic == kFramePlate) plate = sampled->second;
        }
        QPainter& p = *painter_;
        const QColor ink =
            transparent || ToQColor(rgb).rgb() == kOverlayKey ? QColor(Qt::transparent) : ToQColor(rgb);
        p.setFont(fonts_.Font(box.size));
        p.setPen(ink);
        p.setBrush(plate ? ToQColor(*plate) : QColor(Qt::transparent));
        if (glyph && DrawTokenGlyph(*glyph, p, cell.x(), cell.y(), c, false, plate.has_value())) return;
        if (plate) p.fillRect(box.x, box.y, box.width, box.height, ToQColor(*plate));
        if (ink.alpha() == 0) return;
        if (box.condensed) {
            // Narrowed in between the free columns: a number too long for a tiny cell.
            const int gap = ClueInkGap(c);
            const InkSpan span = fonts_.Ink(text, box.size);
            const QImage alone = fonts_.Alone(text, box.size, ink);
            const QImage inked = alone.copy(fonts_.Pad(box.size) + span.left, 0, span.width, alone.height());
            p.drawImage(cell.x() + gap, box.y - 1,
                        inked.scaled(std::max(1, c - 2 * gap), inked.height(), Qt::IgnoreAspectRatio,
                                     Qt::SmoothTransformation));
            return;
        }
        p.drawText(box.x, box.y + fonts_.Metrics(box.size).ascent(), text);
    }

    GroupPainter NewGroup(int line, const PlacedClue& clue, bool singleText) const {
        GroupPainter g;
        g.start = ClueCellStart(m_, clue.firstCell);
        g.end = ClueCellStart(m_, clue.firstCell + clue.cells - 1) + m_.cell;
        g.across = CellStart(m_, line);
        g.cells = clue.cells;
        g.singleText = singleText;
        return g;
    }

    // Lifts a member's cell off the overlay; it goes back when the frame is drawn, so the frame
    // never crosses a text.
    void Capture(GroupPainter& g, QPoint cell, bool dot) {
        if (g.members.size() >= 15) return;
        const int c = m_.cell;
        QImage& overlay = rows_ ? ctx_.rowsOverlay : ctx_.columnsOverlay;
        QRect source(cell.x(), cell.y(), c, c);
        if (dot) {
            if (rows_)
                source = QRect(cell.x(), cell.y() + 2, c, std::max(1, c - 2));
            else
                source = QRect(cell.x(), cell.y() + 2, c, std::max(1, c - 2));
        }
        QImage member = overlay.copy(source);
        if (rows_ && !dot) {
            // Stretched by one row and started a row higher: the text fills the framed height.
            QImage stretched(c, std::max(1, c - 1), QImage::Format_ARGB32_Premultiplied);
            stretched.fill(Qt::transparent);
            QPainter s(&stretched);
            s.setRenderHint(QPainter::SmoothPixmapTransform);
            s.drawImage(QRect(0, -1, c, c + 1), member);
            s.end();
            member = stretched;
        }
        painter_->save();
        painter_->setCompositionMode(QPainter::CompositionMode_Clear);
        painter_->fillRect(source, Qt::black);
        painter_->restore();
        g.members.push_back({member, source.topLeft()});
    }

    void DrawAreaLines(QPainter& p) {
        const ViewLayout& l = ctx_.layout;
        const int L = m_.line, c = m_.cell;
        const int depth = rows_ ? l.rowDepth : l.columnDepth;
        const QImage& area = rows_ ? ctx_.rows : ctx_.columns;
        // The lines between clue cells first (none at the edge next to the grid: its own first
        // line follows), then the grid's own lines through the area.
        const QColor line = OverlayColour(keys_.line);
        if (line.alpha() != 0 && L > 0)
            for (int k = 0; k < depth; ++k) {
                const int at = k * (c + L);
                if (rows_)
                    p.fillRect(at, 0, L, area.height(), line);
                else
                    p.fillRect(0, at, area.width(), L, line);
            }
        if (rows_)
            TwoPassLines(p, m_, false, 0, true, l.height, area.width(), area.height(), keys_.line,
                         keys_.separator);
        else
            TwoPassLines(p, m_, true, l.width, false, 0, area.width(), area.height(), keys_.line,
                         keys_.separator);
    }

    void FinishGroups(QPainter& p) {
        const int c = m_.cell, L = m_.line;
        const QColor colour = OverlayColour(keys_.symbol);
        QPen solid(colour, 1);
        QPen dotted(colour, 1, Qt::DotLine);
        const double corner = std::max(0, c - 2) / 2.0;
        for (GroupPainter& g : groups_) {
            const int n = static_cast<int>(g.members.size());
            if (!rows_) PutBack(p, g, n);
            p.setBrush(Qt::NoBrush);
            p.setPen(solid);
            p.setRenderHint(QPainter::Antialiasing, false);
            QRectF frame = rows_ ? QRectF(g.start - 1, g.across - 1, g.end - g.start + 1, c + 1)
                                 : QRectF(g.across - 1, g.start - 1, c + 1, g.end - g.start + 1);
            p.drawRoundedRect(frame, corner, corner);
            p.setPen(dotted);
            for (int i = 1; i < g.cells; ++i) {
                if (g.singleText && g.cells % 2 == 0 && i == g.cells / 2) continue; // would cut the text
                const int at = i * c + g.start + L * (i - 1);
                if (rows_)
                    p.drawLine(at, g.across, at, g.across + c - 1);
                else
                    p.drawLine(g.across, at, g.across + c - 1, at);
            }
            if (rows_) PutBack(p, g, n);
        }
    }

    void PutBack(QPainter& p, const GroupPainter& g, int n) {
        for (int k = 0; k < n; ++k) {
            const Member& member = g.members[static_cast<std::size_t>(k)];
            QPoint at = member.at;
            if (rows_) {
                at += QPoint(k == n - 1 ? -1 : 0, 1);
            } else if (n > 1) {
                at += QPoint(0, k == n - 1 ? -1 : 1);
            }
            p.drawImage(at, member.image);
        }
    }

    DrawContext& ctx_;
    bool rows_;
    GridMetrics m_;
    AreaKeys keys_;
    AreaFonts fonts_;
    int base_ = 0;
    QRect reach_; // the overlay pixels drawn: the part and the margin round it
    QPainter* painter_ = nullptr;
    std::array<PlacedClue, kMaxLineTokens> placed_{};
    std::vector<GroupPainter> groups_;
};

} // namespace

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
    auto load = [](QImage& into, bool wanted, const std::string& path, std::int32_t adjustment) {
        into = QImage();
        if (wanted && !LoadThemePicture(into, path, adjustment)) into = QImage();
    };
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

void BuildAreaBackground(DrawContext& ctx, ViewArea area, const QRect& part) {
    if (!ctx.laidOut) return;
    const ThemeRecord& t = *ctx.theme;
    if (SharedBackground(ctx)) {
        // One picture behind all three areas, cut apart where they lie: built whole, always.
        const ViewLayout& l = ctx.layout;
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
    if (SharedBackground(ctx)) {
        BuildAreaBackground(ctx, ViewArea::Main, QRect());
        return;
    }
    BuildAreaBackground(ctx, ViewArea::Main, Whole(ctx.mainBack));
    BuildAreaBackground(ctx, ViewArea::Rows, Whole(ctx.rowsBack));
    BuildAreaBackground(ctx, ViewArea::Columns, Whole(ctx.columnsBack));
}

QRect BackgroundReadBy(const DrawContext& ctx, ViewArea area, const QRect& part) {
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
        ClueAreaPainter(ctx, true).Draw(part);
        return;
    }
    if (area == ViewArea::Columns) {
        ClueAreaPainter(ctx, false).Draw(part);
        return;
    }
    const QRect r = part & ctx.main.rect();
    if (r.isEmpty()) return;
    CopyRect(ctx.main, ctx.mainBack, r);
    const ViewLayout& l = ctx.layout;
    const GridMetrics& m = l.metrics;
    if (ctx.cells.cellSize != m.cell) BuildCellImages(ctx.cells, *ctx.theme, m.cell);
    {
        QPainter p(&ctx.main);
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
    DrawStepFrame(ctx, ViewArea::Main, r);
}

void DrawMainArea(DrawContext& ctx) {
    if (!ctx.laidOut) return;
    BuildCellImages(ctx.cells, *ctx.theme, ctx.layout.metrics.cell);
    DrawAreaPart(ctx, ViewArea::Main, Whole(ctx.main));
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
            if (work[index] == previous[index]) continue;
            const QRect cell(CellStart(m, column), CellStart(m, row), m.cell, m.cell);
            p.drawImage(cell.topLeft(), ctx.mainBack, cell);
            DrawCell(p, ctx, row, column, work[index]);
            changed += cell;
        }
    return changed;
}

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
    if (ctx.laidOut) ClueAreaPainter(ctx, true).Draw(Whole(ctx.rows));
}

void DrawColumnClues(DrawContext& ctx) {
    if (ctx.laidOut) ClueAreaPainter(ctx, false).Draw(Whole(ctx.columns));
}

void DrawAll(DrawContext& ctx) {
    BuildAreaBackgrounds(ctx);
    DrawRowClues(ctx);
    DrawColumnClues(ctx);
    DrawMainArea(ctx);
}

std::optional<std::pair<Rgb, Rgb>> ContrastTextColour(const QImage& background, Rgb text, QRect rect) {
    if (background.isNull()) return std::nullopt;
    // A text box smaller than the sampling margins grows until it holds a sample.
    for (int attempt = 0; attempt < 8; ++attempt) {
        long long r = 0, g = 0, b = 0, samples = 0;
        for (int y = rect.top() + 2; y < rect.top() + rect.height() - 2; y += 2)
            for (int x = rect.left() + 2; x < rect.left() + rect.width() - 2; x += 2) {
                if (!background.valid(x, y)) continue;
                const QRgb pixel = background.pixel(x, y);
                r += qRed(pixel);
                g += qGreen(pixel);
                b += qBlue(pixel);
                ++samples;
            }
        if (samples > 0) {
            const Rgb average{static_cast<int>(r / samples), static_cast<int>(g / samples),
                              static_cast<int>(b / samples)};
            return std::pair{ContrastColour(text, average), average};
        }
        rect.setWidth(rect.width() + 1);
        rect.setHeight(rect.height() + 1);
    }
    return std::nullopt;
}

QImage PanelImage(const DrawContext& ctx, const QImage& corner) {
    const ViewLayout& l = ctx.layout;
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
    ThemeRecord own = theme;
    DrawContext ctx;
    ctx.theme = &own;
    ctx.doc = &doc;
    if (!LayoutAreas(ctx)) return QImage();
    LoadAreaPictures(ctx);
    DrawAll(ctx);
    const ViewLayout& l = ctx.layout;
    const QImage corner = WindowBackground(own, false, QSize(l.rowClues.width, l.columnClues.height));
    return PanelImage(ctx, corner);
}

QImage RenderPicturePreview(const std::vector<std::uint8_t>& cells, int width, int height, QSize box,
                            QColor background) {
    QImage image(box, QImage::Format_RGB32);
    image.fill(background);
    if (width < 1 || height < 1 || cells.size() != static_cast<std::size_t>(width) * height) return image;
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
