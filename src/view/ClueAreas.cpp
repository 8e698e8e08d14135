// The row and column clue areas: texts, clue cell lines, group frames and the game's marks.
#include "view/ClueAreas.h"

#include "view/AreaDrawing.h"
#include "view/ThemeColour.h"
#include "view/ThemeFont.h"
#include "view/TokenGlyph.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

namespace tg {
namespace {

// The dynamic-colour setting under which a text also gets a plate in the averaged background
// colour behind it.
constexpr int kFramePlate = 10;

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
    // Width and height at a size; sizes of zero or less measure 0 by 0 instead of being clamped as
    // the other lookups are.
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
        // The scratch image has a pad of one line height on each side and one spare row above and
        // below, so ink that runs outside the advance still lands inside the image.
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
        // The span is stored relative to the pen position by taking off the pad; a text with no
        // ink, such as spaces, gets a default InkSpan.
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
        // Sizes are clamped into the table, so 0 and over-large sizes share the entries for 1 and
        // kMaxSize - 1.
        size = std::clamp(size, 1, kMaxSize - 1);
        Entry& e = entries_[static_cast<std::size_t>(size)];
        // An entry counts as built once its metrics exist; font and metrics are made at most once
        // per size for each AreaFonts.
        if (!e.metrics) {
            e.font = ThemeFont(family_, bold_, italic_, size);
            e.metrics.emplace(e.font);
        }
        return e;
    }
    // One Entry per pixel size, up to twice the largest cell size plus 8.
    static constexpr int kMaxSize = 2 * kMaxCellSize + 8;
    std::string family_;
    bool bold_, italic_;
    std::array<Entry, kMaxSize> entries_;
};

// A cell lifted off the overlay and the corner where it goes back.
struct Member {
    QImage image;
    QPoint at;
};

// A group clue's frame and its captured members, finished when the whole area is drawn.
struct GroupPainter {
    int start = 0; // first pixel of the group's first cell along the line
    int end = 0;   // first pixel after its last cell
    // Start of the line's cells across the area: y in the row area, x in the column area.
    int across = 0;
    int cells = 1;
    // True when one text stands for the whole group, so the dotted divider through its middle is
    // left out.
    bool singleText = true;
    std::vector<Member> members;
};

// The theme fields one area uses, chosen once by Keys.
struct AreaKeys {
    const std::string* font;
    bool bold, italic;
    ThemeColour plain, symbol, line, separator;
    int dynamic;
    const QImage* back;
};

class ClueAreaPainter {
  public:
    // keys_ is declared before fonts_, so it is already built when fonts_ reads its font name and
    // styles.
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
        // The overlay is resized to the area before the null check, so a null area leaves an
        // overlay of matching size.
        SizeImage(overlay, area.width(), area.height(), QImage::Format_ARGB32_Premultiplied);
        if (area.isNull()) return;
        const QRect part = clip & area.rect();
        if (part.isEmpty()) return;
        // The background is copied only under the part; the rest of the area keeps its pixels.
        CopyRect(area, back, part);
        const int margin = ClueDrawingMargin(m_.cell);
        // reach_ is the part grown by a margin of more than a clue cell and clamped to the area.
        // All drawing covers it, so texts and frames that cross the part's edge come out whole.
        reach_ = part.adjusted(-margin, -margin, margin, margin) & area.rect();

        const int c = m_.cell;
        // The base font size is derived from the width of "88" at each candidate size, measured
        // with this area's fonts.
        base_ =
            BaseClueFontSize(c, [this](int size) { return fonts_.Extent(QStringLiteral("88"), size).first; });

        QPainter p(&overlay);
        // Clear mode first wipes the reach on the overlay, so texts from an earlier draw never
        // blend into the new ones.
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.fillRect(reach_, Qt::black);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.setClipRect(reach_);
        p.setRenderHint(QPainter::TextAntialiasing);
        painter_ = &p;
        const int lines = rows_ ? ctx_.layout.height : ctx_.layout.width;
        // A clue table given in the context takes the place of the document's clues.
        const ClueTable& table = rows_ ? (ctx_.rowTable ? *ctx_.rowTable : ctx_.doc->RowClues)
                                       : (ctx_.columnTable ? *ctx_.columnTable : ctx_.doc->ColumnClues);
        // Only lines whose cells come within 4 pixels of the reach are laid out and drawn.
        for (int line = 0; line < lines; ++line)
            if (Reaches(CellStart(m_, line), c, false)) DrawLine(line, table[static_cast<std::size_t>(line)]);

        // Texts come first, then the area's lines, then group frames, so frames lie over grid
        // lines and the lifted members are pasted back on top.
        DrawAreaLines(p);
        FinishGroups(p);
        p.end();
        painter_ = nullptr;

        QPainter onto(&area);
        // Only the part is composited from the overlay onto the area; the margin was drawn only so
        // that the part is complete.
        onto.drawImage(part.topLeft(), overlay, part);
        onto.end();
        // The step frame goes on after the overlay, so no text covers it.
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

    // Returns 0 when marks are hidden, the table is missing or the block lies outside the line's
    // tokens. DrawToken reads a state from bits 8-15, a flag from bits 16-23 and a number from the
    // low byte.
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
        // Along a line is x in the row area and y in the column area; across is the other axis.
        const bool alongX = rows_ == alongLine;
        const int low = alongX ? reach_.left() : reach_.top();
        const int high = alongX ? reach_.right() : reach_.bottom();
        // reach_.right() and bottom() are inclusive, hence <= for the start and a strict > for the
        // end.
        return start + length + 4 > low && start - 4 <= high;
    }

    void DrawLine(int line, const ClueLine& clues) {
        const int depth = rows_ ? ctx_.layout.rowDepth : ctx_.layout.columnDepth;
        // placed_ is reused for each line, and count tells how many of its entries this line
        // filled.
        const int count = LayoutClueLine(clues, depth, placed_);
        int firstBlockCell = count > 0 ? placed_[0].firstCell : 0;
        for (int i = 0; i < count; ++i) {
            const PlacedClue& clue = placed_[static_cast<std::size_t>(i)];
            // The block is the clue's cell offset from the line's first clue, which is the index
            // into the mark table.
            const int block = clue.firstCell - firstBlockCell;
            if (clue.firstCell < 0 || !clue.valid) continue;
            const int start = ClueCellStart(m_, clue.firstCell);
            const int end = ClueCellStart(m_, clue.firstCell + clue.cells - 1) + m_.cell;
            // Clues whose cells miss the reach along the line are skipped without reading their
            // marks.
            if (!Reaches(start, end - start, true)) continue;
            DrawToken(line, clue, MarkWord(line, block), block);
        }
    }

    void DrawToken(int line, const PlacedClue& clue, std::int32_t mark, int block) {
        const int c = m_.cell;
        // States 1 and 3 draw the green established mark, 3 can bring a run list, and 2 draws the
        // red line.
        const int state = (mark >> 8) & 0xFF;
        const TokenInfo& info = clue.info;
        const int first = ClueCellStart(m_, clue.firstCell);

        const ReplacementList* list = nullptr;
        if (ctx_.marks.show && ctx_.marks.replace && state == 3 && ctx_.marks.replacement)
            list = ctx_.marks.replacement(rows_, line, block);
        // With a non-empty run list, each run is written in the next cell of the group, up to 15
        // runs and no more than the group's cells, and a zero run shows as a dot.
        if (list && list->count > 0) {
            // The established group shows each run in its own cell.
            GroupPainter group = NewGroup(line, clue, false);
            const int members = std::min({list->count, clue.cells, 15});
            for (int k = 0; k < members; ++k) {
                const int along = ClueCellStart(m_, clue.firstCell + k);
                const std::int16_t value = list->values[static_cast<std::size_t>(k)];
                const QString text = value == 0 ? QStringLiteral(".") : QString::number(value);
                DrawText(line, along, text, keys_.symbol, nullptr);
                // Each member is lifted right after its text is drawn, before the next text is
                // written.
                Capture(group, CellCorner(line, along), value == 0);
            }
            groups_.push_back(std::move(group));
            return;
        }

        QString text = QString::fromStdString(FormatToken(info, rows_, true));
        if (text.isEmpty()) return;
        bool symbolColour = info.isSymbol;
        bool shownAsNumber = false;
        // A symbol in state 1 with a non-zero flag byte shows the number in the mark's low byte
        // instead, in the symbol colour; position-number symbols keep their own text.
        if (ctx_.marks.show && ctx_.marks.replace && state == 1 && info.isSymbol && !info.positionNumber &&
            ((mark >> 16) & 0xFF) != 0) {
            text = QString::number(mark & 0xFF);
            symbolColour = true;
            shownAsNumber = true;
        }
        int along = first;
        // A group's single text stands in the middle of its cells: first = 40 and last = 100 put
        // it at 70, which for an even count lies between two cells.
        if (info.isGroup && clue.cells > 1) {
            const int last = ClueCellStart(m_, clue.firstCell + clue.cells - 1);
            along = (first + last) / 2;
        }
        // Only the column area draws position and size tokens as glyphs, and never when a number
        // has replaced them.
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
                // The red mark slants from a fifth of the cell above the bottom on the left down
                // to the bottom right corner.
                painter_->drawLine(cell.x(), cell.y() + c - c / 5, cell.x() + c, cell.y() + c);
            }
        }
    }

    // Places, colours and writes one text (or its glyph) into the clue cell at `along`.
    void DrawText(int line, int along, const QString& text, ThemeColour colour, const TokenInfo* glyph) {
        const int c = m_.cell;
        const QPoint cell = CellCorner(line, along);
        // PlaceClueTextInside picks a size and a box from the base size and the theme's dxfont,
        // using this area's extents and ink spans; a size of zero or less means the text is not
        // drawn.
        const ClueTextBox box = PlaceClueTextInside(
            c, cell.x(), cell.y(), base_, ctx_.theme->dxfont,
            [&](int size) { return fonts_.Extent(text, size); },
            [&](int size) { return fonts_.Ink(text, size); });
        if (box.size <= 0) return;
        // A colour that cannot be resolved draws black.
        Rgb rgb = ResolveColour(colour).value_or(Rgb{0, 0, 0});
        const bool transparent = colour == kNoColour;
        std::optional<Rgb> plate;
        // ContrastTextColour averages the background under the box; the text takes the contrasting
        // colour it returns, and in plate mode the box is also filled with the average.
        if (const auto sampled =
                ContrastTextColour(*keys_.back, rgb, QRect(box.x, box.y, box.width, box.height))) {
            rgb = sampled->first;
            if (keys_.dynamic == kFramePlate) plate = sampled->second;
        }
        QPainter& p = *painter_;
        // A text in the overlay key colour draws clear, and so does "no colour".
        const QColor ink =
            transparent || ToQColor(rgb).rgb() == kOverlayKey ? QColor(Qt::transparent) : ToQColor(rgb);
        p.setFont(fonts_.Font(box.size));
        p.setPen(ink);
        p.setBrush(plate ? ToQColor(*plate) : QColor(Qt::transparent));
        // When DrawTokenGlyph draws a glyph, it takes the place of both the text and its plate;
        // when it returns false the text is drawn as usual.
        if (glyph && DrawTokenGlyph(*glyph, p, cell.x(), cell.y(), c, false, plate.has_value())) return;
        if (plate) p.fillRect(box.x, box.y, box.width, box.height, ToQColor(*plate));
        // With clear ink only the plate is drawn.
        if (ink.alpha() == 0) return;
        if (box.condensed) {
            // Narrowed in between the free columns: a number too long for a tiny cell.
            const int gap = ClueInkGap(c);
            const InkSpan span = fonts_.Ink(text, box.size);
            const QImage alone = fonts_.Alone(text, box.size, ink);
            // The inked columns are cut out of the lone rendering, starting at pad plus span.left.
            const QImage inked = alone.copy(fonts_.Pad(box.size) + span.left, 0, span.width, alone.height());
            // The cut-out is stretched to the cell width less a gap on each side and keeps its
            // height; box.y - 1 makes up for the spare row Alone puts above the text.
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
        // No more than 15 members per group, matching the limit on runs.
        if (g.members.size() >= 15) return;
        const int c = m_.cell;
        QImage& overlay = rows_ ? ctx_.rowsOverlay : ctx_.columnsOverlay;
        QRect source(cell.x(), cell.y(), c, c);
        // For a dot, only the part of the cell below its top two rows is lifted.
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
        // The member's pixels are cleared from the overlay, so the frame and dividers are drawn
        // over empty pixels and the member goes back on top of them.
        painter_->setCompositionMode(QPainter::CompositionMode_Clear);
        painter_->fillRect(source, Qt::black);
        painter_->restore();
        // The member goes back to the source's corner, which for a dot is two rows below the
        // cell's top.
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
        // Nothing is drawn when the line colour is clear or the line width is zero.
        if (line.alpha() != 0 && L > 0)
            for (int k = 0; k < depth; ++k) {
                // Clue cell lines stand at k * (c + L) for k below the depth: c = 16 and L = 1 put
                // them at 0, 17 and 34, and the edge at depth * (c + L) is left to the grid's
                // first line.
                const int at = k * (c + L);
                if (rows_)
                    p.fillRect(at, 0, L, area.height(), line);
                else
                    p.fillRect(0, at, area.width(), L, line);
            }
        // The row area carries the grid's row lines across it and the column area the column
        // lines.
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
        // The corner radius is half the cell less a pixel, so cells of 2 pixels or fewer get
        // square corners.
        const double corner = std::max(0, c - 2) / 2.0;
        for (GroupPainter& g : groups_) {
            const int n = static_cast<int>(g.members.size());
            // Column groups are pasted back before their frame and row groups after it, so the
            // frame lies over the members in the column area and under them in the row area.
            if (!rows_) PutBack(p, g, n);
            p.setBrush(Qt::NoBrush);
            p.setPen(solid);
            p.setRenderHint(QPainter::Antialiasing, false);
            // The frame starts a pixel before the group and is one pixel longer than its cells, so
            // its sides fall on the pixel before the group and on the first pixel after it.
            QRectF frame = rows_ ? QRectF(g.start - 1, g.across - 1, g.end - g.start + 1, c + 1)
                                 : QRectF(g.across - 1, g.start - 1, c + 1, g.end - g.start + 1);
            p.drawRoundedRect(frame, corner, corner);
            p.setPen(dotted);
            for (int i = 1; i < g.cells; ++i) {
                if (g.singleText && g.cells % 2 == 0 && i == g.cells / 2) continue; // would cut the text
                // Divider i lies on the line between cells i - 1 and i: with c = 16, L = 1 and
                // start 0, i = 1 gives 16 and i = 2 gives 33.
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
                // Row members move down a row, the last one also a pixel left; when a column group
                // has more than one member, every member but the last moves down a row and the
                // last moves up one.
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
    // Fixed storage that DrawLine reuses for each line's laid-out clues.
    std::array<PlacedClue, kMaxLineTokens> placed_{};
    // Groups collected while texts are drawn, finished in order by FinishGroups.
    std::vector<GroupPainter> groups_;
};

} // namespace

// Each call makes a fresh painter, so fonts and measurements are built anew for each part.
void DrawClueAreaPart(DrawContext& ctx, bool rows, const QRect& part) {
    ClueAreaPainter(ctx, rows).Draw(part);
}

std::optional<std::pair<Rgb, Rgb>> ContrastTextColour(const QImage& background, Rgb text, QRect rect) {
    if (background.isNull()) return std::nullopt;
    // A text box smaller than the sampling margins grows until it holds a sample.
    for (int attempt = 0; attempt < 8; ++attempt) {
        long long r = 0, g = 0, b = 0, samples = 0;
        // Samples every second pixel of the box inside a 2-pixel margin, skipping pixels outside
        // the image: a 10 by 10 box at 0,0 samples x and y at 2, 4 and 6.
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
            // The text colour is run through ContrastColour against the average, and the average
            // is returned as well for plates.
            return std::pair{ContrastColour(text, average), average};
        }
        // Each failed attempt grows the box by one pixel to the right and one down; after 8
        // attempts without a sample there is no contrast colour.
        rect.setWidth(rect.width() + 1);
        rect.setHeight(rect.height() + 1);
    }
    return std::nullopt;
}

} // namespace tg
