#pragma once

#include <QMainWindow>

class QAction;
class QMdiArea;
class QMenu;

namespace tg {

// The frame of the workbench: the menu bar and the area that holds the puzzle windows.
class TMainForm : public QMainWindow {
    Q_OBJECT

public:
    explicit TMainForm(QWidget* parent = nullptr);

    QMdiArea* mdiArea() const { return mdiArea_; }
    QAction* exitAction() const { return exitAction_; }

private:
    QMdiArea* mdiArea_ = nullptr;
    QMenu* fileMenu_ = nullptr;
    QAction* exitAction_ = nullptr;
};

} // namespace tg
