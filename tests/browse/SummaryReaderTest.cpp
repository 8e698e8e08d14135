#include "BrowseFixture.h"

#include "browse/FolderListing.h"
#include "browse/SummaryReader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace tg::test {
namespace {

TEST(SummaryReader, DeliversEveryFileWithItsIndexAndStopsWhenRestarted) {
    ScratchFolder folder;
    std::filesystem::create_directory(folder.path() / "sub");
    for (int i = 0; i < 40; ++i)
        WriteFile(folder.path() / ("p" + std::to_string(i) + ".tsz"),
                  PuzzleText({.rows = Lines(i % 5 + 1, "1"), .columns = Lines(3, "1")}));
    const auto listing = ListFolder(folder.path().string(), false);
    ASSERT_TRUE(listing);
    const std::vector<FileItem>& items = listing.value().items;

    SummaryReader reader;
    reader.Start(items);
    reader.Start(items); // the first run is stopped and its results dropped
    std::vector<int> seen(items.size(), 0);
    for (;;) {
        // Done is looked at before the last Take, so that nothing read just before the end is missed.
        const bool finished = reader.Done();
        auto ready = reader.Take();
        for (auto& [index, item] : ready) {
            ++seen[index];
            EXPECT_EQ(item.path, items[index].path);
            EXPECT_TRUE(item.isPuzzle);
        }
        if (finished) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (std::size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(seen[i], items[i].isFile ? 1 : 0) << items[i].name;
}

} // namespace
} // namespace tg::test
