#pragma once

#include "app/WorkerThreads.h"
#include "session/PuzzleSession.h"
#include "view/PuzzleInput.h"
#include "view/TDigitForm.h"

#include <QObject>
#include <QString>

#include <memory>

class QThread;
class QTimer;

namespace tg {

class MessageTable;

// The door of one puzzle window: every input of its view and every command of the frame goes to
// the session here, and every outcome the session returns is carried out here (shown on the view,
// a worker started or stopped, the step repeat timer) and then handed to the owners of the
// window's other workers by `Carried`. It also runs the solving worker on a QThread and carries
// its reports to the session on the interface thread, through queued (post) and blocking queued
// (send) calls into this object.
class WindowRun : public QObject, public PuzzleInput {
    Q_OBJECT

  public:
    WindowRun(TDigitForm* form, const MessageTable& messages, QObject* parent = nullptr);
    // Stops a running worker and waits for it; a worker blocked in a send is released.
    ~WindowRun() override;

    // Applies any session command of the window and shows what it did (the solving commands
    // above, the clue editor's, undo and redo, the mode switch).
    void Execute(CommandKind command);
    void Execute(const Command& command) override;
    // A pointer or key event of the view: the session routes and applies it.
    bool Input(const SessionInput& input) override;
    // Shows what a session outcome says and does the plumbing it asks for; then tells the other
    // owners of the window's parts (the clue editor, the table monitor) by `Carried`.
    void Carry(const SessionOutcome& outcome);

    // A worker of this window exists (from the start until its thread has ended).
    bool Running() const { return worker_.Running(); }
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
    WorkerHost<TSTREAM> worker_;
    QTimer* handTimer_ = nullptr;
};

} // namespace tg
