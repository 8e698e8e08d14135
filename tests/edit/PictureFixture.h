/*
 * Converts between the editor's cell codes and text rows, so tests can state pictures as strings.
 * CharCode and GridOf build a CellGrid from rows. WorkRows, PictureRows and LayerRows read a
 * document's work grid, any grid, or a stroke layer back as rows. Every cell is addressed through
 * CellIndex(row, column). GridOf leaves cells outside the given rows at zero.
 */
#pragma once

// Pictures as rows of text for the picture editor's tests: '#' black, '.' white, and on a
// selection border 'x' black and 'o' white.

#include "edit/StrokeLayer.h"
#include "model/PuzzleDocument.h"

#include <string>
#include <vector>

namespace tg::test {

// Any code other than these four prints as '?', so an unexpected value shows up plainly in a
// failed row comparison.
inline char CodeChar(std::uint8_t code) {
    switch (code) {
    case 0:
        return '.';
    case 2:
        return '#';
    case 7:
        return 'o';
    case 8:
        return 'x';
    default:
        return '?';
    }
}

// Every other character, '.' included, maps to 0.
inline std::uint8_t CharCode(char c) {
    switch (c) {
    case '#':
        return 2;
    case 'o':
        return 7;
    case 'x':
        return 8;
    default:
        return 0;
    }
}

// The picture WorkGrid shows.
inline std::vector<std::string> WorkRows(const PuzzleDocument& doc) {
    std::vector<std::string> rows;
    for (int r = 0; r < doc.height; ++r) {
        std::string row;
        for (int c = 0; c < doc.width; ++c)
            row += CodeChar(doc.WorkGrid[static_cast<std::size_t>(CellIndex(r, c))]);
        rows.push_back(row);
    }
    return rows;
}

// PictureGrid as '#' and '.'.
inline std::vector<std::string> PictureRows(const CellGrid& grid, int width, int height) {
    std::vector<std::string> rows;
    for (int r = 0; r < height; ++r) {
        std::string row;
        for (int c = 0; c < width; ++c)
            row += grid[static_cast<std::size_t>(CellIndex(r, c))] != 0 ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

inline CellGrid GridOf(const std::vector<std::string>& rows) {
    CellGrid grid{};
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            grid[static_cast<std::size_t>(CellIndex(static_cast<int>(r), static_cast<int>(c)))] =
                CharCode(rows[r][c]);
    return grid;
}

inline std::vector<std::string> LayerRows(const StrokeLayer& layer) {
    std::vector<std::string> rows;
    for (int r = 0; r < layer.height(); ++r) {
        std::string row;
        for (int c = 0; c < layer.width(); ++c)
            row += layer.Test(r, c) ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

} // namespace tg::test
