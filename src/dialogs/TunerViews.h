/*
 * Draws the tuner's working image, result, colour grid and colour buttons, as nested classes of
 * TTunerForm that read its tuner_, zoom_ and CellScale() directly and report user actions through
 * its methods. SourceView turns a drag into a PixelRegion in image pixels for SelectRegion.
 * CellView shows an image handed to Show() at the form's cell scale; as the colour view it turns
 * clicks and hovering into CellClick and HoverColour. ColourPanel rebuilds one ColourButton per
 * colour on each Show() and stacks them in columns. Every mapping between screen and image
 * multiplies or divides by the current scale.
 */
#pragma once

// The image tuner's views: the working image with its selection, the result and colour views, and
// the two colour lists with a button per colour.
#include "dialogs/TTunerForm.h"
#include "edit/TunerRules.h"

#include <QAction>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace tg {

namespace tuner {

inline constexpr int kSelectedText = 525; // "selected:"
// Sizes in pixels of a colour button and of the empty strip kept at the bottom of a colour panel;
// Place and the panel's minimum size use them.
inline constexpr int kButtonWidth = 16, kButtonHeight = 14, kPanelMargin = 12;

} // namespace tuner

// The working image, zoomed, with the selection on it. A drag selects a new region; the frame of
// the selection runs like ants while the pointer is elsewhere.
class TTunerForm::SourceView : public QWidget {
  public:
    explicit SourceView(TTunerForm* form) : QWidget(form), form_(form) {
        setObjectName(QStringLiteral("sourceView"));
        // paintEvent fills the whole exposed area itself, so Qt need not clear it first.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    // Follows zoom_ alone: the preview fit of CellScale never applies to the working image.
    double Scale() const { return form_->zoom_ / 100.0; }
    void FitToImage() {
        const QSize size = form_->tuner_.HasImage() ? form_->tuner_.Reference().size() : QSize(1, 1);
        // A 640 x 480 reference at 150 % gives a 960 x 720 view; with no image, a 1 x 1 size is
        // scaled.
        resize(static_cast<int>(size.width() * Scale()), static_cast<int>(size.height() * Scale()));
        update();
    }
    QRect OnScreen(PixelRegion r) const {
        const double s = Scale();
        // Rounded outward to whole pixels: x 3, width 5 at 150 % spans 4.5 to 12, giving x 4,
        // width 8.
        return QRectF(r.x * s, r.y * s, r.width * s, r.height * s).toAlignedRect();
    }
    void March() {
        // The dashes stay still under the pointer and during a drag.
        if (underMouse() || dragging_) return;
        ++dash_;
        const QRect r = OnScreen(form_->tuner_.Selection());
        // Only a ring from 1 pixel outside the frame to 2 pixels inside it is repainted, not the
        // image.
        update(QRegion(r.adjusted(-1, -1, 1, 1)).subtracted(QRegion(r.adjusted(2, 2, -2, -2))));
    }

  protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter p(this);
        const QRect exposed = event->rect();
        if (!form_->tuner_.HasImage()) {
            p.fillRect(exposed, palette().window());
            return;
        }
        const QImage& image = form_->tuner_.Working();
        const double s = Scale();
        // Maps the exposed screen rectangle back to image pixels, rounding the far edge up so that
        // a partly exposed pixel is drawn: at 200 %, screen x 0 to 99 gives pixels 0 to 50.
        const int x0 = std::max(static_cast<int>(exposed.left() / s), 0);
        const int y0 = std::max(static_cast<int>(exposed.top() / s), 0);
        const int x1 = std::min(static_cast<int>(std::ceil((exposed.right() + 1) / s)), image.width());
        const int y1 = std::min(static_cast<int>(std::ceil((exposed.bottom() + 1) / s)), image.height());
        // The background covers any exposed part beyond the image.
        p.fillRect(exposed, palette().window());
        // Only the exposed part is scaled: a photo at 700 % would not fit in memory whole.
        if (x1 > x0 && y1 > y0)
            p.drawImage(QRectF(x0 * s, y0 * s, (x1 - x0) * s, (y1 - y0) * s), image,
                        QRectF(x0, y0, x1 - x0, y1 - y0));
        const QRect frame = dragging_ ? OnScreen(band_) : OnScreen(form_->tuner_.Selection());
        // A white line under black dashes keeps the frame visible on light and dark pictures
        // alike.
        QPen light(Qt::white, 1), dark(Qt::black, 1, Qt::DashLine);
        // The offset cycles through 8 values, one per tick of March.
        dark.setDashOffset(underMouse() ? 0 : dash_ % 8);
        p.setPen(light);
        // Shrunk by one so that the frame lies inside its rectangle.
        p.drawRect(frame.adjusted(0, 0, -1, -1));
        p.setPen(dark);
        p.drawRect(frame.adjusted(0, 0, -1, -1));
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton || !form_->tuner_.HasImage()) return;
        start_ = Pixel(event->position());
        dragging_ = true;
        // A press starts a 1 x 1 band at the pixel under the pointer; the selection itself is
        // unchanged until release.
        band_ = {start_.x(), start_.y(), 1, 1};
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (!dragging_) return;
        const QPoint at = Pixel(event->position());
        // Works for a drag in any direction, both ends included: from (10, 5) to (4, 8) gives x 4,
        // y 5, width 7, height 4.
        band_ = {std::min(at.x(), start_.x()), std::min(at.y(), start_.y()),
                 std::abs(at.x() - start_.x()) + 1, std::abs(at.y() - start_.y()) + 1};
        // The label follows the band during the drag, before anything is selected.
        form_->selected_->setText(form_->setup_.message(tuner::kSelectedText) +
                                  QStringLiteral(" %1 x %2").arg(band_.width).arg(band_.height));
        update();
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (!dragging_ || event->button() != Qt::LeftButton) return;
        dragging_ = false;
        // A click without a drag keeps the selection: one pixel is never what was meant.
        if (band_.width > 1 || band_.height > 1) form_->SelectRegion(band_);
        update();
    }

  private:
    QPoint Pixel(QPointF at) const {
        const QSize size = form_->tuner_.Reference().size();
        // Clamped so that a drag beyond the image ends on its edge pixels.
        return {std::clamp(static_cast<int>(at.x() / Scale()), 0, size.width() - 1),
                std::clamp(static_cast<int>(at.y() / Scale()), 0, size.height() - 1)};
    }

    TTunerForm* form_;
    bool dragging_ = false;
    QPoint start_;
    // The region being dragged; painted in place of the selection while dragging_ is set.
    PixelRegion band_;
    // Only dash_ % 8 is used, as the dash offset.
    int dash_ = 0;
};

// The result or the colour view: one image of W x H cells, each cell a square of the form's cell
// scale, centred in the view, with the cell grid when asked. The colour view takes clicks and
// previews the colour under the pointer.
class TTunerForm::CellView : public QWidget {
  public:
    CellView(TTunerForm* form, bool colours) : QWidget(form), form_(form), colours_(colours) {
        setObjectName(colours ? QStringLiteral("colourView") : QStringLiteral("resultView"));
        // Only the colour view tracks the pointer, so it alone gets moves with no button held.
        setMouseTracking(colours);
    }
    void Show(QImage image) {
        image_ = std::move(image);
        Resize();
    }
    void Resize() {
        const double s = form_->CellScale();
        // The minimum size sets how far the enclosing scroll area reaches.
        setMinimumSize(static_cast<int>(image_.width() * s), static_cast<int>(image_.height() * s));
        update();
    }
    QRectF Placed() const {
        const double s = form_->CellScale();
        const double w = image_.width() * s, h = image_.height() * s;
        // Centred in the view: a view 300 wide with 20 cells at scale 10 draws them 200 wide from
        // x 50.
        return {(width() - w) / 2, (height() - h) / 2, w, h};
    }
    // The cell under a point of the view, or (-1, -1).
    QPoint CellAt(QPointF at) const {
        const QRectF r = Placed();
        if (image_.isNull() || !r.contains(at)) return {-1, -1};
        const double s = form_->CellScale();
        // The clamp covers a point on the far edge, which contains() accepts: x at r.right() gives
        // the cell count, brought down to the last cell.
        return {std::min(static_cast<int>((at.x() - r.x()) / s), image_.width() - 1),
                std::min(static_cast<int>((at.y() - r.y()) / s), image_.height() - 1)};
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        if (image_.isNull()) return;
        const QRectF r = Placed();
        p.drawImage(r, image_);
        const double s = form_->CellScale();
        // No grid below 4 pixels a cell, or when the grid action is off.
        if (!form_->greed_->isChecked() || s < 4) return;
        p.setPen(QColor(0x80, 0x80, 0x80));
        // n cells need n + 1 lines, counting both outer edges.
        for (int c = 0; c <= image_.width(); ++c)
            p.drawLine(QPointF(r.x() + c * s, r.y()), QPointF(r.x() + c * s, r.bottom()));
        for (int row = 0; row <= image_.height(); ++row)
            p.drawLine(QPointF(r.x(), r.y() + row * s), QPointF(r.right(), r.y() + row * s));
    }
    void mousePressEvent(QMouseEvent* event) override {
        const QPoint cell = CellAt(event->position());
        if (colours_ && event->button() == Qt::LeftButton && cell.x() >= 0)
            form_->CellClick(cell.y(), cell.x());
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (!colours_) return;
        const QPoint cell = CellAt(event->position());
        // HoverColour redraws the result, so it runs once for each cell entered, not for each
        // move.
        if (cell == hovered_) return;
        hovered_ = cell;
        // Outside the image no colour is hovered.
        form_->HoverColour(cell.x() >= 0 ? std::optional<QRgb>(image_.pixel(cell)) : std::nullopt);
    }
    void leaveEvent(QEvent*) override {
        // Only a hover that is set is cleared, so a leave outside the image calls nothing.
        if (!colours_ || hovered_.x() < 0) return;
        hovered_ = {-1, -1};
        form_->HoverColour(std::nullopt);
    }

  private:
    TTunerForm* form_;
    bool colours_;
    QImage image_;
    QPoint hovered_{-1, -1};
};

// One of the two colour lists: a button per colour, stacked in columns.
class TTunerForm::ColourPanel : public QWidget {
  public:
    ColourPanel(TTunerForm* form, bool black) : QWidget(form), form_(form), black_(black) {
        setObjectName(black ? QStringLiteral("butpanel") : QStringLiteral("abutpanel"));
        setToolTip(black ? QStringLiteral("Delete color") : QStringLiteral("Add color"));
        // Room for two columns of four buttons plus the bottom margin.
        setMinimumSize(2 * tuner::kButtonWidth + 4, 4 * tuner::kButtonHeight + tuner::kPanelMargin);
        setAutoFillBackground(true);
        QPalette shade = palette();
        shade.setColor(QPalette::Window, black ? QColor(0x60, 0x60, 0x60) : QColor(0xF4, 0xF4, 0xF4));
        setPalette(shade);
    }
    void Show(const std::vector<QRgb>& colours) {
        // Each Show deletes every old button and builds new ones, so any caption set by Caption is
        // lost.
        for (QToolButton* button : buttons_)
            delete button;
        buttons_.clear();
        for (QRgb colour : colours) {
            auto* button = new ColourButton(this, colour);
            buttons_.push_back(button);
            // A child added to a panel that is already visible stays hidden until shown.
            button->show();
        }
        Place();
    }
    // The button of a colour shows what a click would do while the pointer is on it.
    void Caption(std::optional<QRgb> colour) {
        for (QToolButton* button : buttons_) {
            // Every entry of buttons_ is created as a ColourButton in Show, which this cast relies
            // on.
            auto* b = static_cast<ColourButton*>(button);
            // Only the hovered colour's button gets a mark: " X" in the black list, " +" in the
            // white one; every other button is cleared.
            b->setText(colour && *colour == b->colour ? (black_ ? QStringLiteral(" X") : QStringLiteral(" +"))
                                                      : QString());
        }
    }
    int Count() const { return static_cast<int>(buttons_.size()); }
    QToolButton* Button(int i) const { return buttons_[static_cast<std::size_t>(i)]; }

  protected:
    void resizeEvent(QResizeEvent*) override { Place(); }

  private:
    class ColourButton : public QToolButton {
      public:
        ColourButton(ColourPanel* panel, QRgb c) : QToolButton(panel), colour(c), panel_(panel) {
            setFixedSize(tuner::kButtonWidth, tuner::kButtonHeight);
            setAutoRaise(false);
            const QColor shown(c);
            // The caption colour is chosen to stand out from the button's own colour.
            const QString text = CaptionIsBlack(shown.red(), shown.green(), shown.blue())
                                     ? QStringLiteral("black")
                                     : QStringLiteral("white");
            setStyleSheet(QStringLiteral("QToolButton { background: %1; color: %2; border: 1px solid gray; "
                                         "font-size: 8px; padding: 0; }")
                              .arg(shown.name(), text));
            setToolTip(shown.name());
            // A click passes only the colour; which list the button is in is not passed.
            connect(this, &QToolButton::clicked, this, [this] { panel_->form_->ColourClick(colour); });
        }
        const QRgb colour;

      protected:
        void enterEvent(QEnterEvent* event) override {
            QToolButton::enterEvent(event);
            // The same hover path as the colour view, so a button and a grid cell of one colour
            // preview alike.
            panel_->form_->HoverColour(colour);
        }
        void leaveEvent(QEvent* event) override {
            QToolButton::leaveEvent(event);
            panel_->form_->HoverColour(std::nullopt);
        }

      private:
        ColourPanel* panel_;
    };

    // Top to bottom, a new column when the next button would come within the margin of the bottom.
    void Place() {
        // With a panel 100 high, buttons sit at y 2, 16, 30, 44, 58 and 72; the next, at 86, would
        // end at 100, past the 88 allowed, so a new column starts.
        int x = 2, y = 2;
        for (QToolButton* button : buttons_) {
            // y > 2 puts at least one button in each column, so a panel too short for one still
            // starts at the left edge.
            if (y + tuner::kButtonHeight > height() - tuner::kPanelMargin && y > 2) {
                x += tuner::kButtonWidth;
                y = 2;
            }
            button->move(x, y);
            y += tuner::kButtonHeight;
        }
    }

    TTunerForm* form_;
    bool black_;
    // Owned by the panel as Qt children, and also deleted explicitly by Show.
    std::vector<QToolButton*> buttons_;
};

} // namespace tg
