#pragma once

#include <QIcon>

namespace tg {

// The program's own icon (the shipped teselgrid.svg, built into the program), for the
// application, the frame and every puzzle window, which would otherwise show the toolkit's logo.
QIcon ProgramIcon();

} // namespace tg
