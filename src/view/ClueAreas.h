#pragma once

// The row and column clue areas: texts, clue cell lines, group frames and the game's marks.
#include "view/Renderer.h"

#include <QRect>

namespace tg {

// Draws the pixels of `part` of the row clues (`rows`) or the column clues: background, texts,
// lines, groups and step frame. Everything that can reach the part is drawn whole around it, so
// that a part comes out exactly as the full area does.
void DrawClueAreaPart(DrawContext& ctx, bool rows, const QRect& part);

} // namespace tg
