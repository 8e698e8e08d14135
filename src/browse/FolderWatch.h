#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tg {

// The browser follows the shown folder and every folder below it, so that a file appearing in a
// subfolder (another program unpacking a collection, say) lists the folder again.
inline constexpr std::size_t kMaxWatchedFolders = 256;

// `folder` first, then the folders below it breadth first, at most `limit` in all: a home folder
// with thousands of folders must not take the whole watch budget of the system. Hidden folders
// (a leading dot) are left out as the list leaves them out, and links to folders are not followed,
// so that a link loop is walked once. A folder that cannot be read is left out with what is below it.
std::vector<std::string> FoldersToWatch(const std::string& folder, std::size_t limit = kMaxWatchedFolders);

} // namespace tg
