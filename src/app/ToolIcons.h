#pragma once

#include <QIcon>

namespace tg {

// The pictures of the drawing toolbar's commands, drawn here rather than taken from files: a tool
// shows its own shape, a pen its colour. A null icon for any other command name.
QIcon DrawingToolIcon(const char* commandName);

} // namespace tg
