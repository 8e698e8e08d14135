/*
 * Reads and writes the last checked positions of the preset menus as integer keys of a key-value
 * file, and turns a stored position back into an entry that can be checked.
 */
#include "convert/MenuMemory.h"

#include <span>

namespace tg {
namespace {

constexpr std::string_view kConvMenuKey = "convmenu";
constexpr std::string_view kLimitedKey = "limited";
constexpr std::string_view kGameMenuKey = "gamemenu";

} // namespace

ConversionMenuMemory ReadConversionMenuMemory(const KeyValueFile& file) {
    ConversionMenuMemory memory;
    memory.convmenu = file.GetInt(kConvMenuKey).value_or(memory.convmenu);
    memory.limited = file.GetInt(kLimitedKey).value_or(memory.limited);
    return memory;
}

PlayMenuMemory ReadPlayMenuMemory(const KeyValueFile& file) {
    PlayMenuMemory memory;
    memory.gamemenu = file.GetInt(kGameMenuKey).value_or(memory.gamemenu);
    return memory;
}

void WriteConversionMenuMemory(const ConversionMenuMemory& memory, KeyValueFile& file) {
    file.SetInt(kConvMenuKey, memory.convmenu);
    file.SetInt(kLimitedKey, memory.limited);
}

void WritePlayMenuMemory(const PlayMenuMemory& memory, KeyValueFile& file) {
    file.SetInt(kGameMenuKey, memory.gamemenu);
}

// The file may hold any integer, so a position is checked against the menu as it is now; a
// negative or too large value checks nothing.
const PresetMenuEntry* CheckedMenuEntry(PresetMenu menu, int position) {
    const std::span<const PresetMenuEntry> entries = PresetMenuEntries(menu);
    if (position < 0 || static_cast<std::size_t>(position) >= entries.size()) return nullptr;
    const PresetMenuEntry& entry = entries[static_cast<std::size_t>(position)];
    return entry.kind == PresetMenuEntry::Kind::Item ? &entry : nullptr;
}

} // namespace tg
