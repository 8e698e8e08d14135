// The frame's image commands: an image file opened in the tuner, the size dialog on the active
// puzzle, and the pictures both make opened as new puzzle windows.
#include "app/FrameHelpers.h"
#include "app/TMainForm.h"
#include "app/TPuzzleWindow.h"
#include "app/WindowRun.h"
#include "dialogs/TResizeForm.h"
#include "dialogs/TTunerForm.h"
#include "model/DocumentOps.h"
#include "model/MessageNumbers.h"
#include "view/TDigitForm.h"

#include <QAction>
#include <QFileInfo>
#include <QImageReader>
#include <QToolBar>

namespace tg {

using namespace frame;

// The dialog starts where the last image came from, while that folder exists; else in the
// frame's picture folder.
void TMainForm::OpenImageClick() {
    SettingsFile tunerIni(env_.folders.File("tuner.ini").string());
    QString folder = pictureDir_;
    if (tunerIni.Load()) {
        if (const std::optional<std::string> dir = ReadTunerSettings(tunerIni.Content()).dir;
            dir && FolderExists(QString::fromStdString(*dir)))
            folder = WithSlash(QString::fromStdString(*dir));
    }
    FileDialogRequest request;
    request.title = action(QStringLiteral("openImage"))->text();
    request.folder = folder;
    request.filter = ImageFilter();
    const QString path = env_.dialogs.file(this, request);
    if (!path.isEmpty()) OpenImageFile(path);
}

TTunerForm* TMainForm::OpenImageFile(const QString& path) {
    if (!tuner_) {
        TunerSetup setup;
        setup.tunerIni = env_.folders.File("tuner.ini").string();
        setup.dialogs = env_.dialogs;
        setup.message = [this](int number) { return Message(number); };
        setup.apply = [this](std::unique_ptr<PuzzleRecord> record) { OpenImported(std::move(record)); };
        tuner_ = new TTunerForm(std::move(setup), this);
        TTunerForm* made = tuner_;
        connect(tuner_, &TTunerForm::imageLoaded, this, [this](const QString& loaded) {
            pictureDir_ = WithSlash(QFileInfo(loaded).absolutePath());
            UpdateCommands();
        });
        // A tuner made for an image that could not be used has nothing to show: it goes again.
        connect(tuner_, &TTunerForm::loadFailed, this, [made] {
            if (made->path().isEmpty()) made->deleteLater();
        });
        // Queued: a tuner that goes with the frame finds no frame to tell.
        connect(
            tuner_, &QObject::destroyed, this, [this] { UpdateCommands(); }, Qt::QueuedConnection);
    }
    tuner_->OpenFile(path);
    return tuner_;
}

TTunerForm* TMainForm::tuner() const {
    return tuner_;
}

void TMainForm::ShowTuner() {
    if (!tuner_) return;
    tuner_->showNormal();
    tuner_->raise();
    tuner_->activateWindow();
}

TPuzzleWindow* TMainForm::OpenImported(std::unique_ptr<PuzzleRecord> record) {
    if (FreeSlot() < 0) {
        Ask(QMessageBox::Warning, QString(), Message(msg::kTooManyWindows));
        return nullptr;
    }
    auto doc = std::make_unique<PuzzleDocument>();
    LoadRecord(*doc, *record, PreferredCellSize(settings_, record->recordWidth, record->recordHeight));
    // The record comes as a picture: the session starts the drawing from it.
    return CreatePuzzleWindow(std::move(doc));
}

void TMainForm::ChangeSizeClick() {
    TPuzzleWindow* window = activeWindow();
    if (!window) return;
    PuzzleSession& session = window->session();
    const PuzzleDocument& doc = window->document();
    if (doc.mode == ModeGame) {
        Ask(QMessageBox::Information, QString(), Message(msg::kNoSizeInGame));
        return;
    }
    if (!session.ResizeAllowed()) {
        Ask(QMessageBox::Warning, Message(msg::kActionCancelled), Message(msg::kSolvingTryLater));
        return;
    }
    window->run()->Carry(session.PrepareResize());

    ResizeSetup setup;
    setup.width = doc.width;
    setup.height = doc.height;
    setup.picture = doc.mode == ModePicture;
    if (setup.picture) setup.start = PictureOfGrid(doc.PictureGrid, doc.width, doc.height);
    setup.caption = window->caption();
    setup.sizerIni = env_.folders.File("sizer.ini").string();
    setup.dialogs = env_.dialogs;
    setup.message = [this](int number) { return Message(number); };
    setup.sendNew = [this](std::unique_ptr<PuzzleRecord> record) { OpenImported(std::move(record)); };
    TResizeForm dialog(std::move(setup), this);
    // Under the toolbar that holds the size button, where the eye already is.
    if (const QToolBar* bar = findChild<QToolBar*>(QStringLiteral("modesBar")); bar && bar->isVisible())
        dialog.move(bar->mapToGlobal(QPoint(0, bar->height())));
    const bool accepted = env_.dialogs.exec(dialog) == QDialog::Accepted;
    // "New" may have opened windows meanwhile; the size goes to the window the dialog was for.
    if (accepted && HoldsWindow(window)) {
        window->run()->Carry(dialog.picture() ? session.ResizePicture(dialog.sizer())
                                              : session.ResizeTable(dialog.width(), dialog.height()));
        window->form()->SizeToPictureButtonClick();
    }
    UpdateCommands();
}

} // namespace tg
