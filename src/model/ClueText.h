#pragma once

#include "model/PuzzleDocument.h"
#include "model/Result.h"

#include <span>
#include <string_view>

namespace tg {

// What a text with more tokens than the line holds gets: a file or a command line is refused,
// while the clue editor keeps what fits and reads no further, as a user typing on expects.
enum class TokenOverflow : unsigned char { Refuse, Keep };

// The tokens of typed text in order: split at commas, blanks and tabs, every piece through
// ParseToken, into `tokens`. Gives the number read, or fails with 272 (msg::kWrongEntry; the
// reason is the piece that is not a token) or 0 (more pieces than `tokens` holds, unless
// `overflow` keeps the first ones).
Result<int> ParseClueTokens(std::string_view typed, std::span<ClueToken> tokens,
                            TokenOverflow overflow = TokenOverflow::Refuse);

// One clue line as the clue editor takes it: split at commas and blanks, every piece through
// ParseToken, at most kMaxTypedTokens, and no more numbers and X blocks than `length` cells hold.
// The line ends with `end`. Gives the number of tokens read, or fails with
//   272 (msg::kWrongEntry)   a piece that is not a token; the reason is that piece
//   0                        more than kMaxTypedTokens tokens (unless `overflow` keeps them)
//   270 (msg::kLineTooLong)  the blocks do not fit in `length` cells; `line` is filled all the
//                            same, for callers that take such a line anyway
// On the other failures `line` is unspecified.
Result<int> ParseClueText(std::string_view typed, int length, ClueToken end, ClueLine& line,
                          TokenOverflow overflow = TokenOverflow::Refuse);

} // namespace tg
