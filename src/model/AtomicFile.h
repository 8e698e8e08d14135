#pragma once

#include "model/SavePlan.h"

#include <string>
#include <string_view>

namespace tg {

struct SaveOutcome {
    SaveProblem problem = SaveProblem::None;
    std::string why; // for the user when the save failed, e.g. "not a regular file (a named pipe)"

    explicit operator bool() const { return problem == SaveProblem::None; }
};

// Writes `contents` to the file at `path` so that a failure or a crash never costs the previous
// file. Links are followed: the file a chain of symbolic links ends at is written and the links
// stay (a link to nothing gets its file). Usually the text goes to a temporary file in the same
// folder, is flushed to the disk and renamed over the file; a file with other hard links, or one
// whose owner a new file could not keep, is overwritten in place after a complete copy of it was
// put beside it. The written file keeps its permission bits; a new one gets 0666 less the umask.
//
// Refused, with nothing created or changed: a target that is not a regular file (never opened,
// so a pipe cannot block the program), a read-only file unless `consent.readOnly`, and a file
// whose folder takes no new file unless `consent.inPlace`. After a save, the hidden temporary
// files that earlier saves of the same file left behind (a killed program) are removed.
SaveOutcome SaveFile(const std::string& path, std::string_view contents, SaveConsent consent = {});

// SaveFile with no consent: an empty text on success, otherwise what failed.
std::string WriteFileAtomically(const std::string& path, std::string_view contents);

// How the hidden temporary files of the file named `fileName` begin. A short hash of the whole
// name follows its first part, so that the names stay within the system's limit for any name and
// those of two files never begin alike.
std::string TemporaryPrefix(const std::string& fileName);

} // namespace tg
