#pragma once

#include "model/PuzzleDocument.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tg {

// One entry of the browser's list: a folder, a puzzle file or (with "*.*") any other file.
struct FileItem {
    std::string name;    // shown: a puzzle file without its extension, anything else as it is named
    std::string path;    // full path
    std::string symbols; // the most symbols of each kind on one line (symbolic puzzles only)
    std::string comment; // the comment lines, joined by line breaks
    std::string sizeText;
    bool isFile = false;
    bool isPuzzle = false; // the puzzle file header was read
    int kind = 0;          // 1 plain numbers, 2 symbolic, 8 symbolic with a certificate that disagrees
    int symbolic = 0;      // the file's symbol count
    int status = 0;        // solving status: 3..6 after a run, 8 refused by the size rule, 0 none
    int width = 0, height = 0;
    bool hasPicture = false;
    int type = ModeTable;
    // The solution picture, row by row, 1 for a filled cell; empty when the file has none. Kept
    // small so that the preview needs no second read of the file.
    std::vector<std::uint8_t> picture;
    // Set once the file was looked at (ReadItemSummary); folders need no look.
    bool summaryRead = false;
    std::string problem; // why a puzzle-named file is listed as an ordinary one, for the user
};

// The first line of a comment, for one-line displays.
std::string FirstCommentLine(const std::string& comment);

} // namespace tg
