#pragma once

#include "model/SettingsFolders.h"

#include <filesystem>

namespace tg {

// The user guide shipped with the program: help/<language>/index.html in the data folder, in the
// interface's language when that page is there and in the other one otherwise, so that a
// half-installed guide still opens. Empty when neither page exists (or no data folder was found).
std::filesystem::path HelpFilePath(const SettingsFolders& folders, bool english);

} // namespace tg
