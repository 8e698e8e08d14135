#pragma once

#include "layout/ThemeWords.h"
#include "model/ThemeRecord.h"

#include <QImage>
#include <QPainter>

#include <string>

namespace tg {

// Loads a theme picture: false (and `image` untouched) when the file is missing or cannot be
// decoded. A non-zero adjustment word changes hue, saturation and value and turns the picture by
// quarter turns.
bool LoadThemePicture(QImage& image, const std::string& path, std::int32_t adjustment);

// Hue, saturation and value of every pixel moved by the packed amounts, then the quarter turns.
QImage AdjustPicture(const QImage& image, std::int32_t adjustment);

// Lines from `from` to `to`: direction 0 draws a horizontal line per row (top to bottom), 1 a
// vertical line per column (left to right). The line index is the absolute coordinate.
void FillGradient(QPainter& painter, int width, int height, ThemeColour from, ThemeColour to, int direction,
                  int x0 = 0, int y0 = 0);

// One background as a style word paints it: button face, a colour, a gradient, or a picture
// placed on what byte 2 puts behind it. `picture` may be null (a picture style then leaves the
// button face). `transparency` is the picture point whose colour becomes transparent.
struct BackgroundSpec {
    std::int32_t styleWord = 0;
    ThemeColour colour = kButtonFace;
    ThemeColour from = 0;
    ThemeColour to = 0;
    const QImage* picture = nullptr;
    std::int32_t transparency = 0;
};
// Only the pixels inside `part` are painted (all of them for a null part); they come out as a
// whole painting makes them.
void PaintBackground(QImage& target, const BackgroundSpec& spec, const QRect& part = QRect());

// The puzzle window's background (childstyle) and the main window's (mainstyle) at a size.
// Pictures are loaded here; one that cannot be read leaves the background plain.
QImage WindowBackground(const ThemeRecord& theme, bool mainWindow, QSize size);

} // namespace tg
