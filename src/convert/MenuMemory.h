#pragma once

#include "convert/ConversionPresets.h"
#include "model/Settings.h"

#include <string_view>

namespace tg {

// The preset last checked in each menu, kept in two small files of the convert folder: read when
// the main window is shown, written when it closes. A value is a position in the menu's entries,
// counted from 0 with separators included (PresetMenuEntries).
inline constexpr std::string_view kConvMenuFile = "convmenu.ini";
inline constexpr std::string_view kGameMenuFile = "gamemenu.ini";

// convmenu.ini: the Conversion menu and the limited Conversion menu. The defaults are those of a
// first start; position 1 of both full menus is a separator, so there nothing is checked until
// the user picks a preset.
struct ConversionMenuMemory {
    int convmenu = 1;
    int limited = 0; // the hidden "X"
};

// gamemenu.ini: the Play menu.
struct PlayMenuMemory {
    int gamemenu = 1;
};

// A missing key (or one whose value is no number) keeps the default.
ConversionMenuMemory ReadConversionMenuMemory(const KeyValueFile& file);
PlayMenuMemory ReadPlayMenuMemory(const KeyValueFile& file);
// Sets the keys in `file`, whose other lines stay as they are.
void WriteConversionMenuMemory(const ConversionMenuMemory& memory, KeyValueFile& file);
void WritePlayMenuMemory(const PlayMenuMemory& memory, KeyValueFile& file);

// The entry to check for a stored position; null when the position is outside the menu or falls
// on a separator, and then nothing is checked.
const PresetMenuEntry* CheckedMenuEntry(PresetMenu menu, int position);

} // namespace tg
