#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace tg {

// What a worker reports to its window (posted or sent). Each kind's value is the window message
// number it travels as; the solver's progress, end of run and command refresh share 1024 and are
// told apart by a subcode (0, 1, 3) kept in the value's upper half.
struct WorkerEvent {
    enum class Kind : int {
        Progress = 1024,                    // the line being solved is `line`
        RunEnded = 1024 | (1 << 16),        // the run's result is in the solve state
        RefreshCommands = 1024 | (3 << 16), // the enabled state of commands may have changed
        PhaseChanged = 1025,                // the run phase changed
        VariantStored = 1026,               // a solution variant was stored
    };
    Kind kind = Kind::Progress;
    int line = 0; // Progress only

    static constexpr WorkerEvent Progress(int line) { return {Kind::Progress, line}; }
    static constexpr WorkerEvent Of(Kind kind) { return {kind, 0}; }
};

// The window message number an event travels as (1024, 1025, 1026).
constexpr int MessageNumber(WorkerEvent::Kind kind) {
    return static_cast<int>(kind) & 0xFFFF;
}

// How a worker reaches its window. Post returns at once; Send returns only after the receiver has
// handled the event, so the worker may rely on what the receiver did with it. The UI implements
// these with queued and blocking queued signals; the CLI and the tests with plain calls or queues.
class WorkerEvents {
  public:
    virtual ~WorkerEvents() = default;
    virtual void Post(const WorkerEvent& event) = 0;
    virtual void Send(const WorkerEvent& event) = 0;
};

// The base of every long computation: one Execute body, a stop flag and a pause gate that the body
// passes at its safe points. The body runs on whatever thread calls Execute (a QThread in the
// workbench, a WorkerThread in the CLI and the tests).
class Worker {
  public:
    explicit Worker(WorkerEvents* events = nullptr) : events_(events) {}
    virtual ~Worker() = default;
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    void Execute();
    // Marks the worker as running before its thread starts, so that nothing can see it idle
    // between the start and the first line of its body.
    void Starting() { running_.store(true, std::memory_order_release); }

    // Cooperative stop: also opens the pause gate so that a paused body can see it and end.
    virtual void RequestStop();
    bool StopRequested() const { return stop_.load(std::memory_order_acquire); }
    const std::atomic<bool>* StopFlag() const { return &stop_; }

    // Pause takes effect when the body next reaches a safe point; WaitUntilPaused blocks until it
    // has (or the body has ended).
    void Pause();
    void Resume();
    void WaitUntilPaused();
    bool IsPaused() const;
    // A pause has been asked for and not yet lifted: a body that runs long between safe points
    // may give up its current piece of work to reach the gate sooner.
    bool PauseRequested() const { return pauseRequested_.load(std::memory_order_acquire); }
    bool IsRunning() const { return running_.load(std::memory_order_acquire); }
    // For a body that idles while nothing is new: something is new, look again.
    void Wake();

  protected:
    virtual void Run() = 0;
    // A safe point: waits here while paused; false when the worker should stop.
    bool SafePoint();
    // Waits at the pause gate until woken, unless a wake came since the last look.
    void Idle();
    void ForgetWake() { wakePending_.store(false, std::memory_order_release); }
    void Post(const WorkerEvent& e) {
        if (events_) events_->Post(e);
    }
    void Send(const WorkerEvent& e) {
        if (events_) events_->Send(e);
    }

    WorkerEvents* events_;

  private:
    std::atomic<bool> stop_{false};
    std::atomic<bool> pauseRequested_{false};
    std::atomic<bool> running_{false};
    std::atomic<bool> wakePending_{false};
    mutable std::mutex mutex_;
    std::condition_variable gate_;
    bool paused_ = false; // the body is waiting at the gate (guarded by mutex_)
};

// Runs a worker on a std::thread. Destroying it stops the worker and waits for the body to end;
// no thread is ever abandoned.
class WorkerThread {
  public:
    explicit WorkerThread(Worker& worker) : worker_(worker) {
        worker_.Starting();
        thread_ = std::thread([this] { worker_.Execute(); });
    }
    ~WorkerThread() {
        worker_.RequestStop();
        Join();
    }
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;
    void Join() {
        if (thread_.joinable()) thread_.join();
    }

  private:
    Worker& worker_;
    std::thread thread_;
};

} // namespace tg
