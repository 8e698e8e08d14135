/*
 * Reads a plain-text puzzle into `doc`: the size, then H row lines and W column lines, each line's
 * positive numbers stored as tokens ending in EndOfLine, before Recount finishes a table-mode
 * document.
 */
#include "model/NinFile.h"

#include "model/DocumentOps.h"

#include "model/RegularFile.h"

#include <sstream>

namespace tg {

bool ReadNinFile(const std::string& path, PuzzleDocument& doc) {
    // 240 lines of at most 60 small numbers each: far below this.
    constexpr std::size_t kMaxNinFileBytes = 1u << 20;
    const FileBytes file = ReadRegularFile(path, kMaxNinFileBytes);
    if (!file) return false;
    std::istringstream in(file.bytes);
    int w = 0, h = 0;
    if (!(in >> w >> h) || w < 1 || h < 1 || w > kMaxWidth || h > kMaxHeight) return false;
    std::string line;
    // Drops the rest of the size line, so the next getline reads row 0.
    std::getline(in, line);
    CreateDocument(doc);
    doc.width = static_cast<std::int16_t>(w);
    doc.height = static_cast<std::int16_t>(h);
    for (int i = 0; i < h + w; ++i) {
        if (!std::getline(in, line)) return false;
        ClueLine& clue = i < h ? doc.RowClues[i] : doc.ColumnClues[i - h];
        std::istringstream numbers(line);
        int t = 0;
        for (int n; numbers >> n;) {
            // The last slot is kept for EndOfLine, so a line holds at most kMaxLineTokens - 1
            // numbers.
            if (n < 0 || n > MaxBlockLength || t == kMaxLineTokens - 1) return false;
            // Zeros are skipped, so a line of "0" becomes an empty line.
            if (n > 0) clue[t++] = n;
        }
        clue[t] = EndOfLine;
    }
    doc.mode = ModeTable;
    Recount(doc);
    return true;
}

} // namespace tg
