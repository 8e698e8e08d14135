/*
 * Keeps one constant table of every key in the program's key=value settings files, each with its
 * default text and meaning, and answers lookups on it. SettingsKeyTable hands out the whole table
 * in declaration order. FindSettingsKey finds a row by file and key together, and SettingsDefault
 * turns that row's default into an int. The table is a static constexpr array of string views over
 * literals, so a returned span, row pointer or view stays valid for the life of the program, and
 * callers need no setup or call order.
 */
#include "model/SettingsKeys.h"

#include <array>
#include <charconv>

namespace tg {
namespace {

// clang-format off
constexpr std::array kKeys{
    // main.ini, in the order it is read and written.
    SettingsKey{"main.ini", "Width", "", "main window width; -1 maximized, -2 minimized"},
    SettingsKey{"main.ini", "Height", "", "main window height"},
    SettingsKey{"main.ini", "Left", "", "main window position"},
    SettingsKey{"main.ini", "Top", "", "main window position"},
    SettingsKey{"main.ini", "FileLeft", "0", "file browser geometry"},
    SettingsKey{"main.ini", "FileTop", "0", "file browser geometry"},
    SettingsKey{"main.ini", "FileWid", "0", "file browser geometry"},
    SettingsKey{"main.ini", "FileHig", "0", "file browser geometry"},
    SettingsKey{"main.ini", "FileSort", "0", "file browser sort order"},
    SettingsKey{"main.ini", "ScrollBar", "0", "scroll bars of the frame"},
    SettingsKey{"main.ini", "PageSet", "0", "page last shown in the settings dialog"},
    SettingsKey{"main.ini", "MainFon", "0", "2: the frame shows its theme's background and takes each random theme's"},
    SettingsKey{"main.ini", "WinStyle", "0", "puzzle windows open maximized"},
    SettingsKey{"main.ini", "ShowNew", "0", "starts left during which new presets are marked"},
    SettingsKey{"main.ini", "Scroll", "0", "view tuning"},
    SettingsKey{"main.ini", "dxpicture", "0", "view tuning"},
    SettingsKey{"main.ini", "Language", "", "MainMenuName of the language; empty for Russian"},
    SettingsKey{"main.ini", "HelpFile", "", "help file of the language (written only)"},
    SettingsKey{"main.ini", "hintflag", "1", "play aid: flags"},
    SettingsKey{"main.ini", "hintside", "1", "hint side display"},
    SettingsKey{"main.ini", "hintfly", "0", "play aid: fragments"},
    SettingsKey{"main.ini", "hintmark", "1", "clue marking"},
    SettingsKey{"main.ini", "markgreen", "0", "clue marking option"},
    SettingsKey{"main.ini", "markred", "0", "clue marking option"},
    SettingsKey{"main.ini", "markreplace", "0", "clue marking option"},
    SettingsKey{"main.ini", "playsizehor", "20", "width of a new game"},
    SettingsKey{"main.ini", "playsizever", "20", "height of a new game"},
    SettingsKey{"main.ini", "picmonitor", "0", "picture monitor on"},
    SettingsKey{"main.ini", "picmonwid", "5", "picture monitor square"},
    SettingsKey{"main.ini", "digmonitor", "0", "table monitor on"},
    SettingsKey{"main.ini", "randomstyle", "0", "a random favourite theme for each window"},
    SettingsKey{"main.ini", "dxfont", "-2", "clue font reduction"},
    SettingsKey{"main.ini", "Cel20", "", "cell size of puzzles up to 400 cells"},
    SettingsKey{"main.ini", "Cel25", "", "cell size of puzzles up to 625 cells"},
    SettingsKey{"main.ini", "Cel30", "", "cell size of puzzles up to 900 cells"},
    SettingsKey{"main.ini", "Cel35", "", "cell size of puzzles up to 1225 cells"},
    SettingsKey{"main.ini", "Cel40", "", "cell size of puzzles up to 1600 cells"},
    SettingsKey{"main.ini", "Celxx", "", "cell size of larger puzzles"},
    // The smaller files.
    SettingsKey{"filedir.ini", "FileDir", "", "folder of the last puzzle file"},
    SettingsKey{"tuner.ini", "dir", "", "folder of the last imported image"},
    SettingsKey{"tuner.ini", "PictureDir", "", "where the theme picture dialogs start"},
    SettingsKey{"tuner.ini", "Left", "", "tuner window placement"},
    SettingsKey{"tuner.ini", "Top", "", "tuner window placement"},
    SettingsKey{"tuner.ini", "Width", "", "tuner window placement"},
    SettingsKey{"tuner.ini", "Height", "", "tuner window placement"},
    SettingsKey{"tuner.ini", "final", "", "height of the result panel"},
    SettingsKey{"tuner.ini", "dpanel", "", "width of the left panel"},
    SettingsKey{"tuner.ini", "scale", "", "height of the brightness slider"},
    SettingsKey{"sizer.ini", "visual", "0", "the size dialog shows its field"},
    SettingsKey{"convmenu.ini", "convmenu", "1", "checked item of the Conversion menu"},
    SettingsKey{"convmenu.ini", "limited", "0", "checked item of the limited Conversion menu"},
    SettingsKey{"gamemenu.ini", "gamemenu", "1", "checked item of the Play menu"},
    SettingsKey{"printer.ini", "font", "Tahoma", "clue font of the print"},
    SettingsKey{"printer.ini", "dxfont", "0", "clue font reduction of the print"},
    SettingsKey{"printer.ini", "fontbold", "0", "bold clues"},
    SettingsKey{"printer.ini", "fontitalic", "0", "italic clues"},
    SettingsKey{"printer.ini", "album", "0", "1 landscape"},
    SettingsKey{"printer.ini", "cellborder", "0", "framed cells"},
    SettingsKey{"printer.ini", "panelleft", "", "puzzle block position"},
    SettingsKey{"printer.ini", "paneltop", "", "puzzle block position"},
    SettingsKey{"printer.ini", "fpanelleft", "", "picture block position"},
    SettingsKey{"printer.ini", "fpaneltop", "", "picture block position"},
    SettingsKey{"printer.ini", "Top", "", "print window placement"},
    SettingsKey{"printer.ini", "Left", "", "print window placement"},
    SettingsKey{"printer.ini", "Wid", "", "print window placement"},
    SettingsKey{"printer.ini", "Hig", "", "print window placement"},
    SettingsKey{"printer.ini", "cell20", "", "print cell size, puzzles up to 400 cells"},
    SettingsKey{"printer.ini", "cell25", "", "print cell size, up to 625 cells"},
    SettingsKey{"printer.ini", "cell30", "", "print cell size, up to 900 cells"},
    SettingsKey{"printer.ini", "cell35", "", "print cell size, up to 1225 cells"},
    SettingsKey{"printer.ini", "cell40", "", "print cell size, up to 1600 cells"},
    SettingsKey{"printer.ini", "cell45", "", "print cell size, up to 2025 cells"},
    SettingsKey{"printer.ini", "cellxx", "", "print cell size, larger puzzles"},
};
// clang-format on

} // namespace

// The span covers the static array itself, so it never dangles, and its rows keep the order
// written above.
std::span<const SettingsKey> SettingsKeyTable() {
    return kKeys;
}

// A linear scan that returns the first row matching both file and key, so if a pair appeared
// twice, the later row could never be found.
const SettingsKey* FindSettingsKey(std::string_view file, std::string_view key) {
    // The file must match too, since one key name can sit in several files:
    // FindSettingsKey("tuner.ini", "Left") returns the tuner row, not the main.ini one. The
    // comparison is exact, so "width" does not find "Width".
    for (const SettingsKey& row : kKeys)
        if (row.file == file && row.key == key) return &row;
    // An unknown key, or a known key asked for under another file's name, gives null.
    return nullptr;
}

std::optional<int> SettingsDefault(std::string_view file, std::string_view key) {
    const SettingsKey* row = FindSettingsKey(file, key);
    // A key with no default answers nothing, the same as an unknown key:
    // SettingsDefault("main.ini", "Width") is nullopt because that row's default is empty.
    if (!row || row->defaultValue.empty()) return std::nullopt;
    int value = 0;
    const std::string_view text = row->defaultValue;
    // from_chars reads base ten and accepts a leading minus but no plus or blanks, so the "-2" of
    // main.ini's "dxfont" gives -2.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number: "Tahoma" fails with an error, a trailing "px" leaves end
    // short of the text's end, and a value beyond int's range reports result_out_of_range, and
    // each of these gives nullopt rather than a partial value.
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    // For "playsizehor" in main.ini the text "20" is returned as 20.
    return value;
}

} // namespace tg
