/*
 * Presents a vector of FileItem entries as a flat Qt list model, giving names, icons and
 * path-plus-comment tooltips, and handles drag and drop of local files. Reset replaces the whole
 * list and the shown folder. Update swaps in one row only while its path still matches. Sort
 * reorders the rows and carries persistent indexes along by path. Dragging out packs the dragged
 * files as URLs plus a marker format; a drop on a folder row or on the free space copies the URLs
 * there through CopyUrls, which reports each attempt to `copied`. Icons are cached: badges by
 * picture number, other files by lower-cased suffix.
 */
#include "dialogs/FileListModel.h"

#include "browse/BrowserRules.h"
#include "browse/ItemOrder.h"
#include "browse/SymbolsText.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QUrl>

#include <algorithm>
#include <array>

namespace tg {

namespace {

// Turns a byte path held in a std::string into a QString using the local file-name encoding, the
// reverse of QFile::encodeName.
QString FromPath(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

} // namespace

// Draws one 16x16 rounded badge per picture number and keeps it in a function-local cache. Numbers
// outside 0..7 are clamped rather than refused, so -3 shows badge 0 and 12 shows badge 7.
QIcon StatusIcon(int picture) {
    // Plain puzzles in greens and greys, symbolic ones in blues, the refused one in red; the
    // letter says how far the last run came.
    struct Look {
        QColor fill;
        const char* letter;
    };
    static const std::array<Look, 8> looks = {{{QColor(60, 160, 60), "L"},
                                               {QColor(30, 120, 30), "F"},
                                               {QColor(150, 150, 150), ""},
                                               {QColor(220, 150, 40), "?"},
                                               {QColor(90, 130, 210), "S"},
                                               {QColor(40, 80, 180), "F"},
                                               {QColor(120, 90, 200), "?"},
                                               {QColor(200, 50, 50), "!"}}};
    static std::array<QIcon, 8> cache;
    const auto i = static_cast<std::size_t>(std::clamp(picture, 0, 7));
    // A null icon marks a slot not yet drawn, so each badge is painted at most once per process.
    if (cache[i].isNull()) {
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(looks[i].fill);
        painter.setPen(looks[i].fill.darker(140));
        // The square starts half a pixel in and leaves a margin, so the antialiased outline stays
        // inside the 16-pixel image.
        painter.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 3, 3);
        QFont font = painter.font();
        font.setPixelSize(10);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::white);
        // Slot 2 has an empty letter, so it draws no text and shows a plain grey badge.
        painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QLatin1String(looks[i].letter));
        // Painting must end before the pixmap is copied into the icon.
        painter.end();
        cache[i] = QIcon(pixmap);
    }
    return cache[i];
}

FileListModel::FileListModel(QObject* parent) : QAbstractListModel(parent) {}

// Replacing the rows between beginResetModel and endResetModel makes views drop every index and
// the selection. `folder_` becomes the target for drops on free space.
void FileListModel::Reset(std::vector<FileItem> items, const QString& folder) {
    beginResetModel();
    items_ = std::move(items);
    folder_ = folder;
    endResetModel();
}

// Rows out of range, or rows whose path differs, are ignored. A late summary for a row that now
// holds another entry (after a Reset or Sort) is dropped rather than written over that entry.
void FileListModel::Update(std::size_t row, FileItem item) {
    if (row >= items_.size() || items_[row].path != item.path) return;
    items_[row] = std::move(item);
    const QModelIndex changed = index(static_cast<int>(row));
    emit dataChanged(changed, changed);
}

// Persistent indexes (the current item and the selection) are remembered by path before SortItems
// reorders the rows. Each one is then moved to the row that now holds that path. A path no longer
// found gives RowOfPath -1 and so an invalid index.
void FileListModel::Sort(int mode) {
    emit layoutAboutToBeChanged();
    const QModelIndexList before = persistentIndexList();
    std::vector<std::string> paths;
    // The paths must be read before sorting, because afterwards the same rows hold other entries.
    for (const QModelIndex& i : before)
        paths.push_back(items_[static_cast<std::size_t>(i.row())].path);
    SortItems(items_, mode);
    for (int k = 0; k < before.size(); ++k)
        changePersistentIndex(before[k], index(RowOfPath(paths[static_cast<std::size_t>(k)])));
    emit layoutChanged();
}

// Returns null outside 0..size-1, including row -1 of an invalid index; callers treat null as "no
// entry", such as the free space below the rows.
const FileItem* FileListModel::At(int row) const {
    return row >= 0 && row < static_cast<int>(items_.size()) ? &items_[static_cast<std::size_t>(row)]
                                                             : nullptr;
}

// Linear search returning the first row with exactly this path, or -1.
int FileListModel::RowOfPath(const std::string& path) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].path == path) return static_cast<int>(i);
    return -1;
}

int FileListModel::rowCount(const QModelIndex& parent) const {
    // The list is flat, so any valid parent has no children.
    return parent.isValid() ? 0 : static_cast<int>(items_.size());
}

// Folders get the provider's folder icon and puzzles their status badge. Other files get the
// provider's icon, cached by lower-cased suffix, so "A.PNG" and "b.png" share the icon of
// whichever was asked first.
QIcon FileListModel::IconOf(const FileItem& item) const {
    if (!item.isFile) return icons_.icon(QFileIconProvider::Folder);
    if (item.isPuzzle) return StatusIcon(StatusPicture(item.kind, item.status));
    const QString suffix = QFileInfo(FromPath(item.path)).suffix().toLower();
    auto found = iconCache_.find(suffix);
    // The provider is asked only on a cache miss; every file without a suffix shares the
    // empty-suffix entry.
    if (found == iconCache_.end())
        found = iconCache_.insert(suffix, icons_.icon(QFileInfo(FromPath(item.path))));
    return *found;
}

QVariant FileListModel::data(const QModelIndex& index, int role) const {
    // An invalid index has row -1, so At gives null and the model answers nothing.
    const FileItem* item = At(index.row());
    if (!item || index.parent().isValid()) return {};
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromStdString(item->name);
    case Qt::DecorationRole:
        return IconOf(*item);
    // The tooltip is the decoded path, followed by the comment and the problem, each on its own
    // line and only when non-empty. For example, "/p/a.non" with the comment "easy" gives two
    // lines.
    case Qt::ToolTipRole: {
        QString tip = FromPath(item->path);
        if (!item->comment.empty()) tip += QLatin1Char('\n') + QString::fromStdString(item->comment);
        if (!item->problem.empty()) tip += QLatin1Char('\n') + QString::fromStdString(item->problem);
        return tip;
    }
    default:
        return {};
    }
}

Qt::ItemFlags FileListModel::flags(const QModelIndex& index) const {
    const FileItem* item = At(index.row());
    // The free space is neither enabled nor selectable; it only takes drops.
    if (!item) return Qt::ItemIsDropEnabled; // the free space: the shown folder
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Files are dragged, folders take them.
    return f | (item->isFile ? Qt::ItemIsDragEnabled : Qt::ItemIsDropEnabled);
}

QStringList FileListModel::mimeTypes() const {
    return {QStringLiteral("text/uri-list")};
}

// Only file entries contribute URLs. A drag of folders alone returns null, and then no drag data
// is produced.
QMimeData* FileListModel::mimeData(const QModelIndexList& indexes) const {
    QList<QUrl> urls;
    for (const QModelIndex& i : indexes)
        if (const FileItem* item = At(i.row()); item && item->isFile)
            urls << QUrl::fromLocalFile(FromPath(item->path));
    if (urls.isEmpty()) return nullptr;
    // Under Qt's mimeData contract, the caller owns the returned object.
    auto* data = new QMimeData;
    data->setUrls(urls);
    data->setData(kEntryDragFormat, QByteArrayLiteral("1"));
    return data;
}

// Copy is the only drop action, so the view never removes the dragged source after a drop.
Qt::DropActions FileListModel::supportedDropActions() const {
    return Qt::CopyAction;
}

// Dragging out is offered as a copy only.
Qt::DropActions FileListModel::supportedDragActions() const {
    return Qt::CopyAction;
}

// Any payload with URLs is accepted over the free space or a folder row, and refused over a file
// row. Whether the URLs are local files is checked only in CopyUrls.
bool FileListModel::canDropMimeData(const QMimeData* data, Qt::DropAction, int, int,
                                    const QModelIndex& parent) const {
    if (!data || !data->hasUrls()) return false;
    // A valid parent whose row has no entry gives a null target and is treated like the free
    // space.
    const FileItem* target = parent.isValid() ? At(parent.row()) : nullptr;
    return !target || !target->isFile;
}

bool FileListModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                 const QModelIndex& parent) {
    // The check is repeated, so a drop on a file row copies nothing.
    if (!canDropMimeData(data, action, row, column, parent)) return false;
    const FileItem* target = parent.isValid() ? At(parent.row()) : nullptr;
    // A folder row receives the copies in its own path; otherwise the shown folder is turned back
    // into bytes.
    CopyUrls(data->urls(), target ? target->path : QFile::encodeName(folder_).toStdString());
    // The copy is there; nothing moves, so the source keeps its entry.
    return false;
}

// Non-local URLs and directories are skipped without a callback. Every other URL is copied and
// then reported, with an empty refusal when the copy was made. The callback may be unset.
void FileListModel::CopyUrls(const QList<QUrl>& urls, const std::string& folder) {
    for (const QUrl& url : urls) {
        if (!url.isLocalFile()) continue;
        const QString source = url.toLocalFile();
        if (QFileInfo(source).isDir()) continue; // folders are not copied
        const Result<> copy = CopyIntoFolder(QFile::encodeName(source).toStdString(), folder);
        // The copy's Result converts to true on success; only a failure reads its error reason.
        if (copied) copied(source, copy ? QString() : QString::fromStdString(copy.error().reason));
    }
}

} // namespace tg
