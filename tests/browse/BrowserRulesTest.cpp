/*
 * Checks the file browser's rules on real files in a scratch folder: which new names are refused,
 * what happens when a target already exists, and that failed copies, renames and new folders leave
 * existing entries untouched.
 */
#include "BrowseFixture.h"

#include "browse/BrowserRules.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tg::test {
namespace {

namespace fs = std::filesystem;

// The whole file as bytes; empty when it cannot be opened.
std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(BrowserRules, NamesThatCannotBeMade) {
    EXPECT_EQ(NameFault("Новая папка"), "");
    EXPECT_EQ(NameFault("a.b.tsz"), "");
    // An empty result means the name is accepted. The refused cases include an embedded NUL, which
    // needs the length-taking constructor to survive, and a 256-character name.
    for (const std::string& bad : {std::string(), std::string("."), std::string(".."), std::string("a/b"),
                                   std::string("a\0b", 3), std::string(256, 'x')})
        EXPECT_NE(NameFault(bad), "") << bad;
}

TEST(BrowserRules, DecisionOnAnExistingTarget) {
    EXPECT_EQ(ActionForTarget(false, false, false), TargetAction::Write);
    EXPECT_EQ(ActionForTarget(true, false, true), TargetAction::Ask);
    EXPECT_EQ(ActionForTarget(true, false, false), TargetAction::Refuse);
    EXPECT_EQ(ActionForTarget(true, true, true), TargetAction::Refuse);
    // The extension is added unless the name already ends in it, in any case. "v1.2" still gets
    // one because ".2" is not that extension.
    EXPECT_EQ(SaveTarget("/p", "house"), "/p/house.tsz");
    EXPECT_EQ(SaveTarget("/p", "house.TSZ"), "/p/house.TSZ");
    EXPECT_EQ(SaveTarget("/p", "v1.2"), "/p/v1.2.tsz");
}

TEST(BrowserRules, CopyNeverReplaces) {
    ScratchFolder folder;
    fs::create_directory(folder.path() / "into");
    WriteFile(folder.path() / "a.tsz", "new");
    ASSERT_TRUE(CopyIntoFolder(folder / "a.tsz", folder / "into"));
    EXPECT_EQ(Read(folder.path() / "into" / "a.tsz"), "new");

    WriteFile(folder.path() / "a.tsz", "newer");
    const Result<> again = CopyIntoFolder(folder / "a.tsz", folder / "into");
    ASSERT_FALSE(again);
    // rfind at position 0 only checks that the message begins with this text; whatever follows is
    // not checked.
    EXPECT_EQ(again.error().reason.rfind("Can't copy a file ' a.tsz ' to folder: \n" + (folder / "into"), 0),
              0u);
    EXPECT_EQ(Read(folder.path() / "into" / "a.tsz"), "new");
    // Copying a file into the folder it already lies in fails, as does copying one that does not
    // exist.
    EXPECT_FALSE(CopyIntoFolder(folder / "a.tsz", folder.path().string()));
    EXPECT_FALSE(CopyIntoFolder(folder / "gone.tsz", folder / "into"));
    // Nothing but the one copy was left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path() / "into"), fs::directory_iterator()), 1);
}

TEST(BrowserRules, RenameAsksBeforeReplacing) {
    ScratchFolder folder;
    WriteFile(folder.path() / "a.tsz", "A");
    WriteFile(folder.path() / "b.tsz", "B");
    fs::create_directory(folder.path() / "dir");
    // With the last argument false, an existing target is refused; even with it true, a folder is
    // not replaced. b.tsz keeps its content.
    EXPECT_FALSE(RenameEntry(folder / "a.tsz", folder / "b.tsz", false));
    EXPECT_FALSE(RenameEntry(folder / "a.tsz", folder / "dir", true));
    EXPECT_EQ(Read(folder.path() / "b.tsz"), "B");
    // A name differing only in case is accepted. The replacing rename then moves A's content over
    // b.tsz, and A.tsz is gone.
    ASSERT_TRUE(RenameEntry(folder / "a.tsz", folder / "A.tsz", false));
    ASSERT_TRUE(RenameEntry(folder / "A.tsz", folder / "b.tsz", true));
    EXPECT_EQ(Read(folder.path() / "b.tsz"), "A");
    EXPECT_FALSE(fs::exists(folder.path() / "A.tsz"));
    EXPECT_FALSE(RenameEntry(folder / "gone.tsz", folder / "c.tsz", false));
}

TEST(BrowserRules, NewFolder) {
    ScratchFolder folder;
    ASSERT_TRUE(CreateFolder(folder.path().string(), "Новая папка"));
    EXPECT_TRUE(fs::is_directory(folder.path() / "Новая папка"));
    // A second folder of the same name, a name with a slash and a missing parent folder all fail.
    EXPECT_FALSE(CreateFolder(folder.path().string(), "Новая папка"));
    EXPECT_FALSE(CreateFolder(folder.path().string(), "a/b"));
    EXPECT_FALSE(CreateFolder((folder.path() / "missing").string(), "x"));
}

} // namespace
} // namespace tg::test
