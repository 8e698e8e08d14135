#pragma once

#include "layout/Colour.h"
#include "model/ThemeRecord.h"
#include "view/ThemeColour.h"

#include <QColor>
#include <QString>

namespace tg {

// A chosen colour as a theme stores it (0x00BBGGRR).
inline ThemeColour ToThemeColour(const QColor& c) {
    return static_cast<ThemeColour>(c.red() | (c.green() << 8) | (c.blue() << 16));
}

// The colour value as the colour panel and the gradient dialog show it: "#RRGGBB".
inline QString ColourHex(ThemeColour colour) {
    return QString::fromStdString(ColourText(colour));
}

} // namespace tg
