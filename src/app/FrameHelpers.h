#pragma once

// Small helpers the frame's files share: paths between Qt and the standard library, the file
// dialog filters and the version of the saved toolbar layout.
#include "formats/PuzzleFormats.h"

#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <string>

namespace tg::frame {

// Layouts saved by a frame with other toolbars would restore nonsense; a new number makes the
// frame ignore them and start from the default places.
inline constexpr int kToolbarStateVersion = 1;

inline const QString kPuzzleFilter = QStringLiteral(" .tsz (*.tsz)");

// Open lists every puzzle file first, then each format; Save As the formats the program writes.
inline QString PuzzleFormatFilter(bool writableOnly) {
    QStringList filters, patterns;
    for (const PuzzleFormatInfo& info : PuzzleFormats()) {
        if (writableOnly && !info.writable) continue;
        const QString pattern =
            QStringLiteral("*.") + QString::fromUtf8(info.name.data(), qsizetype(info.name.size()));
        patterns << pattern;
        filters << (info.format == PuzzleFormat::Tsz
                        ? kPuzzleFilter
                        : QString::fromUtf8(info.description.data(), qsizetype(info.description.size())) +
                              QStringLiteral(" (") + pattern + QStringLiteral(")"));
    }
    if (!writableOnly)
        filters.prepend(QStringLiteral("All puzzle files (") + patterns.join(QLatin1Char(' ')) +
                        QStringLiteral(")"));
    return filters.join(QStringLiteral(";;"));
}
inline const QString kBitmapFilter = QStringLiteral("Windows Bitmap (.bmp) (*.bmp)");

inline QString FromPath(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

inline QString WithSlash(QString folder) {
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder;
}

inline bool FolderExists(const QString& folder) {
    return !folder.isEmpty() && QFileInfo(folder).isDir();
}

inline bool IsAbsolute(const std::string& path) {
    return !path.empty() && std::filesystem::path(path).is_absolute();
}

} // namespace tg::frame
