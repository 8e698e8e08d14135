#pragma once

#include "game/GameStream.h"
#include "model/MessageTable.h"
#include "model/PuzzleDocument.h"

#include <string>

namespace tg {

// The information bar's text while the pointer moves over a game window: " X 3 : Y 5" on the
// board, " Y: 5" on the row clues, " X: 3" on the column clues (numbers from 1); empty elsewhere.
std::string GamePointerText(const GamePointer& pointer);

// The text of an error in `line` (rows first, then columns): "Ошибка в ряду:" with "гориз.-" or
// "верт.-" and the line's number from 1; for -1, the error has gone: " ... Игра ...".
std::string GameErrorText(const MessageTable& messages, const PuzzleDocument& doc, int line);

// The text of a fragment window: the line's clue texts, and for each whether it can cover a cell
// of the fragment (the window dims those that cannot).
struct FragmentClue {
    std::string text;
    bool canCover = false;
};
std::vector<FragmentClue> FragmentClues(const ClueLine& line, const Fragment& fragment);

} // namespace tg
