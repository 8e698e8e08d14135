#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace tg {

// Raises a stop flag when the time is up, exactly like the stop command; ends with its scope.
// A time of 0 or less (or not a number) sets no deadline; one of more than a year is held at a
// year, so that the wait's conversion to the clock's ticks cannot overflow into the past.
class Deadline {
  public:
    Deadline(std::atomic<bool>& stop, double seconds) {
        if (!(seconds > 0)) return;
        seconds = std::min(seconds, kLongestSeconds);
        thread_ = std::thread([this, &stop, seconds] {
            std::unique_lock lock(mutex_);
            if (!done_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return finished_; }))
                stop.store(true);
        });
    }
    ~Deadline() {
        {
            std::lock_guard lock(mutex_);
            finished_ = true;
        }
        done_.notify_all();
        if (thread_.joinable()) thread_.join();
    }
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;

  private:
    static constexpr double kLongestSeconds = 365.0 * 24 * 3600;
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    std::thread thread_;
};

} // namespace tg
