#pragma once

// Small helpers the frame's files share: paths between Qt and the standard library, the file
// dialog filters and the version of the saved toolbar layout.
#include "formats/PuzzleFormats.h"

#include <QFileInfo>
#include <QImageReader>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <string>

namespace tg::frame {

// Layouts saved by a frame with other toolbars would restore nonsense; a new number makes the
// frame ignore them and start from the default places.
inline constexpr int kToolbarStateVersion = 1;

inline const QString kPuzzleFilter = QStringLiteral(" .tsz (*.tsz)");

inline QString FormatSuffix(PuzzleFormat format) {
    const std::string_view name = FormatInfo(format).name;
    return QString::fromUtf8(name.data(), qsizetype(name.size()));
}

// The file dialogs' entry of one format; the program's own as it always was.
inline QString PuzzleFormatFilterOf(PuzzleFormat format) {
    if (format == PuzzleFormat::Tsz) return kPuzzleFilter;
    const std::string_view description = FormatInfo(format).description;
    return QString::fromUtf8(description.data(), qsizetype(description.size())) + QStringLiteral(" (*.") +
           FormatSuffix(format) + QStringLiteral(")");
}

// Open lists every puzzle file first, then each format; Save As the formats the program writes,
// the same list the command line's export takes.
inline QString PuzzleFormatFilter(bool writableOnly) {
    QStringList filters, patterns;
    for (const PuzzleFormatInfo& info : PuzzleFormats()) {
        if (writableOnly && !info.writable) continue;
        patterns << QStringLiteral("*.") + FormatSuffix(info.format);
        filters << PuzzleFormatFilterOf(info.format);
    }
    if (!writableOnly)
        filters.prepend(QStringLiteral("All puzzle files (") + patterns.join(QLatin1Char(' ')) +
                        QStringLiteral(")"));
    return filters.join(QStringLiteral(";;"));
}
inline const QString kBitmapFilter = QStringLiteral("Windows Bitmap (.bmp) (*.bmp)");

// Every format the image plugins read, offered together and one by one.
inline QString ImageFilter() {
    QStringList patterns;
    for (const QByteArray& suffix : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(suffix);
    return QStringLiteral("Images (%1);;All files (*)").arg(patterns.join(QLatin1Char(' ')));
}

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
