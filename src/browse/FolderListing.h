#pragma once

#include "browse/FileItem.h"
#include "model/Result.h"

#include <string>
#include <string_view>
#include <vector>

namespace tg {

// What a folder shows: its subfolders and its puzzle files (all files with `allFiles`), not yet
// looked into, and the entries that had to be left out with the reason for each.
struct FolderListing {
    std::vector<FileItem> items;
    std::vector<std::string> skipped; // "name: reason"
};

// Lists `folder` without opening any file, so that a folder of thousands lists at once. Hidden
// entries (a leading dot: settings, the temporary files of a save) are left out, and so are
// links that lead nowhere. Fails, naming the folder and the reason, when the folder itself cannot
// be read. Entries come in the order of the file system: sort them with SortItems.
Result<FolderListing> ListFolder(const std::string& folder, bool allFiles);

// Whether a file name has the puzzle file extension, in any case.
bool HasPuzzleExtension(std::string_view name);

// Looks into one file of a listing: the summary of a puzzle file, its symbols text, status,
// comment and picture. This is the one place that decides what a file is; a file that no reader
// takes stays an ordinary file, with `problem` saying why when its name promised a puzzle.
void ReadItemSummary(FileItem& item);

// ListFolder, every file looked into and the list sorted in `sortMode`: the listing as the CLI
// prints it.
Result<FolderListing> ListFolderWithSummaries(const std::string& folder, bool allFiles, int sortMode);

} // namespace tg
