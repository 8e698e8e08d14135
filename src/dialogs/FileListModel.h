#pragma once

#include "browse/FileItem.h"

#include <QAbstractListModel>
#include <QFileIconProvider>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QUrl>

#include <functional>
#include <vector>

namespace tg {

// Marks a drag that started in the browser's own list, so that the list can tell it from files
// dragged in from other programs.
inline const QString kEntryDragFormat = QStringLiteral("application/x-teselgrid-browser-entry");

// The browser's entries as a list model: names, icons and the summaries as they come. Files
// dragged onto a folder entry (or onto the list's free space, the shown folder) are copied there,
// never over a file of the same name; `copied` hears of every copy and every refusal.
class FileListModel : public QAbstractListModel {
    Q_OBJECT

  public:
    explicit FileListModel(QObject* parent = nullptr);

    void Reset(std::vector<FileItem> items, const QString& folder);
    // A summary read on the worker; the row changes in place.
    void Update(std::size_t row, FileItem item);
    void Sort(int mode);
    const std::vector<FileItem>& items() const { return items_; }
    const FileItem* At(int row) const;
    int RowOfPath(const std::string& path) const;

    // Copies the local files among `urls` into `folder` (folders are not copied), telling
    // `copied` of each.
    void CopyUrls(const QList<QUrl>& urls, const std::string& folder);
    // The copy's outcome: an empty text when it was made, otherwise why not.
    std::function<void(const QString& source, const QString& refusal)> copied;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDropActions() const override;
    Qt::DropActions supportedDragActions() const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

  private:
    QIcon IconOf(const FileItem& item) const;

    std::vector<FileItem> items_;
    QString folder_;
    QFileIconProvider icons_;
    mutable QHash<QString, QIcon> iconCache_; // by suffix: the provider asks the MIME database
};

// The status picture of a puzzle entry (0..7) drawn as a small badge.
QIcon StatusIcon(int picture);

} // namespace tg
