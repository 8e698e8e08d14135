#pragma once

#include "model/Settings.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tg {

// What decides where the program keeps its settings and finds its shipped files. The app fills it
// from the process (its own path and the environment); tests fill it by hand.
struct FolderEnvironment {
    std::filesystem::path programDir;   // folder of the program file
    std::string xdgConfigHome;          // $XDG_CONFIG_HOME
    std::string home;                   // $HOME
    std::string dataDirOverride;        // $TESELGRID_DATA_DIR: the shipped files, wherever they are
    std::filesystem::path buildDataDir; // the source tree's resources/, for a build never installed
};

// Name of the variable that points the program at another folder of shipped files.
inline constexpr const char* kDataDirVariable = "TESELGRID_DATA_DIR";

struct SettingsFolders {
    std::filesystem::path programDir;
    // Settings: "main.ini", "filedir.ini", "mru.ini", "toolbar.ini", "tuner.ini", "init.tsm".
    std::filesystem::path configDir;
    std::filesystem::path stylesDir;   // themes
    std::filesystem::path convertDir;  // conversion and game presets
    std::filesystem::path languageDir; // language files and their flags
    // The first puzzle folder, where the example puzzles are put.
    std::filesystem::path examplesDir;
    // The shipped files (language/, examples/, help); empty when none were found.
    std::filesystem::path dataDir;
    // A "config" folder stands beside the program: everything is kept there, as on a stick.
    bool portable = false;

    std::filesystem::path File(std::string_view name) const { return configDir / name; }
};

// The folder rule. Portable when "config/" is a folder beside the program: settings in it and the
// examples in "Examples/" beside the program. Otherwise the settings live in
// $XDG_CONFIG_HOME/teselgrid (or ~/.config/teselgrid; a relative $XDG_CONFIG_HOME is ignored as
// the XDG rules ask) with the examples in its "Examples/". Shipped files are looked for in the
// override folder, then in ../share/teselgrid beside the program (an installed program), then in
// the build's own data folder.
SettingsFolders ResolveSettingsFolders(const FolderEnvironment& environment);

// Creates the settings folder and its "styles", "convert" and "language" folders when missing.
Result<> CreateSettingsFolders(const SettingsFolders& folders);

struct ShippedFilesResult {
    int copied = 0;
    std::vector<std::string> failures; // one line per file that could not be copied
};

// Puts the shipped files where the program expects them: each language file and flag picture
// that is missing from the language folder, and, when the examples folder does not exist yet
// (the first start), the example puzzles into a new one. Puzzles the user has deleted from the
// examples folder therefore stay deleted; a language file returns, since the Language menu is
// built from that folder alone. The shipped themes, their pictures and the favourites list go
// into the styles folder while it has no favourites list yet. Existing files are never replaced.
ShippedFilesResult InstallShippedFiles(const SettingsFolders& folders);

} // namespace tg
