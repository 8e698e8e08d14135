#pragma once

#include "layout/ThemeItems.h" // kFigureCount
#include "model/ThemeRecord.h"

#include <QColor>
#include <QImage>

#include <array>
#include <cstdint>
#include <string>

namespace tg {

// The figure's kind picks its frame width, contrast, adjustment and picture file.
enum class FigureKind { Empty, Filled };

// The stock figure pictures, 15 x 15 with transparency, indexed by figure code (0-4 serve the
// settings dialog's lists as icons).
const QImage& StockFigure(int code);

// A loaded figure picture, kept between redraws so that a full redraw does not read the file.
struct FigurePictureCache {
    std::string path;
    std::int32_t adjustment = 0;
    QImage image;
    bool failed = false;
};

// The ten display states' images at one cell size (state 0 stays null: the background shows).
struct CellImageSet {
    int cellSize = 0;
    std::array<QImage, 10> images;
    FigurePictureCache filledPicture;
    FigurePictureCache emptyPicture;
};

// Draws one state's image: a figure (code 0-16) of a kind, in an inner and a frame colour
// (transparent colours leave those parts clear), with the step marker or hatching of the state.
// A figure picture that cannot be read clears its name in `theme` and falls back to the square
// (filled kind) or the cross (empty kind).
void DrawCellImage(QImage& image, int state, int figure, FigureKind kind, QColor inner, QColor frame,
                   ThemeRecord& theme, int cellSize, FigurePictureCache& cache);

// Rebuilds all nine state images from the theme at a cell size.
void BuildCellImages(CellImageSet& set, ThemeRecord& theme, int cellSize);

} // namespace tg
