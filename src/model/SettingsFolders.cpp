/*
 * Decides where the settings, themes, presets, language files and example puzzles live, creates
 * those folders, and fills them from a folder of shipped files. ResolveSettingsFolders works only
 * from a FolderEnvironment and reads the disk only to test for folders, so CreateSettingsFolders
 * and InstallShippedFiles both need its result first. Every copy goes through CopyIfMissing, which
 * leaves any existing entry alone and writes through WriteFileAtomically. A copy that fails is
 * written into the result's failures, and the remaining files are still tried.
 */
#include "model/SettingsFolders.h"

#include "model/AtomicFile.h"
#include "model/RegularFile.h"

#include <algorithm>

namespace tg {
namespace {

namespace fs = std::filesystem;

// Shipped files are small; anything this large in the data folder is not one of them.
constexpr std::size_t kMaxShippedFileBytes = 16u << 20;

// The error code keeps a missing or unreadable path from throwing, so such a path reads as no
// folder, and an empty path is refused before it reaches the filesystem.
bool IsFolder(const fs::path& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

std::string Lower(std::string text) {
    // Only ASCII letters change, and each byte goes through unsigned char so bytes above 0x7F pass
    // unchanged; ".PNG" becomes ".png", which lets extensions match regardless of case.
    std::ranges::transform(text, text.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return text;
}

// Copies one file unless the target exists; the target appears whole or not at all.
bool CopyIfMissing(const fs::path& from, const fs::path& to, ShippedFilesResult& result) {
    std::error_code ec;
    // symlink_status counts a link as present even when its target is missing, so the link is
    // neither followed nor replaced.
    if (fs::exists(fs::symlink_status(to, ec))) return false;
    const auto fail = [&](const std::string& why) {
        result.failures.push_back(from.string() + " -> " + to.string() + ": " + why);
        return false;
    };
    // The read is bounded by kMaxShippedFileBytes, and a failed read is recorded with the reason
    // the reader gives.
    const FileBytes file = ReadRegularFile(from.string(), kMaxShippedFileBytes);
    if (!file) return fail(file.why);
    if (std::string error = WriteFileAtomically(to.string(), file.bytes); !error.empty()) return fail(error);
    // Counted only after the atomic write has succeeded.
    ++result.copied;
    return true;
}

// The regular files of a folder whose extension is one of `extensions` (lower case, with the dot).
std::vector<fs::path> FilesOf(const fs::path& folder, std::initializer_list<std::string_view> extensions) {
    std::vector<fs::path> files;
    std::error_code ec;
    // A folder that cannot be opened yields no files; an error partway through ends the walk and
    // keeps the files already found.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        // directory_entry::is_regular_file follows links, so a link to a regular file is copied as
        // a file; an entry whose type cannot be read is skipped.
        if (!it->is_regular_file(typeError)) continue;
        const std::string extension = Lower(it->path().extension().string());
        if (std::ranges::find(extensions, extension) != extensions.end()) files.push_back(it->path());
    }
    // Sorting fixes the copy order regardless of the directory's order, so the failure lines
    // always come in the same order.
    std::ranges::sort(files);
    return files;
}

} // namespace

SettingsFolders ResolveSettingsFolders(const FolderEnvironment& environment) {
    SettingsFolders folders;
    folders.programDir = environment.programDir;

    const fs::path portableConfig = environment.programDir / "config";
    // An empty programDir would make "config" relative to the working folder, so it never makes
    // the program portable.
    if (!environment.programDir.empty() && IsFolder(portableConfig)) {
        folders.portable = true;
        folders.configDir = portableConfig;
        folders.examplesDir = environment.programDir / "Examples";
    } else {
        fs::path base;
        // With no usable XDG_CONFIG_HOME and a home of "/home/a", configDir is
        // "/home/a/.config/teselgrid" and the examples go into its "Examples".
        if (!environment.xdgConfigHome.empty() && fs::path(environment.xdgConfigHome).is_absolute())
            base = environment.xdgConfigHome;
        else if (!environment.home.empty())
            base = fs::path(environment.home) / ".config";
        // With no home at all the only place left is the one beside the program.
        folders.configDir = base.empty() ? portableConfig : base / "teselgrid";
        folders.examplesDir = folders.configDir / "Examples";
    }
    // The three subfolders sit under configDir in both the portable and the installed layout.
    folders.stylesDir = folders.configDir / "styles";
    folders.convertDir = folders.configDir / "convert";
    folders.languageDir = folders.configDir / "language";

    if (!environment.dataDirOverride.empty()) {
        // The override is taken as given without being tested; InstallShippedFiles tests it before
        // copying.
        folders.dataDir = environment.dataDirOverride;
    } else if (const fs::path installed = environment.programDir / ".." / "share" / "teselgrid";
               !environment.programDir.empty() && IsFolder(installed)) {
        // "/opt/tg/bin/../share/teselgrid" becomes "/opt/tg/share/teselgrid"; when no candidate is
        // a folder, dataDir stays empty.
        folders.dataDir = installed.lexically_normal();
    } else if (IsFolder(environment.buildDataDir)) {
        folders.dataDir = environment.buildDataDir;
    }
    return folders;
}

Result<> CreateSettingsFolders(const SettingsFolders& folders) {
    for (const fs::path& folder :
         {folders.configDir, folders.stylesDir, folders.convertDir, folders.languageDir}) {
        std::error_code ec;
        // create_directories reports no error for a folder that already exists, and the IsFolder
        // test catches a path taken by a file; the first failure returns and later folders are not
        // tried.
        fs::create_directories(folder, ec);
        if (ec || !IsFolder(folder))
            return Refusal(0, 0, folder.string() + ": " + (ec ? ec.message() : "not a folder"));
    }
    return {};
}

ShippedFilesResult InstallShippedFiles(const SettingsFolders& folders) {
    ShippedFilesResult result;
    // Without a data folder nothing is copied and no failure is recorded.
    if (!IsFolder(folders.dataDir)) return result;

    const fs::path languages = folders.dataDir / "language";
    if (IsFolder(languages)) {
        std::error_code ec;
        // The error is ignored here; if the folder cannot be made, each file's copy fails and
        // records its own line.
        fs::create_directories(folders.languageDir, ec);
        for (const fs::path& file : FilesOf(languages, {".txt", ".bmp"}))
            CopyIfMissing(file, folders.languageDir / file.filename(), result);
    }

    // The shipped themes come with their favourites list, which also marks that they were put
    // there once: themes the user deleted later stay deleted.
    const fs::path styles = folders.dataDir / "styles";
    if (IsFolder(styles) && !fs::exists(fs::symlink_status(folders.stylesDir / "favorite.lst"))) {
        std::error_code ec;
        fs::create_directories(folders.stylesDir, ec);
        for (const fs::path& file : FilesOf(styles, {".tsm", ".png", ".jpg", ".bmp"}))
            CopyIfMissing(file, folders.stylesDir / file.filename(), result);
        // The favourites list, the marker for this step, is copied only after the themes and
        // pictures have been tried.
        CopyIfMissing(styles / "favorite.lst", folders.stylesDir / "favorite.lst", result);
    }

    const fs::path examples = folders.dataDir / "examples";
    std::error_code ec;
    // The missing examples folder marks the first start, so puzzles deleted from it later are not
    // put back.
    if (IsFolder(examples) && !fs::exists(fs::symlink_status(folders.examplesDir, ec))) {
        fs::create_directories(folders.examplesDir, ec);
        if (ec) {
            // A folder that cannot be created gives one failure line and no copy attempts.
            result.failures.push_back(folders.examplesDir.string() + ": " + ec.message());
        } else {
            for (const fs::path& file : FilesOf(examples, {".tsz"}))
                CopyIfMissing(file, folders.examplesDir / file.filename(), result);
        }
    }
    return result;
}

} // namespace tg
