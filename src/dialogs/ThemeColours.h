#pragma once

#include "model/ThemeRecord.h"
#include "view/ThemeColour.h"

#include <QColor>
#include <QString>

namespace tg {

// A chosen colour as a theme stores it (0x00BBGGRR).
inline ThemeColour ToThemeColour(const QColor& c) {
    return static_cast<ThemeColour>(c.red() | (c.green() << 8) | (c.blue() << 16));
}

// The colour value as the colour panel shows it: six hexadecimal digits, blue first as stored.
inline QString ColourHex(ThemeColour colour) {
    if (colour == kNoColour) return QStringLiteral("------");
    return QStringLiteral("%1")
        .arg(static_cast<unsigned>(colour) & 0xFFFFFFu, 6, 16, QLatin1Char('0'))
        .toUpper();
}

} // namespace tg
