#pragma once

#include "convert/ConversionElements.h"
#include "model/PuzzleDocument.h"

namespace tg {

// The OPTIMIZE pass: a size symbol whose neighbours of known length pin it to one length says
// no more than that number, so it becomes the plain number again, in the table and in its
// element. Every row, then every column, swept forward, backward, forward and backward so that a
// clue made plain can pin its neighbours in turn. Returns the number of symbols made plain.
int OptimizePass(ConversionElements& elements, PuzzleDocument& doc);

} // namespace tg
