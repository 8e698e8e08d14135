#include "app/WindowMonitor.h"

#include "app/WindowRun.h"
#include "app/WorkerThreads.h"
#include "view/TDigitForm.h"

#include <QThread>

namespace tg {

// What the monitor reads of the window from its own thread: atomics the interface thread keeps.
class WindowMonitor::Pointer : public MonitorPointer {
  public:
    PointerClue Read() const override {
        return {area.load(std::memory_order_acquire), line.load(std::memory_order_acquire),
                position.load(std::memory_order_acquire)};
    }
    bool TakeRightPress() override { return rightPress.exchange(false, std::memory_order_acq_rel); }
    bool VariantBrowserShown() const override { return browser.load(std::memory_order_acquire); }
    bool OtherWorkersRunning() const override { return workers.load(std::memory_order_acquire); }
    bool EditorPanelOpen() const override { return editor.load(std::memory_order_acquire); }
    bool StepMode() const override { return steps.load(std::memory_order_acquire); }

    std::atomic<int> area{HitNone}, line{-1}, position{-1};
    std::atomic<bool> rightPress{false}, browser{false}, workers{false}, editor{false}, steps{false};
};

// The monitor's messages, sent: it waits until the window has handled each.
class WindowMonitor::Events : public MonitorEvents {
  public:
    explicit Events(WindowMonitor* owner) : calls(owner), owner_(owner) {}
    void ShowFlag(const MonitorClue& clue, const MonitorResult& result) override {
        calls.Send([owner = owner_, clue, result] { owner->ShowFlag(clue, result); });
    }
    void EraseFlags() override {
        calls.Send([owner = owner_] { owner->EraseFlags(); });
    }
    void ApplyReplacement(const MonitorClue& clue, const MonitorResult& result,
                          const SolveGrid& solved) override {
        // The solved grid is the monitor's own; it stays put while the monitor waits here.
        calls.Send([owner = owner_, clue, result, grid = &solved] { owner->Apply(clue, result, *grid); });
    }

    WindowCalls calls;

  private:
    WindowMonitor* owner_;
};

WindowMonitor::WindowMonitor(TDigitForm* form, WindowRun* run, QObject* parent)
    : QObject(parent), form_(form), run_(run), pointer_(std::make_unique<Pointer>()),
      events_(std::make_unique<Events>(this)), worker_(this, &events_->calls) {
    // A run takes the monitor's processor time and may show what the flags would cover.
    connect(run_, &WindowRun::RunStarting, this, [this] {
        pointer_->workers.store(true, std::memory_order_release);
        Sync();
    });
    connect(run_, &WindowRun::RunEnded, this, &WindowMonitor::Sync);
    connect(run_, &WindowRun::Carried, this, [this](const SessionOutcome& out) {
        if (out.wakeTableMonitor) PointerChanged();
        Sync();
    });
    Sync();
}

WindowMonitor::~WindowMonitor() {
    Stop();
}

void WindowMonitor::setOption(bool on) {
    form_->session().SetActivity(Activity::TableMonitor, on);
    Sync();
}

void WindowMonitor::setActive(bool active) {
    active_ = active;
    Sync();
}

void WindowMonitor::Sync() {
    PuzzleSession& session = form_->session();
    if (session.document().mode != ModeTable) {
        Stop();
        return;
    }
    if (!worker_.Running()) Start();
    const ViewCommandState& c = session.commandState();
    Pointer& p = *pointer_;
    p.workers.store(run_->Running() || c.conversionRunning, std::memory_order_release);
    p.browser.store(session.view().variantBrowser, std::memory_order_release);
    p.editor.store(session.EditorShown(), std::memory_order_release);
    p.steps.store(session.StepMode(), std::memory_order_release);

    const bool check = c.digitMonitoring && active_ && !session.StepMode() && !run_->Running() &&
                       !c.conversionRunning && !c.hintRunning;
    if (!check && !held_) {
        held_ = true;
        worker_->Pause();
        form_->EraseMonitorFlags();
    } else if (check && held_) {
        held_ = false;
        worker_->Wake();
    }
}

void WindowMonitor::Start() {
    auto worker =
        std::make_unique<DSTREAM>(form_->document(), *pointer_, *events_, &form_->session().tablesLock());
    // Created held: Sync lets it go when it may check.
    held_ = true;
    worker->Pause();
    worker_.Start(std::move(worker), QStringLiteral("DSTREAM"), QThread::LowPriority);
}

void WindowMonitor::Stop() {
    if (!worker_.Running()) return;
    worker_.Stop();
    held_ = false;
    form_->EraseMonitorFlags();
}

// The pointer moved or a button went down or up over the window: the monitor looks again.
void WindowMonitor::PointerChanged() {
    const PointerState& state = form_->session().pointer();
    Pointer& p = *pointer_;
    p.area.store(state.hit.area, std::memory_order_release);
    // Row clues: the row and the position across; column clues: the column and the position down.
    p.line.store(state.hit.area == HitRowClues ? state.hit.row : state.hit.column, std::memory_order_release);
    p.position.store(state.hit.area == HitRowClues ? state.hit.column : state.hit.row,
                     std::memory_order_release);
    // A right press asks once for the replacement; holding the button does not ask again.
    if (state.button == 1 && lastButton_ != 1) p.rightPress.store(true, std::memory_order_release);
    if (state.button != 1) p.rightPress.store(false, std::memory_order_release);
    lastButton_ = state.button;
    if (worker_.Running() && !held_) worker_->Wake();
}

void WindowMonitor::ShowFlag(const MonitorClue&, const MonitorResult& result) {
    // Nothing is drawn over a variant or while another worker has the window.
    const PuzzleSession& session = form_->session();
    if (held_ || session.view().variantBrowser || run_->Running()) return;
    form_->ShowMonitorFlag(session.pointer().hit, static_cast<int>(result.flag));
}

void WindowMonitor::EraseFlags() {
    form_->EraseMonitorFlags();
}

void WindowMonitor::Apply(const MonitorClue& clue, const MonitorResult& result, const SolveGrid& solved) {
    if (held_) return;
    form_->EraseMonitorFlags();
    run_->Carry(form_->session().ApplyMonitorResult(clue, result, solved));
}

} // namespace tg
