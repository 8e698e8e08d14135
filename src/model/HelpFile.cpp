#include "model/HelpFile.h"

#include <system_error>

namespace tg {
namespace {

std::filesystem::path GuidePage(const SettingsFolders& folders, bool english) {
    return folders.dataDir / "help" / (english ? "en" : "ru") / "index.html";
}

bool IsPage(const std::filesystem::path& path) {
    std::error_code error; // an unreadable folder only means that the page is not there
    return std::filesystem::is_regular_file(path, error);
}

} // namespace

std::filesystem::path HelpFilePath(const SettingsFolders& folders, bool english) {
    if (folders.dataDir.empty()) return {};
    for (const bool language : {english, !english}) {
        if (std::filesystem::path page = GuidePage(folders, language); IsPage(page)) return page;
    }
    return {};
}

} // namespace tg
