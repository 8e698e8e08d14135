/*
 * Builds one puzzle sub-window around a session it takes over. The constructor makes the view from
 * the session and then the run object that becomes the view's input. It then makes each worker
 * with that view and run, and finally sets the caption. The caption comes from the document's file
 * path, and each change is announced through captionChanged. A close goes through closeRequested,
 * so a handler can keep the window open. Resizing masks the window to a rounded outline unless it
 * is maximized.
 */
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
#include "session/PuzzleSession.h"
#include "view/TDigitForm.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainterPath>
#include <QRegion>

namespace tg {

TPuzzleWindow::TPuzzleWindow(std::unique_ptr<PuzzleSession> session, int slot, const MessageTable& messages,
                             QWidget* parent)
    : QMdiSubWindow(parent), session_(std::move(session)), slot_(slot) {
    // Once a close is accepted, the window deletes itself. Its owned parts then end in reverse
    // declaration order: workers first, then the run, the view and the session.
    setAttribute(Qt::WA_DeleteOnClose);
    form_ = std::make_unique<TDigitForm>(*session_);
    setWidget(form_.get());
    setWindowIcon(ProgramIcon());
    TDigitForm* form = form_.get();
    run_ = std::make_unique<WindowRun>(form, messages, this);
    // The view gets its input before any worker exists, so every input from the view passes
    // through the run.
    form->setInput(run_.get());
    WindowRun* run = run_.get();
    editor_ = std::make_unique<WindowEditor>(form, run, messages, this);
    monitor_ = std::make_unique<WindowMonitor>(form, run, this);
    pictureMonitor_ = std::make_unique<WindowPictureMonitor>(form, run, this);
    build_ = std::make_unique<WindowBuild>(form, run, messages, this);
    conversion_ = std::make_unique<WindowConversion>(form, run, this);
    game_ = std::make_unique<WindowGame>(form, run, messages, this);
    // Handlers connected after construction miss this first captionChanged.
    UpdateCaption();
}

TPuzzleWindow::~TPuzzleWindow() {
    // The view sends nothing more once the door has gone.
    form_->setInput(nullptr);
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
    // Passed by reference, so a handler on a direct connection sets the verdict before emit
    // returns. With no handler connected, `accept` stays true and the window closes.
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
        // A maximized window fills the whole area, so the full rectangle is shown with no rounded
        // corners.
        clearMask();
        return;
    }
    QPainterPath outline;
    // The corners are rounded with a 7.5 px radius. The curves become a polygon with integer
    // points, which is the form QRegion accepts here.
    outline.addRoundedRect(QRectF(rect()), 7.5, 7.5);
    setMask(QRegion(outline.toFillPolygon().toPolygon()));
}

void TPuzzleWindow::keyPressEvent(QKeyEvent* event) {
    // Esc reaches the holder only when the window itself has no use for it (no run to stop).
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // close() runs closeEvent, so the frame can still refuse.
        close();
        return;
    }
    QMdiSubWindow::keyPressEvent(event);
}

} // namespace tg
