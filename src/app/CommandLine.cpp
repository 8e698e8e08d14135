/*
 * Turns the program's arguments into one start file, returning its absolute path, or an empty
 * string when the result is not an existing file with a known puzzle format.
 */
#include "app/CommandLine.h"

#include "formats/PuzzleFormats.h"

#include <QFileInfo>

namespace tg {

QString StartFileFromArguments(const QStringList& arguments) {
    QString path = arguments.join(QLatin1Char(' ')).trimmed();
    const auto isQuote = [](QChar c) { return c == QLatin1Char('"') || c == QLatin1Char('\''); };
    // The arguments are joined first so that an unquoted path with spaces survives, e.g. ["\"My",
    // "cat.xml\""] gives "\"My cat.xml\"", then at most two quotes are removed at each end.
    for (int i = 0; i < 2 && !path.isEmpty() && isQuote(path.front()); ++i)
        path.remove(0, 1);
    for (int i = 0; i < 2 && !path.isEmpty() && isQuote(path.back()); ++i)
        path.chop(1);
    path = path.trimmed();
    if (path.isEmpty()) return {};

    const QFileInfo info(path);
    if (!info.isFile() || !FormatOfPath(info.fileName().toLower().toStdString())) return {};
    return info.absoluteFilePath();
}

} // namespace tg
