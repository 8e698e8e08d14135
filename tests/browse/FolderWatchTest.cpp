#include "BrowseFixture.h"

#include "browse/FolderWatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace tg::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Relative(const ScratchFolder& root, std::vector<std::string> folders) {
    for (std::string& f : folders)
        f = f == root.path().string() ? "." : fs::path(f).lexically_relative(root.path()).string();
    return folders;
}

// The shown folder comes first and the nearest folders before deeper ones, so that a limit keeps
// what the list shows; hidden folders, files and links to folders are not watched.
TEST(FoldersToWatch, WalksTheTreeBreadthFirstWithoutHiddenFoldersOrLinks) {
    ScratchFolder root;
    fs::create_directories(root.path() / "a/deep/deeper");
    fs::create_directories(root.path() / "b");
    fs::create_directories(root.path() / ".cache/inside");
    WriteFile(root.path() / "a/puzzle.tsz", "x");
    fs::create_directory_symlink(root.path(), root.path() / "b/loop");

    std::vector<std::string> all = Relative(root, FoldersToWatch(root.path().string()));
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(all[0], ".");
    std::sort(all.begin() + 1, all.begin() + 3); // the order of a folder's entries is the disk's
    EXPECT_EQ(all, (std::vector<std::string>{".", "a", "b", "a/deep", "a/deep/deeper"}));

    const std::vector<std::string> capped = Relative(root, FoldersToWatch(root.path().string(), 3));
    ASSERT_EQ(capped.size(), 3u);
    EXPECT_EQ(capped[0], ".");
    EXPECT_TRUE(std::find(capped.begin(), capped.end(), "a/deep") == capped.end());
}

} // namespace
} // namespace tg::test
