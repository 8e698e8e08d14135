/*
 * Turns typed clue text into tokens: ParseClueTokens cuts the text into pieces and parses each
 * one, and ParseClueText fills a clue line from those tokens, closes it with an end value and
 * checks that the blocks fit.
 */
#include "model/ClueText.h"

#include "model/MessageNumbers.h"

#include <string>

namespace tg {

Result<int> ParseClueTokens(std::string_view typed, std::span<ClueToken> tokens, TokenOverflow overflow) {
    int count = 0;
    std::size_t start = 0;
    // Running one step past the end cuts the last piece too, and empty pieces between separators
    // are skipped, so "3,, 4" gives two tokens.
    for (std::size_t i = 0; i <= typed.size(); ++i) {
        if (i < typed.size() && typed[i] != ',' && typed[i] != ' ' && typed[i] != '\t') continue;
        const std::string_view piece = typed.substr(start, i - start);
        start = i + 1;
        if (piece.empty()) continue;
        // Keep stops before the next piece is parsed, while Refuse parses it first, so a bad extra
        // piece fails as kWrongEntry rather than as an overflow.
        if (static_cast<std::size_t>(count) == tokens.size() && overflow == TokenOverflow::Keep) break;
        ClueToken token = 0;
        if (!ParseToken(piece, token)) return Refusal(msg::kWrongEntry, 0, std::string(piece));
        if (static_cast<std::size_t>(count) == tokens.size())
            return Refusal(0, 0, "more than " + std::to_string(tokens.size()) + " tokens");
        tokens[static_cast<std::size_t>(count++)] = token;
    }
    return count;
}

Result<int> ParseClueText(std::string_view typed, int length, ClueToken end, ClueLine& line,
                          TokenOverflow overflow) {
    line.fill(0);
    const Result<int> read = ParseClueTokens(typed, std::span(line).first(kMaxTypedTokens), overflow);
    if (!read) return read;
    const int count = read.value();
    int cells = 0;  // filled cells the numbers and X need at least
    int blocks = 0; // tokens that need them
    for (int i = 0; i < count; ++i) {
        if (line[i] >= 1 && line[i] <= MaxBlockLength) cells += line[i], ++blocks;
        if (line[i] == TokenX) cells += 1, ++blocks;
    }
    line[count] = end;
    // Adjacent blocks need one empty cell between them, so "3 X 2" needs 6 + 3 - 1 = 8 cells. The
    // end value is already written, so a refused line is still complete.
    if (cells + blocks - 1 > length)
        return Refusal(msg::kLineTooLong, 0,
                       "the blocks need " + std::to_string(cells + blocks - 1) + " of " +
                           std::to_string(length) + " cells");
    return count;
}

} // namespace tg
