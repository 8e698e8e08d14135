// The puzzle window's pointer and keys: hit tests, and the inputs sent to the window's door.
#include "view/TDigitForm.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace tg {
namespace {

int ButtonIndex(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return 0;
    case Qt::RightButton:
        return 1;
    case Qt::MiddleButton:
        return 2;
    default:
        return -1;
    }
}

} // namespace

HitResult TDigitForm::HitTest(QPoint at) const {
    if (!ctx_.laidOut) return {};
    // A drawing drag follows the pointer off the picture to the nearest cell of its edge.
    const bool drawing = doc_->mode == ModePicture && session_.pointer().button == 0;
    return tg::HitTest(ctx_.layout, at.x(), at.y(), selectionMoving_ || drawing);
}

HitResult TDigitForm::HitTestCursor() const {
    return HitTest(panel_->mapFromGlobal(QCursor::pos()));
}

void TDigitForm::PanelMouseMove(QPoint at) {
    if (!IsActivePuzzleWindow()) return;
    Send(SessionInput::Move(HitTest(at)));
}

void TDigitForm::PanelMouseDown(QPoint at, Qt::MouseButton button) {
    if (!IsActivePuzzleWindow()) return;
    const int index = ButtonIndex(button);
    int edge = EdgeNone;
    if (index == 0) {
        pressPosition_ = at;
        edge = tg::EdgeZoneAt(ctx_.layout, at.x(), at.y());
    }
    Send(SessionInput::Press(HitTest(at), index, edge));
}

void TDigitForm::PanelMouseUp(QPoint at, Qt::MouseButton) {
    if (!IsActivePuzzleWindow()) return;
    Send(SessionInput::Release(HitTest(at), session_.pointer().button));
}

void TDigitForm::keyPressEvent(QKeyEvent* event) {
    key_ = event->key();
    keyModifiers_ = event->modifiers();
    const SessionInput::Key key = event->key() == Qt::Key_Escape ? SessionInput::Key::Escape
                                  : event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter
                                      ? SessionInput::Key::Enter
                                      : SessionInput::Key::Other;
    if (Send(SessionInput::KeyPress(key, event->modifiers().testFlag(Qt::ShiftModifier)))) {
        event->accept();
        return;
    }
    // Escape the window has no use for goes on to the holder, which closes the window.
    QWidget::keyPressEvent(event);
}

bool TDigitForm::Send(const SessionInput& input) {
    return input_ && input_->Input(input);
}

void TDigitForm::keyReleaseEvent(QKeyEvent* event) {
    key_ = 0;
    keyModifiers_ = Qt::NoModifier;
    QWidget::keyReleaseEvent(event);
}

bool TDigitForm::event(QEvent* event) {
    // A pointer that leaves the window is over no clue any more.
    if (event->type() == QEvent::Leave && IsActivePuzzleWindow()) Send(SessionInput::Move({}));
    if (event->type() == QEvent::Show) {
        // An inactive window remembers a fit until the frame activates it.
        auto* holder = qobject_cast<QMdiSubWindow*>(parentWidget());
        if (holder && holder->mdiArea())
            connect(holder->mdiArea(), &QMdiArea::subWindowActivated, this, &TDigitForm::SubWindowActivated,
                    Qt::UniqueConnection);
    }
    return QWidget::event(event);
}

} // namespace tg
