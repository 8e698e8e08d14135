// The puzzle window's pointer and keys: hit tests, and the session's answers sent on as signals.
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
    Forward(session_.Input(SessionInput::Move(HitTest(at))));
}

void TDigitForm::PanelMouseDown(QPoint at, Qt::MouseButton button) {
    if (!IsActivePuzzleWindow()) return;
    const int index = ButtonIndex(button);
    int edge = EdgeNone;
    if (index == 0) {
        pressPosition_ = at;
        edge = tg::EdgeZoneAt(ctx_.layout, at.x(), at.y());
    }
    Forward(session_.Input(SessionInput::Press(HitTest(at), index, edge)));
}

void TDigitForm::PanelMouseUp(QPoint at, Qt::MouseButton) {
    if (!IsActivePuzzleWindow()) return;
    Forward(session_.Input(SessionInput::Release(HitTest(at), session_.pointer().button)));
}

void TDigitForm::keyPressEvent(QKeyEvent* event) {
    key_ = event->key();
    keyModifiers_ = event->modifiers();
    const SessionInput::Key key = event->key() == Qt::Key_Escape ? SessionInput::Key::Escape
                                  : event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter
                                      ? SessionInput::Key::Enter
                                      : SessionInput::Key::Other;
    const SessionOutcome out =
        session_.Input(SessionInput::KeyPress(key, event->modifiers().testFlag(Qt::ShiftModifier)));
    if (out.commandCount > 0 && out.commands[0].kind == CommandKind::CloseWindow) {
        CloseWindow();
        if (qobject_cast<QMdiSubWindow*>(parentWidget())) event->ignore(); // the holder closes the window
        return;
    }
    Forward(out);
    if (out.consumed) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TDigitForm::Forward(const SessionOutcome& out) {
    for (int i = 0; i < out.commandCount; ++i) {
        const Command& c = out.commands[static_cast<std::size_t>(i)];
        switch (c.kind) {
        case CommandKind::Logic:
            emit LogicRequested(false);
            break;
        case CommandKind::Full:
            emit LogicRequested(true);
            break;
        case CommandKind::StopOrClear:
            emit StopRunRequested();
            break;
        case CommandKind::StepForward:
            emit StepForwardRequested();
            break;
        case CommandKind::StepBack:
            emit StepBackRequested();
            break;
        case CommandKind::StopStepRepeat:
            emit StepRepeatStopped();
            break;
        case CommandKind::NextVariant:
            emit NextVariantRequested();
            break;
        case CommandKind::PreviousVariant:
            emit PreviousVariantRequested();
            break;
        case CommandKind::KeepBuildResult:
            emit BuildResultKept();
            break;
        case CommandKind::PictureStroke:
            emit PictureStroke(c.phase, c.hit, c.button);
            break;
        case CommandKind::GamePress:
            emit GamePress(c.hit, c.button);
            break;
        case CommandKind::GameMove:
            emit GameMove(c.hit);
            break;
        case CommandKind::GameRelease:
            emit GameRelease();
            break;
        case CommandKind::WakeTableMonitor:
            emit TableMonitorWake();
            break;
        case CommandKind::WakePictureMonitor:
            emit PictureMonitorWake();
            break;
        case CommandKind::WakeGameWorker:
            emit GameWorkerWake();
            break;
        case CommandKind::ShowPointerPosition: {
            const QString where = QStringLiteral("X %1 : Y %2").arg(c.hit.column + 1).arg(c.hit.row + 1);
            setStatus(where);
            emit StatusText(where);
            break;
        }
        case CommandKind::CloseWindow:
            CloseWindow();
            break;
        case CommandKind::ClueClick:
            emit ClueClicked(c.hit);
            break;
        case CommandKind::None:
        case CommandKind::ShowEditor:
        case CommandKind::CloseEditor:
        case CommandKind::Undo:
        case CommandKind::Redo:
        case CommandKind::ToTable:
        case CommandKind::ToPicture:
        case CommandKind::PictureTool:
        case CommandKind::PicturePen:
        case CommandKind::PictureTurn:
        case CommandKind::PictureMirrorLeftRight:
        case CommandKind::PictureMirrorTopDown:
        case CommandKind::PictureNegative:
        case CommandKind::PictureClear:
        case CommandKind::Build:
        case CommandKind::ToNumbers:
        case CommandKind::ToGame:
        case CommandKind::Hint:
        case CommandKind::Steps:
        case CommandKind::RepeatStep:
            break;
        }
    }
}

void TDigitForm::keyReleaseEvent(QKeyEvent* event) {
    key_ = 0;
    keyModifiers_ = Qt::NoModifier;
    QWidget::keyReleaseEvent(event);
}

void TDigitForm::CloseWindow() {
    // Inside the frame the holder asks the close question when the key reaches it.
    if (!qobject_cast<QMdiSubWindow*>(parentWidget())) close();
}

bool TDigitForm::event(QEvent* event) {
    // A pointer that leaves the window is over no clue any more.
    if (event->type() == QEvent::Leave && IsActivePuzzleWindow())
        Forward(session_.Input(SessionInput::Move({})));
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
