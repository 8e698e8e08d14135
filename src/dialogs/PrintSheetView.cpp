/*
 * Shows a PrintSheet at true size inside a fixed frame. Painting fills the frame with the button
 * colour and the page with white, draws centimetre rulers in the frame, then clips and translates
 * so DrawSheet works in page coordinates. A left press picks a block with BlockAt and brings it to
 * the front. Mouse moves add screen-position deltas to that block's left and top. Release ends the
 * drag and emits blockMoved. The sheet is held by reference and edited in place, so it must
 * outlive the view, and its owner calls SheetChanged after changing it.
 */
#include "dialogs/PrintSheetView.h"

#include "view/ThemeColour.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace tg {

// Calling SheetChanged here fixes the widget size from the page before the first show.
PrintSheetView::PrintSheetView(PrintSheet& sheet, double pixelsPerMm, QWidget* parent)
    : QWidget(parent), sheet_(sheet), pixelsPerMm_(pixelsPerMm) {
    setObjectName(QStringLiteral("sheet"));
    SheetChanged();
}

QSize PrintSheetView::sizeHint() const {
    // The page width and height are used as pixels, plus the frame on both sides; a 600x800 page
    // gives 660x860.
    return {sheet_.page.width + 2 * kFrame, sheet_.page.height + 2 * kFrame};
}

void PrintSheetView::SheetChanged() {
    // A fixed size keeps layouts from stretching or squeezing the sheet away from true size.
    setFixedSize(sizeHint());
    update();
}

void PrintSheetView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), ButtonFace());
    p.fillRect(QRect(PageOrigin(), QSize(sheet_.page.width, sheet_.page.height)), Qt::white);
    DrawRulers(p);
    // Clip first, then translate: whatever DrawSheet puts beyond the page edge is cut off, and its
    // origin is the page's top-left corner.
    p.setClipRect(QRect(PageOrigin(), QSize(sheet_.page.width, sheet_.page.height)));
    p.translate(PageOrigin());
    DrawSheet(p, sheet_);
}

void PrintSheetView::DrawRulers(QPainter& p) const {
    QFont font = p.font();
    font.setPixelSize(10);
    p.setFont(font);
    p.setPen(Qt::black);
    const QFontMetrics fm(font);
    // Along the top from 0, along the left from 1 cm, a tick every centimetre on the page.
    for (int cm = 0;; ++cm) {
        const int x = kFrame + static_cast<int>(std::lround(cm * 10 * pixelsPerMm_));
        if (x - kFrame > sheet_.page.width) break;
        p.drawLine(x, kFrame - 5, x, kFrame - 1);
        const QString label = QString::number(cm);
        p.drawText(x - fm.horizontalAdvance(label) / 2, kFrame - 7, label);
    }
    for (int cm = 1;; ++cm) {
        const int y = kFrame + static_cast<int>(std::lround(cm * 10 * pixelsPerMm_));
        if (y - kFrame > sheet_.page.height) break;
        p.drawLine(kFrame - 5, y, kFrame - 1, y);
        const QString label = QString::number(cm);
        // Labels end 7 pixels left of the page, and half the ascent lowers them to sit about
        // centred on their tick.
        p.drawText(kFrame - 7 - fm.horizontalAdvance(label), y + fm.ascent() / 2, label);
    }
}

void PrintSheetView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // The press point is made page-relative, which is the frame BlockAt and the blocks use.
    const QPoint at = event->position().toPoint() - PageOrigin();
    dragging_ = BlockAt(at.x(), at.y(), sheet_.puzzle, sheet_.picture, sheet_.front);
    if (dragging_ == SheetBlock::None) return;
    sheet_.front = dragging_;
    // Global positions are used, so the drag deltas do not depend on where the widget itself lies.
    last_ = event->globalPosition().toPoint();
    update();
}

void PrintSheetView::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_ == SheetBlock::None) return;
    const QPoint now = event->globalPosition().toPoint();
    const QPoint delta = now - last_;
    last_ = now;
    // Any block other than the puzzle is taken to be the picture.
    SheetRect& block = dragging_ == SheetBlock::Puzzle ? sheet_.puzzle : *sheet_.picture;
    block.left += delta.x();
    block.top += delta.y();
    update();
}

void PrintSheetView::mouseReleaseEvent(QMouseEvent*) {
    if (dragging_ == SheetBlock::None) return;
    dragging_ = SheetBlock::None;
    // blockMoved fires once, at release, and only after a drag that started on a block.
    emit blockMoved();
}

} // namespace tg
