#pragma once

#include "view/PrintSheet.h"

#include <QPoint>
#include <QWidget>

namespace tg {

// The sheet of the print window at true size: the page as a white panel in a frame with
// centimetre rulers, and the blocks on it, which the mouse brings to the front and drags.
class PrintSheetView : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kFrame = 30; // the frame round the page, which carries the rulers

    PrintSheetView(PrintSheet& sheet, double pixelsPerMm, QWidget* parent = nullptr);

    // The sheet changed size or content: lays the widget out again and repaints it.
    void SheetChanged();
    QPoint PageOrigin() const { return {kFrame, kFrame}; }
    QSize sizeHint() const override;

  signals:
    void blockMoved();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void DrawRulers(QPainter& p) const;

    PrintSheet& sheet_;
    double pixelsPerMm_;
    SheetBlock dragging_ = SheetBlock::None;
    QPoint last_;
};

} // namespace tg
