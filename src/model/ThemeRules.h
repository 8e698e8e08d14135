#pragma once

#include "model/Result.h"
#include "model/ThemeRecord.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tg {

// The start theme: written to the settings folder and to its styles folder, read from the first.
inline constexpr std::string_view kStartThemeFile = "init.tsm";
// The favourite themes, in the styles folder: one name a line, no folder, no extension.
inline constexpr std::string_view kFavouritesFile = "favorite.lst";
inline constexpr std::string_view kThemeExtension = ".tsm";

// Favourite names as the list keeps them: trimmed and in lower case; blank lines and
// names holding a folder are dropped (a favourite is always a file of the styles folder), and a
// repeated name counts once.
std::vector<std::string> ParseFavourites(std::string_view text);
std::string FormatFavourites(const std::vector<std::string>& names);
// A missing list is an empty one; one that cannot be read is an empty one and a failure.
Result<> ReadFavourites(const std::filesystem::path& stylesDir, std::vector<std::string>& names);
Result<> WriteFavourites(const std::filesystem::path& stylesDir, const std::vector<std::string>& names);

// The themes of the styles folder by name (lower case, without ".tsm"), sorted.
std::vector<std::string> ListThemes(const std::filesystem::path& stylesDir);

// Where the random favourite sequence starts: a random value picks any entry, an empty list 0.
int FirstFavourite(std::uint32_t randomValue, int count);
// The entry after `index`, from the last back to the first.
int NextFavourite(int index, int count);

// What the frame keeps of its theme between windows.
struct ProgramTheme {
    ThemeRecord theme = DefaultTheme();
    bool read = false;      // the start theme could be read at start
    int favouriteIndex = 0; // the last favourite handed out
};

// Where a new or re-themed puzzle window takes its theme from.
struct WindowThemeRule {
    bool randomThemes = false;      // main setting "randomstyle"
    bool backgroundFollows = false; // main setting "MainFon" is 2: the frame takes it too
    int dxfont = 0;                 // the main setting that replaces every theme's own
    std::filesystem::path stylesDir;
};

struct WindowTheme {
    ThemeRecord theme;
    // The window keeps the theme it has (random themes with an empty favourite list).
    bool keep = false;
    // The frame's theme changed with it: its background is to be painted again.
    bool programChanged = false;
    std::string problem; // a favourite that could not be read: file and reason
};

// The theme for a window: the built-in default when the start theme was not read; with random
// themes the next favourite (the built-in default when it cannot be read); otherwise a copy of
// the program theme named "init.tsm". The program's favourite index moves on.
WindowTheme ThemeForWindow(ProgramTheme& program, const WindowThemeRule& rule);

// Reads the start theme of the settings folder into the program theme and remembers whether that
// worked; with random themes the sequence starts at `randomValue` and the program theme becomes
// the first favourite handed out (written back to the start theme by the caller).
Result<> ReadStartTheme(ProgramTheme& program, const std::filesystem::path& configDir,
                        const WindowThemeRule& rule, std::uint32_t randomValue);

// Writes the theme as "init.tsm" into the settings folder and into the styles folder; the first
// failure comes back, and a failed file keeps its previous contents.
Result<> WriteStartTheme(const ThemeRecord& theme, const std::filesystem::path& configDir,
                         const std::filesystem::path& stylesDir);

} // namespace tg
