/*
 * Tests how files are saved: first the pure decision `PlanSave`, which maps facts about the target
 * and the user's consent to a method or a refusal. Then `SaveFile` runs against real targets in a
 * temporary folder (pipes, folders, link chains and loops, read-only files and folders, hard
 * links, long names). A refused save must leave every name in the folder as it was, and no
 * temporary may stay behind. Then come tests for owner and group kept under root, for naming and
 * cleaning the temporaries, and for a save process killed part way, which must still leave one
 * whole text.
 */
#include "PuzzleFileFixture.h"

#include "model/AtomicFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <random>
#include <thread>

#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tg::test {
namespace {

namespace fs = std::filesystem;

// Uses `lstat`, so a link is described itself rather than the file it leads to; the checks rely on
// this to see that a link or pipe is still what it was.
struct stat StatOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(0, lstat(path.c_str(), &info)) << path;
    return info;
}

// Each variant below changes one or two facts of `plain`, so a case shows which fact, or which
// pair, decides the plan.
TEST(SavePlanTable, FactsDecideTheWay) {
    using M = SaveMethod;
    using P = SaveProblem;
    const SaveTargetFacts plain{.exists = true};
    // Returns a copy of `plain` with `change` applied, keeping each variant independent of the
    // others.
    const auto with = [&](auto change) {
        SaveTargetFacts facts = plain;
        change(facts);
        return facts;
    };
    const SaveConsent none{};
    const SaveConsent readOnly{.readOnly = true};
    const SaveConsent inPlace{.inPlace = true};
    // Consent to both a read-only target and an in-place write.
    const SaveConsent both{.readOnly = true, .inPlace = true};
    const auto notRegular = with([](auto& f) { f.regular = false; });
    const auto locked = with([](auto& f) { f.writable = false; });
    const auto links = with([](auto& f) { f.severalLinks = true; });
    const auto foreign = with([](auto& f) { f.ownerKeptByRename = false; });
    const auto closedFolder = with([](auto& f) { f.folderTakesNewFiles = false; });
    const auto lockedInClosedFolder = with([](auto& f) {
        f.writable = false;
        f.folderTakesNewFiles = false;
    });
    const auto linksInClosedFolder = with([](auto& f) {
        f.severalLinks = true;
        f.folderTakesNewFiles = false;
    });
    // Order matters: "read-only asked first" and "read-only then closed folder" share the same
    // facts, so read-only is refused with only `inPlace` given, and with only `readOnly` given the
    // closed folder refuses next.
    const struct {
        const char* name;
        SaveTargetFacts facts;
        SaveConsent consent;
        SavePlan plan;
    } cases[] = {
        {"new file", SaveTargetFacts{}, none, {M::Replace}},
        {"new file, closed folder",
         SaveTargetFacts{.folderTakesNewFiles = false},
         both,
         {M::Refuse, P::Failed}},
        {"plain file", plain, none, {M::Replace}},
        {"pipe or device, whatever the consent", notRegular, both, {M::Refuse, P::NotRegular}},
        {"read-only", locked, inPlace, {M::Refuse, P::ReadOnly}},
        {"read-only, allowed", locked, readOnly, {M::Replace}},
        {"hard links", links, none, {M::InPlaceWithBackup}},
        {"owner a new file cannot keep", foreign, none, {M::InPlaceWithBackup}},
        {"closed folder", closedFolder, readOnly, {M::Refuse, P::NoRename}},
        {"closed folder, allowed", closedFolder, inPlace, {M::InPlace}},
        {"hard links in a closed folder", linksInClosedFolder, none, {M::Refuse, P::NoRename}},
        {"read-only asked first", lockedInClosedFolder, inPlace, {M::Refuse, P::ReadOnly}},
        {"read-only then closed folder", lockedInClosedFolder, readOnly, {M::Refuse, P::NoRename}},
        {"both allowed", lockedInClosedFolder, both, {M::InPlace}},
    };
    for (const auto& c : cases) {
        // `PlanSave` works on facts alone, so these cases need no file system and also run as
        // root.
        const SavePlan plan = PlanSave(c.facts, c.consent);
        EXPECT_EQ(c.plan.method, plan.method) << c.name;
        EXPECT_EQ(c.plan.problem, plan.problem) << c.name;
    }
}

// One target on a real file system: how the folder is laid out, what the save is allowed, how it
// ends, and what must hold afterwards. Refused saves must leave every name as it was.
struct TargetCase {
    const char* name;
    std::function<std::string(const TempFolder&)> setUp; // returns the path to save to
    SaveConsent consent;
    SaveProblem problem;
    std::function<void(const TempFolder&)> check;
    bool needsPermissions = false; // root passes every permission check
};

// Old and new texts differ, so a check can tell whether a save went through or left the file as it
// was.
constexpr const char* kOld = "old text\r\n";
constexpr const char* kNew = "new text\r\n";

// A failed `ASSERT` here only leaves this helper; the case goes on and fails on its own checks.
void MakeFifo(const fs::path& path) {
    ASSERT_EQ(0, mkfifo(path.c_str(), 0644)) << path;
}

void ExpectFifo(const fs::path& path) {
    EXPECT_TRUE(S_ISFIFO(StatOf(path).st_mode)) << path << " is still a pipe";
}

// Built once and kept in a static, since every case is a fixed recipe that gets its own folder
// when it runs.
const std::vector<TargetCase>& TargetCases() {
    static const std::vector<TargetCase> cases = {
        {"named pipe",
         [](const TempFolder& f) {
             MakeFifo(f / "pipe.tsz");
             return (f / "pipe.tsz").string();
         },
         {},
         SaveProblem::NotRegular,
         [](const TempFolder& f) { ExpectFifo(f / "pipe.tsz"); }},
        // As /dev/stdout is, inside a shell block whose output goes to a pipe.
        {"link to a pipe",
         [](const TempFolder& f) {
             MakeFifo(f / "pipe");
             // The link target "pipe" is relative, so it resolves in the link's own folder.
             fs::create_symlink("pipe", f / "stdout");
             return (f / "stdout").string();
         },
         {.readOnly = true, .inPlace = true},
         SaveProblem::NotRegular,
         [](const TempFolder& f) {
             ExpectFifo(f / "pipe");
             EXPECT_TRUE(fs::is_symlink(f / "stdout"));
         }},
        {"folder",
         [](const TempFolder& f) {
             fs::create_directory(f / "dir.tsz");
             return (f / "dir.tsz").string();
         },
         {},
         SaveProblem::NotRegular,
         [](const TempFolder& f) { EXPECT_TRUE(fs::is_empty(f / "dir.tsz")); }},
        {"link to nothing gets its file, the link stays",
         [](const TempFolder& f) {
             fs::create_directory(f / "sub");
             // A dangling link into an existing folder: the save must create `sub/real.tsz`
             // through the link, not replace the link with a file.
             fs::create_symlink("sub/real.tsz", f / "link.tsz");
             return (f / "link.tsz").string();
         },
         {},
         SaveProblem::None,
         [](const TempFolder& f) {
             EXPECT_TRUE(fs::is_symlink(f / "link.tsz"));
             EXPECT_EQ(kNew, ReadBytes(f / "sub" / "real.tsz"));
         }},
        {"chain of relative links",
         [](const TempFolder& f) {
             fs::create_directory(f / "b");
             WriteBytes(f / "c.tsz", kOld);
             fs::create_symlink("../c.tsz", f / "b" / "rel.tsz"); // relative to b/, not to the start
             fs::create_symlink("b/rel.tsz", f / "a.tsz");
             return (f / "a.tsz").string();
         },
         {},
         SaveProblem::None,
         [](const TempFolder& f) {
             EXPECT_TRUE(fs::is_symlink(f / "a.tsz"));
             EXPECT_TRUE(fs::is_symlink(f / "b" / "rel.tsz"));
             EXPECT_EQ(kNew, ReadBytes(f / "c.tsz"));
             // The link's folder must hold only the link, so no temporary went beside the link
             // instead of beside the real file.
             EXPECT_EQ(std::vector<std::string>{"rel.tsz"}, TempFolder::NamesOf(f / "b"));
         }},
        {"link loop",
         [](const TempFolder& f) {
             // Two links that lead to each other give no file to resolve, so the save fails and
             // both links must stay.
             fs::create_symlink("y.tsz", f / "x.tsz");
             fs::create_symlink("x.tsz", f / "y.tsz");
             return (f / "x.tsz").string();
         },
         {},
         SaveProblem::Failed,
         [](const TempFolder& f) {
             EXPECT_TRUE(fs::is_symlink(f / "x.tsz"));
             EXPECT_TRUE(fs::is_symlink(f / "y.tsz"));
         }},
        // No write bit at all: refused for root too, who could otherwise write it.
        {"read-only file",
         [](const TempFolder& f) {
             WriteBytes(f / "ro.tsz", kOld);
             chmod((f / "ro.tsz").c_str(), 0444);
             return (f / "ro.tsz").string();
         },
         {.inPlace = true},
         SaveProblem::ReadOnly,
         [](const TempFolder& f) {
             EXPECT_EQ(kOld, ReadBytes(f / "ro.tsz"));
             // Only the permission bits (07777) are compared; a refused save leaves the mode at
             // 0444.
             EXPECT_EQ(0444u, StatOf(f / "ro.tsz").st_mode & 07777);
         }},
        {"read-only file, allowed",
         [](const TempFolder& f) {
             WriteBytes(f / "ro.tsz", kOld);
             chmod((f / "ro.tsz").c_str(), 0444);
             return (f / "ro.tsz").string();
         },
         {.readOnly = true},
         SaveProblem::None,
         [](const TempFolder& f) {
             EXPECT_EQ(kNew, ReadBytes(f / "ro.tsz"));
             // With consent the text is replaced, yet the file keeps its read-only mode rather
             // than taking a new file's default.
             EXPECT_EQ(0444u, StatOf(f / "ro.tsz").st_mode & 07777);
         }},
        {"hard link",
         [](const TempFolder& f) {
             WriteBytes(f / "a.tsz", kOld);
             // Two names for one inode: a replace by rename would split them, so the save must
             // write the inode itself.
             fs::create_hard_link(f / "a.tsz", f / "b.tsz");
             return (f / "a.tsz").string();
         },
         {},
         SaveProblem::None,
         [](const TempFolder& f) {
             const struct stat a = StatOf(f / "a.tsz");
             // The same inode number and a link count of 2 show the file was written in place, not
             // swapped for a new one.
             EXPECT_EQ(a.st_ino, StatOf(f / "b.tsz").st_ino);
             EXPECT_EQ(2u, a.st_nlink);
             EXPECT_EQ(kNew, ReadBytes(f / "a.tsz"));
             EXPECT_EQ(kNew, ReadBytes(f / "b.tsz"));
         }},
        {"read-only file with a second name, allowed",
         [](const TempFolder& f) {
             WriteBytes(f / "a.tsz", kOld);
             chmod((f / "a.tsz").c_str(), 0444);
             fs::create_hard_link(f / "a.tsz", f / "b.tsz");
             return (f / "a.tsz").string();
         },
         {.readOnly = true},
         SaveProblem::None,
         [](const TempFolder& f) {
             const struct stat a = StatOf(f / "a.tsz");
             EXPECT_EQ(a.st_ino, StatOf(f / "b.tsz").st_ino);
             EXPECT_EQ(0444u, a.st_mode & 07777);
             EXPECT_EQ(kNew, ReadBytes(f / "b.tsz"));
         }},
        {"250-byte name",
         [](const TempFolder& f) {
             // 246 bytes plus ".tsz" make a 250-byte name, near the usual 255-byte limit, with
             // little room left for a temporary's longer name.
             std::string name(246, 'n');
             name.append(".tsz");
             const fs::path path = f / name;
             WriteBytes(path, kOld);
             return path.string();
         },
         {},
         SaveProblem::None,
         [](const TempFolder& f) { EXPECT_EQ(kNew, ReadBytes(f / (std::string(246, 'n') + ".tsz"))); }},
        {"writable file in a read-only folder",
         [](const TempFolder& f) {
             fs::create_directory(f / "ro");
             WriteBytes(f / "ro" / "w.tsz", kOld);
             // Mode 0555 forbids new names in the folder, so the rename-based save cannot make its
             // temporary there.
             chmod((f / "ro").c_str(), 0555);
             return (f / "ro" / "w.tsz").string();
         },
         {.readOnly = true},
         SaveProblem::NoRename,
         [](const TempFolder& f) {
             EXPECT_EQ(kOld, ReadBytes(f / "ro" / "w.tsz"));
             EXPECT_EQ(std::vector<std::string>{"w.tsz"}, TempFolder::NamesOf(f / "ro"));
             // Writable again, so the temporary folder can be removed afterwards.
             chmod((f / "ro").c_str(), 0755);
         },
         true},
        {"writable file in a read-only folder, allowed in place",
         [](const TempFolder& f) {
             fs::create_directory(f / "ro");
             WriteBytes(f / "ro" / "w.tsz", kOld);
             chmod((f / "ro").c_str(), 0555);
             return (f / "ro" / "w.tsz").string();
         },
         {.inPlace = true},
         SaveProblem::None,
         [](const TempFolder& f) {
             EXPECT_EQ(kNew, ReadBytes(f / "ro" / "w.tsz"));
             chmod((f / "ro").c_str(), 0755);
         },
         true},
        {"new file in a read-only folder",
         [](const TempFolder& f) {
             fs::create_directory(f / "ro");
             chmod((f / "ro").c_str(), 0555);
             return (f / "ro" / "new.tsz").string();
         },
         {.readOnly = true, .inPlace = true},
         SaveProblem::Failed,
         [](const TempFolder& f) {
             // Even with both consents, a new file cannot be made in a folder that takes no names.
             EXPECT_TRUE(fs::is_empty(f / "ro"));
             chmod((f / "ro").c_str(), 0755);
         },
         true},
    };
    return cases;
}

TEST(SaveFileTargets, NothingIsLost) {
    for (const TargetCase& c : TargetCases()) {
        SCOPED_TRACE(c.name);
        // Root passes these permission checks, so the file-system outcome would differ; the plan
        // table already tests the decision.
        if (c.needsPermissions && geteuid() == 0) continue; // the plan table covers the decision
        TempFolder folder;
        const std::string path = c.setUp(folder);
        // Taken before the save, so a refusal can be shown to have created and removed nothing.
        const std::vector<std::string> before = folder.Names();
        const SaveOutcome outcome = SaveFile(path, kNew, c.consent);
        EXPECT_EQ(c.problem, outcome.problem) << outcome.why;
        if (c.problem == SaveProblem::None) {
            EXPECT_EQ("", outcome.why);
        } else {
            EXPECT_FALSE(outcome.why.empty());
            EXPECT_EQ(before, folder.Names()) << "a refused save creates and removes nothing";
        }
        c.check(folder);
        // Names containing ".tg" are taken as the save's temporaries; none may remain after any
        // outcome.
        for (const std::string& name : folder.Names())
            EXPECT_EQ(std::string::npos, name.find(".tg")) << "a temporary stayed behind: " << name;
    }
}

TEST(SaveFileTargets, RefusalsNameTheReason) {
    TempFolder folder;
    MakeFifo(folder / "pipe.tsz");
    // The reason names the kind of file found, here a named pipe.
    EXPECT_EQ("not a regular file (a named pipe)", SaveFile((folder / "pipe.tsz").string(), kNew).why);
    fs::create_symlink("pipe.tsz", folder / "link.tsz");
    // Through a link, the reason names the file the link leads to, not the link.
    EXPECT_NE(std::string::npos, SaveFile((folder / "link.tsz").string(), kNew).why.find("pipe.tsz"))
        << "the file the link leads to is named";
}

// A new file may not be given away by its owner; as root the owner and group stay.
TEST(SaveFileTargets, ReplacedFileKeepsItsOwnerAndGroup) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can make a file of another owner";
    TempFolder folder;
    const fs::path path = folder / "theirs.tsz";
    WriteBytes(path, kOld);
    // Hands the file to another user and group id, which only root may do.
    ASSERT_EQ(0, chown(path.c_str(), 65534, 65534));
    // `SaveFile` gives a result usable as a truth value, true when the save succeeded.
    ASSERT_TRUE(SaveFile(path.string(), kNew));
    EXPECT_EQ(65534u, StatOf(path).st_uid);
    EXPECT_EQ(65534u, StatOf(path).st_gid);
    EXPECT_EQ(kNew, ReadBytes(path));
}

// A file of another owner that we may write (a shared, group-writable file): a new file would be
// ours, so the file itself is written and keeps its owner.
TEST(SaveFileTargets, AnotherOwnersFileIsWrittenInPlace) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can make a file of another owner and become another user";
    TempFolder folder;
    const fs::path path = folder / "shared.tsz";
    WriteBytes(path, kOld);
    ASSERT_EQ(0, chmod(path.c_str(), 0666));
    // A folder open to everyone, so the child running as another user could make new files beside
    // the target.
    ASSERT_EQ(0, chmod(folder.path().c_str(), 0777));
    const struct stat before = StatOf(path);
    // The child gives up root and saves as another user; it cannot give a replacement file root's
    // ownership, so the save must write the file in place.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Exit 2 means the change of user failed, 1 means the save failed, 0 means it succeeded.
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
        _exit(SaveFile(path.string(), kNew) ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status));
    const struct stat after = StatOf(path);
    // Same inode, root still the owner and mode 0666 unchanged together show the file was written,
    // not replaced.
    EXPECT_EQ(before.st_ino, after.st_ino);
    EXPECT_EQ(0u, after.st_uid);
    EXPECT_EQ(0666u, after.st_mode & 07777);
    EXPECT_EQ(kNew, ReadBytes(path));
    EXPECT_EQ(std::vector<std::string>{"shared.tsz"}, folder.Names()) << "the copy beside it is gone";
}

TEST(SaveFileTemporaries, NamesStayWithinTheLimitAndApart) {
    // 251 bytes plus ".tsz" make 255 bytes, the longest name most file systems accept.
    const std::string longName = std::string(251, 'n') + ".tsz"; // 255 bytes, the most there is
    const std::string other = std::string(251, 'n') + ".tsx";
    // The process number and the counter add at most 10 digits each, a dash and ".new".
    EXPECT_LE(TemporaryPrefix(longName).size() + 25, 255u);
    // Names that differ only in their last bytes must still give different prefixes, so two files'
    // temporaries cannot collide.
    EXPECT_NE(TemporaryPrefix(longName), TemporaryPrefix(other));

    // Cut between characters, never inside one.
    std::string cyrillic;
    // Each "Ж" is two bytes in UTF-8, so 125 of them make a 250-byte name the prefix must shorten.
    for (int i = 0; i < 125; ++i)
        cyrillic += "Ж";
    const std::string prefix = TemporaryPrefix(cyrillic);
    // The bytes after the prefix's first one and up to the next dot must be even in count, so the
    // cut fell between two-byte characters.
    EXPECT_EQ(0u, (prefix.find('.', 1) - 1) % 2) << prefix;

    TempFolder folder;
    // Each name is saved twice, so the second save replaces an existing file with a full-length
    // temporary name.
    for (const std::string& name : {longName, other}) {
        ASSERT_TRUE(SaveFile((folder / name).string(), kOld)) << name;
        ASSERT_TRUE(SaveFile((folder / name).string(), kNew)) << name;
        EXPECT_EQ(kNew, ReadBytes(folder / name));
    }
    // Only the two saved files remain; no temporary of either long name is left.
    EXPECT_EQ(2u, folder.Names().size());
}

// Forks a child that exits at once and reaps it, giving a process number that has just ended.
pid_t EndedProcess() {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

// Sets both access and modification times to `seconds` before now.
void SetAge(const fs::path& path, int seconds) {
    timeval times[2] = {};
    gettimeofday(&times[0], nullptr);
    times[0].tv_sec -= seconds;
    times[1] = times[0];
    ASSERT_EQ(0, utimes(path.c_str(), times));
}

// A save removes earlier temporaries of the same file when their process has ended or they are
// old, and keeps everything else.
TEST(SaveFileTemporaries, StaleOnesOfTheSameFileGoAfterASave) {
    TempFolder folder;
    const std::string mine = TemporaryPrefix("a.tsz");
    const std::string dead = std::to_string(EndedProcess());
    // The parent of the test process is running, so its number stands for a live save.
    const std::string alive = std::to_string(getppid());
    const std::vector<std::string> stale = {
        mine + dead + "-0.new",  // a killed save
        mine + dead + "-1.bak",  // a killed save in place
        mine + alive + "-7.new", // too old (below)
    };
    const std::vector<std::string> kept = {
        "a.tsz",
        mine + alive + "-3.new",                    // a save under way in another program
        TemporaryPrefix("b.tsz") + dead + "-0.new", // another file's
        TemporaryPrefix("a.tsz~") + dead + "-0.new",
        mine + dead + "-0.new.mine", // not one of our names
        mine + "x-0.new",
        ".a.tsz.swp",
    };
    for (const auto& name : stale)
        WriteBytes(folder / name, kOld);
    for (const auto& name : kept)
        WriteBytes(folder / name, kOld);
    // Two days old, so this temporary counts as stale although its process is alive.
    SetAge(folder / (mine + alive + "-7.new"), 2 * 24 * 60 * 60);

    ASSERT_TRUE(SaveFile((folder / "a.tsz").string(), kNew));
    // Sorted to match the sorted order that `Names` is compared in.
    std::vector<std::string> expected = kept;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, folder.Names());
}

// Kills a process that saves a large file over and over: the file must always hold one whole
// text, and the temporary the killed save left must go with the next save.
TEST(SaveFileTemporaries, KilledSavesLoseNothing) {
    TempFolder folder;
    const fs::path path = folder / "big.txt";
    // The second text is 7 bytes shorter, so a torn write of either shows up as a size neither
    // text has.
    const std::string texts[2] = {std::string(512 * 1024, 'a'), std::string(512 * 1024 - 7, 'b')};
    ASSERT_TRUE(SaveFile(path.string(), texts[0]));
    std::mt19937 random(14);
    std::uniform_int_distribution<int> delay(0, 20);
    int leftBehind = 0;
    for (int round = 0; round < 30; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child alternates the two texts forever; it only ends when killed below.
            for (unsigned i = 1;; ++i)
                SaveFile(path.string(), texts[i % 2]);
        }
        // A random 0 to 20 ms delay lands the kill at different points of a save.
        std::this_thread::sleep_for(std::chrono::milliseconds(delay(random)));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);

        // After any kill the file must hold one of the two texts whole.
        const std::string now = ReadBytes(path);
        ASSERT_TRUE(now == texts[0] || now == texts[1])
            << "round " << round << ": " << now.size() << " bytes";
        // Counts rounds in which the kill left a temporary, so it can be reported.
        if (folder.Names().size() > 1) ++leftBehind;
        // The next save must clean up whatever the killed save left, so the folder holds only the
        // file again.
        ASSERT_TRUE(SaveFile(path.string(), texts[round % 2]));
        EXPECT_EQ(std::vector<std::string>{"big.txt"}, folder.Names()) << "round " << round;
    }
    RecordProperty("temporaries left by kills", leftBehind);
}

} // namespace
} // namespace tg::test
