/*
 * Checks `ReadRegularFile` against real files, links, a folder, a named pipe and a device. A read
 * only succeeds for a regular file, reached directly or through a link, whose size is within the
 * byte limit. Every other outcome comes back as a status with a reason and no bytes. A short test
 * checks the size texts that `ByteSizeText` builds.
 */
#include "model/RegularFile.h"

#include "PuzzleFileFixture.h" // TempFolder

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>

namespace tg::test {
namespace {

namespace fs = std::filesystem;

TEST(RegularFile, ReadsOnlyRegularFilesWithinTheLimit) {
    TempFolder folder;
    { std::ofstream(folder / "puzzle.tsz", std::ios::binary) << "abc\r\ndef"; }
    fs::create_symlink(folder / "puzzle.tsz", folder / "link.tsz");
    // The link leads to a name that does not exist, so reading through it must report `Missing`
    // like a plain absent file.
    fs::create_symlink(folder / "gone.tsz", folder / "dangling.tsz");
    fs::create_directory(folder / "folder");
    ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0600), 0);

    struct Case {
        std::string path;
        std::size_t limit;
        FileRead status;
        std::string bytes;
    };
    const Case cases[] = {
        {(folder / "puzzle.tsz").string(), 100, FileRead::Done, "abc\r\ndef"},
        {(folder / "link.tsz").string(), 100, FileRead::Done, "abc\r\ndef"},
        {(folder / "puzzle.tsz").string(), 8, FileRead::Done, "abc\r\ndef"},
        {(folder / "puzzle.tsz").string(), 7, FileRead::TooLarge, ""},
        {(folder / "missing.tsz").string(), 100, FileRead::Missing, ""},
        {(folder / "dangling.tsz").string(), 100, FileRead::Missing, ""},
        {(folder / "folder").string(), 100, FileRead::NotRegular, ""},
        // A pipe without a writer would block an ordinary open forever.
        {(folder / "pipe").string(), 100, FileRead::NotRegular, ""},
        {"/dev/zero", 100, FileRead::NotRegular, ""},
        {"", 100, FileRead::Missing, ""},
    };
    for (const Case& c : cases) {
        // Names the path and limit in any failure, since many cases share one loop.
        SCOPED_TRACE(c.path + " limit " + std::to_string(c.limit));
        const FileBytes read = ReadRegularFile(c.path, c.limit);
        EXPECT_EQ(read.status, c.status);
        EXPECT_EQ(read.bytes, c.bytes);
        // A reason text is present exactly when the read did not succeed.
        EXPECT_EQ(read.why.empty(), c.status == FileRead::Done);
    }
}

// For example, 1 << 20 is 1048576 bytes and reads "1 MB", 64 * 1024 reads "64 KB", and 300 stays
// in bytes.
TEST(RegularFile, SizeTexts) {
    EXPECT_EQ(ByteSizeText(1u << 20), "1 MB");
    EXPECT_EQ(ByteSizeText(64 * 1024), "64 KB");
    EXPECT_EQ(ByteSizeText(300), "300 bytes");
}

} // namespace
} // namespace tg::test
