#pragma once

#include <QFont>

#include <string>

namespace tg {

// The clue font of a theme at a pixel size. Themes name Windows fonts ("Tahoma", "Courier New");
// where such a font is not installed, a metric-alike installed font of the same kind stands in,
// one that carries Cyrillic and the symbol characters.
QFont ThemeFont(const std::string& family, bool bold, bool italic, int pixelSize);

} // namespace tg
