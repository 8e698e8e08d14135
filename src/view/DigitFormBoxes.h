#pragma once

// The puzzle window's paint boxes, one per area, and the scroll box's canvas they lie on.
#include "layout/ThemeWords.h"
#include "model/ThemeRecord.h"
#include "view/Backgrounds.h"
#include "view/TDigitForm.h"
#include "view/ThemeColour.h"

#include <QContextMenuEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QRegion>
#include <QWidget>

namespace tg {

// The panel's outline: the three areas without the corner above the row clues, whose inner
// corner is cut by a short diagonal. `grow` widens it evenly (the frame around it).
inline QPolygon PanelOutline(const ViewLayout& l, int grow) {
    const int rw = l.rowClues.width, ch = l.columnClues.height, w = l.panelWidth, h = l.panelHeight;
    constexpr int kCut = 3;
    QPolygon outline;
    outline << QPoint(rw - grow, -grow) << QPoint(w + grow, -grow) << QPoint(w + grow, h + grow)
            << QPoint(-grow, h + grow) << QPoint(-grow, ch - grow) << QPoint(rw - kCut - grow, ch - grow)
            << QPoint(rw - grow, ch - kCut - grow);
    return outline;
}

// One paint box: shows its area's bitmap and hands the pointer to the window in panel
// coordinates.
class AreaBox : public QWidget {
  public:
    AreaBox(TDigitForm* form, ViewArea area, const QImage* image, QWidget* parent)
        : QWidget(parent), form_(form), area_(area), image_(image) {
        setMouseTracking(true);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::NoFocus);
    }

  protected:
    void paintEvent(QPaintEvent* event) override {
        form_->DrawPending(area_, event->rect());
        QPainter p(this);
        p.drawImage(event->rect(), *image_, event->rect());
        form_->PaintOverlay(area_, p);
    }
    void mousePressEvent(QMouseEvent* e) override { form_->PanelMouseDown(ToPanel(e), e->button()); }
    void mouseMoveEvent(QMouseEvent* e) override { form_->PanelMouseMove(ToPanel(e)); }
    void mouseReleaseEvent(QMouseEvent* e) override { form_->PanelMouseUp(ToPanel(e), e->button()); }
    // The areas take their own clicks: a right click is the session's (it solves, clears or steps
    // back), so the frame's pop-up menu must not open over it and take the keys that follow.
    void contextMenuEvent(QContextMenuEvent* e) override { e->accept(); }

  private:
    QPoint ToPanel(QMouseEvent* e) const { return mapTo(form_->panel(), e->position().toPoint()); }
    TDigitForm* form_;
    ViewArea area_;
    const QImage* image_;
};

// The scroll box's content: the puzzle window's background with the frame, and the panel
// centred on it. Presses outside the panel still reach the window.
class ViewCanvas : public QWidget {
  public:
    explicit ViewCanvas(TDigitForm* form) : form_(form) {
        setMouseTracking(true);
        setFocusPolicy(Qt::NoFocus);
    }
    void SetTheme(const ThemeRecord& theme) {
        theme_ = &theme;
        picture_ = QImage();
        if (StyleWord::Unpack(theme.childstyle).style == StylePicture)
            LoadThemePicture(picture_, theme.childpicture, theme.childHSV);
        background_ = QImage();
        update();
    }

  protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter p(this);
        if (background_.size() != size() && theme_) {
            // As large as the whole scroll box content, which grows with the puzzle: painted only
            // where it is shown.
            background_ = QImage(size(), QImage::Format_RGB32);
            unpainted_ = QRegion(background_.rect());
        }
        if (const QRegion todo = unpainted_ & event->rect(); !todo.isEmpty()) {
            PaintBackground(background_, Spec(), todo.boundingRect());
            unpainted_ -= todo.boundingRect();
        }
        p.drawImage(event->rect(), background_, event->rect());
        const ViewLayout& l = form_->layout();
        if (!form_->ctx_.laidOut) return;
        // The frame: a bevelled band round the panel, rounded at its outer corners.
        const QPoint at = form_->panelOffset_;
        const int b = kFrameBevel;
        QPainterPath band;
        band.addPolygon(PanelOutline(l, 2 * b).translated(at));
        band.closeSubpath();
        QPainterPath round;
        round.addRoundedRect(
            QRectF(at.x() - 2 * b, at.y() - 2 * b, l.panelWidth + 4 * b, l.panelHeight + 4 * b), 14, 14);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(band.intersected(round), ButtonFace());
        p.setPen(QPen(QColor(255, 255, 255), 1));
        p.drawPath(band.intersected(round));
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(QColor(128, 128, 128), b - 1));
        p.drawPolygon(PanelOutline(l, 1).translated(at));
    }
    void resizeEvent(QResizeEvent*) override { background_ = QImage(); }
    void mousePressEvent(QMouseEvent* e) override { form_->PanelMouseDown(ToPanel(e), e->button()); }
    void mouseMoveEvent(QMouseEvent* e) override { form_->PanelMouseMove(ToPanel(e)); }
    void mouseReleaseEvent(QMouseEvent* e) override { form_->PanelMouseUp(ToPanel(e), e->button()); }

  private:
    // The window's background: a picture is opaque whatever byte 2 says (nothing of the window
    // lies behind it), and one that could not be read leaves the plain face.
    BackgroundSpec Spec() const {
        BackgroundSpec spec{theme_->childstyle & 0xFFFF,
                            theme_->childcolor,
                            theme_->childcolfrom,
                            theme_->childcolto,
                            picture_.isNull() ? nullptr : &picture_,
                            0};
        if (!spec.picture && StyleWord::Unpack(spec.styleWord).style == StylePicture)
            spec.styleWord = StyleButtonFace;
        return spec;
    }
    QPoint ToPanel(QMouseEvent* e) const { return e->position().toPoint() - form_->panelOffset_; }

    TDigitForm* form_;
    const ThemeRecord* theme_ = nullptr;
    QImage picture_;
    QImage background_;
    QRegion unpainted_;
};

} // namespace tg
