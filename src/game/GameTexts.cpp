/*
 * Builds the strings a game window shows: the information-bar text for the pointer, the error-line
 * text drawn from the message table and the document, and a fragment window's clue texts with a
 * flag per clue.
 */
#include "game/GameTexts.h"

#include "game/GameBoard.h"
#include "model/ClueToken.h"
#include "model/DocumentOps.h"
#include "model/MessageNumbers.h"

namespace tg {

std::string GamePointerText(const GamePointer& pointer) {
    switch (pointer.place) {
    case HitGrid:
        // GamePointer holds coordinates from 0 and the text shows them from 1: column 2, row 4
        // gives " X 3 : Y 5".
        return " X " + std::to_string(pointer.column + 1) + " : Y " + std::to_string(pointer.row + 1);
    case HitRowClues:
        return " Y: " + std::to_string(pointer.row + 1);
    case HitColumnClues:
        return " X: " + std::to_string(pointer.column + 1);
    case HitNone:
        break;
    }
    return {};
}

std::string GameErrorText(const MessageTable& messages, const PuzzleDocument& doc, int line) {
    // Any negative line takes this branch, not only -1.
    if (line < 0) return " ... " + messages.Message(msg::kGameName) + " ...";
    const ErrorLineText text = DescribeErrorLine(doc, line);
    return messages.Message(text.lead) + " " + messages.Message(text.kind) + std::to_string(text.number);
}

std::vector<FragmentClue> FragmentClues(const ClueLine& line, const Fragment& fragment) {
    std::vector<FragmentClue> clues;
    const int count = LineTokenCount(line);
    for (int t = 0; t < count; ++t) {
        const std::size_t i = static_cast<std::size_t>(t);
        // A token past the end of tokenCanCover counts as unable to cover, so a shorter list dims
        // the remaining clues.
        clues.push_back(
            {FormatToken(line[i]), i < fragment.tokenCanCover.size() && fragment.tokenCanCover[i]});
    }
    return clues;
}

} // namespace tg
