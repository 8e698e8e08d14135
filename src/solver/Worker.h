#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace tg {

// Window message numbers the workers report with (posted or sent to their window).
enum WorkerMessage : int {
    MsgSolver = 1024,       // (line, 0) progress; (0, 1) end of run; (0, 3) refresh commands
    MsgPhase = 1025,        // the run phase changed
    MsgVariantStored = 1026 // a solution variant was stored
};

struct WorkerEvent {
    int message = 0;
    int wParam = 0;
    int lParam = 0;
};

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
    void ClearStop() { stop_.store(false, std::memory_order_release); }

    // Pause takes effect when the body next reaches a safe point; WaitUntilPaused blocks until it
    // has (or the body has ended).
    void Pause();
    void Resume();
    void WaitUntilPaused();
    bool IsPaused() const;
    bool IsRunning() const { return running_.load(std::memory_order_acquire); }

  protected:
    virtual void Run() = 0;
    // A safe point: waits here while paused; false when the worker should stop.
    bool SafePoint();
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
