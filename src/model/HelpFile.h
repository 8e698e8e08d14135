#pragma once

#include "model/SettingsFolders.h"

#include <filesystem>

namespace tg {

// The user guide's first page for the interface language: help/en/index.html (any language but
// the built-in Russian) or help/ru/index.html in the folder of shipped files; empty when missing.
std::filesystem::path HelpFilePath(const SettingsFolders& folders, bool english);

} // namespace tg
