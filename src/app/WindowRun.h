#pragma once

#include "solver/LogicRun.h"
#include "solver/SolveState.h"
#include "solver/Step.h"
#include "solver/Variant.h"
#include "view/TDigitForm.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class QThread;
class QTimer;

namespace tg {

class MessageTable;

// The solving side of one puzzle window: the three solve commands and stop / clear, the
// worker thread they start, the display of its phases and its result, the variant browser and
// step-by-step walking. The worker reports through queued (post) and blocking queued (send)
// calls into this object, so every display happens on the interface thread.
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

    // A worker of this window exists (from the start until its thread has ended).
    bool Running() const { return thread_ != nullptr; }
    bool ResultShown() const { return resultShown_; }
    bool StepMode() const { return state_.stepMode; }
    bool StepsWalkable() const;
    const VariantBrowser& variantBrowser() const { return browser_; }
    const DEPOZIT* variantStore() const { return state_.variants.get(); }
    const StepBrowser& stepBrowser() const { return steps_; }
    SolveState& state() { return state_; }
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

  private:
    class Events;

    void Start(int kind);
    void ClearResult();
    void HandleEvent(int message, int wParam, int lParam, bool sent);
    void ShowPhase();
    void ShowVariantStored();
    void ShowResult();
    void ThreadEnded();
    void ShowStep(const HandOutcome& outcome);
    void HandTimerTimer();
    void SyncCommandState();
    QString Text(int number) const;
    void ShowStatus(std::function<QString()> compose, StatusPicture picture);

    TDigitForm* form_;
    const MessageTable& messages_;
    SolveState state_;
    std::unique_ptr<Events> events_;
    std::unique_ptr<TSTREAM> worker_;
    QThread* thread_ = nullptr;
    bool resultShown_ = false;
    VariantBrowser browser_;
    StepBrowser steps_;
    std::function<QString()> statusText_; // composes the status text in the current language
    QTimer* handTimer_ = nullptr;
};

} // namespace tg
