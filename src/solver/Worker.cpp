/*
 * Implements the Worker pause gate: one mutex and condition variable shared by the controlling
 * thread and the body. Each flag that a waiter's predicate tests, when it is cleared or set to end
 * a wait, is stored under the mutex before notify_all. A wakeup therefore cannot fall between a
 * predicate check and the wait. Pause only raises a flag, and the body halts at its next
 * SafePoint.
 */
#include "solver/Worker.h"

namespace tg {

void Worker::Execute() {
    running_.store(true, std::memory_order_release);
    Run();
    {
        std::lock_guard lock(mutex_);
        running_.store(false, std::memory_order_release);
    }
    gate_.notify_all(); // a WaitUntilPaused must not wait for a body that has ended
}

void Worker::RequestStop() {
    {
        std::lock_guard lock(mutex_);
        stop_.store(true, std::memory_order_release);
    }
    gate_.notify_all();
}

void Worker::Pause() {
    pauseRequested_.store(true, std::memory_order_release);
}

void Worker::Resume() {
    {
        std::lock_guard lock(mutex_);
        pauseRequested_.store(false, std::memory_order_release);
    }
    gate_.notify_all();
}

void Worker::WaitUntilPaused() {
    std::unique_lock lock(mutex_);
    gate_.wait(lock, [this] {
        return paused_ || !running_.load(std::memory_order_acquire) ||
               !pauseRequested_.load(std::memory_order_acquire);
    });
}

bool Worker::IsPaused() const {
    std::lock_guard lock(mutex_);
    return paused_;
}

bool Worker::SafePoint() {
    // A stop request takes priority: the body does not park at the gate once a stop is asked for.
    if (pauseRequested_.load(std::memory_order_acquire) && !StopRequested()) {
        std::unique_lock lock(mutex_);
        paused_ = true;
        // Wakes WaitUntilPaused, which waits for paused_ to become true.
        gate_.notify_all();
        gate_.wait(lock,
                   [this] { return !pauseRequested_.load(std::memory_order_acquire) || StopRequested(); });
        paused_ = false;
    }
    return !StopRequested();
}

void Worker::Wake() {
    wakePending_.store(true, std::memory_order_release);
    Resume();
}

void Worker::Idle() {
    if (wakePending_.exchange(false, std::memory_order_acq_rel)) return;
    Pause();
    // Catches a Wake that landed between the first check and Pause. That Wake's Resume ran before
    // Pause raised the flag again, so without this check the body would sleep through it.
    if (wakePending_.exchange(false, std::memory_order_acq_rel)) {
        Resume();
        return;
    }
    SafePoint();
}

} // namespace tg
