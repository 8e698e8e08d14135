#pragma once

#include "model/ClueToken.h"

class QPainter;

namespace tg {

// Draws a position symbol ("<" or ">", turned to point along a column) and/or a size pair into
// the clue cell at (x, y) of s pixels, with the painter's font, its pen colour for the text and
// its brush colour as the cell's background (used only when `opaque`). False tells the caller to
// write the token's text instead (a position with a range, "%" with a size pair, or a font too
// small to show the glyph). With `skip` nothing is drawn and the result is true.
bool DrawTokenGlyph(const TokenInfo& info, QPainter& canvas, int x, int y, int s, bool skip, bool opaque);

} // namespace tg
