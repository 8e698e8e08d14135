/*
 * Builds the program's icon from the SVG compiled into the program's Qt resources.
 */
#include "app/ProgramIcon.h"

namespace tg {

QIcon ProgramIcon() {
    return QIcon(QStringLiteral(":/teselgrid.svg"));
}

} // namespace tg
