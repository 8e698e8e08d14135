/*
 * Tests how saving behaves when a write fails or the target is unusual. A write cut short by a
 * file size limit, or a target that cannot be a file, must leave the old bytes and the folder
 * listing as they were. Replacing a file keeps its permissions and keeps a symbolic link a link,
 * and a new file gets its mode from the umask.
 */
#include "PuzzleFileFixture.h"

#include "model/AtomicFile.h"

#include <gtest/gtest.h>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>

namespace tg::test {
namespace {

std::unique_ptr<PuzzleRecord> SmallRecord(const std::string& row) {
    auto record = NewRecord();
    SetRecordClues(*record, {row}, {"1", "1", "1"});
    // The 500-byte comment makes any full file of this record larger than the 100-byte limit used
    // below.
    record->comment = std::string(500, 'x'); // larger than the file size limit below
    return record;
}

// Lets no process write files beyond `bytes` while it lives. The tests run as root, which no
// folder permission stops, but a file size limit binds everyone.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        // The limit in force is saved and SIGXFSZ is ignored, so crossing the limit makes the
        // write fail instead of ending the process. Only the soft limit is lowered, and active_
        // records whether that worked.
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        active_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    bool active() const { return active_; }

  private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
    bool active_ = false;
};

TEST(PuzzleFileSave, FailedWriteLeavesThePreviousFileByteForByte) {
    TempFolder folder;
    const std::string path = (folder / "kept.tsz").string();
    ASSERT_TRUE(WritePuzzleFile(*SmallRecord("3"), path));
    const std::string before = ReadBytes(path);

    {
        FileSizeLimit limit(100);
        ASSERT_TRUE(limit.active());
        // The rewrite must fail. The error carries no message number, and its reason names the
        // target file.
        const Result<> result = WritePuzzleFile(*SmallRecord("1 1"), path);
        EXPECT_FALSE(result);
        EXPECT_EQ(0, result.error().message) << "no numbered text fits; the reason is the text";
        EXPECT_NE(std::string::npos, result.error().reason.find("kept.tsz")) << result.error().reason;
    }
    EXPECT_EQ(before, ReadBytes(path));
    EXPECT_EQ(std::vector<std::string>{"kept.tsz"}, folder.Names()) << "no temporary file stays behind";

    // A record the writer refuses never reaches the disk.
    auto tooLong = SmallRecord("1");
    // A width of 121 is refused by the writer before any file is opened.
    tooLong->recordWidth = 121;
    EXPECT_FALSE(WritePuzzleFile(*tooLong, path));
    EXPECT_EQ(before, ReadBytes(path));
}

TEST(PuzzleFileSave, TargetsThatCannotBeWritten) {
    TempFolder folder;
    WriteBytes(folder / "plain-file", "not a folder");
    std::filesystem::create_directory(folder / "a-folder.tsz");
    for (const auto& target :
         {folder / "plain-file" / "x.tsz", folder / "a-folder.tsz", folder / "missing" / "x.tsz"}) {
        EXPECT_FALSE(WritePuzzleFile(*SmallRecord("1"), target.string())) << target;
    }
    EXPECT_EQ((std::vector<std::string>{"a-folder.tsz", "plain-file"}), folder.Names());
    EXPECT_TRUE(std::filesystem::is_empty(folder / "a-folder.tsz"));
    EXPECT_EQ("not a folder", ReadBytes(folder / "plain-file"));
}

TEST(PuzzleFileSave, ReplacedFileKeepsItsPermissionsAndLinksStayLinks) {
    TempFolder folder;
    const auto path = folder / "shared.tsz";
    WriteBytes(path, "old");
    // The replaced file keeps its 0640 mode instead of taking a new one.
    ASSERT_EQ(0, chmod(path.c_str(), 0640));
    ASSERT_TRUE(WritePuzzleFile(*SmallRecord("2"), path.string()));
    struct stat info {};
    ASSERT_EQ(0, stat(path.c_str(), &info));
    EXPECT_EQ(0640u, info.st_mode & 07777);

    const auto link = folder / "link.tsz";
    // The link is relative. Writing through it must update shared.tsz, leave the link in place,
    // and make the new row "1 1" readable from the real file.
    std::filesystem::create_symlink("shared.tsz", link);
    ASSERT_TRUE(WritePuzzleFile(*SmallRecord("1 1"), link.string()));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    FileSummary summary;
    auto record = NewRecord();
    ASSERT_TRUE(ReadFileSummary(path.string(), summary));
    ASSERT_TRUE(ReadPuzzleFile(summary, *record));
    EXPECT_EQ((std::vector<ClueToken>{1, 1}), Tokens(record->SolutionRowClues[0]));
}

TEST(PuzzleFileSave, NewFileFollowsTheUmask) {
    TempFolder folder;
    // The umask is set only around the call. With 027 the new file can have no group-write or
    // other bits, and 0640 is expected.
    const mode_t previous = umask(027);
    const std::string error = WriteFileAtomically((folder / "new.txt").string(), "text");
    umask(previous);
    EXPECT_EQ("", error);
    struct stat info {};
    ASSERT_EQ(0, stat((folder / "new.txt").c_str(), &info));
    EXPECT_EQ(0640u, info.st_mode & 07777);
}

} // namespace
} // namespace tg::test
