// What the puzzle window shows over its areas: the step and edit frames, the clue marks, the
// monitors' flags and marks and the play aids.
#include "view/DigitFormBoxes.h"

#include <QCursor>
#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <QScrollArea>

#include <algorithm>

namespace tg {

// Only stores the step frame in the draw context and asks no box to repaint, so the new frame
// appears when its area is next drawn.
void TDigitForm::setStepFrame(const StepFrameState& frame) {
    ctx_.step = frame;
}
void TDigitForm::setClueMarks(const ClueMarkView& marks) {
    ctx_.marks = marks;
}
// The context keeps just these pointers, so the tables must stay alive for as long as they are
// shown.
void TDigitForm::setShownClueTables(const ClueTable* rows, const ClueTable* columns) {
    ctx_.rowTable = rows;
    ctx_.columnTable = columns;
}

void TDigitForm::setEditFrame(bool shown, bool isRow, int line) {
    const EditFrame next{shown, isRow, line};
    // Setting the same frame again does nothing; any change repaints both clue boxes whole, since
    // the old frame may lie in either area.
    if (next.shown == editFrame_.shown && next.isRow == editFrame_.isRow && next.line == editFrame_.line)
        return;
    editFrame_ = next;
    rowBox_->update();
    columnBox_->update();
}

QRect TDigitForm::editFrameRect() const {
    const ViewArea area = editFrame_.isRow ? ViewArea::Rows : ViewArea::Columns;
    const QRect frame = OverlayRect(area);
    if (frame.isEmpty()) return {};
    const QWidget* box = BoxOf(area);
    // The scroll box's visible part in window coordinates; the frame is clipped to it, so a frame
    // scrolled wholly out of view gives an empty rect.
    const QRect shown(pole_->viewport()->mapTo(this, QPoint(0, 0)), pole_->viewport()->size());
    return QRect(box->mapTo(this, frame.topLeft()), frame.size()).intersected(shown);
}

QRect TDigitForm::OverlayRect(ViewArea area) const {
    const ViewLayout& l = ctx_.layout;
    const GridMetrics& m = l.metrics;
    // Empty unless laid out and shown, asked for the frame's own clue area (never the grid), and
    // with the line inside the puzzle.
    if (!ctx_.laidOut || !editFrame_.shown) return {};
    if (editFrame_.isRow != (area == ViewArea::Rows) || area == ViewArea::Main) return {};
    const int count = editFrame_.isRow ? l.height : l.width;
    if (editFrame_.line < 0 || editFrame_.line >= count) return {};
    // Across the whole area, one cell deep, reaching over the lines on either side.
    const int start = CellStart(m, editFrame_.line) - 2;
    const int extent = m.cell + 3;
    return editFrame_.isRow ? QRect(0, start, l.rowClues.width, extent)
                            : QRect(start, 0, extent, l.columnClues.height);
}

void TDigitForm::ShowMonitorFlag(const HitResult& cell, int flag) {
    // Only clue cells and flags 1 to 3 are taken; once kMaxMonitorFlags are shown, further flags
    // are dropped without notice.
    if (!ctx_.laidOut || (cell.area != HitRowClues && cell.area != HitColumnClues) || flag < 1 || flag > 3)
        return;
    if (flags_.size() >= static_cast<std::size_t>(kMaxMonitorFlags)) return;
    const GridMetrics& m = ctx_.layout.metrics;
    const bool rows = cell.area == HitRowClues;
    // In the row clues the column picks a clue cell across and the row a grid line; in the column
    // clues the two swap roles.
    const int x = rows ? ClueCellStart(m, cell.column) : CellStart(m, cell.column);
    const int y = rows ? CellStart(m, cell.row) : ClueCellStart(m, cell.row);
    // A square a little larger than the cell, moved up and to the left.
    const QRect square(x - 3, y - 3, m.cell + 5, m.cell + 5);
    const ViewArea area = rows ? ViewArea::Rows : ViewArea::Columns;
    flags_.push_back({area, square, flag});
    (rows ? rowBox_ : columnBox_)->update(square);
}

void TDigitForm::EraseMonitorFlags() {
    // Each square is repainted before the list is cleared, so every flag is gone at the next
    // paint.
    for (const MonitorFlagMark& f : flags_)
        (f.area == ViewArea::Rows ? rowBox_ : columnBox_)->update(f.rect);
    flags_.clear();
}

void TDigitForm::setPictureMarks(std::vector<PictureMarkAt> marks) {
    // The repainted region joins the old and new marks' cells, so removed marks are erased and new
    // ones drawn in one grid update.
    if (marks.empty() && marks_.empty()) return;
    const GridMetrics& m = ctx_.layout.metrics;
    QRegion touched;
    for (const std::vector<PictureMarkAt>* list : {&marks_, &marks})
        for (const PictureMarkAt& at : *list)
            touched += QRect(CellStart(m, at.column), CellStart(m, at.row), m.cell, m.cell);
    marks_ = std::move(marks);
    gridBox_->update(touched);
}

QWidget* TDigitForm::BoxOf(ViewArea area) const {
    return area == ViewArea::Main ? gridBox_ : area == ViewArea::Rows ? rowBox_ : columnBox_;
}

void TDigitForm::AddGameAids(const std::vector<AidMark>& marks) {
    if (!ctx_.laidOut) return;
    const GridMetrics& m = ctx_.layout.metrics;
    for (const AidMark& mark : marks) {
        // Marks beyond kMaxAidPictures are dropped; each is repainted with the same two-pixel
        // margin ClearGameAids uses.
        if (aids_.size() >= static_cast<std::size_t>(kMaxAidPictures)) break;
        aids_.push_back(mark);
        BoxOf(mark.area)->update(AidRect(m, mark).adjusted(-2, -2, 2, 2));
    }
}

void TDigitForm::ClearGameAids() {
    if (aids_.empty()) return;
    const GridMetrics& m = ctx_.layout.metrics;
    for (const AidMark& mark : aids_)
        BoxOf(mark.area)->update(AidRect(m, mark).adjusted(-2, -2, 2, 2));
    aids_.clear();
}

void TDigitForm::setBusyCursor(bool busy) {
    // Only the grid box takes the busy cursor.
    if (busy)
        gridBox_->setCursor(Qt::BusyCursor);
    else
        gridBox_->unsetCursor();
}

// Drawn in this order, each on top of the last: picture marks, edit frame, game aids, monitor
// flags.
void TDigitForm::PaintOverlay(ViewArea area, QPainter& p) const {
    if (area == ViewArea::Main && !marks_.empty() && ctx_.laidOut) {
        // A disc when the picture as drawn is solved by logic, a bar when it is not; green where the
        // change keeps it solved, yellow where it does not.
        const GridMetrics& m = ctx_.layout.metrics;
        // With 15-pixel cells a is 7 and e is 1, so a disc covers 5 to 9 inside the cell; with
        // 11-pixel cells it covers 3 to 6. A bar is always 7 by 3 pixels round the centre.
        const int a = m.cell / 2, e = m.cell >= 13 ? 1 : 0;
        p.setRenderHint(QPainter::Antialiasing);
        for (const PictureMarkAt& at : marks_) {
            // Colour and shape are chosen apart: the Logic kinds get green with a dark green pen,
            // the others yellow with a dark red pen; the Disc kinds are ellipses, the others bars.
            const bool logic = at.mark == PictureMark::LogicDisc || at.mark == PictureMark::LogicBar;
            const bool disc = at.mark == PictureMark::LogicDisc || at.mark == PictureMark::NotDisc;
            p.setPen(QPen(logic ? QColor(0, 128, 0) : QColor(128, 0, 0), 1));
            p.setBrush(logic ? QColor(0, 255, 0) : QColor(255, 255, 0));
            const QPoint cell(CellStart(m, at.column), CellStart(m, at.row));
            if (disc)
                p.drawEllipse(QRect(cell + QPoint(a - 2, a - 2), cell + QPoint(a + 1 + e, a + 1 + e)));
            else
                p.drawRect(QRect(cell + QPoint(a - 3, a - 1), cell + QPoint(a + 3, a + 1)));
        }
        p.setRenderHint(QPainter::Antialiasing, false);
    }
    if (const QRect frame = OverlayRect(area); !frame.isNull()) {
        p.setPen(QPen(QColor(220, 30, 30), 2));
        p.setBrush(Qt::NoBrush);
        // The two-pixel pen is drawn one pixel inside, so the line stays within the frame's rect.
        p.drawRect(frame.adjusted(1, 1, -1, -1));
    }
    // Aids need the layout's metrics to place them, so none are painted before layout.
    if (ctx_.laidOut)
        for (const AidMark& mark : aids_)
            if (mark.area == area) PaintAid(p, ctx_.layout.metrics, mark);
    for (const MonitorFlagMark& f : flags_) {
        if (f.area != area) continue;
        // A pennant on a pole in the square's upper right part: green, red or grey.
        const QColor colour = f.flag == 1   ? QColor(30, 160, 60)
                              : f.flag == 2 ? QColor(215, 50, 40)
                                            : QColor(120, 120, 120);
        const QRect r = f.rect;
        // For a 20-pixel square, size is 10: the pole stands 9 pixels in from the left, 15 pixels
        // tall, and the pennant reaches the right edge 3 pixels down and closes 6 pixels down.
        const int size = std::max(5, r.width() / 2);
        const int poleX = r.right() - size;
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(40, 40, 40), 1));
        p.drawLine(poleX, r.top(), poleX, r.top() + size + size / 2);
        QPolygon pennant;
        pennant << QPoint(poleX + 1, r.top()) << QPoint(r.right(), r.top() + size / 3)
                << QPoint(poleX + 1, r.top() + 2 * size / 3);
        p.setBrush(colour);
        p.drawPolygon(pennant);
        p.setRenderHint(QPainter::Antialiasing, false);
    }
}

} // namespace tg
