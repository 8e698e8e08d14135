#pragma once

#include "model/PuzzleDocument.h"

#include <string>

namespace tg {

struct FileSummary;

// The most symbols of each kind that one clue line holds, over all rows and columns.
struct SymbolMaxima {
    int x = 0;
    int position = 0; // position symbols without a number
    int size = 0;
    int numberedPosition = 0;
    int star = 0;
};

SymbolMaxima CountSymbolMaxima(const PuzzleRecord& record);

// "3X, 1P, 2S, 1PD, 2 *": each non-zero maximum in this order.
std::string SymbolsText(const SymbolMaxima& maxima);

// The browser's solving status of a puzzle file: the summary's run mark, or 8 for a symbolic
// puzzle over 20 in a direction whose symbols are more than X and * and that carries no
// certificate (it cannot be played with aids nor converted).
int BrowserStatus(const FileSummary& summary, const PuzzleRecord& record, const SymbolMaxima& maxima);

// The status picture of a puzzle entry (0..7), from its kind and status.
int StatusPicture(int kind, int status);

} // namespace tg
