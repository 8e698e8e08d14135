/*
 * Solves one clue line alone. It builds a fresh one-row document from the clue and the cell
 * characters, runs that row's line solver in monitor mode and reads the cells back.
 */
#include "solver/SingleLine.h"

#include "model/DocumentOps.h"
#include "solver/Row.h"

#include <memory>

namespace tg {

std::optional<std::string> SolveSingleLine(const ClueLine& clue, std::string_view cells) {
    auto doc = std::make_unique<PuzzleDocument>();
    CreateDocument(*doc);
    doc->width = static_cast<std::int16_t>(cells.size());
    doc->height = 1;
    doc->RowClues[0] = clue;
    for (int i = 0; i < doc->width; ++i)
        doc->RowSolveGrid[CellIndex(0, i)] = cells[i] == '#'   ? CellFilled
                                             : cells[i] == '.' ? CellEmpty
                                                               : CellUnknown;
    SolveState state(*doc);
    Row row(state, 0);
    if (row.SolveLine(SolveMonitor, true) < 0) return std::nullopt;
    std::string out;
    for (int i = 0; i < doc->width; ++i) {
        const std::int8_t c = row.cell(i);
        // Any code other than unknown or empty reads back as '#'.
        out += c == CellUnknown ? '?' : c == CellEmpty ? '.' : '#';
    }
    return out;
}

} // namespace tg
