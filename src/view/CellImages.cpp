/*
 * Draws the cell images of the puzzle grid from a theme: each display state gets a square, circle,
 * cross, bar or picture figure inside a frame of rings whose edges are lightened or darkened by
 * the theme's contrast, plus hatching or a step marker for some states. BuildCellImages lists the
 * states with their figures and colours and calls DrawCellImage for each of them. DrawCellImage
 * picks the figure code and resolves a picture through that kind's FigurePictureCache or a stock
 * figure drawn on first use. It then works out the edge colours and hands the drawing to one of
 * the shape helpers. Every image ends with ClearKeyColour, so pixels of exactly the key colour
 * come out transparent.
 */
#include "view/CellImages.h"

#include "layout/Colour.h"
#include "layout/ThemeWords.h"
#include "view/Backgrounds.h"
#include "view/ThemeColour.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace tg {
namespace {

// The colour that figure drawing treats as transparent; FigureColour and ClearKeyColour both
// compare against it.
constexpr QRgb kKeyColour = qRgb(32, 0, 0);

// A fully transparent colour means "draw nothing"; each drawing helper checks it before painting.
bool Clear(const QColor& c) {
    return c.alpha() == 0;
}

// Clear colours and a zero amount are returned as they are, so a clear frame stays clear after a
// contrast shift.
QColor Shifted(const QColor& c, int amount) {
    if (Clear(c) || amount == 0) return c;
    return ToQColor(ShiftColour(FromQColor(c), amount, 2));
}

// Fills one rectangle and does nothing for a clear colour or an empty size; it opens its own
// painter on each call.
void Span(QImage& image, int x, int y, int w, int h, const QColor& c) {
    if (Clear(c) || w <= 0 || h <= 0) return;
    QPainter p(&image);
    p.fillRect(x, y, w, h, c);
}

struct Edges {
    QColor left, top, right, bottom;
};

// Frame rings from the outside in; returns how many the cell had room for.
int Rings(QImage& image, int c, int t, const Edges& e) {
    // Ring i is the square inset by i pixels, and the loop stops once that square would be
    // narrower than one pixel: c = 5 fits rings 0, 1 and 2 even when t is larger. The count
    // returned becomes the inset of the fill inside the rings.
    int drawn = 0;
    for (int i = 0; i < t; ++i) {
        if (c - 2 * i < 1) break;
        Span(image, i, i, c - 2 * i, 1, e.top);                    // top, corner included
        Span(image, i, i + 1, 1, c - 2 * i - 1, e.left);           // left, down to the bottom-left corner
        Span(image, c - i - 1, i + 1, 1, c - 2 * i - 1, e.right);  // right
        Span(image, i + 1, c - i - 1, c - 2 * i - 2, 1, e.bottom); // bottom, between the corners
        ++drawn;
    }
    return drawn;
}

// Draws an antialiased ring as four quadrant-clipped discs in the edge colours, then paints the
// inner disc over them, or clears it.
void Circle(QImage& image, int c, int t, const Edges& e, const QColor& inner) {
    const int half = c / 2;
    // u and s each trim a pixel off the outer disc, on the top-left side for frames wider than 1
    // and on the bottom-right side for frames wider than 2: t = 3 gives u = s = 2 and an outer
    // disc c - 2 wide.
    const int u = t <= 1 ? 1 : 2;
    const int s = t <= 2 ? 1 : 2;
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    QRectF outer(0, 0, c, c);
    QRectF innerRect = outer;
    if (t > 0) {
        outer = QRectF(u - 1, u - 1, c - (u - 1) - (s - 1), c - (u - 1) - (s - 1));
        innerRect = outer.adjusted(t, t, -t, -t);
        // Shifted keeps clear colours clear, so a clear frame colour makes every edge clear, and
        // testing the left edge is enough to skip the frame.
        if (!Clear(e.left)) {
            // Each quadrant of the frame takes its edge's colour: light above and left, dark below
            // and right when the contrast says so.
            const QRect quadrants[4] = {{0, 0, half, half},
                                        {half, 0, c - half, half},
                                        {half, half, c - half, c - half},
                                        {0, half, half, c - half}};
            const QColor colours[4] = {e.left, e.top, e.right, e.bottom};
            for (int q = 0; q < 4; ++q) {
                p.save();
                p.setClipRect(quadrants[q]);
                p.setBrush(colours[q]);
                p.drawEllipse(outer);
                p.restore();
            }
        }
    }
    // The inner disc is drawn only while the frame is thinner than the radius; with t >= half the
    // frame's disc stays solid.
    if (t < half && !Clear(inner) && innerRect.width() > 0) {
        // The inside is painted over the frame's disc, so a clear inside must clear it too.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.setBrush(inner);
        p.drawEllipse(innerRect);
    } else if (t < half && Clear(inner) && t > 0 && innerRect.width() > 0) {
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.setBrush(Qt::black);
        p.drawEllipse(innerRect);
    }
}

// Draws the cross as two thick diagonal strokes in the left and bottom edge colours, then two
// one-pixel lines in the inner colour along each diagonal.
void Cross(QImage& image, int c, int t, const Edges& e, const QColor& inner) {
    QPainter p(&image);
    auto line = [&](const QColor& colour, int width, int x1, int y1, int x2, int y2) {
        if (Clear(colour)) return;
        // FlatCap keeps the stroke ends at the given points, and the width is at least 1, so t = 0
        // still draws.
        p.setPen(QPen(colour, std::max(1, width), Qt::SolidLine, Qt::FlatCap));
        p.drawLine(x1, y1, x2, y2);
    };
    line(e.left, t, 1, 2, c - 2, c - 1);
    line(e.bottom, t, 2, c - 2, c - 1, 1);
    line(inner, 1, 1, 1, c - 1, c - 1);
    line(inner, 1, 2, 1, c - 1, c - 2);
    line(inner, 1, 1, c - 2, c - 1, 0);
    line(inner, 1, 1, c - 3, c - 2, 0);
}

// The bar is two thirds of the cell wide and a quarter high, centred across with its top an eighth
// of the cell above the middle: c = 24 gives w = 16, q = 6, left = 4 and top = 9. Frame rings grow
// outward from it, in the left colour on the top and left and the bottom colour on the right and
// bottom.
void Bar(QImage& image, int c, int t, const Edges& e, const QColor& inner) {
    const int half = c / 2;
    const int w = 2 * c / 3;
    const int q = c / 4;
    const int left = half - w / 2;
    const int top = half - c / 8;
    for (int i = 0; i < t; ++i) {
        // Ring i encloses the bar at a distance of i + 1 pixels, so the first ring touches the
        // bar's edge.
        const int x = left - i - 1, y = top - i - 1, rw = w + 2 * i + 2, rh = q + 2 * i + 2;
        Span(image, x, y, rw, 1, e.left);
        Span(image, x, y + 1, 1, rh - 1, e.left);
        Span(image, x + rw - 1, y + 1, 1, rh - 1, e.bottom);
        Span(image, x + 1, y + rh - 1, rw - 2, 1, e.bottom);
    }
    Span(image, left, top, w, q, inner);
}

// Hatching is three parallel anti-diagonals, the main one and one half a cell to either side, each
// black with a white line one pixel to its right; the black pen is 2 pixels wide from 12-pixel
// cells up.
void Hatch(QImage& image, int c) {
    const int half = c / 2;
    QPainter p(&image);
    p.setPen(QPen(Qt::black, c < 12 ? 1 : 2));
    p.drawLine(0, c, c, 0);
    p.drawLine(0, half - 1, half - 1, 0);
    p.drawLine(half, c, c, half);
    p.setPen(QPen(Qt::white, 1));
    p.drawLine(1, c, c + 1, 0);
    p.drawLine(1, half - 1, half, 0);
    p.drawLine(half + 1, c, c + 1, half);
}

// Colours exactly at the key colour are the old program's "transparent"; themes rely on it.
void ClearKeyColour(QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        // Only opaque pixels of exactly the key colour match; the image is premultiplied, so a
        // partly transparent pixel never equals the key and is kept.
        for (int x = 0; x < image.width(); ++x)
            if (line[x] == (kKeyColour | 0xFF000000u)) line[x] = 0;
    }
}

// Reloads only when the path or the adjustment word differs from the cached ones, and a failed
// load is remembered as well, so a missing file is not read again on each redraw. The picture is
// stored as loaded here; DrawCellImage applies the theme's adjustment when it draws.
const QImage* FigurePicture(FigurePictureCache& cache, const std::string& path, std::int32_t adjustment) {
    if (cache.path != path || cache.adjustment != adjustment) {
        cache.path = path;
        cache.adjustment = adjustment;
        cache.image = QImage();
        cache.failed = !LoadThemePicture(cache.image, path, 0);
    }
    return cache.failed ? nullptr : &cache.image;
}

// --- stock figures ---------------------------------------------------------------------------

QImage Canvas(int size) {
    // Premultiplied ARGB filled transparent, so every pixel a figure leaves untouched lets the
    // cell background through.
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A ball lit from the top left; `pattern` adds its surface: 0 plain gloss, 1 mottled, 2 marbled,
// 3 speckled, 4 diagonal stripes.
QImage Ball(int size, QColor base, int pattern, QColor second = QColor(), bool paleCentre = false) {
    // The disc becomes the clip, so shading, spots, veins and stripes never leave the circle.
    QImage image = Canvas(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF disc(0.5, 0.5, size - 1.0, size - 1.0);
    QPainterPath clip;
    clip.addEllipse(disc);
    p.setClipPath(clip);
    // The shade is centred up and to the left of the middle and darkens towards the rim, which
    // gives the lit-from-the-top-left look.
    QRadialGradient shade(size * 0.35, size * 0.32, size * 0.75);
    shade.setColorAt(0.0, base.lighter(150));
    shade.setColorAt(0.55, base);
    shade.setColorAt(1.0, base.darker(260));
    p.fillRect(image.rect(), shade);
    // A linear congruential generator seeded from the base colour makes the pattern repeat exactly
    // for a given colour and size.
    unsigned seed = 12345u + static_cast<unsigned>(base.rgb());
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    if (pattern == 1 || pattern == 3) {
        // Mottled balls get 2 * size larger spots, speckled ones 3 * size smaller ones: size 15
        // gives 30 spots of radius about 2.1, or 45 of radius about 0.94.
        const int dots = pattern == 1 ? size * 2 : size * 3;
        const double radius = pattern == 1 ? std::max(1.0, size / 7.0) : std::max(0.5, size / 16.0);
        for (int i = 0; i < dots; ++i) {
            const double x = next() % (size * 100) / 100.0, y = next() % (size * 100) / 100.0;
            // The generator picks each spot's colour: a darker base, or else the second colour, or
            // a lighter base when no second colour is given.
            QColor spot = (next() % 2) ? base.darker(150) : second.isValid() ? second : base.lighter(140);
            spot.setAlpha(170);
            p.setPen(Qt::NoPen);
            p.setBrush(spot);
            p.drawEllipse(QPointF(x, y), radius, radius);
        }
    } else if (pattern == 2) {
        // Three veins at a quarter, half and three quarters of the height, each a sine of roughly
        // one wave across the ball, with the phase moved by a few pixels per vein.
        QPen vein(second.isValid() ? second : base.lighter(170), std::max(1.0, size / 10.0));
        p.setPen(vein);
        for (int k = 0; k < 3; ++k) {
            QPainterPath path;
            const double y0 = size * (0.25 + 0.25 * k);
            path.moveTo(0, y0);
            for (int x = 0; x <= size; ++x)
                path.lineTo(x, y0 + std::sin((x + 3 * k) * 6.3 / size) * size * 0.12);
            p.drawPath(path);
        }
    } else if (pattern == 4) {
        p.setPen(Qt::NoPen);
        p.setBrush(second);
        const double band = std::max(1.5, size / 5.0);
        // Each stripe slants down to the left at 45 degrees; starting at -size and running up to 2
        // * size covers the whole square with bands of width `band` separated by equal gaps.
        for (double d = -size; d < 2 * size; d += 2 * band) {
            QPolygonF stripe;
            stripe << QPointF(d, 0) << QPointF(d + band, 0) << QPointF(d + band - size, size)
                   << QPointF(d - size, size);
            p.drawPolygon(stripe);
        }
    }
    if (paleCentre) {
        QRadialGradient pale(size / 2.0, size / 2.0, size * 0.3);
        pale.setColorAt(0, QColor(235, 240, 220, 220));
        pale.setColorAt(1, QColor(235, 240, 220, 0));
        p.fillRect(image.rect(), pale);
    }
    // The gloss.
    QRadialGradient gloss(size * 0.33, size * 0.28, size * 0.28);
    // The gloss is weaker on patterned balls so the pattern still shows under it.
    gloss.setColorAt(0, QColor(255, 255, 255, pattern == 0 ? 230 : 150));
    gloss.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(image.rect(), gloss);
    return image;
}

QImage DiagonalCross(int size, QColor colour) {
    QImage image = Canvas(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour, std::max(1.5, size / 5.0), Qt::SolidLine, Qt::RoundCap));
    const double m = size * 0.18;
    p.drawLine(QPointF(m, m), QPointF(size - m, size - m));
    p.drawLine(QPointF(m, size - m), QPointF(size - m, m));
    return image;
}

// Each code maps to one fixed drawing, and codes above 15 all share the last ball. Code 4 is an
// empty canvas, the slot that a theme's figure picture fills.
QImage MakeStockFigure(int code, int size) {
    switch (code) {
    case 0: {
        QImage image = Canvas(size);
        QPainter(&image).fillRect(1, 1, size - 2, size - 2, Qt::black);
        return image;
    }
    case 1: {
        QImage image = Canvas(size);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawEllipse(QRectF(1, 1, size - 2, size - 2));
        return image;
    }
    case 2:
        return DiagonalCross(size, Qt::black);
    case 3: {
        QImage image = Canvas(size);
        QPainter p(&image);
        // The bar takes the middle third of the cell: a grey one-pixel border round a black fill,
        // and the clear composition then cuts a transparent line through its middle.
        const int top = size / 3, h = size - 2 * top;
        p.fillRect(1, top, size - 2, h, QColor(128, 128, 128));
        p.fillRect(2, top + 1, size - 4, h - 2, Qt::black);
        p.fillRect(3, top + h / 2, size - 6, 1, Qt::transparent);
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.fillRect(3, top + h / 2, size - 6, 1, Qt::black);
        return image;
    }
    case 4:
        return Canvas(size);
    case 5:
        return Ball(size, QColor(210, 20, 20), 0);
    case 6:
        return Ball(size, QColor(190, 110, 40), 1, QColor(120, 60, 20));
    case 7:
        return Ball(size, QColor(20, 140, 140), 2, QColor(170, 230, 225));
    case 8:
        return Ball(size, QColor(200, 150, 40), 1, QColor(150, 100, 20));
    case 9:
        return Ball(size, QColor(50, 160, 50), 1, QColor(20, 100, 20));
    case 10:
        return Ball(size, QColor(40, 80, 200), 1, QColor(20, 40, 130));
    case 11:
        return Ball(size, QColor(20, 90, 40), 2, QColor(120, 170, 110), true);
    case 12:
        return DiagonalCross(size, QColor(128, 128, 0));
    case 13:
        return Ball(size, QColor(100, 120, 150), 3, QColor(200, 210, 225));
    case 14:
        return Ball(size, QColor(0, 210, 220), 4, Qt::black);
    case 15:
        return Ball(size, QColor(170, 110, 50), 0);
    default:
        return Ball(size, QColor(20, 30, 120), 0);
    }
}

// Stock figures drawn at the size they are shown, so that large cells stay sharp.
const QImage& StockFigureAt(int code, int size) {
    // One image per size and code, drawn on first use and kept from then on; sizes are clamped to
    // 1-63, so larger cells get the 63-pixel drawing scaled up.
    static std::array<std::array<QImage, kFigureCount>, 64> cache;
    size = std::clamp(size, 1, 63);
    QImage& slot = cache[static_cast<std::size_t>(size)][static_cast<std::size_t>(code)];
    if (slot.isNull()) slot = MakeStockFigure(code, size);
    return slot;
}

} // namespace

// The dialog's icons use the 15-pixel drawing; out-of-range codes are clamped to the first or last
// figure.
const QImage& StockFigure(int code) {
    return StockFigureAt(std::clamp(code, 0, kFigureCount - 1), 15);
}

void DrawCellImage(QImage& image, int state, int figure, FigureKind kind, QColor inner, QColor frame,
                   ThemeRecord& theme, int c, FigurePictureCache& cache) {
    const bool filled = kind == FigureKind::Filled;
    const int half = c / 2;
    // The frame width comes from the kind's theme field, limited to 0-50. For states 3 to 6 a
    // frame that would reach the middle is narrowed to half - 3, leaving room for the 7-pixel step
    // marker: c = 20 and t = 12 give 7.
    int t = std::clamp(filled ? theme.figramka : theme.figramkaempty, 0, 50);
    if (state >= 3 && state <= 6 && t >= half) t = std::max(0, half - 3);

    image = QImage(c, c, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // State 7 is hatching alone, over a clear cell.
    if (state == 7) {
        Hatch(image, c);
        return;
    }

    int code = (figure >= 0 && figure < kFigureCount) ? figure : 0;
    const QImage* picture = nullptr;
    // Code 4 is the theme picture. No name falls back to the square. An unreadable file clears the
    // name in the theme, so later rebuilds skip it, and falls back to the square for the filled
    // kind or the cross for the empty kind.
    if (code == 4) {
        std::string& name = filled ? theme.picfigbusy : theme.picfigempty;
        if (name.empty()) {
            code = 0;
        } else {
            picture = FigurePicture(cache, name, 0);
            if (!picture) {
                name.clear();
                code = filled ? 0 : 2;
            }
        }
    }
    // Codes above 3 get no fill of their own; the inner colour shows only as the step marker.
    const QColor fill = code > 3 ? QColor(Qt::transparent) : inner;
    const ContrastPair contrast = ContrastPair::Unpack(filled ? theme.figcontrast : theme.figcontrastempty);
    Edges e{frame, frame, frame, frame};
    // The left and bottom edges take the contrast's full shifts. The cross and the bar draw only
    // those two edges, so only the other codes get top and right edges, at half the shifts.
    e.left = Shifted(frame, contrast.topLeft);
    e.bottom = Shifted(frame, contrast.bottomRight);
    if (code != 2 && code != 3) {
        e.top = Shifted(frame, contrast.topLeft / 2);
        e.right = Shifted(frame, contrast.bottomRight / 2);
    }

    switch (code) {
    case 0: {
        // With a clear frame no rings are drawn, yet the fill is still inset by the frame width,
        // up to half the cell rounded up; otherwise the inset is the number of rings that fit.
        const int r = Clear(frame) ? std::min(t, (c + 1) / 2) : Rings(image, c, t, e);
        Span(image, r, r, c - 2 * r, c - 2 * r, fill);
        break;
    }
    case 1:
        Circle(image, c, t, e, fill);
        break;
    case 2:
        Cross(image, c, t, e, fill);
        break;
    case 3:
        Bar(image, c, t, e, fill);
        break;
    default: {
        const int r = Clear(frame) ? std::min(t, (c + 1) / 2) : Rings(image, c, t, e);
        // The picture or stock figure is scaled into the square inside the rings; a stock figure
        // is drawn at exactly that size so it stays sharp.
        const int inside = c - 2 * r;
        if (inside > 0) {
            const std::int32_t adjustment = filled ? theme.busyHSV : theme.emptyHSV;
            // The adjustment is applied to a copy on each draw, so neither the picture cache nor
            // the stock cache holds adjusted pixels.
            QImage shown = picture ? *picture : StockFigureAt(code, inside);
            if (adjustment != 0) shown = AdjustPicture(shown, adjustment);
            QPainter p(&image);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(QRect(r, r, inside, inside), shown);
        }
        if (state >= 3 && state <= 6 && !Clear(inner)) {
            // The step marker: the picture hides the inner colour, so the state shows here.
            QPainter p(&image);
            p.setPen(Qt::NoPen);
            p.setBrush(inner);
            // A 7 by 7 marker centred on the cell, a square for states 4 and 5 and a circle for
            // states 3 and 6.
            const QRect mark(half - 3, half - 3, 7, 7);
            if (state == 4 || state == 5)
                p.drawRect(mark);
            else {
                p.setRenderHint(QPainter::Antialiasing);
                p.drawEllipse(mark);
            }
        }
        break;
    }
    }
    // States 8 and 9 put hatching over the finished figure.
    if (state >= 8) Hatch(image, c);
    // Runs last, so key-colour pixels from theme pictures and theme colours alike become
    // transparent.
    ClearKeyColour(image);
}

// A figure colour as drawn: "no colour" and the key colour leave the image clear.
static QColor FigureColour(ThemeColour colour) {
    const QColor c = ToQColor(colour);
    return c.rgb() == kKeyColour ? QColor(Qt::transparent) : c;
}

// Each spec pairs a display state with its figure, kind and colours: the hand-set states 3 and 4
// use the hand inside colours with the usual frames, and states 5 and 6 use a shifted inside. Each
// kind's draws share that kind's picture cache.
void BuildCellImages(CellImageSet& set, ThemeRecord& theme, int c) {
    set.cellSize = c;
    const QColor busyIn = FigureColour(theme.busyin), busyLine = FigureColour(theme.busyline);
    const QColor emptyIn = FigureColour(theme.emptyin), emptyLine = FigureColour(theme.emptyline);
    const QColor handBusy = FigureColour(theme.handbusyin), handEmpty = FigureColour(theme.handemptyin);
    // A clear inside stays clear when lightened: lightening the key colour would paint it.
    const QColor lighterBusy = Clear(busyIn) ? busyIn : ToQColor(ShiftColour(FromQColor(busyIn), 15, 1));
    const QColor lighterEmpty = Clear(emptyIn) ? emptyIn : ToQColor(ShiftColour(FromQColor(emptyIn), 0, 1));
    const FigureKind F = FigureKind::Filled, E = FigureKind::Empty;
    struct Spec {
        int state;
        int figure;
        FigureKind kind;
        QColor inner, frame;
    };
    const Spec specs[] = {
        {2, theme.figbusy, F, busyIn, busyLine},
        {1, theme.figempty, E, emptyIn, emptyLine},
        {4, theme.figbusy, F, handBusy, busyLine},
        {3, theme.figempty, E, handEmpty, emptyLine},
        {5, theme.figbusy, F, lighterBusy, busyLine},
        {6, theme.figempty, E, lighterEmpty, emptyLine},
        {8, theme.figbusy, F, busyIn, busyLine},
        {9, theme.figempty, E, emptyIn, emptyLine},
        {7, -1, E, Qt::black, Qt::black},
    };
    // Clearing slot 0 drops any image left there by an earlier build.
    set.images[0] = QImage();
    for (const Spec& s : specs)
        DrawCellImage(set.images[static_cast<std::size_t>(s.state)], s.state, s.figure, s.kind, s.inner,
                      s.frame, theme, c, s.kind == F ? set.filledPicture : set.emptyPicture);
}

} // namespace tg
