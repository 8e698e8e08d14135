#pragma once

#include <string>
#include <string_view>

namespace tg {

// Replaces the file at `path` with `contents` so that a reader never sees a half-written file and
// a failure never costs the previous file: the text goes to a new file in the same folder, is
// flushed to the disk and then renamed over the target. A symbolic link is followed, so the file
// it names is replaced and the link stays. The replaced file keeps its permission bits; a new
// file gets the usual ones (0666 less the umask).
//
// Returns an empty text on success, otherwise what failed (the previous file is then untouched
// and no temporary file is left behind).
std::string WriteFileAtomically(const std::string& path, std::string_view contents);

} // namespace tg
