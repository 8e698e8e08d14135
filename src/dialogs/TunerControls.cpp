// The image tuner's controls at work: the size boxes, the sliders, the colour lists, zoom and Apply.
#include "dialogs/TTunerForm.h"

#include "dialogs/TunerViews.h"
#include "edit/TunerRules.h"
#include "model/MessageNumbers.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QScrollArea>
#include <QSlider>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <optional>

namespace tg {

namespace {

// Zoom limits in percent, shared by NextZoom and SetZoom.
constexpr int kMinZoom = 25, kMaxZoom = 700;
const char* const kTooLargeForColours = "For adding or deleting color, width and height must be less 120";

// Steps by 25 below 100 % and by 50 above, within the limits: in from 75 gives 100 and then 150;
// out from 150 gives 100 and then 75, since 100 itself steps down by 25.
int NextZoom(int zoom, int direction) {
    if (direction > 0) return std::min(zoom < 100 ? zoom + 25 : zoom + 50, kMaxZoom);
    return std::max(zoom <= 100 ? zoom - 25 : zoom - 50, kMinZoom);
}

} // namespace

// Refreshes everything that depends on the tuner: size boxes, both colour lists, the working
// image, and the result and colour views.
void TTunerForm::ShowAll() {
    ShowSize();
    butpanel_->Show(tuner_.BlackColours());
    abutpanel_->Show(tuner_.WhiteColours());
    source_->update();
    ShowResult();
}

void TTunerForm::ShowSize() {
    hsidebox_->setEditText(QString::number(tuner_.Size().width));
    vdownbox_->setEditText(QString::number(tuner_.Size().height));
    (tuner_.Size().fixed ? mfix_ : mcopy_)->setChecked(true);
    // A result over 120 cells a side cannot be applied: the button's hint says why.
    const bool tooLarge = tuner_.HasImage() && !tuner_.ApplyEnabled();
    // Apply is usable only with an image whose result the tuner accepts.
    accept_->setEnabled(tuner_.HasImage() && !tooLarge);
    // Without the limit, the hint is just the button's own text.
    accept_->setToolTip(tooLarge ? setup_.message(msg::kTunerApplyTooLarge) : accept_->text());
    const PixelRegion r = tuner_.Selection();
    // The label reads as the message text followed by the selection's pixel size, such as " 320 x
    // 240".
    selected_->setText(setup_.message(tuner::kSelectedText) +
                       QStringLiteral(" %1 x %2").arg(r.width).arg(r.height));
}

// The cell scale of the result and colour views: the result fitted to its panel while the
// preview is on, else the shared zoom.
double TTunerForm::CellScale() const {
    // Preview on, a 40 x 30 result in a 404 x 304 viewport leaves 400 x 300, so min(10, 10) gives
    // 10 pixels a cell; scales under 0.25 are raised to 0.25. Preview off or an empty result use
    // zoom_ / 100.
    const int w = tuner_.Width(), h = tuner_.Height();
    if (!preview_->isChecked() || w <= 0 || h <= 0) return zoom_ / 100.0;
    const QSize room = resultArea_->viewport()->size() - QSize(4, 4);
    return std::max(std::min(static_cast<double>(room.width()) / w, static_cast<double>(room.height()) / h),
                    0.25);
}

void TTunerForm::ShowResult() {
    result_->Show(tuner_.ResultImage());
    colours_->Show(tuner_.ColourView());
}

void TTunerForm::SelectRegion(PixelRegion region) {
    tuner_.Select(region);
    ShowAll();
}

void TTunerForm::WidthEntered() {
    // Rejected text only puts the tuner's current values back into the boxes; accepted text
    // refreshes everything.
    if (!tuner_.TypeWidth(hsidebox_->currentText().toStdString())) {
        ShowSize();
        return;
    }
    ShowAll();
}

void TTunerForm::HeightEntered() {
    if (!tuner_.TypeHeight(vdownbox_->currentText().toStdString())) {
        ShowSize();
        return;
    }
    ShowAll();
}

// A drag of the slider shows the result at once and leaves the colour lists until it is let go;
// a key or the wheel moves it a step at a time and shows everything at each step.
void TTunerForm::BrightnessMoved(int position) {
    // A move counts as a drag only while brightnessHeld_ is set and the handle is down; any other
    // move is treated as a finished step.
    const bool held = brightnessHeld_ && scale_->isSliderDown();
    tuner_.SetBrightness(position, held);
    if (held) {
        ShowResult();
        return;
    }
    // Each key or wheel step is committed at once, as if the slider had been let go.
    tuner_.ReleaseSlider();
    ShowAll();
}

void TTunerForm::DepthMoved(int position) {
    // The slider position maps to a colour count against the slider's maximum; the label then
    // shows the count the tuner actually took.
    const int colours = ColoursOfDepthSlider(scalecolor_->maximum(), position);
    const bool held = depthHeld_ && scalecolor_->isSliderDown();
    tuner_.SetColours(colours, held);
    numcolor_->setText(QString::number(tuner_.Colours()));
    // The working image is repainted at every step, dragged or not.
    source_->update();
    if (held) {
        ShowResult();
        return;
    }
    ShowAll();
}

void TTunerForm::SliderReleased() {
    // Clears both flags, so later key or wheel moves are treated as single steps.
    brightnessHeld_ = depthHeld_ = false;
    tuner_.ReleaseSlider();
    ShowAll();
}

bool TTunerForm::ColourClick(QRgb colour) {
    return TakeMove(tuner_.ClickColour(colour));
}

bool TTunerForm::CellClick(int row, int column) {
    return TakeMove(tuner_.ClickCell(row, column));
}

bool TTunerForm::TakeMove(ImageTuner::ColourMove move) {
    if (move == ImageTuner::ColourMove::TooLarge) {
        setup_.dialogs.message(this, {QMessageBox::Information, QStringLiteral("Tuner"),
                                      QString::fromLatin1(kTooLargeForColours)});
        // Only the side over kMaxPictureSide is flagged for flashing: a result too wide but not
        // too tall flags just the width.
        Flash(tuner_.Size().width > kMaxPictureSide, tuner_.Size().height > kMaxPictureSide);
        return false;
    }
    // Any outcome other than a move changes nothing and redraws nothing.
    if (move != ImageTuner::ColourMove::Moved) return false;
    // The hover is cleared before the lists are rebuilt, since the hovered colour may now be in
    // the other list.
    tuner_.Hover(std::nullopt);
    butpanel_->Show(tuner_.BlackColours());
    abutpanel_->Show(tuner_.WhiteColours());
    ShowResult();
    return true;
}

void TTunerForm::HoverColour(std::optional<QRgb> colour) {
    tuner_.Hover(colour);
    butpanel_->Caption(colour);
    abutpanel_->Caption(colour);
    // Only the result view is redrawn; the colour view and both lists keep their images.
    result_->Show(tuner_.ResultImage());
}

void TTunerForm::Flash(bool width, bool height) {
    flashWidth_ = width;
    flashHeight_ = height;
    // Resetting the count restarts a flash that is still running.
    flashes_ = 0;
    flashTimer_->start();
}

void TTunerForm::ApplyClick() {
    // Checking the button keeps a call from the frame's tests under the same size limit as a
    // click.
    if (!tuner_.HasImage() || !accept_->isEnabled()) return;
    // A null record or a missing apply callback ends the click without effect.
    if (std::unique_ptr<PuzzleRecord> record = tuner_.Apply(); record && setup_.apply)
        setup_.apply(std::move(record));
}

void TTunerForm::ZoomIn() {
    SetZoom(NextZoom(zoom_, 1));
}

void TTunerForm::ZoomOut() {
    SetZoom(NextZoom(zoom_, -1));
}

void TTunerForm::SetZoom(int zoom) {
    zoom_ = std::clamp(zoom, kMinZoom, kMaxZoom);
    zoomLabel_->setText(QStringLiteral("%1%").arg(zoom_));
    zoomin_->setEnabled(zoom_ < kMaxZoom);
    zoomout_->setEnabled(zoom_ > kMinZoom);
    // The source view is resized before ShowAll, since the working image's size and the cell scale
    // without preview both follow zoom_.
    source_->FitToImage();
    ShowAll();
}

void TTunerForm::Tick() {
    // Each tick of timer_ moves the dashes of the selection frame one step.
    source_->March();
}

} // namespace tg
