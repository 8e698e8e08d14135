/*
 * Exercises the Worker's stop, pause and synchronous-send rules through a body that only counts
 * steps, run on a WorkerThread. Counter's loop passes SafePoint on every step, and the tests use
 * that as the place where a stop request or a pause takes hold. Receiver plays the window: it
 * counts posted events and holds the worker inside Send until the test thread calls HandleNext.
 * Each test steers the worker from the test thread and then checks IsRunning, IsPaused or the step
 * count.
 */
#include "solver/Worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace tg::test {
namespace {

// Counts in steps, passing a safe point after each, and reports every 100 steps.
class Counter : public Worker {
  public:
    using Worker::Worker;
    std::atomic<long> steps{0};
    long limit = -1; // -1: until stopped

  protected:
    void Run() override {
        // The loop ends when SafePoint returns false or a non-negative limit is reached; with
        // limit 10 the body makes exactly ten steps.
        while (SafePoint() && (limit < 0 || steps < limit)) {
            // Progress is posted at steps 100, 200 and so on. Post only counts on the receiver and
            // never waits for it.
            if (++steps % 100 == 0) Post(WorkerEvent::Progress(static_cast<int>(steps)));
        }
        // Sent after the loop however it ended, so a stopped body still reports RunEnded and then
        // waits for it to be handled.
        Send(WorkerEvent::Of(WorkerEvent::Kind::RunEnded));
    }
};

// A window stand-in: Send blocks the worker until the test thread handles the event.
class Receiver : public WorkerEvents {
  public:
    void Post(const WorkerEvent&) override { ++posted; }
    void Send(const WorkerEvent& e) override {
        std::unique_lock lock(mutex_);
        queue_.push_back(e);
        changed_.notify_all();
        // Waits until this event's own HandleNext has run. For the first send, sent_ is 0, so it
        // needs handled_ to reach 1.
        changed_.wait(lock, [&] { return handled_ >= sent_ + 1; });
        ++sent_;
    }
    // Waits for the next sent event, handles it and lets the worker go on.
    WorkerEvent HandleNext() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return !queue_.empty(); });
        WorkerEvent e = queue_.front();
        queue_.pop_front();
        // handled_ is raised before the notify so that the matching Send sees its condition met
        // when it wakes.
        ++handled_;
        changed_.notify_all();
        return e;
    }
    // True while a sent event is still unhandled, which means the worker is blocked inside Send.
    bool Waiting() {
        std::lock_guard lock(mutex_);
        return !queue_.empty();
    }
    std::atomic<int> posted{0};

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<WorkerEvent> queue_;
    int sent_ = 0, handled_ = 0;
};

TEST(Worker, StopEndsTheBodyAtItsNextSafePoint) {
    Receiver window;
    Counter worker(&window);
    WorkerThread thread(worker);
    // By step 1000 at least ten Progress posts have been made, which the check on posted at the
    // end relies on.
    while (worker.steps < 1000)
        std::this_thread::yield();
    worker.RequestStop();
    // Must come before Join, because the worker stays blocked in Send until the event is handled.
    EXPECT_EQ(window.HandleNext().kind, WorkerEvent::Kind::RunEnded) << "the end message is still sent";
    thread.Join();
    EXPECT_FALSE(worker.IsRunning());
    EXPECT_GT(window.posted.load(), 0);
}

TEST(Worker, PauseHoldsTheBodyUntilResumed) {
    Receiver window;
    Counter worker(&window);
    WorkerThread thread(worker);
    worker.Pause();
    worker.WaitUntilPaused();
    EXPECT_TRUE(worker.IsPaused());
    const long held = worker.steps;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // While paused, the step count must not move at all over the 20 ms wait.
    EXPECT_EQ(worker.steps, held);
    worker.Resume();
    while (worker.steps < held + 1000)
        std::this_thread::yield();
    worker.RequestStop();
    // Handles RunEnded so the blocked worker can finish before the thread goes out of scope.
    window.HandleNext();
}

TEST(Worker, SendWaitsForTheReceiver) {
    Receiver window;
    Counter worker(&window);
    worker.limit = 10;
    WorkerThread thread(worker);
    while (!window.Waiting())
        std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The body is still blocked in Send, so it cannot have returned yet.
    EXPECT_TRUE(worker.IsRunning()) << "the body may not end before its end message is handled";
    EXPECT_EQ(window.HandleNext().kind, WorkerEvent::Kind::RunEnded);
    thread.Join();
    EXPECT_FALSE(worker.IsRunning());
    EXPECT_EQ(worker.steps, 10);
}

TEST(Worker, DestroyingThePausedThreadStopsTheBody) {
    Counter worker(nullptr);
    {
        WorkerThread thread(worker);
        worker.Pause();
        worker.WaitUntilPaused();
    } // the destructor stops the worker, opens the gate and joins
    EXPECT_FALSE(worker.IsRunning());
    // The stop request made by the destructor is still visible after the join.
    EXPECT_TRUE(worker.StopRequested());
}

TEST(Worker, WaitUntilPausedReturnsForABodyThatEnded) {
    Counter worker(nullptr);
    worker.limit = 5;
    { WorkerThread thread(worker); }
    worker.Pause();
    // Pausing a worker whose body has already ended must not block, and it leaves the worker
    // reported as not paused.
    worker.WaitUntilPaused(); // must not hang
    EXPECT_FALSE(worker.IsPaused());
}

} // namespace
} // namespace tg::test
