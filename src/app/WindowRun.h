#pragma once

#include "session/PuzzleSession.h"
#include "view/TDigitForm.h"

#include <QObject>
#include <QString>

#include <memory>

class QThread;
class QTimer;

namespace tg {

class MessageTable;

// The thread plumbing of one puzzle window's solving: starts the worker its session asks for on a
// QThread, carries the worker's reports to the session on the interface thread, runs the step
// repeat timer, and shows on the form what the session's outcomes say. The worker reports through
// queued (post) and blocking queued (send) calls into this object.
class WindowRun : public QObject {
    Q_OBJECT

  public:
    WindowRun(TDigitForm* form, const MessageTable& messages, QObject* parent = nullptr);
    // Stops a running worker and waits for it; a worker blocked in a send is released.
    ~WindowRun() override;

    // The commands. Each is ignored while it may not run (a worker runs, the mode has no use
    // for it); refusals of the start checks are announced by `Refused`.
    void LogicClick();
    void FullClick();
    void HandClick();
    // Stops a running worker; otherwise clears the result on show.
    void StopRunClick();
    void HandForwardClick();
    void HandBackClick();
    void NextClick();
    void PreviousClick();

    // Applies any session command of the window and shows what it did (the solving commands
    // above, the clue editor's, undo and redo, the mode switch).
    void Execute(CommandKind command);
    void Execute(const Command& command);
    // Shows what a session outcome says and does the plumbing it asks for; then tells the other
    // owners of the window's parts (the clue editor, the table monitor) by `Carried`.
    void Carry(const SessionOutcome& outcome);

    // A worker of this window exists (from the start until its thread has ended).
    bool Running() const { return thread_ != nullptr; }
    bool ResultShown() const { return session().ResultShown(); }
    bool StepMode() const { return session().StepMode(); }
    bool StepsWalkable() const { return session().StepsWalkable(); }
    const VariantBrowser& variantBrowser() const { return session().variantBrowser(); }
    const DEPOZIT* variantStore() const { return session().variantStore(); }
    const StepBrowser& stepBrowser() const { return session().stepBrowser(); }
    SolveState& state() { return form_->session().solveState(); }
    QTimer* handTimer() const { return handTimer_; }
    // The language changed: the status on show is composed again.
    void RefreshTexts();

  signals:
    // A start check said no: message `text` with title `title` (message numbers).
    void Refused(int title, int text);
    // Something the frame shows for the active window: the progress text of the information bar.
    void InfoText(const QString& text);
    // The enabled state of the window's commands may have changed.
    void CommandsChanged();
    // The worker's thread has ended.
    void RunEnded();
    // A worker's thread is about to start.
    void RunStarting();
    // A command is about to leave the running game: the game's owner ends its worker now.
    void GameEnding();
    // An outcome has been shown: the parts it concerns pick up their share.
    void Carried(const tg::SessionOutcome& outcome);

  private:
    class Events;

    const PuzzleSession& session() const { return form_->session(); }
    void StartWorker();
    void HandleEvent(const WorkerEvent& event, bool sent);
    void ThreadEnded();
    QString Text(int number) const;
    QString Compose(const StatusRequest& status) const;

    TDigitForm* form_;
    const MessageTable& messages_;
    std::unique_ptr<Events> events_;
    std::unique_ptr<TSTREAM> worker_;
    QThread* thread_ = nullptr;
    QTimer* handTimer_ = nullptr;
};

} // namespace tg
