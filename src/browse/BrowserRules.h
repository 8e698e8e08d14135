#pragma once

#include "model/Result.h"

#include <string>
#include <string_view>

namespace tg {

// Why a typed name cannot name a new file or folder, or an empty text when it can: empty, "."
// or "..", a "/" or a NUL in it, or longer than the file system takes.
std::string NameFault(std::string_view name);

// The file Save writes for a typed name in `folder`: the name with ".tsz" added unless it
// already ends so (in any case).
std::string SaveTarget(const std::string& folder, const std::string& name);

// What a rename, a save or a copy onto an existing name does.
enum class TargetAction {
    Write,  // nothing there: go ahead
    Ask,    // a file there: ask before replacing it (message 287)
    Refuse, // a folder there, or a copy, which never replaces anything
};
TargetAction ActionForTarget(bool targetExists, bool targetIsFolder, bool mayReplace);

// The text when a copy into a folder fails.
std::string CopyRefusalText(const std::string& fileName, const std::string& folder);

// Copies `source` into `folder` under its own name, never over an existing entry, through a
// temporary file so that a failure leaves nothing behind. Fails with the copy refusal text
// followed by the reason.
Result<> CopyIntoFolder(const std::string& source, const std::string& folder);

// Renames the file `from` to `to`; `replace` allows an existing file at `to` to go. Fails with
// the reason and changes nothing.
Result<> RenameEntry(const std::string& from, const std::string& to, bool replace);

// Creates the folder `name` in `folder`; fails when the name is refused or taken, or the folder
// takes no new entry.
Result<> CreateFolder(const std::string& folder, const std::string& name);

} // namespace tg
