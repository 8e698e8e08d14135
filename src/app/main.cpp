#include "app/TMainForm.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("teselgrid"));
    QApplication::setDesktopFileName(QStringLiteral("teselgrid"));

    tg::TMainForm mainForm;
    mainForm.show();
    return QApplication::exec();
}
