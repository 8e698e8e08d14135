/*
 * Reads a whole regular file into memory, up to maxBytes. The path is checked with stat before it
 * is opened, and the opened descriptor is checked again with fstat, so a name swapped between the
 * two checks for a non-regular file is still refused. The read loop keeps a buffer one byte larger
 * than needed so it can see growth past the limit. ByteSizeText formats that limit for messages.
 */
#include "model/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tg {
namespace {

FileBytes Failure(FileRead status, std::string why) {
    FileBytes result;
    result.status = status;
    result.why = std::move(why);
    return result;
}

std::string ErrorText(int error) {
    return std::error_code(error, std::generic_category()).message();
}

FileBytes NotRegular() {
    return Failure(FileRead::NotRegular, "not a regular file");
}

FileBytes TooLarge(std::size_t maxBytes) {
    return Failure(FileRead::TooLarge, "larger than " + ByteSizeText(maxBytes));
}

} // namespace

// 16 << 20 gives "16 MB", 2048 gives "2 KB", 1536 gives "1536 bytes" and 1 gives "1 byte".
std::string ByteSizeText(std::size_t bytes) {
    constexpr std::size_t kKilo = 1024;
    if (bytes >= kKilo * kKilo && bytes % (kKilo * kKilo) == 0)
        return std::to_string(bytes / (kKilo * kKilo)) + " MB";
    if (bytes >= kKilo && bytes % kKilo == 0) return std::to_string(bytes / kKilo) + " KB";
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

FileBytes ReadRegularFile(const std::string& path, std::size_t maxBytes) {
    if (path.empty()) return Failure(FileRead::Missing, "no file name");
    // Look before opening: opening a device can already do something (rewind a tape).
    struct stat info {};
    // ENOENT and ENOTDIR mean Missing, and any other error means Failed.
    if (stat(path.c_str(), &info) != 0) {
        const int error = errno;
        return Failure(error == ENOENT || error == ENOTDIR ? FileRead::Missing : FileRead::Failed,
                       ErrorText(error));
    }
    if (!S_ISREG(info.st_mode)) return NotRegular();
    if (static_cast<std::size_t>(info.st_size) > maxBytes) return TooLarge(maxBytes);

    // O_NONBLOCK: should the name have been swapped for a pipe since, opening still returns.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int error = errno;
        return Failure(error == ENOENT ? FileRead::Missing : FileRead::Failed, ErrorText(error));
    }
    // Closes the descriptor on every return path after the open.
    struct Closer {
        int fd;
        ~Closer() { close(fd); }
    } closer{fd};
    if (fstat(fd, &info) != 0) return Failure(FileRead::Failed, ErrorText(errno));
    if (!S_ISREG(info.st_mode)) return NotRegular();
    if (static_cast<std::size_t>(info.st_size) > maxBytes) return TooLarge(maxBytes);

    FileBytes result;
    // The file may still grow while it is read: never take more than the limit allows.
    result.bytes.resize(static_cast<std::size_t>(info.st_size) + 1);
    std::size_t filled = 0;
    for (;;) {
        if (filled == result.bytes.size()) {
            // Growing is capped at maxBytes + 1, so reaching that many bytes proves the file
            // passed the limit.
            if (filled > maxBytes) return TooLarge(maxBytes);
            result.bytes.resize(std::min(maxBytes + 1, filled * 2 + 4096));
        }
        const ssize_t got = read(fd, result.bytes.data() + filled, result.bytes.size() - filled);
        if (got < 0) {
            // A read interrupted by a signal is simply retried.
            if (errno == EINTR) continue;
            return Failure(FileRead::Failed, ErrorText(errno));
        }
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    if (filled > maxBytes) return TooLarge(maxBytes);
    result.bytes.resize(filled);
    result.status = FileRead::Done;
    return result;
}

} // namespace tg
