#pragma once

#include "model/PuzzleDocument.h"

#include <string>
#include <string_view>

namespace tg {

enum class ClueTextStatus { Ok, BadToken, TooManyTokens, TooLong };

struct ClueTextResult {
    ClueTextStatus status = ClueTextStatus::Ok;
    std::string piece; // the piece that is not a token
    int count = 0;     // tokens read
    explicit operator bool() const { return status == ClueTextStatus::Ok; }
};

// One clue line as the clue editor takes it: split at commas and blanks, every piece through
// ParseToken, at most kMaxTypedTokens, and no more numbers and X blocks than `length` cells hold.
// The line ends with `end`. On failure `line` is unspecified.
ClueTextResult ParseClueText(std::string_view typed, int length, ClueToken end, ClueLine& line);

} // namespace tg
