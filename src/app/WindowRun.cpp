#include "app/WindowRun.h"

#include "model/MessageNumbers.h"
#include "model/MessageTable.h"
#include "solver/Row.h"
#include "view/TDigitForm.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <QTimer>

namespace tg {

// The worker's messages to its window: a post is queued and returns at once, a send waits until
// the window has handled it. Once the window is going away nothing is delivered any more, so a
// worker can never block on a window that no longer listens.
class WindowRun::Events : public WorkerEvents {
  public:
    explicit Events(WindowRun* run) : run_(run) {}
    void Post(const WorkerEvent& e) override { Deliver(e, false); }
    void Send(const WorkerEvent& e) override { Deliver(e, true); }
    void Detach() { detached_.store(true, std::memory_order_release); }

  private:
    void Deliver(const WorkerEvent& e, bool sent) {
        if (detached_.load(std::memory_order_acquire)) return;
        WindowRun* run = run_;
        QMetaObject::invokeMethod(
            run, [run, e, sent] { run->HandleEvent(e.message, e.wParam, e.lParam, sent); },
            sent ? Qt::BlockingQueuedConnection : Qt::QueuedConnection);
    }

    WindowRun* run_;
    std::atomic<bool> detached_{false};
};

namespace {} // namespace

WindowRun::WindowRun(TDigitForm* form, const MessageTable& messages, QObject* parent)
    : QObject(parent), form_(form), messages_(messages), state_(form->document()),
      events_(std::make_unique<Events>(this)) {
    handTimer_ = new QTimer(this);
    handTimer_->setObjectName(QStringLiteral("HandTimer"));
    handTimer_->setInterval(500);
    connect(handTimer_, &QTimer::timeout, this, &WindowRun::HandTimerTimer);
    connect(form_, &TDigitForm::LogicRequested, this,
            [this](bool full) { full ? FullClick() : LogicClick(); });
    connect(form_, &TDigitForm::StopRunRequested, this, &WindowRun::StopRunClick);
    connect(form_, &TDigitForm::StepForwardRequested, this, &WindowRun::HandForwardClick);
    connect(form_, &TDigitForm::StepBackRequested, this, &WindowRun::HandBackClick);
    connect(form_, &TDigitForm::StepRepeatStopped, this, [this] {
        StopHandTimer(steps_);
        handTimer_->stop();
    });
    connect(form_, &TDigitForm::NextVariantRequested, this, &WindowRun::NextClick);
    connect(form_, &TDigitForm::PreviousVariantRequested, this, &WindowRun::PreviousClick);
}

WindowRun::~WindowRun() {
    if (!thread_) return;
    events_->Detach();
    worker_->RequestStop();
    // A send already under way waits on an event queued for this object; deleting that event
    // releases the worker.
    while (!thread_->wait(10))
        QCoreApplication::removePostedEvents(this);
    delete thread_;
}

void WindowRun::ShowStatus(std::function<QString()> compose, StatusPicture picture) {
    statusText_ = std::move(compose);
    form_->setStatus(statusText_ ? statusText_() : QString(), picture);
}

void WindowRun::RefreshTexts() {
    if (statusText_) form_->setStatus(statusText_(), form_->statusPicture());
}

QString WindowRun::Text(int number) const {
    return QString::fromStdString(messages_.Message(number));
}

bool WindowRun::StepsWalkable() const {
    return state_.stepMode && state_.steps && (Running() || state_.steps->Count() > 0);
}

void WindowRun::SyncCommandState() {
    ViewCommandState& c = form_->commandState();
    c.solverRunning = Running();
    c.stepMode = state_.stepMode;
    c.resultShown = resultShown_;
    c.stopEnabled = Running() || resultShown_;
    c.logicEnabled = !Running() && !state_.stepMode;
    emit CommandsChanged();
}

// --- Starting and clearing -----------------------------------------------------------------

void WindowRun::LogicClick() {
    Start(RunLogic);
}

void WindowRun::FullClick() {
    Start(RunFull);
}

void WindowRun::HandClick() {
    if (form_->document().mode != ModeTable) return; // other modes give the command other meanings
    Start(RunSteps);
}

void WindowRun::Start(int kind) {
    PuzzleDocument& doc = form_->document();
    if (Running() || (doc.mode != ModeTable && doc.mode != ModePicture)) return;
    const bool steps = kind == RunSteps;
    if (const RunRefusal refusal = CheckRunStart(doc)) {
        // Step mode begins by clearing the old result, refused or not; so does the size rule.
        if (steps || refusal.text == msg::kSizeRule) ClearResult();
        SyncCommandState();
        emit Refused(refusal.title, refusal.text);
        return;
    }
    ClearResult();
    if (steps) {
        // The table exists before the worker does: the step commands read it during the run.
        if (!state_.steps) state_.steps = std::make_unique<HandSteps>(state_);
        state_.stepMode = true;
        StartStepBrowsing(steps_);
        form_->setStepCursor(true);
        form_->setStepLabel(QString(), true);
    }
    state_.runKind = static_cast<std::int16_t>(kind);
    state_.runPhase = 0;
    state_.runResult = RunStopped;
    doc.stopRequested.store(false, std::memory_order_relaxed);

    worker_ = std::make_unique<TSTREAM>(state_, events_.get());
    worker_->Starting();
    TSTREAM* worker = worker_.get();
    thread_ = QThread::create([worker] { worker->Execute(); });
    thread_->setObjectName(QStringLiteral("TSTREAM"));
    connect(thread_, &QThread::finished, this, &WindowRun::ThreadEnded);
    SyncCommandState();
    thread_->start(QThread::NormalPriority);
}

void WindowRun::StopRunClick() {
    PuzzleDocument& doc = form_->document();
    if (Running()) {
        doc.stopRequested.store(true, std::memory_order_relaxed);
        worker_->RequestStop();
        return;
    }
    ClearResult();
    SyncCommandState();
    form_->RedrawAll();
}

void WindowRun::ClearResult() {
    PuzzleDocument& doc = form_->document();
    doc.RowSolveGrid.fill(CellUnknown);
    doc.ColumnSolveGrid.fill(CellUnknown);
    if (state_.steps) {
        LeaveStepMode(steps_, *state_.steps, state_);
    } else {
        state_.stepMode = false;
        steps_ = StepBrowser{};
    }
    handTimer_->stop();
    form_->setStepCursor(false);
    form_->setStepLabel(QString(), false);
    if (doc.mode == ModePicture)
        doc.WorkGrid = doc.PictureGrid;
    else
        doc.WorkGrid.fill(WorkUnknown);
    state_.variants.reset();
    browser_ = VariantBrowser{};
    form_->setVariantBrowser(false, QString());
    form_->setStepFrame(StepFrameState{});
    ShowStatus(nullptr, StatusPicture::None);
    resultShown_ = false;
    doc.stopRequested.store(false, std::memory_order_relaxed);
}

// --- What the worker reports ------------------------------------------------------------------

void WindowRun::HandleEvent(int message, int wParam, int lParam, bool sent) {
    switch (message) {
    case MsgSolver:
        if (lParam == 1) {
            ShowResult();
        } else if (lParam == 3) {
            emit CommandsChanged();
        } else if (lParam == 0) {
            // A posted report comes from the first pass, where the line number is the count so
            // far; a sent one may read the counter, the worker waiting meanwhile.
            const int count = sent ? state_.linesSolved : wParam;
            emit InfoText(Text(msg::kProgress) + QString::number(count));
        }
        break;
    case MsgPhase:
        ShowPhase();
        break;
    case MsgVariantStored:
        ShowVariantStored();
        break;
    default:
        break;
    }
}

void WindowRun::ShowPhase() {
    switch (state_.runPhase) {
    case 1:
        if (state_.stepMode) {
            ShowStatus([this] { return Text(msg::kStepSolving); }, StatusPicture::Running);
            form_->setStepLabel(QStringLiteral("0"), true);
        } else {
            ShowStatus([this] { return Text(msg::kLogicSolving); }, StatusPicture::Running);
        }
        break;
    case 2:
        if (!state_.stepMode) ShowStatus([this] { return Text(msg::kUniqueSearch); }, StatusPicture::Search);
        break;
    case 3:
        if (!state_.stepMode) ShowStatus([this] { return Text(msg::kSearching); }, StatusPicture::Search);
        break;
    default:
        break;
    }
    SyncCommandState();
}

void WindowRun::ShowVariantStored() {
    if (!state_.variants) return;
    const int text = VariantStored(browser_, *state_.variants, state_);
    if (text == 0) return;
    if (browser_.count == 1) {
        form_->RedrawAll();
        if (state_.runPhase == 3) ShowStatus([this, text] { return Text(text); }, StatusPicture::Search);
        return;
    }
    if (text == msg::kSearching) {
        ShowStatus([this] { return Text(msg::kSearching); }, StatusPicture::Search);
        form_->setVariantBrowser(true, QString::number(browser_.current));
        emit CommandsChanged();
        return;
    }
    if (browser_.shown && !form_->variantBrowserShown()) {
        form_->setVariantBrowser(true, QString::number(browser_.current));
        emit CommandsChanged();
    }
    if (state_.runPhase == 3)
        ShowStatus([this, count = browser_.count] { return Text(msg::kVariants) + QString::number(count); },
                   StatusPicture::Search);
}

void WindowRun::ShowResult() {
    PuzzleDocument& doc = form_->document();
    doc.stopRequested.store(false, std::memory_order_relaxed);
    if (doc.closing) {
        // The window closes once the thread has ended; nothing is shown any more.
        state_.variants.reset();
        return;
    }
    const int result = state_.runResult;
    RunOutcome outcome = DescribeRun(state_);
    outcome.variantBrowser = browser_.shown;
    if (result == RunCellsRemain || result == RunSolved) outcome.level = AcceptRunResult(state_, doc);
    resultShown_ = true;

    StatusPicture picture = StatusPicture::Unsolved;
    if (result == RunError)
        picture = StatusPicture::Error;
    else if (result == RunStopped)
        picture = StatusPicture::Stopped;
    else if (result == RunSolved)
        picture = StatusPicture::Solved;
    // A step run that found cells has its steps for a result and no text.
    if (!(outcome.stepMode && (result == RunCellsRemain || result == RunSolved)))
        ShowStatus([this, outcome] { return QString::fromStdString(RunStatusText(messages_, outcome)); },
                   picture);

    if (state_.stepMode && state_.steps && !FinishStepRun(steps_, *state_.steps, result)) {
        // A stopped or wrong step run leaves nothing to walk through.
        state_.stepMode = false;
        form_->setStepCursor(false);
    }

    switch (ResultGridShown(outcome)) {
    case ResultGrid::SolveGrid:
        ShowSolveGrid(doc);
        break;
    case ResultGrid::Variant:
        ShowVariant(doc, *state_.variants, std::max(browser_.current, 1));
        break;
    case ResultGrid::Keep:
        break;
    }
    if (browser_.shown) form_->setVariantBrowser(true, QString::number(browser_.current));
    form_->RedrawAll();
    SyncCommandState();
}

void WindowRun::ThreadEnded() {
    thread_->deleteLater();
    thread_ = nullptr;
    worker_.reset();
    SyncCommandState();
    emit RunEnded();
}

// --- Variants -------------------------------------------------------------------------------

// Browsing waits for the end of the run: until then the worker owns the store.
void WindowRun::NextClick() {
    if (Running() || !state_.variants || !NextVariant(browser_, *state_.variants, form_->document())) return;
    form_->setVariantBrowser(true, QString::number(browser_.current));
    form_->RedrawAll();
}

void WindowRun::PreviousClick() {
    if (Running() || !state_.variants || !PreviousVariant(browser_, *state_.variants, form_->document()))
        return;
    form_->setVariantBrowser(true, QString::number(browser_.current));
    form_->RedrawAll();
}

// --- Steps ----------------------------------------------------------------------------------

void WindowRun::HandForwardClick() {
    if (!state_.steps || !state_.stepMode) return;
    ShowStep(HandForward(steps_, *state_.steps, state_, Running()));
}

void WindowRun::HandBackClick() {
    if (!state_.steps || !state_.stepMode) return;
    ShowStep(HandBack(steps_, *state_.steps, state_));
}

void WindowRun::ShowStep(const HandOutcome& outcome) {
    if (const int number = outcome.statusText; number != 0)
        ShowStatus([this, number] { return Text(number); }, StatusPicture::Step);
    form_->setStepLabel(QString::fromStdString(steps_.label), true);
    const StepMarker marker = CurrentStepMarker(steps_, *state_.steps, state_);
    StepFrameState frame;
    if (marker.shown) {
        frame.shown = true;
        frame.isRow = marker.row;
        frame.line = marker.index;
        frame.blocks = marker.blocks;
        frame.applied = !marker.announced;
    }
    form_->setStepFrame(frame);
    form_->RedrawAll();
    // Only a held pointer button repeats; a key press steps once.
    if (steps_.timerInterval > 0 && form_->buttonState() >= 0) {
        handTimer_->start(steps_.timerInterval);
    } else {
        handTimer_->stop();
    }
}

void WindowRun::HandTimerTimer() {
    if (form_->buttonState() < 0) {
        handTimer_->stop();
        return;
    }
    if (steps_.forward)
        HandForwardClick();
    else
        HandBackClick();
}

} // namespace tg
