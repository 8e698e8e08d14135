// The frame's side of the file browser: Open and Save As with Shift held. The browser chooses;
// opening and writing go through the frame's own Open and Save As paths.
#include "app/FrameHelpers.h"
#include "app/TMainForm.h"
#include "app/TPuzzleWindow.h"
#include "dialogs/TFileForm.h"
#include "model/MessageNumbers.h"
#include "model/PuzzleDocument.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace tg {

using namespace frame;

namespace {

// Where a Linux user expects to start: home, the examples, and the mounted volumes a person
// keeps files on (not the system's own).
QStringList BrowserPlaces(const SettingsFolders& folders) {
    QStringList places{QDir::homePath()};
    const QString examples = FromPath(folders.examplesDir);
    if (!examples.isEmpty() && QFileInfo(examples).isDir()) places << QDir::cleanPath(examples);
    places << QStringLiteral("/");
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QString root = volume.rootPath();
        if (!volume.isValid() || !volume.isReady() || places.contains(root)) continue;
        const bool personal = root.startsWith(QLatin1String("/media/")) ||
                              root.startsWith(QLatin1String("/mnt/")) ||
                              root.startsWith(QLatin1String("/run/media/"));
        if (personal) places << root;
    }
    return places;
}

FileFormMemory Remembered(const MainSettings& settings, const QString& folder, int selected) {
    return {folder, selected, QRect(settings.fileLeft, settings.fileTop, settings.fileWid, settings.fileHig),
            settings.fileSort};
}

// The window's place and the sort go to "main.ini" at exit.
void Remember(MainSettings& settings, const FileFormMemory& memory) {
    settings.fileLeft = memory.geometry.left();
    settings.fileTop = memory.geometry.top();
    settings.fileWid = memory.geometry.width();
    settings.fileHig = memory.geometry.height();
    settings.fileSort = memory.sort;
}

} // namespace

TPuzzleWindow* TMainForm::OpenBrowser() {
    if (FreeSlot() < 0) {
        Ask(QMessageBox::Warning, QString(), Message(msg::kTooManyWindows));
        return nullptr;
    }
    TFileForm form(
        TFileForm::Mode::Open, Remembered(settings_, puzzleDir_, browserSelection_),
        BrowserPlaces(env_.folders), [this](int number) { return Message(number); }, env_.dialogs, this);
    const int answer = env_.dialogs.exec(form);
    const FileFormMemory now = form.memory();
    puzzleDir_ = WithSlash(now.folder);
    browserSelection_ = now.selected;
    Remember(settings_, now);
    if (answer != QDialog::Accepted || form.chosenPath().isEmpty()) return nullptr;
    return Open(form.chosenPath(), form.chosenMode());
}

bool TMainForm::SaveAsBrowser(TPuzzleWindow* given) {
    TPuzzleWindow* window = PreparedForSave(given);
    if (!window) return false;
    PuzzleDocument& doc = window->document();
    const QString folder = IsAbsolute(doc.filePath) && doc.fileBacked
                               ? QFileInfo(QString::fromStdString(doc.filePath)).absolutePath()
                               : puzzleDir_;
    TFileForm form(
        TFileForm::Mode::Save, Remembered(settings_, folder, -1), BrowserPlaces(env_.folders),
        [this](int number) { return Message(number); }, env_.dialogs, this);
    form.SetPuzzle(window->caption(), QString::fromStdString(doc.record.comment.value_or(std::string())),
                   doc.width, doc.height);
    const int answer = env_.dialogs.exec(form);
    Remember(settings_, form.memory());
    if (answer != QDialog::Accepted || form.chosenPath().isEmpty()) return false;
    const std::optional<std::string> before = doc.record.comment;
    const QString comment = form.comment();
    doc.record.comment = comment.isEmpty() ? std::nullopt : std::optional<std::string>(comment.toStdString());
    if (WriteAs(window, form.chosenPath())) return true;
    doc.record.comment = before; // nothing was written, so nothing changed
    return false;
}

} // namespace tg
