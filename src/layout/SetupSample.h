#pragma once

#include "model/PuzzleDocument.h"

namespace tg {

// The sample puzzle of the theme preview: 15 x 15 cells, five clue cells on each side, the word
// SETUP in the display states 0-6 and clues that show numbers, size and position symbols, X and *.
void MakeSetupSample(PuzzleDocument& doc);

} // namespace tg
