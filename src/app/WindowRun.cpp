/*
 * Routes a puzzle window's commands and view input to its session, and applies each outcome the
 * session returns to the form, the step timer, the solving worker and the window's signals.
 * `Execute` and `Input` feed the session, and every result passes through `Carry`. The solving
 * worker runs `TSTREAM` on its own QThread and reports through `Events`. Its posted or sent calls
 * run `HandleEvent` on the interface thread, which feeds the session and then `Carry` again. When
 * the worker's body returns by itself, `ThreadEnded` tells the session and announces the end.
 */
#include "app/WindowRun.h"

#include "app/WorkerThreads.h"
#include "convert/ConversionDocument.h"
#include "game/GameTexts.h"
#include "model/MessageNumbers.h"
#include "model/MessageTable.h"
#include "solver/Build.h"

#include <QMetaObject>
#include <QThread>
#include <QTimer>

namespace tg {

// The worker's messages to its window: a post is queued and returns at once, a send waits until
// the window has handled it.
class WindowRun::Events : public WorkerEvents {
  public:
    // The calls target the window itself, so every queued lambda runs on the window's thread.
    explicit Events(WindowRun* run) : calls(run), run_(run) {}
    void Post(const WorkerEvent& e) override {
        // The event is captured by value because a post returns before the window has handled it.
        calls.Post([run = run_, e] { run->HandleEvent(e, false); });
    }
    void Send(const WorkerEvent& e) override {
        // `true` tells the session that the worker is blocked until this call returns.
        calls.Send([run = run_, e] { run->HandleEvent(e, true); });
    }

    WindowCalls calls;

  private:
    WindowRun* run_;
};

// `events_` is declared before `worker_`, so the `WindowCalls` exists when `worker_` takes its
// address. `worker_` is destroyed first, which stops the thread while `events_` is still alive.
WindowRun::WindowRun(TDigitForm* form, const MessageTable& messages, QObject* parent)
    : QObject(parent), form_(form), messages_(messages), events_(std::make_unique<Events>(this)),
      worker_(this, &events_->calls) {
    handTimer_ = new QTimer(this);
    handTimer_->setObjectName(QStringLiteral("HandTimer"));
    // This is only the starting interval: `Carry` restarts the timer with the step browser's
    // interval, and each timeout repeats a step.
    handTimer_->setInterval(500);
    connect(handTimer_, &QTimer::timeout, this, [this] { Execute(CommandKind::RepeatStep); });
}

WindowRun::~WindowRun() = default;

QString WindowRun::Text(int number) const {
    return QString::fromStdString(messages_.Message(number));
}

QString WindowRun::Compose(const StatusRequest& status) const {
    switch (status.kind) {
    case StatusRequest::Kind::None:
        return QString();
    case StatusRequest::Kind::Message:
        return Text(status.number);
    case StatusRequest::Kind::MessageCount:
        // The count is appended directly to the message text, with no separator; a count of 3 adds
        // "3".
        return Text(status.number) + QString::number(status.count);
    case StatusRequest::Kind::Run:
        return QString::fromStdString(RunStatusText(messages_, status.outcome));
    case StatusRequest::Kind::Conversion:
        return QString::fromStdString(ConversionEndText(messages_, status.conversion));
    case StatusRequest::Kind::Build:
        // A negative number marks the build's start; any other number is converted to the build
        // result.
        return QString::fromStdString(status.number < 0
                                          ? BuildStartText(messages_)
                                          : BuildEndText(messages_, BuildResult(status.number)));
    case StatusRequest::Kind::GameError:
        return QString::fromStdString(GameErrorText(messages_, session().document(), status.number));
    }
    // Reached only for a value outside the listed kinds.
    return QString();
}

void WindowRun::RefreshTexts() {
    const StatusRequest& status = session().view().status;
    // The picture already shown is kept, and a `None` status leaves the current text untouched.
    if (status.kind != StatusRequest::Kind::None) form_->setStatus(Compose(status), form_->statusPicture());
}

// --- Commands -------------------------------------------------------------------------------------

void WindowRun::Execute(CommandKind command) {
    Execute(Command{command});
}

void WindowRun::Execute(const Command& command) {
    // The game worker writes the board: a command that leaves the game waits until it has ended.
    if (session().EndsGame(command)) emit GameEnding();
    Carry(form_->session().Apply(command));
}

bool WindowRun::Input(const SessionInput& input) {
    // Outcomes produced while the input is handled are carried through the callback.
    return form_->session().Handle(input, [this](const SessionOutcome& out) { Carry(out); });
}

// Shows what the session's outcome says and does the plumbing it asks for.
void WindowRun::Carry(const SessionOutcome& out) {
    const RunView& view = session().view();
    if (out.statusChanged) form_->setStatus(Compose(view.status), view.status.picture);
    if (out.viewChanged) {
        form_->setStepCursor(view.stepCursor);
        form_->setStepLabel(QString::fromStdString(view.stepLabel), view.stepLabelBold);
        form_->setVariantBrowser(view.variantBrowser,
                                 view.variantBrowser ? QString::number(view.variantShown) : QString());
        StepFrameState frame;
        if (const StepMarker& marker = view.stepMarker; marker.shown) {
            frame.shown = true;
            frame.isRow = marker.row;
            frame.line = marker.index;
            frame.blocks = marker.blocks;
            // A marker that is still only announced is drawn as not yet applied.
            frame.applied = !marker.announced;
        }
        form_->setStepFrame(frame);
    }
    // Cells are shown 1-based: column 0, row 4 reads "X 1 : Y 5".
    if (out.pointerShown)
        form_->setStatus(
            QStringLiteral("X %1 : Y %2").arg(out.pointerCell.column + 1).arg(out.pointerCell.row + 1));
    if (out.stepTimer == TimerRequest::Start)
        handTimer_->start(session().stepBrowser().timerInterval);
    else if (out.stepTimer == TimerRequest::Stop)
        handTimer_->stop();
    switch (out.redraw) {
    case Redraw::All:
        form_->RedrawAll();
        break;
    case Redraw::Clues:
        form_->RedrawClues();
        // Without the previous cells, only the clues are redrawn.
        if (out.previousCells) form_->RedrawChangedCells(*out.previousCells);
        break;
    case Redraw::Cells:
        if (out.previousCells) form_->RedrawChangedCells(*out.previousCells);
        break;
    case Redraw::None:
        break;
    }
    if (out.worker == WorkerRequest::Start) StartWorker();
    // This only asks the worker to stop; it ends at its next safe point, and `ThreadEnded` runs
    // then.
    if (out.worker == WorkerRequest::Stop) worker_.RequestStop();
    if (out.progress >= 0) emit InfoText(Text(msg::kProgress) + QString::number(out.progress));
    if (out.conversionProgress >= 0)
        emit InfoText(QString::fromStdString(ConversionProgressText(messages_, out.conversionProgress)));
    if (out.commandsChanged) emit CommandsChanged();
    if (out.refusal) emit Refused(out.refusal.title, out.refusal.text);
    // Emitted last, so the other parts see an outcome that is already on screen.
    emit Carried(out);
}

void WindowRun::StartWorker() {
    emit RunStarting();
    // `ThreadEnded` runs only when the body returns by itself, not after `Stop`.
    worker_.Start(std::make_unique<TSTREAM>(form_->session().solveState(), events_.get()),
                  QStringLiteral("TSTREAM"), QThread::NormalPriority, [this](TSTREAM&) { ThreadEnded(); });
}

void WindowRun::HandleEvent(const WorkerEvent& event, bool sent) {
    Carry(form_->session().OnWorkerEvent(event, sent));
}

void WindowRun::ThreadEnded() {
    // The session learns first, so the command states recomputed after `CommandsChanged` see no
    // worker; `Running` is already false.
    form_->session().OnWorkerThreadEnded();
    emit CommandsChanged();
    emit RunEnded();
}

} // namespace tg
