#include "browse/BrowserRules.h"

#include "browse/FolderListing.h"
#include "model/AtomicFile.h"
#include "model/PuzzleFile.h"
#include "model/RegularFile.h"

#include <filesystem>
#include <system_error>

namespace tg {

namespace fs = std::filesystem;

namespace {

// What a drag may copy that is not a puzzle file: the copy is made in memory.
constexpr std::size_t kMaxCopyBytes = 256u << 20;
// The longest name (in bytes) the usual Linux file systems take.
constexpr std::size_t kMaxNameBytes = 255;

std::string Why(const std::error_code& error) {
    return error.message();
}

} // namespace

std::string NameFault(std::string_view name) {
    if (name.empty()) return "the name is empty";
    if (name == "." || name == "..")
        return "\"" + std::string(name) + "\" names a folder that is always there";
    if (name.find('/') != std::string_view::npos) return "a name cannot hold \"/\"";
    if (name.find('\0') != std::string_view::npos) return "a name cannot hold a NUL character";
    if (name.size() > kMaxNameBytes)
        return "the name is longer than " + std::to_string(kMaxNameBytes) + " bytes";
    return {};
}

std::string SaveTarget(const std::string& folder, const std::string& name) {
    fs::path path = fs::path(folder) / name;
    if (!HasPuzzleExtension(name)) path += ".tsz";
    return path.string();
}

TargetAction ActionForTarget(bool targetExists, bool targetIsFolder, bool mayReplace) {
    if (!targetExists) return TargetAction::Write;
    if (targetIsFolder || !mayReplace) return TargetAction::Refuse;
    return TargetAction::Ask;
}

std::string CopyRefusalText(const std::string& fileName, const std::string& folder) {
    return "Can't copy a file ' " + fileName + " ' to folder: \n" + folder + " \n";
}

Result<> CopyIntoFolder(const std::string& source, const std::string& folder) {
    const std::string fileName = fs::path(source).filename().string();
    const auto refuse = [&](const std::string& why) {
        return Refusal(0, 0, CopyRefusalText(fileName, folder) + why);
    };
    const fs::path target = fs::path(folder) / fileName;
    std::error_code error;
    if (fs::exists(fs::symlink_status(target, error))) return refuse("a file of that name is already there");
    if (fs::equivalent(fs::path(source).parent_path(), fs::path(folder), error))
        return refuse("the file is already in that folder");

    FileBytes bytes =
        ReadRegularFile(source, HasPuzzleExtension(fileName) ? kMaxPuzzleFileBytes : kMaxCopyBytes);
    if (!bytes) return refuse(bytes.why);
    // Written whole under a hidden name first, then given its own name only if that is still free:
    // a failure leaves no half file, and a file that appeared meanwhile is never replaced.
    const fs::path temporary = fs::path(folder) / (TemporaryPrefix(fileName) + "copy");
    if (const std::string failed = WriteFileAtomically(temporary.string(), bytes.bytes); !failed.empty()) {
        fs::remove(temporary, error);
        return refuse(failed);
    }
    fs::create_hard_link(temporary, target, error);
    if (error && error != std::errc::file_exists) {
        // A file system without hard links: the name was free a moment ago.
        std::error_code again;
        if (!fs::exists(fs::symlink_status(target, again))) {
            fs::rename(temporary, target, error);
            if (!error) return {};
        }
    }
    std::error_code ignored;
    fs::remove(temporary, ignored);
    if (error == std::errc::file_exists) return refuse("a file of that name is already there");
    if (error) return refuse(Why(error));
    return {};
}

Result<> RenameEntry(const std::string& from, const std::string& to, bool replace) {
    const std::string fault = NameFault(fs::path(to).filename().string());
    if (!fault.empty()) return Refusal(0, 0, to + ": " + fault);
    std::error_code error;
    const fs::file_status target = fs::symlink_status(to, error);
    if (fs::exists(target)) {
        if (fs::equivalent(from, to, error)) {
            // Only the case of the name changes, or nothing at all: no file is lost by it.
        } else if (ActionForTarget(true, fs::is_directory(target), replace) != TargetAction::Ask) {
            return Refusal(0, 0,
                           to + ": " +
                               (fs::is_directory(target) ? "a folder of that name is already there"
                                                         : "a file of that name is already there"));
        }
    }
    fs::rename(from, to, error);
    if (error) return Refusal(0, 0, from + ": " + Why(error));
    return {};
}

Result<> CreateFolder(const std::string& folder, const std::string& name) {
    const std::string fault = NameFault(name);
    const fs::path target = fs::path(folder) / name;
    if (!fault.empty()) return Refusal(0, 0, target.string() + ": " + fault);
    std::error_code error;
    if (fs::exists(fs::symlink_status(target, error)))
        return Refusal(0, 0, target.string() + ": the name is already taken");
    if (!fs::create_directory(target, error) || error)
        return Refusal(0, 0, target.string() + ": " + (error ? Why(error) : "the name is already taken"));
    return {};
}

} // namespace tg
