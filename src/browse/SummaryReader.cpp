/*
 * Reads summaries of a copied item list on one worker thread, which passes each read item with its
 * index to ready_ under the mutex for Take to collect.
 */
#include "browse/SummaryReader.h"

#include "browse/FolderListing.h"

namespace tg {

SummaryReader::~SummaryReader() {
    Stop();
}

void SummaryReader::Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    // stop_ is cleared only after the join, so the next Run does not end at once; clearing ready_
    // keeps a stopped list's results from Take.
    stop_ = false;
    done_ = true;
    std::lock_guard lock(mutex_);
    ready_.clear();
}

void SummaryReader::Start(std::vector<FileItem> items) {
    Stop();
    done_ = false;
    thread_ = std::thread([this, items = std::move(items)]() mutable { Run(std::move(items)); });
}

std::vector<std::pair<std::size_t, FileItem>> SummaryReader::Take() {
    std::lock_guard lock(mutex_);
    return std::exchange(ready_, {});
}

void SummaryReader::Run(std::vector<FileItem> items) {
    for (std::size_t i = 0; i < items.size() && !stop_; ++i) {
        if (items[i].summaryRead) continue;
        ReadItemSummary(items[i]);
        std::lock_guard lock(mutex_);
        ready_.emplace_back(i, std::move(items[i]));
    }
    done_ = true;
}

} // namespace tg
