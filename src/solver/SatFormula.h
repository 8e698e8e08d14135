#pragma once

#include "model/PuzzleDocument.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace tg {

// How each line's clue becomes clauses over the cells.
//  - Regular: the clue's machine unrolled over the line (SatLine.h), one variable per state of
//    each layer; every state implies the value of the cell it was reached by and has a successor
//    and a predecessor, and each layer has a state. Takes symbolic clues as well.
//  - BlockStarts: for each block an order ladder "starts at or before p" and an exact start
//    variable per possible start; a later block starts past the end of the earlier one, and a cell
//    is filled exactly when a block's start covers it. Plain numbers only; a symbolic line falls
//    back to Regular. Half the clauses of Regular and two to nine times faster on the dom
//    pattern and the survey's hard boards (bench/sat.cpp), so it is the engine's default.
enum class SatEncoding { Regular, BlockStarts };

// A puzzle in conjunctive normal form, DIMACS style: variables 1..variables, the clauses one after
// another in `literals`, each ended by 0. Cell (row, column) is variable 1 + row * width + column
// and true when filled.
struct SatFormula {
    int width = 0;
    int height = 0;
    int variables = 0;
    int clauses = 0;
    std::vector<int> literals;
    // Some clue has no encoding here (the engine declines the puzzle).
    bool declined = false;
    // Some line has no filling at all: the puzzle has no solution.
    bool impossible = false;

    int CellVariable(int row, int column) const { return 1 + row * width + column; }
    int NewVariables(int count) {
        const int first = variables + 1;
        variables += count;
        return first;
    }
    void Add(std::initializer_list<int> clause) {
        literals.insert(literals.end(), clause);
        literals.push_back(0);
        ++clauses;
    }
    // Adds the clause built so far in `open` (and clears it).
    void Add(std::vector<int>& open) {
        literals.insert(literals.end(), open.begin(), open.end());
        literals.push_back(0);
        ++clauses;
        open.clear();
    }
};

// The clauses of the document's clue tables (RowClues, ColumnClues) over its size.
void EncodePuzzle(const PuzzleDocument& doc, SatEncoding encoding, SatFormula& formula);

} // namespace tg
