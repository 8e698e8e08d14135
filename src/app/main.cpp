#include "app/ProgramIcon.h"
#include "app/TMainForm.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The title comes from the language; the application name only names the program to the
    // desktop (its entry, its icon and its settings folder).
    QApplication::setApplicationName(QStringLiteral("teselgrid"));
    QApplication::setDesktopFileName(QStringLiteral("teselgrid"));
    QApplication::setWindowIcon(tg::ProgramIcon());

    tg::TMainForm mainForm(tg::ShellEnvironment::FromProcess());
    mainForm.show();
    mainForm.OpenFromCommandLine(QApplication::arguments().mid(1));
    return QApplication::exec();
}
