#include "view/ThemeFont.h"

#include <QFontDatabase>
#include <QStringList>

#include <mutex>

namespace tg {
namespace {

// Known Windows names by kind. Anything else that is missing falls back to the sans list.
const QStringList kMonospace{"Courier New", "Courier", "Lucida Console", "Consolas", "Fixedsys", "Terminal"};
const QStringList kSerif{"Times New Roman", "Times",        "Georgia",
                         "Garamond",        "Book Antiqua", "Palatino Linotype"};

QStringList StandIns(const QString& family) {
    if (kMonospace.contains(family, Qt::CaseInsensitive))
        return {"Liberation Mono", "DejaVu Sans Mono", "Noto Mono", "FreeMono"};
    if (kSerif.contains(family, Qt::CaseInsensitive))
        return {"Liberation Serif", "DejaVu Serif", "Noto Serif", "FreeSerif"};
    return {"DejaVu Sans", "Liberation Sans", "Noto Sans", "FreeSans"};
}

} // namespace

QFont ThemeFont(const std::string& family, bool bold, bool italic, int pixelSize) {
    static std::mutex guard;
    const QString name = family.empty() ? QStringLiteral("Tahoma") : QString::fromStdString(family);
    {
        // Registered once per name, so that every later QFont of it resolves at once.
        std::lock_guard lock(guard);
        if (!QFontDatabase::hasFamily(name) && QFont::substitutes(name).isEmpty())
            QFont::insertSubstitutions(name, StandIns(name));
    }
    QFont font(name);
    font.setPixelSize(std::max(1, pixelSize));
    font.setBold(bold);
    font.setItalic(italic);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

} // namespace tg
