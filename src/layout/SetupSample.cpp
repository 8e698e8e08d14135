/*
 * Fills a document with a fixed 15 x 15 sample. It resets the document, parses one clue string per
 * line into both the row and the column clues, and copies a table of digits into the work grid.
 * Recount then updates the document from these before the clue depths are set.
 */
#include "layout/SetupSample.h"

#include "model/DocumentOps.h"

#include <array>
#include <sstream>
#include <string>

namespace tg {

void MakeSetupSample(PuzzleDocument& doc) {
    static constexpr std::array<const char*, 15> kClues = {
        "1 2 3 4 5",      "6 7 8 9 9",      "11 12 13 14 15", "< % > == %5", "++ <2 +- %4 +=",
        "%1 -- <4 -= %3", "== <3 -+ %2 =-", "X X X X X",      "* * * * *",   "X * X * X",
        "1 2 X 4 X",      "12 * 10 *",      "X 2 * 4 X",      "1 X * 21 2",  "1"};
    static constexpr std::array<const char*, 15> kWork = {
        "022202222022322", "200002000000400", "200002000000400", "022002220000400", "000202000000400",
        "000202000000400", "222002222000400", "000000000000000", "215512112222411", "211112112111321",
        "216612112111321", "211112112222411", "211112112111311", "121121112111311", "112211112111311"};
    CreateDocument(doc);
    doc.width = doc.height = 15;
    doc.cellSize = 16;
    for (std::size_t line = 0; line < kClues.size(); ++line) {
        ClueLine& row = doc.RowClues[line];
        std::istringstream in(kClues[line]);
        std::size_t k = 0;
        // Only tokens that ParseToken accepts take a slot, so k counts the parsed clues and the
        // end marker lands right after the last one; only the final line gets EndOfLastLine.
        for (std::string piece; in >> piece;)
            if (ParseToken(piece, row[k])) ++k;
        row[k] = line + 1 == kClues.size() ? EndOfLastLine : EndOfLine;
        doc.ColumnClues[line] = row;
    }
    for (int r = 0; r < 15; ++r)
        for (int c = 0; c < 15; ++c)
            doc.WorkGrid[static_cast<std::size_t>(CellIndex(r, c))] =
                static_cast<std::uint8_t>(kWork[r][c] - '0');
    Recount(doc);
    doc.rowClueDepth = doc.columnClueDepth = 5;
}

} // namespace tg
