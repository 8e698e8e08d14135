// The image tuner's image: loading it on a worker, saving the working image and adjusting it.
#include "dialogs/TTunerForm.h"

#include "dialogs/TunerViews.h"
#include "imaging/ImageColours.h"
#include "imaging/ImageFile.h"
#include "imaging/ImagePixels.h"
#include "model/AtomicFile.h"
#include "model/MessageNumbers.h"
#include "model/Settings.h"

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QImageWriter>
#include <QLabel>
#include <QScrollArea>
#include <QSlider>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <string>

namespace tg {

namespace {

// Shared by the worker and the finished handler through a shared_ptr, so it lives until both are
// done. A null `reduced` marks a failure, and `why` holds the reason when there is one.
struct LoadJob {
    QString path;
    QImage reduced;
    std::string why;
};

} // namespace

void TTunerForm::OpenFile(const QString& path) {
    // While loader_ is set a load is running; this call is dropped.
    if (loader_) return;
    auto job = std::make_shared<LoadJob>();
    job->path = path;
    // The worker touches only the job, never the widget; the widget's state changes only in the
    // finished handler.
    loader_ = QThread::create([job] {
        Result<QImage> decoded = LoadImageFile(job->path.toStdString());
        if (!decoded) {
            job->why = decoded.error().reason;
            return;
        }
        // Reduced on the worker as well; if decoding works but the result is null, the load counts
        // as failed with no reason, and the path is shown instead.
        job->reduced = ReduceColours(decoded.value(), kReferenceColours);
    });
    // With `this` as context, the handler runs in the widget's thread after the worker ends, so it
    // may touch the widgets.
    connect(loader_, &QThread::finished, this, [this, job] {
        // deleteLater because the thread is still delivering this signal; clearing loader_ makes
        // Loading() false and lets the next OpenFile start.
        loader_->deleteLater();
        loader_ = nullptr;
        if (job->reduced.isNull()) {
            // As for a puzzle file: the numbered message first, then the file and the reason.
            const QString why = job->why.empty() ? job->path : QString::fromStdString(job->why);
            // With no message function, or an empty text, the box shows only the reason.
            const QString lead = setup_.message ? setup_.message(msg::kUnreadableFile) : QString();
            setup_.dialogs.message(this, {QMessageBox::Warning, QStringLiteral("Tuner"),
                                          lead.isEmpty() ? why : lead + QLatin1Char('\n') + why});
            emit loadFailed(job->path);
            return;
        }
        TakeImage(job->reduced, job->path);
        emit imageLoaded(job->path);
    });
    setCursor(Qt::BusyCursor);
    loader_->start();
}

void TTunerForm::TakeImage(const QImage& reduced, const QString& path) {
    unsetCursor();
    timer_->stop();
    tuner_.OpenImage(reduced, path.toStdString());
    {
        // Blocked so that resetting the brightness and proportion controls does not run their
        // handlers on the new image.
        const QSignalBlocker quietScale(scale_), quietDepth(scalecolor_), quietProportion(propbox_);
        scale_->setValue(0);
        propbox_->setChecked(true);
    }
    mcopy_->setChecked(true);
    greed_->setChecked(true);
    preview_->setChecked(true);
    // Run after OpenImage, because the slider's range comes from the new image's colour count.
    ShowDepthSlider();
    setWindowTitle(QFileInfo(path).absoluteFilePath());
    // The window is shown first, so the viewport measured below is that of the visible window.
    show();
    raise();
    activateWindow();
    const QSize view = sourceArea_->viewport()->size();
    // SetZoom also fits the source view and runs ShowAll.
    SetZoom(InitialTunerZoom(view.width(), view.height(), tuner_.Reference().width(),
                             tuner_.Reference().height()));
    // The folder of the image is all the file keeps until the window closes.
    SettingsFile file(setup_.tunerIni);
    (void)file.Load();
    const std::string folder = QDir::toNativeSeparators(QFileInfo(path).absolutePath()).toStdString();
    (void)file.Update([&folder](KeyValueFile) { return TunerFolderFile(folder); });
    // Stopped while the image was replaced; restarted once the new selection can be drawn.
    timer_->start();
}

void TTunerForm::ShowDepthSlider() {
    const QSignalBlocker quiet(scalecolor_);
    // The maximum is never below kMinColourDepth, so the range is never inverted.
    const int maximum = std::max(tuner_.ReferenceColours(), kMinColourDepth);
    scalecolor_->setRange(kMinColourDepth, maximum);
    scalecolor_->setValue(DepthSliderOfColours(maximum, std::max(tuner_.Colours(), kMinColourDepth)));
    // A reference with no more colours than the minimum leaves nothing to choose, so the slider is
    // disabled.
    scalecolor_->setEnabled(tuner_.ReferenceColours() > kMinColourDepth);
    numcolor_->setText(QString::number(tuner_.Colours()));
}

void TTunerForm::SaveClick() {
    if (!tuner_.HasImage()) return;
    const QFileInfo image(path());
    FileDialogRequest request;
    request.save = true;
    request.title = QStringLiteral("Save");
    request.folder = image.absolutePath();
    // The proposed name puts "_" before the file name: "/photos/cat.jpg" becomes
    // "/photos/_cat.jpg".
    request.fileName = image.absolutePath() + QStringLiteral("/_") + image.fileName();
    request.filter = QStringLiteral("JPEG (*.jpg *.jpeg);;GIF (*.gif);;TIFF (*.tif *.tiff);;PNG (*.png);;"
                                    "BMP (*.bmp);;TGA (*.tga);;PPM (*.ppm);;PGM (*.pgm);;PBM (*.pbm)");
    const QString chosen = setup_.dialogs.file(this, request);
    if (chosen.isEmpty()) return;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format comes from the chosen suffix in lower case. The image is encoded into memory
    // first, so a format that fails leaves no file behind.
    QImageWriter writer(&buffer, QFileInfo(chosen).suffix().toLower().toLatin1());
    std::string why;
    if (!writer.write(tuner_.Working()))
        why = "the image cannot be written in this format (" + writer.errorString().toStdString() + ")";
    else
        why = WriteFileAtomically(chosen.toStdString(), std::string_view(bytes.constData(), bytes.size()));
    if (!why.empty())
        setup_.dialogs.message(this, {QMessageBox::Warning, QStringLiteral("Tuner"),
                                      chosen + QStringLiteral(": ") + QString::fromStdString(why)});
}

// The adjustment dialog works on the reference image; its preview shows a small copy so that the
// sliders follow the hand on any photo.
void TTunerForm::AdjustClick() {
    if (!tuner_.HasImage()) return;
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("adjustDialog"));
    dialog.setWindowTitle(setup_.message(msg::kAdjustImage));
    // The preview fits within 320 x 240: a 1600 x 900 reference is shown at 320 x 180, while
    // smaller ones stay as they are.
    const QImage small =
        tuner_.Reference().width() > 320 || tuner_.Reference().height() > 240
            ? tuner_.Reference().scaled(320, 240, Qt::KeepAspectRatio, Qt::FastTransformation)
            : tuner_.Reference();
    auto* preview = new QLabel(&dialog);
    preview->setAlignment(Qt::AlignCenter);
    preview->setMinimumSize(small.size());
    auto* form = new QFormLayout;
    QSlider* sliders[3];
    const char* names[3] = {"brightness", "contrast", "saturation"};
    const char* captions[3] = {"Brightness", "Contrast", "Saturation"};
    for (int i = 0; i < 3; ++i) {
        sliders[i] = new QSlider(Qt::Horizontal, &dialog);
        sliders[i]->setObjectName(QLatin1String(names[i]));
        sliders[i]->setRange(-100, 100);
        form->addRow(QLatin1String(captions[i]), sliders[i]);
    }
    const auto adjustment = [&sliders] {
        return ImageAdjustment{sliders[0]->value(), sliders[1]->value(), sliders[2]->value()};
    };
    // Every slider move adjusts only the small copy, so the full image is untouched until OK.
    const auto show = [&] { preview->setPixmap(QPixmap::fromImage(AdjustImage(small, adjustment()))); };
    for (QSlider* slider : sliders)
        connect(slider, &QSlider::valueChanged, &dialog, show);
    show();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(preview, 1);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // Cancel, or OK with all three sliders at zero, returns with nothing changed.
    if (setup_.dialogs.exec(dialog) != QDialog::Accepted || adjustment() == ImageAdjustment{}) return;
    setCursor(Qt::BusyCursor);
    tuner_.Adjust(adjustment());
    unsetCursor();
    // The depth slider is worked out again from the adjusted image before everything is redrawn.
    ShowDepthSlider();
    ShowAll();
}

} // namespace tg
