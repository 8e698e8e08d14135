/*
 * Runs `MSTREAM` on its own thread for one window while the window is in picture mode. The worker
 * reads the pointed cell, square size, option, other-worker, step and active flags from atomics in
 * `Pointer`. This side stores those flags and then wakes the worker. Marks come back as sent calls
 * and are drawn on the interface thread. `Sync` starts or stops the thread by the mode. `Carried`
 * passes on pointer moves and picture changes. A half-second single-shot timer, started when a
 * scan begins, turns on the busy cursor only if the monitor is still busy when it fires.
 */
#include "app/WindowPictureMonitor.h"

#include "app/WindowRun.h"
#include "app/WorkerThreads.h"
#include "view/TDigitForm.h"

#include <QThread>
#include <QTimer>

#include <vector>

namespace tg {

// What the monitor reads of the window from its own thread.
class WindowPictureMonitor::Pointer : public PictureMonitorPointer {
  public:
    PictureCell Read() const override {
        return {row.load(std::memory_order_acquire), column.load(std::memory_order_acquire)};
    }
    int SquareSize() const override { return size.load(std::memory_order_acquire); }
    bool MonitorOn() const override { return on.load(std::memory_order_acquire); }
    bool OtherWorkersRunning() const override { return workers.load(std::memory_order_acquire); }
    bool StepsShown() const override { return steps.load(std::memory_order_acquire); }
    bool WindowActive() const override { return active.load(std::memory_order_acquire); }

    // -1 for row and column means the pointer is off the grid, as `PointerChanged` stores it.
    std::atomic<int> row{-1}, column{-1}, size{kPictureMonitorDefaultSize};
    std::atomic<bool> on{false}, workers{false}, steps{false}, active{true};
};

// The monitor's messages. The start of a scan is posted; the marks are sent, and the monitor
// waits until they are drawn.
class WindowPictureMonitor::Events : public PictureMonitorEvents {
  public:
    explicit Events(WindowPictureMonitor* owner) : calls(owner), owner_(owner) {}
    void ScanStarted() override {
        // Posted so the scan is not held up. `ShowMarks` and `EraseMarks` stop the timer, so a
        // scan that ends within 500 ms never shows the busy cursor.
        calls.Post([owner = owner_] { owner->busyTimer_->start(); });
    }
    void ShowMarks(const PictureSquare& square, const PictureScan& scan) override {
        // The scan is the monitor's own; it stays put while the monitor waits here.
        calls.Send([owner = owner_, square, results = &scan] { owner->ShowMarks(square, *results); });
    }
    void EraseMarks() override {
        calls.Send([owner = owner_] { owner->EraseMarks(); });
    }

    WindowCalls calls;

  private:
    WindowPictureMonitor* owner_;
};

WindowPictureMonitor::WindowPictureMonitor(TDigitForm* form, WindowRun* run, QObject* parent)
    : QObject(parent), form_(form), run_(run), pointer_(std::make_unique<Pointer>()),
      events_(std::make_unique<Events>(this)), worker_(this, &events_->calls) {
    busyTimer_ = new QTimer(this);
    busyTimer_->setSingleShot(true);
    busyTimer_->setInterval(500);
    connect(busyTimer_, &QTimer::timeout, this, [this] {
        // The cursor is set only if the monitor is still busy and the window is active when the
        // timer fires.
        if (Busy() && pointer_->active.load()) form_->setBusyCursor(true);
    });
    connect(run_, &WindowRun::RunStarting, this, [this] {
        // Only raises the flag and wakes the worker; `Sync` on `RunEnded` recomputes it from the
        // run and the command state.
        pointer_->workers.store(true, std::memory_order_release);
        if (worker_.get()) worker_->Wake();
    });
    connect(run_, &WindowRun::RunEnded, this, &WindowPictureMonitor::Sync);
    connect(run_, &WindowRun::Carried, this, &WindowPictureMonitor::Carried);
    Sync();
}

WindowPictureMonitor::~WindowPictureMonitor() {
    Stop();
}

void WindowPictureMonitor::setOption(bool on, int size) {
    // Only the atomics change; the worker sees the new option and size after the wake.
    pointer_->on.store(on, std::memory_order_release);
    pointer_->size.store(size, std::memory_order_release);
    if (worker_.get()) worker_->Wake();
}

void WindowPictureMonitor::setActive(bool active) {
    pointer_->active.store(active, std::memory_order_release);
    if (worker_.get()) worker_->Wake();
}

void WindowPictureMonitor::Sync() {
    const PuzzleSession& session = form_->session();
    // Leaving picture mode stops the thread. Otherwise the shared flags are refreshed and the
    // worker is started or woken.
    if (session.document().mode != ModePicture) {
        Stop();
        return;
    }
    const ViewCommandState& c = session.commandState();
    pointer_->workers.store(run_->Running() || c.buildRunning || c.conversionRunning,
                            std::memory_order_release);
    pointer_->steps.store(session.StepMode(), std::memory_order_release);
    if (!worker_.Running())
        Start();
    else
        worker_->Wake();
}

void WindowPictureMonitor::Carried(const SessionOutcome& out) {
    // The pointer is stored first, then the picture change, and `Sync` last, so the single wake
    // sees all of them.
    if (out.wakePictureMonitor) PointerChanged();
    if (out.pictureChanged && worker_.get()) {
        // The marks were about the picture before the change.
        form_->setPictureMarks({});
        worker_->PictureChanged(form_->document());
    }
    Sync();
}

void WindowPictureMonitor::Start() {
    worker_.Start(std::make_unique<MSTREAM>(form_->document(), *pointer_, *events_),
                  QStringLiteral("MSTREAM"), QThread::NormalPriority);
}

void WindowPictureMonitor::Stop() {
    if (!worker_.Running()) return;
    worker_.Stop();
    // No later message will stop the timer or clear the form, so `Stop` does it.
    busyTimer_->stop();
    form_->setBusyCursor(false);
    form_->setPictureMarks({});
}

// The pointer moved over the window: the monitor looks at the cell under it.
void WindowPictureMonitor::PointerChanged() {
    const HitResult& hit = form_->session().pointer().hit;
    const bool onGrid = hit.area == HitGrid;
    pointer_->row.store(onGrid ? hit.row : -1, std::memory_order_release);
    pointer_->column.store(onGrid ? hit.column : -1, std::memory_order_release);
    if (worker_.get()) worker_->Wake();
}

void WindowPictureMonitor::ShowMarks(const PictureSquare& square, const PictureScan& scan) {
    // Marks arriving end the busy wait. Only cells of the scanned square are looked at: a 3×3
    // square at top 5, left 2 covers rows 5–7 and columns 2–4.
    busyTimer_->stop();
    form_->setBusyCursor(false);
    std::vector<PictureMarkAt> marks;
    // No marks over a floating block: they would hide what is being placed.
    if (!form_->session().commandState().pictureBlock) {
        for (int row = square.top; row < square.top + square.rows; ++row)
            for (int column = square.left; column < square.left + square.columns; ++column)
                if (const PictureMark mark = PictureMarkOf(scan.result(row, column), scan.base());
                    mark != PictureMark::None)
                    marks.push_back({row, column, mark});
    }
    // When a block floats, the empty list clears any earlier marks.
    form_->setPictureMarks(std::move(marks));
}

void WindowPictureMonitor::EraseMarks() {
    busyTimer_->stop();
    form_->setBusyCursor(false);
    form_->setPictureMarks({});
}

} // namespace tg
