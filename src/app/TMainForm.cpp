#include "app/TMainForm.h"

#include <QAction>
#include <QKeySequence>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>

namespace tg {

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Тесель " TG_VERSION_TEXT));
    resize(1024, 720);

    mdiArea_ = new QMdiArea(this);
    mdiArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdiArea_);

    fileMenu_ = menuBar()->addMenu(QStringLiteral("&Файл"));
    exitAction_ = fileMenu_->addAction(QStringLiteral("Выход"));
    exitAction_->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    // Closing rather than quitting outright: the frame's close is where open puzzles will be
    // asked about and the settings written back.
    connect(exitAction_, &QAction::triggered, this, &QWidget::close);
}

} // namespace tg
