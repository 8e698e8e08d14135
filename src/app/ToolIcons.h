#pragma once

#include <QIcon>

namespace tg {

// The pictures of the commands that have no standard one, drawn here rather than taken from
// files: a drawing tool shows its own shape, a pen its colour, the conversion commands what they
// make. A null icon for any other command name.
QIcon CommandIcon(const char* commandName);

} // namespace tg
