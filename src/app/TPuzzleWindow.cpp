#include "app/TPuzzleWindow.h"

#include "app/ProgramIcon.h"
#include "app/WindowBuild.h"
#include "app/WindowConversion.h"
#include "app/WindowEditor.h"
#include "app/WindowGame.h"
#include "app/WindowMonitor.h"
#include "app/WindowPictureMonitor.h"
#include "app/WindowRun.h"
#include "model/DocumentOps.h"
#include "view/TDigitForm.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainterPath>
#include <QRegion>

namespace tg {

TPuzzleWindow::TPuzzleWindow(TDigitForm* form, int slot, const MessageTable& messages, QWidget* parent)
    : QMdiSubWindow(parent), form_(form), slot_(slot) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWidget(form_);
    setWindowIcon(ProgramIcon());
    run_ = new WindowRun(form_, messages, this);
    editor_ = new WindowEditor(form_, run_, messages, this);
    monitor_ = new WindowMonitor(form_, run_, this);
    pictureMonitor_ = new WindowPictureMonitor(form_, run_, this);
    build_ = new WindowBuild(form_, run_, messages, this);
    conversion_ = new WindowConversion(form_, run_, this);
    game_ = new WindowGame(form_, run_, messages, this);
    UpdateCaption();
}

TPuzzleWindow::~TPuzzleWindow() {
    // The workers work on the form's document: they have to end before the form goes.
    delete game_;
    delete conversion_;
    delete build_;
    delete pictureMonitor_;
    delete monitor_;
    delete run_;
}

PuzzleDocument& TPuzzleWindow::document() const {
    return form_->document();
}

QString TPuzzleWindow::caption() const {
    return QString::fromStdString(DocumentCaption(document().filePath));
}

void TPuzzleWindow::UpdateCaption() {
    setWindowTitle(caption());
    emit captionChanged(this);
}

void TPuzzleWindow::closeEvent(QCloseEvent* event) {
    bool accept = true;
    emit closeRequested(this, accept);
    if (!accept) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}

void TPuzzleWindow::resizeEvent(QResizeEvent* event) {
    QMdiSubWindow::resizeEvent(event);
    // The rounded outline has to follow every resize, or the corners of the old size would show.
    if (isMaximized()) {
        clearMask();
        return;
    }
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), 7.5, 7.5);
    setMask(QRegion(outline.toFillPolygon().toPolygon()));
}

void TPuzzleWindow::keyPressEvent(QKeyEvent* event) {
    // Esc reaches the holder only when the window itself has no use for it (no run to stop).
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QMdiSubWindow::keyPressEvent(event);
}

} // namespace tg
