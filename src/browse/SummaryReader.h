#pragma once

#include "browse/FileItem.h"

#include <atomic>
#include <cstddef>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace tg {

// Looks into the files of a listing on a thread of its own, so that a folder of thousands shows
// at once and fills in as the summaries come. The owner collects what is ready with Take, from any
// thread, as often as it likes; a new Start or the destructor stops the work and waits for it.
class SummaryReader {
  public:
    SummaryReader() = default;
    ~SummaryReader();
    SummaryReader(const SummaryReader&) = delete;
    SummaryReader& operator=(const SummaryReader&) = delete;

    // Reads the items that are files and not yet read, in order; the results keep the items'
    // indices.
    void Start(std::vector<FileItem> items);
    void Stop();
    // The items read since the last call, with their indices in the started list.
    std::vector<std::pair<std::size_t, FileItem>> Take();
    // Every item of the last Start was read (or the work was stopped).
    bool Done() const { return done_; }

  private:
    void Run(std::vector<FileItem> items);

    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> done_{true};
    std::mutex mutex_;
    std::vector<std::pair<std::size_t, FileItem>> ready_;
};

} // namespace tg
