#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace tg {

// Every key of the program's key=value settings files, with the value a missing key stands for,
// in one table: what "main.ini" and the smaller files hold can be looked up in one place, and the
// readers take their defaults from here. An empty default means the key has none (the window
// keeps its own size, a folder is not known yet).
struct SettingsKey {
    std::string_view file;
    std::string_view key;
    std::string_view defaultValue;
    std::string_view meaning;
};

std::span<const SettingsKey> SettingsKeyTable();
// The row of a key of a file (the key compared exactly), or null.
const SettingsKey* FindSettingsKey(std::string_view file, std::string_view key);
// The default of an integer key, or nothing when the key has none.
std::optional<int> SettingsDefault(std::string_view file, std::string_view key);

} // namespace tg
