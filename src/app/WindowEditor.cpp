#include "app/WindowEditor.h"

#include "app/WindowRun.h"
#include "dialogs/ClueEditorPanel.h"
#include "model/MessageNumbers.h"
#include "model/MessageTable.h"
#include "view/TDigitForm.h"

#include <QEvent>
#include <QLineEdit>
#include <QScrollArea>

namespace tg {

WindowEditor::WindowEditor(TDigitForm* form, WindowRun* run, const MessageTable& messages, QObject* parent)
    : QObject(parent), form_(form), run_(run), messages_(messages), panel_(new ClueEditorPanel(form)) {
    panel_->hide();
    connect(panel_, &ClueEditorPanel::KeyDown, this, &WindowEditor::KeyDown);
    connect(panel_, &ClueEditorPanel::TextEdited, this,
            [this](const QString& text) { form_->session().SetEditText(text.toStdString()); });
    connect(panel_, &ClueEditorPanel::CloseRequested, this,
            [this] { run_->Execute(CommandKind::CloseEditor); });
    connect(run_, &WindowRun::Carried, this, &WindowEditor::Take);
    form_->installEventFilter(this);
    SyncPanel();
}

// First shown at the bottom right of the window's view, once the view has its size: the clue
// areas the panel is used for lie top and left. After that the panel stays where the user put it,
// inside the window.
void WindowEditor::Place() {
    const QWidget* view = form_->pole();
    if (placed_ || view->width() < panel_->width() + 16 || view->height() < panel_->height() + 16) return;
    placed_ = true;
    panel_->move(view->pos() +
                 QPoint(view->width() - panel_->width() - 8, view->height() - panel_->height() - 8));
}

// The panel keeps off the line it edits: a row (its clues and its cells) by moving below or above
// it, a column by moving right or left of it. A window too narrow for that still keeps the
// column's clues in sight: the panel goes below them.
void WindowEditor::KeepOffLine() {
    const QRect line = form_->editFrameRect();
    if (line.isEmpty()) return;
    const QRect panel = panel_->geometry();
    const int gap = 4;
    if (form_->session().editState().editIsRow) {
        if (panel.bottom() < line.top() || panel.top() > line.bottom()) return;
        if (line.bottom() + gap + panel.height() <= form_->height())
            panel_->move(panel.x(), line.bottom() + gap);
        else if (line.top() - gap - panel.height() >= 0)
            panel_->move(panel.x(), line.top() - gap - panel.height());
    } else {
        if (panel.right() < line.left() || panel.left() > line.right()) return;
        if (line.right() + gap + panel.width() <= form_->width())
            panel_->move(line.right() + gap, panel.y());
        else if (line.left() - gap - panel.width() >= 0)
            panel_->move(line.left() - gap - panel.width(), panel.y());
        else if (panel.intersects(line))
            panel_->move(panel.x(), line.bottom() + gap);
    }
}

bool WindowEditor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == form_ && event->type() == QEvent::Resize && panel_->isVisible()) {
        Place();
        panel_->KeepInside();
    }
    return QObject::eventFilter(watched, event);
}

void WindowEditor::KeyDown(const BoxKeyPress& press, bool& consumed) {
    const SessionOutcome out = form_->session().EditorKey(press);
    consumed = out.consumed;
    run_->Carry(out);
}

bool WindowEditor::CommitPending() {
    const SessionOutcome out = form_->session().CommitEditor();
    run_->Carry(out);
    return out.edit.ok;
}

void WindowEditor::Take(const SessionOutcome& out) {
    if (out.editorChanged) SyncPanel();
    if (out.edited) ShowEdit(out.edit);
}

void WindowEditor::ShowEdit(const EditOutcome& edit) {
    const PuzzleSession& session = form_->session();
    if (edit.textChanged) panel_->setText(QString::fromStdString(session.editState().text), edit.caret);
    if (edit.selection) panel_->select(edit.selection->start, edit.selection->length);
    if (edit.panelDx != 0 || edit.panelDy != 0) panel_->moveBy(edit.panelDx, edit.panelDy);
    if (edit.error.message != 0) {
        QString text = QString::fromStdString(messages_.Message(edit.error.message));
        // "Неверная запись:" names the piece; the length message says it all.
        if (edit.error.message == msg::kWrongEntry && !edit.error.reason.empty())
            text += QLatin1Char(' ') + QString::fromStdString(edit.error.reason);
        emit InputRefused(QString::fromStdString(messages_.Message(ErrorTitle(edit.error))), text);
        if (panel_->isVisible()) panel_->Enter();
    }
}

// The panel, its caption and the frame round the current line follow the session.
void WindowEditor::SyncPanel() {
    const PuzzleSession& session = form_->session();
    const bool shown = session.EditorShown();
    const ClueEditState& state = session.editState();
    form_->setEditFrame(shown, state.editIsRow, state.editLine);
    if (!shown) {
        panel_->hide();
        return;
    }
    panel_->setCaption(QString::fromStdString(session.EditorCaption()));
    Place();
    KeepOffLine();
    const QString text = QString::fromStdString(state.text);
    if (panel_->box()->text() != text) panel_->setText(text, static_cast<int>(text.size()));
    panel_->Enter();
}

} // namespace tg
