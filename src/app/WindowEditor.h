#pragma once

#include "edit/EditorKeys.h"
#include "session/SessionCommand.h"

#include <QObject>
#include <QString>

namespace tg {

class ClueEditorPanel;
class MessageTable;
class TDigitForm;
class WindowRun;

// The clue editor of one puzzle window: its floating panel over the form, fed from the session.
// Keys typed in the panel's box and clicks on the clue cells go to the session; what comes back
// is shown in the panel (text, caret, selection, caption), the frame round the current line and
// the form's areas. Input errors go out by `InputRefused` for the frame to show.
class WindowEditor : public QObject {
    Q_OBJECT

  public:
    WindowEditor(TDigitForm* form, WindowRun* run, const MessageTable& messages, QObject* parent = nullptr);

    ClueEditorPanel* panel() const { return panel_; }
    // Writes what the box holds before the puzzle is saved; false (and the message shown) when
    // it does not go in, the text staying in the box for correction.
    bool CommitPending();

  signals:
    void InputRefused(const QString& title, const QString& text);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Place();
    void KeepOffLine();
    void Take(const SessionOutcome& outcome);
    void ShowEdit(const EditOutcome& edit);
    void SyncPanel();
    void KeyDown(const BoxKeyPress& press, bool& consumed);

    TDigitForm* form_;
    WindowRun* run_;
    const MessageTable& messages_;
    ClueEditorPanel* panel_;
    bool placed_ = false; // the panel has been put at its first place
};

} // namespace tg
