#pragma once

#include <cstddef>
#include <string>

namespace tg {

// How reading a whole file ended.
enum class FileRead {
    Done,
    Missing,    // nothing of that name (or a link to nothing)
    NotRegular, // a folder, a pipe, a device or a socket: never read, it could block or never end
    TooLarge,   // larger than the reader's limit
    Failed,     // no permission, an I/O error
};

struct FileBytes {
    FileRead status = FileRead::Failed;
    std::string bytes;
    std::string why; // for the user when status is not Done, e.g. "not a regular file"

    explicit operator bool() const { return status == FileRead::Done; }
};

// Reads the whole of a regular file (a symbolic link to one is followed) of at most `maxBytes`.
// Anything else is refused before a byte is read, and opening never waits: a named pipe with no
// writer or a device gives NotRegular at once.
FileBytes ReadRegularFile(const std::string& path, std::size_t maxBytes);

// "1 MB", "64 KB", "300 bytes": a size limit as the user reads it.
std::string ByteSizeText(std::size_t bytes);

} // namespace tg
