#include "model/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tg {
namespace {

std::string SystemError(const char* step, int error) {
    return std::string(step) + ": " + std::error_code(error, std::generic_category()).message();
}

// A name that no other writer (another window, another process) picks at the same moment.
std::string TemporaryName(const std::filesystem::path& target, unsigned attempt) {
    static std::atomic<unsigned> counter{0};
    const auto ticks =
        static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    return "." + target.filename().string() + ".tg" + std::to_string(getpid()) + "-" +
           std::to_string(counter.fetch_add(1)) + "-" + std::to_string((ticks + attempt) % 1000000);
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

} // namespace

std::string WriteFileAtomically(const std::string& path, std::string_view contents) {
    namespace fs = std::filesystem;
    if (path.empty()) return "no file name";
    std::error_code ec;
    fs::path target(path);
    if (fs::is_symlink(fs::symlink_status(target, ec))) {
        const fs::path resolved = fs::weakly_canonical(target, ec);
        if (ec) return "cannot follow the link " + path + ": " + ec.message();
        target = resolved;
    }
    if (target.filename().empty()) return "not a file name: " + path;
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");

    struct stat previous {};
    const bool replacing = stat(target.c_str(), &previous) == 0;
    if (replacing && S_ISDIR(previous.st_mode)) return "a folder of that name exists: " + target.string();

    fs::path temporary;
    int fd = -1;
    for (unsigned attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = folder / TemporaryName(target, attempt);
        fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return SystemError("cannot create a file in the folder", errno);
    }
    if (fd < 0) return SystemError("cannot create a file in the folder", EEXIST);

    const auto fail = [&](const char* step) {
        const int error = errno;
        if (fd >= 0) close(fd);
        unlink(temporary.c_str());
        return SystemError(step, error);
    };
    if (replacing) {
        // Keep the look of the replaced file; ownership can only be kept by a privileged writer.
        if (fchmod(fd, previous.st_mode & 07777) != 0) return fail("cannot set the permissions");
        if (fchown(fd, previous.st_uid, previous.st_gid) != 0) {
            // not fatal: the file then belongs to the writer
        }
    }
    if (!WriteAll(fd, contents)) return fail("cannot write");
    if (fsync(fd) != 0) return fail("cannot flush to the disk");
    const int closed = close(fd);
    fd = -1;
    if (closed != 0) return fail("cannot close");
    if (rename(temporary.c_str(), target.c_str()) != 0) return fail("cannot replace the file");

    // The rename itself reaches the disk with the folder's entry.
    const int folderFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        fsync(folderFd);
        close(folderFd);
    }
    return {};
}

} // namespace tg
