/*
 * Checks how puzzle files are summarised and how a folder is listed and sorted. Each case writes
 * texts built by PuzzleText into a ScratchFolder and reads them back through ReadItemSummary,
 * either directly in Summarize or inside ListFolderWithSummaries. It then compares kind, status,
 * symbol text, size, comment and picture, or the order of names. The Listing fixture builds one
 * folder of mixed entries, hidden ones and unfollowable links included, shared by the listing and
 * sorting cases.
 */
#include "BrowseFixture.h"

#include "browse/FolderListing.h"
#include "browse/ItemOrder.h"
#include "browse/SymbolsText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <unistd.h>

namespace tg::test {
namespace {

namespace fs = std::filesystem;

// Writes the text and summarises it as a file item, the way a listing would, so each case only
// supplies the text.
FileItem Summarize(const ScratchFolder& folder, const std::string& name, const std::string& text) {
    WriteFile(folder.path() / name, text);
    FileItem item;
    item.path = folder / name;
    item.name = name;
    item.isFile = true;
    ReadItemSummary(item);
    return item;
}

std::vector<std::string> Names(const std::vector<FileItem>& items) {
    std::vector<std::string> names;
    for (const auto& item : items)
        names.push_back(item.name);
    return names;
}

// The solving status and kind of a file, from its run values, its symbols, its size and its
// certificate.
TEST(FileStatus, FollowsTheRunAndTheSymbolicSizeRule) {
    // Kind 1 is plain, 2 has symbols and 8 has a damaged certificate. Status follows the run pair:
    // 3 logic solved, 4 search solved, 5 for CURRUN 3, 6 cells left or error, 0 stopped or never
    // run. Above 20, a position or size symbol forces 8 whatever the run; X alone, or exactly 20,
    // keeps the run's status.
    struct Case {
        const char* what;
        int size;
        const char* clue;
        const char* keys;
        int kind, status;
    } cases[] = {
        {"never solved", 2, "1", "", 1, 0},
        {"logic run, solved", 2, "1", "[CURRUN]=1\r\n[RESULTRUN]=2\r\n", 1, 3},
        {"search, solved", 2, "1", "[CURRUN]=2\r\n[RESULTRUN]=2\r\n", 1, 4},
        {"variant search", 2, "1", "[CURRUN]=3\r\n[RESULTRUN]=1\r\n", 1, 5},
        {"logic run, cells left", 2, "1", "[CURRUN]=1\r\n[RESULTRUN]=1\r\n", 1, 6},
        {"search, error", 2, "1", "[CURRUN]=2\r\n[RESULTRUN]=3\r\n", 1, 6},
        {"stopped", 2, "1", "[CURRUN]=1\r\n[RESULTRUN]=0\r\n", 1, 0},
        {"symbolic, solved", 3, "X", "[CURRUN]=1\r\n[RESULTRUN]=2\r\n", 2, 3},
        {"X only over 20", 21, "X", "[CURRUN]=1\r\n[RESULTRUN]=2\r\n", 2, 3},
        {"position over 20", 21, "<", "[CURRUN]=1\r\n[RESULTRUN]=2\r\n", 2, 8},
        {"size over 20", 21, "+-", "", 2, 8},
        {"numbered position over 20", 21, "<3", "", 2, 8},
        {"position at 20", 20, "<", "[CURRUN]=1\r\n[RESULTRUN]=2\r\n", 2, 3},
        {"damaged certificate", 3, "X", "[CLOSED]=31415926\r\n", 8, 0},
    };
    ScratchFolder folder;
    for (const Case& c : cases) {
        // Only the rows carry the clue under test. The columns are all plain "1", so the square's
        // size alone decides the size rule.
        PuzzleSpec spec{.rows = Lines(c.size, c.clue), .columns = Lines(c.size, "1"), .keys = c.keys};
        const FileItem item = Summarize(folder, "p.tsz", PuzzleText(spec));
        EXPECT_TRUE(item.isPuzzle) << c.what << ": " << item.problem;
        EXPECT_EQ(item.kind, c.kind) << c.what;
        EXPECT_EQ(item.status, c.status) << c.what;
    }
}

TEST(FileStatus, StatusPictureByKindAndStatus) {
    struct Case {
        int kind, status, picture;
    } cases[] = {{1, 3, 0}, {1, 4, 1}, {1, 6, 3}, {1, 7, 3}, {1, 0, 2}, {1, 5, 2}, {2, 5, 6},
                 {2, 6, 6}, {2, 4, 5}, {2, 3, 4}, {2, 0, 4}, {2, 8, 7}, {1, 8, 7}, {8, 0, 7}};
    // Status 8 gives picture 7 for either kind, as does kind 8. A plain puzzle gives 0 for a logic
    // solve, 1 for a search solve, 3 for 6 or 7, and 2 otherwise. A symbolic one gives 4 to 6.
    for (const Case& c : cases)
        EXPECT_EQ(StatusPicture(c.kind, c.status), c.picture) << c.kind << "/" << c.status;
}

TEST(FileSummaryText, SymbolsSizeCommentAndPicture) {
    struct Case {
        std::vector<std::string> rows, columns;
        const char* symbols;
    } cases[] = {
        {{"1", "1"}, {"1", "1"}, ""},
        {{"X X", "X"}, {"*", "1"}, "2X, 1 *"},
        {{"< <3", "+- <"}, {"1", "*"}, "1P, 1S, 1PD, 1 *"},
        {{"<3 <4 <5", "X"}, {"<+-", "1"}, "1X, 1P, 1S, 3PD, "},
    };
    ScratchFolder folder;
    for (const Case& c : cases) {
        const FileItem item = Summarize(folder, "s.tsz", PuzzleText({.rows = c.rows, .columns = c.columns}));
        EXPECT_EQ(item.symbols, c.symbols);
    }

    // Three rows and four columns: the size text reads columns first as "4x3", and the picture has
    // 12 cells, only the first set.
    PuzzleSpec spec{.rows = {"1", "", ""},
                    .columns = {"1", "", "", ""},
                    .comment = "Первая строка\r\nвторая",
                    .picture = true};
    const FileItem item = Summarize(folder, "Мой кот.tsz", PuzzleText(spec));
    // A puzzle's name loses its extension. The comment, stored in code page 1251 with CRLF, comes
    // back as UTF-8 with bare newlines.
    EXPECT_EQ(item.name, "Мой кот");
    EXPECT_EQ(item.sizeText, "4x3");
    EXPECT_EQ(item.comment, "Первая строка\nвторая");
    EXPECT_EQ(FirstCommentLine(item.comment), "Первая строка");
    ASSERT_TRUE(item.hasPicture);
    EXPECT_EQ(item.picture, (std::vector<std::uint8_t>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

// Names that promise a puzzle but are none are ordinary files under their whole name.
TEST(FileSummaryText, ForeignAndDamagedFilesAreOrdinary) {
    ScratchFolder folder;
    const FileItem foreign = Summarize(folder, "foreign.tsz", "GIF89a not a puzzle");
    // Content that is not a puzzle keeps the whole name with its extension and gets a problem
    // text. The same holds for an item whose file does not exist.
    EXPECT_FALSE(foreign.isPuzzle);
    EXPECT_EQ(foreign.name, "foreign.tsz");
    EXPECT_NE(foreign.problem, "");
    const FileItem empty = Summarize(folder, "empty.tsz", "");
    EXPECT_FALSE(empty.isPuzzle);

    FileItem vanished;
    vanished.path = folder / "gone.tsz";
    vanished.name = "gone";
    vanished.isFile = true;
    ReadItemSummary(vanished);
    EXPECT_FALSE(vanished.isPuzzle);
    EXPECT_NE(vanished.problem, "");
}

class Listing : public ::testing::Test {
  protected:
    // Two visible folders, a hidden one, three puzzles of different sizes and kinds, a picture, a
    // file named like a puzzle that is none, a hidden temporary file, a link to a missing file and
    // a link to itself.
    void SetUp() override {
        fs::create_directory(folder.path() / "b folder");
        fs::create_directory(folder.path() / "Архив");
        fs::create_directory(folder.path() / ".hidden");
        WriteFile(folder.path() / "big.tsz", PuzzleText({.rows = Lines(10, "1"), .columns = Lines(10, "1")}));
        WriteFile(folder.path() / "Small.TSZ", PuzzleText({.rows = Lines(2, "1"), .columns = Lines(3, "1")}));
        WriteFile(folder.path() / "mid.tsz", PuzzleText({.rows = Lines(5, "X"),
                                                         .columns = Lines(5, "1"),
                                                         .keys = "[CURRUN]=1\r\n[RESULTRUN]=2\r\n"}));
        WriteFile(folder.path() / "picture.png", "PNG");
        WriteFile(folder.path() / "alien.tsz", "not a puzzle");
        WriteFile(folder.path() / ".save-temp.tsz", "");
        fs::create_symlink(folder.path() / "nowhere.tsz", folder.path() / "broken.tsz");
        fs::create_symlink(folder.path() / "loop.tsz", folder.path() / "loop.tsz");
    }
    ScratchFolder folder;
};

TEST_F(Listing, FoldersFirstThenPuzzlesThenOtherFiles) {
    const auto listing = ListFolderWithSummaries(folder.path().string(), false, SortNameUp);
    ASSERT_TRUE(listing) << listing.error().reason;
    // Folders come first, then puzzles without their extension ("Small.TSZ" too), then other
    // files. Names ignore case, and Latin sorts before Cyrillic. Dot entries never appear;
    // picture.png appears only with the second argument true.
    EXPECT_EQ(Names(listing.value().items),
              (std::vector<std::string>{"b folder", "Архив", "big", "mid", "Small", "alien.tsz"}));
    // Unfollowable links are reported with a reason instead of being listed. Their order is not
    // fixed, so they are sorted before comparing.
    std::vector<std::string> skipped = listing.value().skipped;
    std::sort(skipped.begin(), skipped.end());
    EXPECT_EQ(skipped,
              (std::vector<std::string>{"broken.tsz: a link to nothing", "loop.tsz: a link in a loop"}));

    const auto all = ListFolderWithSummaries(folder.path().string(), true, SortNameDown);
    ASSERT_TRUE(all);
    // Descending order reverses each group on its own, the other files included, while the groups
    // keep their places.
    EXPECT_EQ(Names(all.value().items), (std::vector<std::string>{"Архив", "b folder", "Small", "mid", "big",
                                                                  "picture.png", "alien.tsz"}));
}

// Sizes: 10x10, 3x2, 5x5. A second press turns the order round; folders stay in front in name order.
TEST_F(Listing, SortingBySizeTwiceReverses) {
    auto listing = ListFolderWithSummaries(folder.path().string(), false, SortNameUp);
    ASSERT_TRUE(listing);
    auto& items = listing.value().items;
    int mode = PressSort(SortNameUp, SortSizeUp);
    SortItems(items, mode);
    EXPECT_EQ(Names(items),
              (std::vector<std::string>{"b folder", "Архив", "Small", "mid", "big", "alien.tsz"}));
    mode = PressSort(mode, SortSizeUp);
    EXPECT_EQ(mode, SortSizeDown);
    SortItems(items, mode);
    EXPECT_EQ(Names(items),
              (std::vector<std::string>{"b folder", "Архив", "big", "mid", "Small", "alien.tsz"}));
    // Type: the plain ones (kind 1) before the symbolic one, ties by name.
    mode = PressSort(mode, SortTypeUp);
    SortItems(items, mode);
    EXPECT_EQ(Names(items),
              (std::vector<std::string>{"b folder", "Архив", "big", "Small", "mid", "alien.tsz"}));
    // A second press on the same column flips its direction either way; a press on another column
    // starts it ascending.
    EXPECT_EQ(PressSort(SortTypeUp, SortTypeUp), SortTypeDown);
    EXPECT_EQ(PressSort(SortTypeDown, SortTypeUp), SortTypeUp);
    EXPECT_EQ(PressSort(SortSizeDown, SortNameUp), SortNameUp);
}

TEST_F(Listing, OnlySubfoldersInAFolderOfPictures) {
    ScratchFolder pictures;
    fs::create_directory(pictures.path() / "sub");
    WriteFile(pictures.path() / "a.png", "PNG");
    WriteFile(pictures.path() / "b.jpg", "JPG");
    const auto listing = ListFolderWithSummaries(pictures.path().string(), false, SortNameUp);
    ASSERT_TRUE(listing);
    // With the second argument false, the png and jpg files are left out, and only the subfolder
    // is listed.
    EXPECT_EQ(Names(listing.value().items), (std::vector<std::string>{"sub"}));
}

TEST_F(Listing, AFolderThatCannotBeReadSaysWhich) {
    const auto missing = ListFolder((folder.path() / "no such").string(), false);
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().reason.find("no such"), std::string::npos);
    // Folder permissions do not stop root, so the locked case is skipped there. The missing-folder
    // check comes first so it still runs for root.
    if (geteuid() == 0) GTEST_SKIP() << "root reads every folder";
    fs::permissions(folder.path() / "b folder", fs::perms::none);
    const auto locked = ListFolder((folder.path() / "b folder").string(), false);
    // Permissions are restored before the check, so a failure cannot leave behind a folder the
    // scratch cleanup cannot remove.
    fs::permissions(folder.path() / "b folder", fs::perms::owner_all);
    EXPECT_FALSE(locked);
}

TEST(NameOrder, IgnoresCaseInLatinAndCyrillic) {
    EXPECT_EQ(CompareNames("abc", "ABD"), -1);
    EXPECT_EQ(CompareNames("Яблоко", "арбуз"), 1);
    // "ё" and "Ё" are not treated as equal, yet "ёжик" still sorts before "ЁЖИКИ". A name that is
    // a prefix of another sorts first.
    EXPECT_EQ(CompareNames("ёж", "Ёж") != 0, true);
    EXPECT_LT(CompareNames("ёжик", "ЁЖИКИ"), 0);
    EXPECT_LT(CompareNames("a", "ab"), 0);
}

} // namespace
} // namespace tg::test
