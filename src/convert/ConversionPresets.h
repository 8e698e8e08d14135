#pragma once

#include "convert/ConversionRecord.h"

#include <optional>
#include <span>

namespace tg {

// The three preset menus: the Conversion menu (puzzles up to 20 x 20), the limited Conversion menu
// (larger puzzles: X and stars only) and the Play menu of new games.
enum class PresetMenu { Conversion, Limited, Play };

// One line of a preset menu, in menu order. Separators count as positions (the menu memory files
// store positions), a blank separator is drawn as an empty gap.
struct PresetMenuEntry {
    enum class Kind { Item, Separator, BlankSeparator };
    Kind kind = Kind::Item;
    int tag = 0;              // 1..12 a preset; -1 the user profile; -2 classic game; -3 the settings
    const char* name = "";    // the item's object name
    const char* caption = ""; // the program's own caption
    int captionNumber = 0;    // its number in the message table (0: none)
    bool hidden = false;
};

std::span<const PresetMenuEntry> PresetMenuEntries(PresetMenu menu);

// The record of preset `tag` of a menu: every field zeroed, then the preset's values. Empty for a
// tag that is no preset of that menu (the user profile, classic, the settings item, unknown tags).
std::optional<ConversionRecord> PresetRecord(PresetMenu menu, int tag);

// The presets of a menu numbered in menu order from 1, visible or not, without the user, classic
// and settings items: what the command line's --preset N means. Null for a number out of range.
const PresetMenuEntry* PresetByNumber(PresetMenu menu, int number);
int PresetCount(PresetMenu menu);

} // namespace tg
