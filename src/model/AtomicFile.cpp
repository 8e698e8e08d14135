#include "model/AtomicFile.h"

#include "model/RegularFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tg {
namespace {

namespace fs = std::filesystem;

// A chain of links longer than this is a loop, as the system itself judges.
constexpr int kMaxLinkHops = 40;
// The part of a file's name copied into its temporaries: with the hash, the process number and
// the counter the name stays well within the 255 bytes a name may have.
constexpr std::size_t kNamePartBytes = 190;
// A temporary of a process that still runs is left alone unless it is older than this.
constexpr std::time_t kStaleSeconds = 24 * 60 * 60;
// The old text of a file written in place is held in memory to restore it on failure.
constexpr std::size_t kMaxInPlaceBytes = 256u * 1024 * 1024;

std::string ErrorText(int error) {
    return std::error_code(error, std::generic_category()).message();
}

SaveOutcome Failure(SaveProblem problem, std::string why) {
    return SaveOutcome{problem, std::move(why)};
}

SaveOutcome SystemFailure(const std::string& step, int error) {
    return Failure(SaveProblem::Failed, step + ": " + ErrorText(error));
}

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a plain file";
}

// The file a chain of links ends at; a relative link is read from the link's own folder. A name
// that does not exist (a link to nothing included) ends the chain: that is the file to create.
bool FollowLinks(const std::string& path, fs::path& target, std::string& why) {
    target = path;
    for (int hop = 0;; ++hop) {
        struct stat info {};
        if (lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return true;
        if (hop == kMaxLinkHops) {
            why = "too many links in a row (a loop?)";
            return false;
        }
        std::vector<char> buffer(static_cast<std::size_t>(std::max<off_t>(info.st_size, PATH_MAX)) + 1);
        const ssize_t length = readlink(target.c_str(), buffer.data(), buffer.size());
        if (length < 0 || static_cast<std::size_t>(length) >= buffer.size()) {
            why = "cannot read the link " + target.string();
            return false;
        }
        const fs::path next(std::string(buffer.data(), static_cast<std::size_t>(length)));
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
}

bool InOurGroups(gid_t group) {
    if (group == getegid()) return true;
    const int count = getgroups(0, nullptr);
    if (count <= 0) return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    const int got = getgroups(count, groups.data());
    return got > 0 && std::find(groups.begin(), groups.begin() + got, group) != groups.begin() + got;
}

bool CanWrite(const fs::path& path, int mode) {
    return faccessat(AT_FDCWD, path.c_str(), mode, AT_EACCESS) == 0;
}

std::uint64_t NameHash(std::string_view name) {
    std::uint64_t hash = 14695981039346656037ull; // FNV-1a
    for (const char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

bool WriteAll(int fd, std::string_view contents) {
    const char* data = contents.data();
    std::size_t left = contents.size();
    while (left > 0) {
        const ssize_t written = write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

void SyncFolder(const fs::path& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// A new hidden file beside the target, named so that no other writer picks it at the same moment
// and so that a later save can tell that it is ours and whose it was.
int CreateTemporary(const fs::path& folder, const std::string& fileName, const char* ending,
                    fs::path& temporary) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = folder / (TemporaryPrefix(fileName) + std::to_string(getpid()) + "-" +
                              std::to_string(counter.fetch_add(1)) + ending);
        const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

bool CannotCreateHere(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
}

// Our temporaries of this file that nobody is writing any more: their process is gone (a killed
// save) or they are too old to belong to a save still under way. Anything else is left alone.
void RemoveStaleTemporaries(const fs::path& folder, const std::string& fileName) {
    const std::string prefix = TemporaryPrefix(fileName);
    const std::time_t now = std::time(nullptr);
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(prefix)) continue;
        std::string_view rest = std::string_view(name).substr(prefix.size());
        if (!rest.ends_with(".new") && !rest.ends_with(".bak")) continue;
        rest.remove_suffix(4);
        const std::size_t dash = rest.find('-');
        if (dash == std::string_view::npos || dash == 0 || dash + 1 == rest.size()) continue;
        if (rest.find_first_not_of("0123456789-") != std::string_view::npos ||
            rest.find('-', dash + 1) != std::string_view::npos)
            continue;
        long long pid = 0;
        std::from_chars(rest.data(), rest.data() + dash, pid);

        struct stat info {};
        if (lstat(it->path().c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        const bool old = now - info.st_mtime > kStaleSeconds;
        bool gone = false;
        if (pid != getpid())
            gone = pid <= 0 || pid > INT_MAX || (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
        if (gone || old) unlink(it->path().c_str());
    }
}

struct Target {
    fs::path path;
    fs::path folder;
    std::string fileName;
    struct stat info {};
    int folderError = 0; // why no new file can be made in the folder
    SaveTargetFacts facts;
};

Target Inspect(const fs::path& path) {
    Target target;
    target.path = path;
    target.folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    target.fileName = path.filename().string();
    SaveTargetFacts& facts = target.facts;
    facts.exists = lstat(path.c_str(), &target.info) == 0;
    if (facts.exists) {
        const struct stat& info = target.info;
        facts.regular = S_ISREG(info.st_mode);
        // Root may write anything, but a file without a write bit was made read-only on purpose.
        facts.writable = (info.st_mode & 0222) != 0 && CanWrite(path, W_OK);
        facts.severalLinks = info.st_nlink > 1;
        facts.ownerKeptByRename = geteuid() == 0 || (info.st_uid == geteuid() && InOurGroups(info.st_gid));
    }
    facts.folderTakesNewFiles = CanWrite(target.folder, W_OK | X_OK);
    if (!facts.folderTakesNewFiles) target.folderError = errno;
    return target;
}

SaveOutcome Refused(const Target& target, SaveProblem problem) {
    switch (problem) {
    case SaveProblem::NotRegular:
        return Failure(problem, std::string("not a regular file (") + KindOf(target.info.st_mode) + ")");
    case SaveProblem::ReadOnly:
        return Failure(problem, "the file is read-only");
    case SaveProblem::NoRename:
        return Failure(problem, "no new file can be made in its folder (" + ErrorText(target.folderError) +
                                    "), so it cannot be replaced safely");
    default:
        return SystemFailure("cannot create a file in the folder", target.folderError);
    }
}

// The usual way: the name points at the old file or at the complete new one, never at a part.
// `retry` is set when the plan has to change: the folder takes no file after all, or the new
// file cannot get the old owner.
SaveOutcome ReplaceByRename(Target& target, std::string_view contents, bool& retry) {
    fs::path temporary;
    int fd = CreateTemporary(target.folder, target.fileName, ".new", temporary);
    if (fd < 0) {
        const int error = errno;
        if (target.facts.exists && CannotCreateHere(error)) {
            target.facts.folderTakesNewFiles = false;
            target.folderError = error;
            retry = true;
            return {};
        }
        return SystemFailure("cannot create a file in the folder", error);
    }
    const auto fail = [&](const char* step) {
        const int error = errno;
        if (fd >= 0) close(fd);
        unlink(temporary.c_str());
        return SystemFailure(step, error);
    };
    if (target.facts.exists) {
        if (fchown(fd, target.info.st_uid, target.info.st_gid) != 0) {
            close(fd);
            unlink(temporary.c_str());
            target.facts.ownerKeptByRename = false;
            retry = true;
            return {};
        }
        // After fchown, which may clear the set-id bits.
        if (fchmod(fd, target.info.st_mode & 07777) != 0) return fail("cannot set the permissions");
    }
    if (!WriteAll(fd, contents)) return fail("cannot write");
    if (fsync(fd) != 0) return fail("cannot flush to the disk");
    const int closed = close(fd);
    fd = -1;
    if (closed != 0) return fail("cannot close");
    if (rename(temporary.c_str(), target.path.c_str()) != 0) return fail("cannot replace the file");
    // The rename itself reaches the disk with the folder's entry.
    SyncFolder(target.folder);
    return {};
}

// O_NONBLOCK: should the name have been swapped for a pipe since it was looked at, opening still
// returns; the caller's fstat then tells. A read-only file of ours that the user allowed to be
// written gets a write bit just long enough to be opened.
int OpenForWriting(const Target& target) {
    constexpr int kFlags = O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = open(target.path.c_str(), kFlags);
    if (fd >= 0 || errno != EACCES || target.info.st_uid != geteuid()) return fd;
    const mode_t mode = target.info.st_mode & 07777;
    if (chmod(target.path.c_str(), mode | S_IWUSR) != 0) {
        errno = EACCES;
        return -1;
    }
    fd = open(target.path.c_str(), kFlags);
    const int error = errno;
    chmod(target.path.c_str(), mode);
    errno = error;
    return fd;
}

// Overwrites the file itself, so that its links, owner and group stay. With `backup`, a complete
// copy of the old text is on the disk beside it first: a crash half-way leaves that copy.
SaveOutcome WriteInPlace(const Target& target, std::string_view contents, bool backup) {
    const FileBytes old = ReadRegularFile(target.path.string(), kMaxInPlaceBytes);
    if (!old) return Failure(SaveProblem::Failed, "cannot keep a copy of the file: " + old.why);

    fs::path copy;
    if (backup) {
        const int fd = CreateTemporary(target.folder, target.fileName, ".bak", copy);
        if (fd < 0) return SystemFailure("cannot make a copy beside the file", errno);
        // Only we may read the copy: the file it keeps may have been private to its group.
        const bool written = fchmod(fd, 0600) == 0 && WriteAll(fd, old.bytes) && fsync(fd) == 0;
        const int error = errno;
        if (close(fd) != 0 || !written) {
            unlink(copy.c_str());
            return SystemFailure("cannot make a copy beside the file", written ? errno : error);
        }
        SyncFolder(target.folder);
    }
    const auto dropCopy = [&] {
        if (backup) unlink(copy.c_str());
    };

    const int fd = OpenForWriting(target);
    if (fd < 0) {
        const int error = errno;
        dropCopy();
        return SystemFailure("cannot open the file for writing", error);
    }
    struct stat now {};
    if (fstat(fd, &now) != 0 || !S_ISREG(now.st_mode) || now.st_ino != target.info.st_ino ||
        now.st_dev != target.info.st_dev) {
        close(fd);
        dropCopy();
        return Failure(SaveProblem::Failed, "the file was replaced while it was being saved");
    }
    const auto put = [fd](std::string_view bytes) {
        return ftruncate(fd, 0) == 0 && lseek(fd, 0, SEEK_SET) == 0 && WriteAll(fd, bytes) && fsync(fd) == 0;
    };
    if (put(contents)) {
        // The text is on the disk already (fsync): a failing close changes nothing.
        close(fd);
        dropCopy();
        return {};
    }
    const int error = errno;
    // The new text did not fit (a full disk): the old one always does.
    const bool restored = put(old.bytes);
    close(fd);
    if (restored) {
        dropCopy();
        return SystemFailure("cannot write", error);
    }
    std::string why = "cannot write (" + ErrorText(error) + ") and the file is damaged";
    if (backup) why += "; its previous text is in " + copy.string();
    return Failure(SaveProblem::Failed, why);
}

} // namespace

std::string TemporaryPrefix(const std::string& fileName) {
    std::size_t cut = std::min(fileName.size(), kNamePartBytes);
    // Never split a UTF-8 character: a file manager would show the broken rest.
    while (cut > 0 && cut < fileName.size() && (static_cast<unsigned char>(fileName[cut]) & 0xC0) == 0x80)
        --cut;
    char hash[17];
    const auto [end, ec] = std::to_chars(hash, hash + 16, NameHash(fileName), 16);
    const std::string hex(hash, end);
    return "." + fileName.substr(0, cut) + "." + std::string(16 - hex.size(), '0') + hex + ".tg";
}

SaveOutcome SaveFile(const std::string& path, std::string_view contents, SaveConsent consent) {
    if (path.empty()) return Failure(SaveProblem::Failed, "no file name");
    fs::path resolved;
    std::string why;
    if (!FollowLinks(path, resolved, why)) return Failure(SaveProblem::Failed, why);
    if (resolved.filename().empty() || resolved.filename() == "." || resolved.filename() == "..")
        return Failure(SaveProblem::Failed, "not a file name");

    Target target = Inspect(resolved);
    // At most two changes of plan: the folder refuses the temporary, the new file cannot get the
    // old owner.
    for (int round = 0; round < 3; ++round) {
        const SavePlan plan = PlanSave(target.facts, consent);
        SaveOutcome outcome;
        bool retry = false;
        switch (plan.method) {
        case SaveMethod::Refuse:
            outcome = Refused(target, plan.problem);
            break;
        case SaveMethod::Replace:
            outcome = ReplaceByRename(target, contents, retry);
            break;
        case SaveMethod::InPlaceWithBackup:
            outcome = WriteInPlace(target, contents, true);
            break;
        case SaveMethod::InPlace:
            outcome = WriteInPlace(target, contents, false);
            break;
        }
        if (retry) continue;
        if (outcome)
            RemoveStaleTemporaries(target.folder, target.fileName);
        else if (resolved != fs::path(path))
            outcome.why += " (the link leads to " + resolved.string() + ")";
        return outcome;
    }
    return Failure(SaveProblem::Failed, "cannot save the file");
}

std::string WriteFileAtomically(const std::string& path, std::string_view contents) {
    return SaveFile(path, contents).why;
}

} // namespace tg
