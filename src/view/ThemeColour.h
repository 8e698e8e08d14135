#pragma once

#include "layout/Colour.h"
#include "model/ThemeRecord.h"

#include <QColor>

namespace tg {

// Theme colours reach Qt only through these: -1 ("no colour") becomes fully transparent.
inline QColor ToQColor(Rgb c) {
    return QColor(c.r, c.g, c.b);
}
inline QColor ToQColor(ThemeColour colour) {
    const std::optional<Rgb> rgb = ResolveColour(colour);
    return rgb ? ToQColor(*rgb) : QColor(Qt::transparent);
}
inline Rgb FromQColor(const QColor& c) {
    return {c.red(), c.green(), c.blue()};
}
inline QColor ButtonFace() {
    return ToQColor(Rgb::Unpack(kButtonFaceRgb));
}

} // namespace tg
