/*
 * Draws command icons at run time on transparent 24×24 pixmaps. Drawn gives each drawing a painter
 * with antialiasing, a 2 px dark pen and no brush; Lettered uses it to centre bold text.
 * CommandIcon compares the name with each known name in turn and draws the first match; an unknown
 * name gives a null icon.
 */
#include "app/ToolIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cstring>
#include <functional>

namespace tg {
namespace {

// Used as both the width and the height of the pixmap; every coordinate below assumes 24.
constexpr int kSize = 24;

QIcon Drawn(const std::function<void(QPainter&)>& draw) {
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(30, 30, 30), 2));
    p.setBrush(Qt::NoBrush);
    draw(p);
    return QIcon(pixmap);
}

// Centred in the 24 px square: 4 px margins left and right, 6 px above and below.
const QRectF kBox(4, 6, 16, 12);

// A short text as a picture: what the conversion commands turn clues into.
QIcon Lettered(const QString& text, const QColor& colour) {
    return Drawn([&](QPainter& p) {
        QFont font = p.font();
        font.setBold(true);
        font.setPixelSize(12);
        p.setFont(font);
        p.setPen(colour);
        // Setting the pen to the colour also makes the text that colour; the rectangle is the
        // whole pixmap.
        p.drawText(QRectF(0, 0, kSize, kSize), Qt::AlignCenter, text);
    });
}

} // namespace

QIcon CommandIcon(const char* name) {
    // Compares contents, so `name` must point to a NUL-terminated string, though not to the same
    // literal.
    const auto is = [name](const char* other) { return std::strcmp(name, other) == 0; };
    // Lambdas that capture by reference use `ink` inside Drawn, before CommandIcon returns, while
    // it still exists.
    const QBrush ink(QColor(30, 30, 30));
    if (is("ppen"))
        return Drawn([&](QPainter& p) {
            p.setBrush(ink);
            p.drawEllipse(QPointF(8, 15), 2, 2);
            p.drawEllipse(QPointF(13, 9), 2, 2);
            p.drawEllipse(QPointF(17, 16), 2, 2);
        });
    if (is("pline")) return Drawn([](QPainter& p) { p.drawLine(QPointF(4, 19), QPointF(20, 5)); });
    if (is("prect")) return Drawn([](QPainter& p) { p.drawRect(kBox); });
    if (is("pcircle")) return Drawn([](QPainter& p) { p.drawEllipse(kBox); });
    if (is("pfillrect"))
        return Drawn([&](QPainter& p) {
            p.setBrush(ink);
            p.drawRect(kBox);
        });
    if (is("pfillcircle"))
        return Drawn([&](QPainter& p) {
            p.setBrush(ink);
            p.drawEllipse(kBox);
        });
    if (is("pfill"))
        return Drawn([&](QPainter& p) {
            // A tipped pot pouring.
            p.drawPolygon(QPolygonF{{5, 11}, {12, 4}, {19, 11}, {12, 18}});
            p.setBrush(ink);
            // A filled drop at the lower right, under the tipped square.
            p.drawEllipse(QPointF(19, 17), 2.5, 3.5);
        });
    if (is("pselect"))
        return Drawn([](QPainter& p) {
            p.setPen(QPen(QColor(30, 30, 30), 1.5, Qt::DashLine));
            p.drawRect(kBox);
        });
    if (is("blackPen") || is("whitePen"))
        return Drawn([&](QPainter& p) {
            p.setPen(QPen(QColor(30, 30, 30), 1.5));
            // `is` is checked again inside the drawing: black fill for blackPen, white fill for
            // whitePen.
            p.setBrush(is("blackPen") ? ink : QBrush(Qt::white));
            p.drawRoundedRect(QRectF(5, 5, 14, 14), 2, 2);
        });
    if (is("pturn"))
        return Drawn([](QPainter& p) {
            // Qt counts angles in sixteenths of a degree. The arc starts at the top (90°) and
            // sweeps 270° clockwise. The two strokes form an arrowhead at the start point (12, 5).
            p.drawArc(QRectF(5, 5, 14, 14), 90 * 16, -270 * 16);
            p.drawLine(QPointF(12, 5), QPointF(9, 2));
            p.drawLine(QPointF(12, 5), QPointF(9, 8));
        });
    if (is("plefrig") || is("ptopdown"))
        return Drawn([&](QPainter& p) {
            if (is("ptopdown")) {
                // Rotates 90° about the centre (12, 12), so the same mirror drawing turns from
                // side-to-side to top-down.
                p.translate(kSize / 2.0, kSize / 2.0);
                p.rotate(90);
                p.translate(-kSize / 2.0, -kSize / 2.0);
            }
            p.setPen(QPen(QColor(30, 30, 30), 1));
            p.drawLine(QPointF(12, 3), QPointF(12, 21));
            p.setBrush(ink);
            p.drawPolygon(QPolygonF{{10, 6}, {10, 18}, {3, 18}});
            // The brush is cleared so the right triangle is only outlined, the mirror of the
            // filled left one.
            p.setBrush(Qt::NoBrush);
            p.drawPolygon(QPolygonF{{14, 6}, {14, 18}, {21, 18}});
        });
    if (is("pnegativ"))
        return Drawn([&](QPainter& p) {
            p.drawRect(kBox);
            // x 12..20 is the right half of kBox (4..20).
            p.fillRect(QRectF(12, 6, 8, 12), ink);
        });
    // The conversion bar: back to numbers, on to symbols.
    if (is("toNumbers")) return Lettered(QStringLiteral("12"), QColor(30, 30, 30));
    if (is("convert")) return Lettered(QStringLiteral("X*"), QColor(30, 60, 160));
    if (is("build"))
        return Drawn([&](QPainter& p) {
            // A grid being filled in.
            p.setPen(QPen(QColor(30, 30, 30), 1));
            // i = 0..3 gives lines at 4, 9, 14 and 19, which make three 5 px cells each way.
            for (int i = 0; i <= 3; ++i) {
                p.drawLine(QPointF(4 + 5 * i, 4), QPointF(4 + 5 * i, 19));
                p.drawLine(QPointF(4, 4 + 5 * i), QPointF(19, 4 + 5 * i));
            }
            p.fillRect(QRectF(4, 4, 5, 5), ink);
            p.fillRect(QRectF(9, 9, 5, 5), ink);
            p.fillRect(QRectF(14, 14, 5, 5), ink);
        });
    if (is("monitor"))
        return Drawn([&](QPainter& p) {
            // An eye over the picture.
            QPainterPath eye;
            eye.moveTo(3, 12);
            // Two quadratic curves from (3, 12) to (21, 12), bowed up and then down, make the
            // eye's almond shape.
            eye.quadTo(12, 3, 21, 12);
            eye.quadTo(12, 21, 3, 12);
            p.setPen(QPen(QColor(30, 30, 30), 1.5));
            p.drawPath(eye);
            p.setBrush(ink);
            p.drawEllipse(QPointF(12, 12), 3, 3);
        });
    if (is("pclear"))
        return Drawn([](QPainter& p) {
            p.setPen(QPen(QColor(30, 30, 30), 1.5));
            p.drawRect(kBox);
            // A red cross drawn over the box.
            p.setPen(QPen(QColor(200, 40, 40), 2));
            p.drawLine(QPointF(7, 9), QPointF(17, 15));
            p.drawLine(QPointF(17, 9), QPointF(7, 15));
        });
    return {};
}

} // namespace tg
