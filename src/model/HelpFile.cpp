/*
 * Builds the guide's index path under the data folder and returns it only when a regular file
 * exists there.
 */
#include "model/HelpFile.h"

#include <system_error>

namespace tg {

std::filesystem::path HelpFilePath(const SettingsFolders& folders, bool english) {
    if (folders.dataDir.empty()) return {};
    std::filesystem::path path = folders.dataDir / "help" / (english ? "en" : "ru") / "index.html";
    // The error_code overload reports a failure as false instead of throwing.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) ? path : std::filesystem::path();
}

} // namespace tg
