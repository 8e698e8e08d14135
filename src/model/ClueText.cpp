#include "model/ClueText.h"

#include "model/MessageNumbers.h"

#include <string>

namespace tg {

Result<int> ParseClueText(std::string_view typed, int length, ClueToken end, ClueLine& line) {
    line.fill(0);
    int count = 0;
    int cells = 0;  // filled cells the numbers and X need at least
    int blocks = 0; // tokens that need them
    std::size_t start = 0;
    for (std::size_t i = 0; i <= typed.size(); ++i) {
        if (i < typed.size() && typed[i] != ',' && typed[i] != ' ' && typed[i] != '\t') continue;
        const std::string_view piece = typed.substr(start, i - start);
        start = i + 1;
        if (piece.empty()) continue;
        ClueToken token = 0;
        if (!ParseToken(piece, token)) return Refusal(msg::kWrongEntry, 0, std::string(piece));
        if (count == kMaxTypedTokens)
            return Refusal(0, 0, "more than " + std::to_string(kMaxTypedTokens) + " tokens");
        if (token >= 1 && token <= MaxBlockLength) cells += token, ++blocks;
        if (token == TokenX) cells += 1, ++blocks;
        line[count++] = token;
    }
    line[count] = end;
    if (cells + blocks - 1 > length)
        return Refusal(msg::kLineTooLong, 0,
                       "the blocks need " + std::to_string(cells + blocks - 1) + " of " +
                           std::to_string(length) + " cells");
    return count;
}

} // namespace tg
