#pragma once

// The drawing pieces the grid and the clue areas share: the overlay's colours, bitmap sizes and
// copies, grid lines and the step frame.
#include "layout/Geometry.h"
#include "model/ThemeRecord.h"
#include "view/Renderer.h"

#include <QColor>
#include <QImage>
#include <QRect>

class QPainter;

namespace tg {

// Texts, clue lines and group frames are drawn on the overlay; pixels of exactly this colour
// never reach the area (the old program's transparent key, which themes may rely on).
constexpr QRgb kOverlayKey = qRgb(16, 0, 0);

// How far beyond a clue area's part its overlay is drawn: a whole clue cell and a little more, so
// that every text, frame and group member that reaches the part is drawn whole.
int ClueDrawingMargin(int cell);

// A theme colour as the overlay draws it: "no colour" and the key colour itself draw nothing,
// not even the soft edges of a text.
QColor OverlayColour(ThemeColour colour);

void SizeImage(QImage& image, int w, int h, QImage::Format format = QImage::Format_RGB32);

// The pixels of `rect` from `from` into `to` (both of one size and format).
void CopyRect(QImage& to, const QImage& from, const QRect& rect);

// Both directions of a grid's lines, in two passes when the colours differ so that separators
// lie over ordinary lines where they cross.
void TwoPassLines(QPainter& p, const GridMetrics& m, bool doColumns, int columns, bool doRows, int rows,
                  int width, int height, ThemeColour ordinary, ThemeColour separator);

// The step frame's part on one area: across the grid, or round the line's clues on the clue
// area of the step's direction.
void DrawStepFrame(DrawContext& ctx, ViewArea area, const QRect& clip);

} // namespace tg
