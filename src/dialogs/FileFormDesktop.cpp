// The browser's dealings with the desktop around it: following changes other programs make to the
// shown folder and the folders below it, the context menu of an entry, the clipboard, files dropped
// onto the folder box, and scrolling the list while an entry is dragged.
#include "browse/FolderWatch.h"
#include "dialogs/FileListModel.h"
#include "dialogs/TFileForm.h"
#include "model/MessageNumbers.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSet>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <cstdlib>
#include <utility>

namespace tg {

namespace {

// Changes are listed at most this often, so that a program writing many files does not keep the
// list busy.
constexpr int kWatchInterval = 200;
// A drag that wanders this far from where it started is heading for a folder, and the folders
// are at the top of the list.
constexpr int kDragSlackSideways = 30;
constexpr int kDragSlackUpDown = 20;

QList<QUrl> LocalFiles(const QMimeData* data) {
    QList<QUrl> files;
    if (!data || !data->hasUrls()) return files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) files << url;
    return files;
}

} // namespace

void TFileForm::ConnectDesktop() {
    watcher_ = new QFileSystemWatcher(this);
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { changed_ = true; });
    watchTimer_ = new QTimer(this);
    watchTimer_->setInterval(kWatchInterval);
    connect(watchTimer_, &QTimer::timeout, this, &TFileForm::WatchTick);
    watchTimer_->start();

    list_->viewport()->installEventFilter(this);
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        const QModelIndex current = list_->currentIndex();
        const FileItem* item = Selected();
        // From the keyboard, or with the pointer elsewhere, the menu opens at the entry it is for.
        QPoint at = pos;
        if (item && !list_->visualRect(current).contains(pos)) at = list_->visualRect(current).center();
        const QPoint global = list_->viewport()->mapToGlobal(at);
        const QString path = QFile::decodeName(QByteArray::fromStdString(item ? item->path : std::string()));
        if (item)
            ShowContextMenu(path, !item->isFile, true, global);
        else
            ShowContextMenu(FolderBoxTarget(), true, false, global);
    });
    folderBox_->setAcceptDrops(true);
    folderBox_->installEventFilter(this);
    folderBox_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(folderBox_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        ShowContextMenu(FolderBoxTarget(), true, false, folderBox_->mapToGlobal(pos));
    });
}

QStringList TFileForm::watchedFolders() const {
    return watcher_->directories();
}

void TFileForm::WatchShownFolder() {
    // The shown folder at once; the tree below it when the walk comes back.
    if (!watcher_->directories().contains(folder_)) {
        if (!watcher_->directories().isEmpty()) watcher_->removePaths(watcher_->directories());
        watcher_->addPath(folder_);
    }
    walkWanted_ = true;
    StartWalk();
}

void TFileForm::StartWalk() {
    // One walk at a time: a new one waits for the tick that takes the last one's result.
    if (!walkWanted_ || watchWalk_.valid()) return;
    walkWanted_ = false;
    watchWalk_ = std::async(std::launch::async, [folder = folder_] {
        return std::make_pair(folder, FoldersToWatch(QFile::encodeName(folder).toStdString()));
    });
}

void TFileForm::WatchTick() {
    if (watchWalk_.valid() && watchWalk_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        auto [folder, walked] = watchWalk_.get();
        if (folder == folder_) {
            QSet<QString> wanted;
            for (const std::string& path : walked)
                wanted.insert(QFile::decodeName(QByteArray::fromStdString(path)));
            QStringList gone, added;
            for (const QString& path : watcher_->directories())
                if (!wanted.contains(path)) gone << path;
            const QStringList now = watcher_->directories();
            for (const QString& path : std::as_const(wanted))
                if (!now.contains(path)) added << path;
            if (!gone.isEmpty()) watcher_->removePaths(gone);
            if (!added.isEmpty()) watcher_->addPaths(added);
        }
    }
    StartWalk();
    if (!changed_) return;
    changed_ = false;
    if (QFileInfo(folder_).isDir()) {
        Refresh();
        return;
    }
    // Another program took the shown folder away: the nearest folder above it that is left is
    // what there is to show.
    QDir up(folder_);
    while (!up.exists() && up.cdUp()) {
    }
    GoTo(up.absolutePath());
}

QString TFileForm::FolderBoxTarget() const {
    // The selected entry, or the nearest entry above it that is a folder.
    for (int row = folderBox_->currentIndex(); row >= 0; --row) {
        const QString folder = folderBox_->itemData(row).toString();
        if (!folder.isEmpty() && QFileInfo(folder).isDir()) return folder;
    }
    return folder_;
}

void TFileForm::PasteInto(const QString& folder) {
    model_->CopyUrls(LocalFiles(QApplication::clipboard()->mimeData()),
                     QFile::encodeName(folder).toStdString());
}

void TFileForm::ShowContextMenu(const QString& path, bool isFolder, bool inList, const QPoint& at) {
    QMenu menu(this);
    std::vector<std::pair<QAction*, std::function<void()>>> doings;
    const auto add = [&](const char* name, int text, std::function<void()> doing, bool enabled = true) {
        QAction* action = menu.addAction(texts_(text));
        action->setObjectName(QLatin1String(name));
        action->setEnabled(enabled);
        doings.emplace_back(action, std::move(doing));
    };
    add("menuOpen", isFolder ? msg::kMenuOpenFolder : msg::kMenuOpenWithProgram, [this, path] {
        if (!dialogs_.openExternally || !dialogs_.openExternally(path))
            Ask(QMessageBox::Warning, texts_(msg::kError),
                texts_(msg::kNoProgramOpens) + QStringLiteral("\n") + path);
    });
    menu.addSeparator();
    add("menuCopy", msg::kMenuCopy, [path] {
        auto* data = new QMimeData;
        const QUrl url = QUrl::fromLocalFile(path);
        data->setUrls({url});
        // File managers that keep their own clipboard format paste a copy from it.
        data->setData(QStringLiteral("x-special/gnome-copied-files"), "copy\n" + url.toEncoded());
        QApplication::clipboard()->setMimeData(data);
    });
    if (isFolder)
        add(
            "menuPaste", msg::kMenuPaste, [this, path] { PasteInto(path); },
            !LocalFiles(QApplication::clipboard()->mimeData()).isEmpty());
    add("menuCopyPath", msg::kMenuCopyPath, [path] { QApplication::clipboard()->setText(path); });
    if (inList) {
        // The entry is the selected one: renaming and deleting work on it as their keys do.
        menu.addSeparator();
        if (!isFolder) add("menuRename", msg::kMenuRename, [this] { RenameSelected(); });
        add("menuTrash", msg::kMenuTrash, [this] { DeleteSelected(); });
    }
    QAction* chosen = dialogs_.menu ? dialogs_.menu(menu, at) : menu.exec(at);
    for (const auto& [action, doing] : doings)
        if (action == chosen && action->isEnabled()) doing();
}

bool TFileForm::FolderBoxEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (LocalFiles(drag->mimeData()).isEmpty()) {
            drag->ignore();
        } else {
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
        }
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QList<QUrl> files = LocalFiles(drop->mimeData());
        if (files.isEmpty()) return false;
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        model_->CopyUrls(files, QFile::encodeName(FolderBoxTarget()).toStdString());
        return true;
    }
    default:
        return false;
    }
}

bool TFileForm::ViewportEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* press = static_cast<QMouseEvent*>(event);
        const QPoint at = press->position().toPoint();
        if (press->button() == Qt::LeftButton) dragStart_ = at;
        if (press->button() == Qt::RightButton) {
            // The menu is for what is under the pointer: an entry, or else the shown folder.
            const QModelIndex index = list_->indexAt(at);
            if (index.isValid())
                list_->setCurrentIndex(index);
            else
                list_->selectionModel()->clear();
        }
        return false;
    }
    case QEvent::DragMove: {
        const auto* drag = static_cast<QDragMoveEvent*>(event);
        if (!drag->mimeData() || !drag->mimeData()->hasFormat(kEntryDragFormat)) return false;
        const QPoint moved = drag->position().toPoint() - dragStart_;
        if (std::abs(moved.x()) > kDragSlackSideways || std::abs(moved.y()) > kDragSlackUpDown) {
            list_->horizontalScrollBar()->setValue(list_->horizontalScrollBar()->minimum());
            list_->verticalScrollBar()->setValue(list_->verticalScrollBar()->minimum());
        }
        return false;
    }
    default:
        return false;
    }
}

} // namespace tg
