#pragma once

#include "browse/SummaryReader.h"
#include "dialogs/ShellDialogs.h"

#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <future>
#include <string>
#include <vector>

class QComboBox;
class QFileSystemWatcher;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QToolButton;

namespace tg {

class FileListModel;
struct FileItem;

// What the browser remembers between two showings: the folder, the selected row (for this run
// only), the window's place and the sort mode.
struct FileFormMemory {
    QString folder;
    int selected = -1;
    QRect geometry; // empty: the browser's own size and place
    int sort = 1;
};

// The program's own file browser: a folder's subfolders and puzzle files with their size,
// symbols, comment, solving status and picture, in open mode ("Load file") or save mode ("Save
// file"). Opening hands the chosen file and mode back to the frame; saving hands back the path and
// the comment. The browser itself only creates folders, renames, deletes and copies.
class TFileForm : public QDialog {
    Q_OBJECT

  public:
    enum class Mode { Open, Save };
    // Texts by message number in the current language.
    using Texts = std::function<QString(int)>;

    TFileForm(Mode mode, const FileFormMemory& memory, QStringList places, Texts texts, ShellDialogs dialogs,
              QWidget* parent = nullptr);
    ~TFileForm() override;

    // Save mode: the puzzle's name, comment and size as the fields start.
    void SetPuzzle(const QString& name, const QString& comment, int width, int height);

    // After Accepted: the file to open or write, the mode to open it in (101, 102, 103, or 0 for
    // the file's own) and, in save mode, the comment as edited.
    QString chosenPath() const { return chosenPath_; }
    int chosenMode() const { return chosenMode_; }
    QString comment() const;
    // What to remember for the next showing.
    FileFormMemory memory() const;

    QString folder() const { return folder_; }
    // Goes to `folder`; a folder that cannot be listed is named in a message and nothing changes.
    bool GoTo(const QString& folder);
    // Selects the entry shown as `name` (case ignored); false when there is none.
    bool SelectName(const QString& name);
    // The commands, as the buttons and keys give them.
    void UpLevel();
    void NewFolder();
    void RenameSelected();
    void DeleteSelected();
    void PressSort(int button);
    void SetAllFiles(bool on);
    // Opens the selected entry: enters a folder, or (open mode) chooses a puzzle file in `mode`.
    void OpenSelected(int mode = 0);
    // Save mode: saves under the name typed.
    void SaveTyped();
    // Lists the folder again, keeping the selection.
    void Refresh();
    // Every summary of the shown folder was read.
    bool SummariesDone() const;
    FileListModel* model() const { return model_; }
    QListView* list() const { return list_; }
    QComboBox* folderBox() const { return folderBox_; }
    // The folders whose changes list the folder again: the shown one and those below it.
    QStringList watchedFolders() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

  private:
    void BuildWidgets();
    void FillFolderBox();
    void TakeSummaries();
    void ShowSelection();
    void UpdateColumnWidth();
    const FileItem* Selected() const;
    // The desktop around the browser (FileFormDesktop.cpp).
    void ConnectDesktop();
    void WatchShownFolder();
    void StartWalk();
    void WatchTick();
    void ShowContextMenu(const QString& path, bool isFolder, bool inList, const QPoint& at);
    void PasteInto(const QString& folder);
    QString FolderBoxTarget() const;
    bool FolderBoxEvent(QEvent* event);
    bool ViewportEvent(QEvent* event);
    QMessageBox::StandardButton Ask(QMessageBox::Icon icon, const QString& title, const QString& text,
                                    QMessageBox::StandardButtons buttons = QMessageBox::Ok);
    QString AskText(const QString& title, const QString& label, const QString& text, bool* ok);

    Mode mode_;
    QStringList places_;
    Texts texts_;
    ShellDialogs dialogs_;
    int sort_ = 1;
    int rememberedRow_ = -1;
    bool allFiles_ = false;
    bool changed_ = false; // the watcher saw a change not yet listed
    QString folder_;       // with no trailing "/" except the root
    QString chosenPath_;
    int chosenMode_ = 0;
    QPoint dragStart_; // where the last press in the list was: a drag starts there
    // The folders below the shown one, walked on a thread of their own: a deep tree takes a while.
    std::future<std::pair<QString, std::vector<std::string>>> watchWalk_;
    bool walkWanted_ = false; // the folders changed while a walk was under way

    SummaryReader reader_;
    FileListModel* model_ = nullptr;
    QFileSystemWatcher* watcher_ = nullptr;
    QTimer* pollTimer_ = nullptr;
    QTimer* watchTimer_ = nullptr;

    QComboBox* folderBox_ = nullptr;
    QListView* list_ = nullptr;
    QLabel* preview_ = nullptr;
    QLabel* sizeLabel_ = nullptr;
    QLabel* symbolsLabel_ = nullptr;
    QLineEdit* nameEdit_ = nullptr;
    QPlainTextEdit* commentEdit_ = nullptr;
    QPushButton* openButton_ = nullptr;
    QPushButton* openAsButton_ = nullptr;
    QMenu* openAsMenu_ = nullptr;
    QToolButton* renameButton_ = nullptr;
    QToolButton* allFilesButton_ = nullptr;
};

} // namespace tg
