#include "QtSupport.h"

#include <QGuiApplication>

#include <cstdlib>
#include <iostream>

namespace tg::cli {

QGuiApplication& GuiApplication() {
    static int argc = 1;
    static char name[] = "teselgrid-cli";
    static char* argv[] = {name, nullptr};
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Qt's notes about the session (no runtime folder and the like) are no business of a drawing.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtFatalMsg || type == QtCriticalMsg) std::cerr << message.toStdString() << "\n";
    });
    static QGuiApplication app(argc, argv);
    return app;
}

} // namespace tg::cli
