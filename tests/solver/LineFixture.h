#pragma once

#include "model/ClueText.h"
#include "model/DocumentOps.h"
#include "solver/Row.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tg::test {

// A one-row puzzle whose row 0 is the line under test. Cells are written as text:
// '?' unknown, '.' empty, '#' filled, '1'..'9' filled and attributed to that block.
struct LineFixture {
    std::unique_ptr<PuzzleDocument> doc = std::make_unique<PuzzleDocument>();
    std::unique_ptr<SolveState> state;
    std::unique_ptr<Row> row;

    LineFixture(const std::vector<int>& clue, const std::string& cells) {
        CreateDocument(*doc);
        doc->width = static_cast<std::int16_t>(cells.size());
        doc->height = 1;
        int t = 0;
        for (int n : clue)
            doc->RowClues[0][t++] = n;
        doc->RowClues[0][t] = EndOfLastLine;
        for (int i = 0; i < doc->width; ++i)
            doc->RowSolveGrid[CellIndex(0, i)] = Code(cells[i]);
        state = std::make_unique<SolveState>(*doc);
        row = std::make_unique<Row>(*state, 0);
        state->rows[0] = row.get();
    }

    static std::int8_t Code(char c) {
        if (c == '.') return CellEmpty;
        if (c == '#') return CellFilled;
        if (c >= '1' && c <= '9') return static_cast<std::int8_t>(c - '0');
        return CellUnknown;
    }

    // Tokens as typed in the clue editor. A case whose clue does not parse fails: it would test
    // some other clue.
    static std::vector<int> ParseClue(const std::string& text) {
        ClueLine line{};
        const Result<int> read = ParseClueTokens(text, line);
        if (!read) {
            ADD_FAILURE() << "clue \"" << text << "\" does not parse: " << read.error().reason;
            return {};
        }
        return {line.begin(), line.begin() + read.value()};
    }

    // The row's solve grid as text, attributed cells shown as '#'.
    std::string Grid() const {
        std::string out;
        for (int i = 0; i < doc->width; ++i) {
            std::int8_t c = doc->RowSolveGrid[CellIndex(0, i)];
            out += c == CellUnknown ? '?' : c == CellEmpty ? '.' : '#';
        }
        return out;
    }
};

} // namespace tg::test
