/*
 * Walks the folder tree breadth first with a queue of folders still to read, collecting each
 * readable, non-hidden, unlinked subfolder until `limit` folders are listed.
 */
#include "browse/FolderWatch.h"

#include <deque>
#include <filesystem>
#include <system_error>

namespace tg {

namespace fs = std::filesystem;

std::vector<std::string> FoldersToWatch(const std::string& folder, std::size_t limit) {
    std::vector<std::string> folders;
    // A limit of zero gives an empty list, without even the folder itself.
    if (limit == 0) return folders;
    folders.push_back(folder);
    std::deque<fs::path> waiting{fs::path(folder)};
    while (!waiting.empty() && folders.size() < limit) {
        const fs::path here = waiting.front();
        waiting.pop_front();
        std::error_code error;
        fs::directory_iterator it(here, fs::directory_options::none, error);
        // An unreadable folder adds nothing, so nothing below it is reached.
        if (error) continue;
        for (const fs::directory_iterator end; it != end && folders.size() < limit; it.increment(error)) {
            if (error) break;
            const std::string name = it->path().filename().string();
            if (name.empty() || name.front() == '.') continue;
            std::error_code statError;
            // A link to a folder also passes is_directory, so links are refused separately; a
            // failed status check counts as not a folder.
            if (!it->is_directory(statError) || it->is_symlink(statError)) continue;
            folders.push_back(it->path().string());
            waiting.push_back(it->path());
        }
    }
    return folders;
}

} // namespace tg
