#pragma once

// Small helpers the frame's files share: paths between Qt and the standard library, the file
// dialog filters and the version of the saved toolbar layout.
#include <QFileInfo>
#include <QString>

#include <filesystem>
#include <string>

namespace tg::frame {

// Layouts saved by a frame with other toolbars would restore nonsense; a new number makes the
// frame ignore them and start from the default places.
inline constexpr int kToolbarStateVersion = 1;

inline const QString kPuzzleFilter = QStringLiteral(" .tsz (*.tsz)");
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
