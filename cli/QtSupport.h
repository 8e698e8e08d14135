#pragma once

// What the drawing commands of teselgrid-cli-qt share.

class QGuiApplication;

namespace tg::cli {

// Qt needs its application object to draw text; without a display it draws off screen.
QGuiApplication& GuiApplication();

} // namespace tg::cli
