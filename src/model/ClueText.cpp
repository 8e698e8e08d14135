#include "model/ClueText.h"

namespace tg {

ClueTextResult ParseClueText(std::string_view typed, int length, ClueToken end, ClueLine& line) {
    ClueTextResult result;
    line.fill(0);
    int cells = 0;  // filled cells the numbers and X need at least
    int blocks = 0; // tokens that need them
    std::size_t start = 0;
    for (std::size_t i = 0; i <= typed.size(); ++i) {
        if (i < typed.size() && typed[i] != ',' && typed[i] != ' ' && typed[i] != '\t') continue;
        const std::string_view piece = typed.substr(start, i - start);
        start = i + 1;
        if (piece.empty()) continue;
        ClueToken token = 0;
        if (!ParseToken(piece, token)) {
            result.status = ClueTextStatus::BadToken;
            result.piece = std::string(piece);
            return result;
        }
        if (result.count == kMaxTypedTokens) {
            result.status = ClueTextStatus::TooManyTokens;
            return result;
        }
        if (token >= 1 && token <= MaxBlockLength) cells += token, ++blocks;
        if (token == TokenX) cells += 1, ++blocks;
        line[result.count++] = token;
    }
    if (cells + blocks - 1 > length) result.status = ClueTextStatus::TooLong;
    line[result.count] = end;
    return result;
}

} // namespace tg
