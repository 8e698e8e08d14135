/*
 * Draws clue tokens as pictures: a quarter-turned chevron for a position, maybe followed by its
 * number, and a pair of raised and lowered characters for a size. DrawTokenGlyph picks the layout
 * and whether a picture can be drawn at all. PositionGlyph builds the chevron cell through
 * TurnedChevron and TrimRows, shrinking the font until it fits, while DrawSizePair writes its pair
 * straight onto the painter. Every bitmap is ARGB32, so RowBlank can read its rows as QRgb words.
 */
#include "view/TokenGlyph.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTransform>

#include <algorithm>

namespace tg {
namespace {

// Reads the row as 32-bit pixels, so the image must be in a 32-bit format like the ARGB32 used
// throughout.
bool RowBlank(const QImage& image, int y, QRgb background) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x)
        if (line[x] != background) return false;
    return true;
}

// The image without blank rows above and below; null when nothing or a single row is left.
QImage TrimRows(const QImage& image, QRgb background) {
    int top = 0, bottom = image.height() - 1;
    while (top <= bottom && RowBlank(image, top, background))
        ++top;
    while (bottom >= top && RowBlank(image, bottom, background))
        --bottom;
    // Example: a 12-row image whose only drawn row is row 5 leaves one row, too thin to turn, so
    // it gives null, which the callers pass on as "cannot be shown".
    if (bottom - top + 1 < 2) return QImage();
    return image.copy(0, top, image.width(), bottom - top + 1);
}

// The "<" character turned a quarter: pointing up for "<" (earlier in the column), down for ">".
QImage TurnedChevron(const QFont& font, const QColor& text, QRgb background, bool less) {
    const QFontMetrics fm(font);
    // Two spare columns around the advance keep the stroke off the edges, and the baseline at the
    // ascent puts the character where its font places it.
    QImage image(fm.horizontalAdvance(QLatin1Char('<')) + 2, fm.height(), QImage::Format_ARGB32);
    image.fill(background);
    {
        QPainter p(&image);
        p.setFont(font);
        p.setPen(text);
        p.drawText(1, fm.ascent(), QStringLiteral("<"));
    }
    QImage trimmed = TrimRows(image, background);
    if (trimmed.isNull()) return trimmed;
    // Qt turns clockwise for positive angles on the screen.
    QImage turned = trimmed.transformed(QTransform().rotate(less ? 90 : -90));
    // Trimmed again because the turn makes the former columns, the spare ones included, into rows.
    return TrimRows(turned, background);
}

// The position glyph of s x s pixels with its number, or null when it cannot be shown.
QImage PositionGlyph(const TokenInfo& info, QFont font, const QColor& text, QRgb background, int s) {
    const bool less = info.positionLess;
    const QString number = info.positionNumber && info.number != 0 ? QString::number(info.number) : QString();
    for (;;) {
        QImage glyph = TurnedChevron(font, text, background, less);
        if (glyph.isNull()) return glyph;
        // Scaled to height s with the width kept in proportion: a 6x30 glyph in a 20-pixel cell
        // becomes 4x20.
        if (glyph.height() > s) glyph = glyph.scaled(std::max(1, glyph.width() * s / glyph.height()), s);
        const QFontMetrics fm(font);
        const int numberWidth = number.isEmpty() ? 0 : fm.horizontalAdvance(number);
        int width = s;
        int gx = (s - glyph.width()) / 2, gy = (s - glyph.height()) / 2;
        if (!number.isEmpty()) {
            gx = 0;
            // With a number, the chevron sits at the left, a quarter down and two pixels lower
            // when it points down. The clamp when drawing keeps it inside the cell.
            gy = s / 4 + (less ? 0 : 2);
            if (glyph.width() + numberWidth + 1 >= s) width = glyph.width() + numberWidth + 1;
        }
        const bool canShrink = font.pixelSize() > 1;
        // Example with s = 20: an 8-pixel chevron and a 14-pixel number need 23 pixels. That is
        // within s + 5, so the cell is drawn 23 wide and squeezed to 20. At 26 or more the font
        // loses a pixel and everything is built again.
        if (width > s + 5 && canShrink) {
            font.setPixelSize(font.pixelSize() - 1);
            continue;
        }
        QImage cell(width, s, QImage::Format_ARGB32);
        cell.fill(background);
        QPainter p(&cell);
        p.drawImage(gx, std::min(gy, s - glyph.height()), glyph);
        if (!number.isEmpty()) {
            p.setFont(font);
            p.setPen(text);
            p.drawText(glyph.width() + 1, (s - fm.height()) / 2 + fm.ascent(), number);
        }
        p.end();
        return width > s ? cell.scaled(s, s, Qt::IgnoreAspectRatio, Qt::SmoothTransformation) : cell;
    }
}

QChar SizeCharacter(bool equal, bool plus, bool minus) {
    return equal ? QLatin1Char('=') : plus ? QLatin1Char('+') : minus ? QLatin1Char('-') : QLatin1Char('.');
}

void DrawSizePair(const TokenInfo& info, QPainter& canvas, const QRect& square, bool opaque) {
    const QFontMetrics fm(canvas.font());
    const QString first(SizeCharacter(info.firstEqual, info.firstPlus, info.firstMinus));
    const QString second(SizeCharacter(info.secondEqual, info.secondPlus, info.secondMinus));
    const int w1 = fm.horizontalAdvance(first), w2 = fm.horizontalAdvance(second), h = fm.height();
    if (opaque) canvas.fillRect(square, canvas.brush().color());
    const int x = square.x() + (square.width() - (w1 + w2)) / 2;
    const int top = square.y() + (square.height() - h) / 2;
    // The first character is raised and the second lowered so they read as a diagonal pair. With h
    // = 15, a "+" first goes up 3 and a "-" second goes down 2; a "." first goes up 6, and a "."
    // second stays on the line.
    const int raise = first == QLatin1String(".") ? h / 2 - 1 : h / 5;
    const int lower = second == QLatin1String(".") ? 0 : h / 5 - 1;
    canvas.drawText(x, top - raise + fm.ascent(), first);
    canvas.drawText(x + w1, top + lower + fm.ascent(), second);
}

} // namespace

bool DrawTokenGlyph(const TokenInfo& info, QPainter& canvas, int x, int y, int s, bool skip, bool opaque) {
    if (skip) return true;
    const bool position = info.positionLess || info.positionGreater;
    // A range or "%" has no picture form here, so false sends the caller back to writing text. The
    // skip check comes first, so a skipped token never reports this.
    if (position && info.isRange) return false;
    if (info.hasSize && info.positionPercent) return false;
    int glyphSize = s;
    int glyphY = y;
    if (position) {
        if (info.hasSize) {
            // Beside a size pair, the position glyph takes a third of the cell, one third down.
            // With s = 18 it is 6 pixels at y + 6, and the pair fills the other 12 columns from x
            // + 6.
            glyphSize = s / 3;
            glyphY = y + glyphSize;
        }
        const QColor text = canvas.pen().color();
        // A transparent glyph is built on a clear background, so only its strokes are drawn.
        const QRgb background = opaque ? canvas.brush().color().rgba() : qRgba(0, 0, 0, 0);
        const QImage glyph = PositionGlyph(info, canvas.font(), text, background, std::max(1, glyphSize));
        if (glyph.isNull()) return false;
        canvas.drawImage(x, glyphY, glyph);
    }
    if (info.hasSize) {
        const int third = position ? s / 3 : 0;
        DrawSizePair(info, canvas, QRect(x + third, y - (position ? 1 : 0), s - third, s), opaque);
    }
    return true;
}

} // namespace tg
