#pragma once

#include "convert/ConversionEngine.h"
#include "convert/ConversionRecord.h"
#include "model/PuzzleDocument.h"

#include <string>

namespace tg {

class MessageTable;

// What the start of a conversion decided before any worker exists.
struct ConversionStart {
    int refusal = 0;             // 267: symbols without a known solution; nothing starts
    bool translatedBack = false; // the symbols became the numbers of the known solution
};

// The start checks that need no window: beyond 20 x 20 the record loses numbered position,
// size and position symbols; the solution counts as known when the clue tables are its clues (its
// picture then becomes the PictureGrid); a puzzle with symbols is turned back into numbers when
// its solution is known and refused otherwise. `record` is the window's copy, changed in place.
ConversionStart PrepareConversionStart(PuzzleDocument& doc, ConversionRecord& record);

// The document side of a conversion's end, on the window's thread: when the outcome holds verified
// clues, both clue tables become the solution clues of the PictureGrid and the puzzle counts as
// solved by logic (run result 2, run phase 1). Recounts in every case.
void ApplyConversionEnd(PuzzleDocument& doc, const ConversionOutcome& outcome);

// The information bar while a conversion runs ("Идет конвертация: 12 цифр...") and at its end
// ("Конвертировано: sm-12 ( 40, +2 )", "Прервано...", "Ошибка в условии", or empty).
std::string ConversionProgressText(const MessageTable& messages, int converted);
std::string ConversionEndText(const MessageTable& messages, const ConversionOutcome& outcome);

} // namespace tg
