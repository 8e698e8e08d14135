#pragma once

#include "model/PictureCell.h"

#include <array>
#include <cstdint>

namespace tg {

// The picture editor's tool codes: the chosen tool and, separately, the tool of the drag in
// progress. The gaps are codes the toolbar never had; 10 is not an item but the state of a lifted
// or pasted block that the pointer moves.
enum PictureTool : int {
    ToolNone = 0,
    ToolPoints = 1,
    ToolLine = 2,
    ToolRectangle = 3,
    ToolOval = 5,
    ToolFilledRectangle = 6,
    ToolFilledOval = 8,
    ToolSelect = 9,
    ToolBlock = 10,
    ToolFill = 11,
};

// The pen colour is the tag of the checked pen item.
enum PenColour : int { PenBlack = 0, PenWhite = 1 };

// WorkGrid codes of picture mode: the hatched border of a selection keeps the colour of the cell.
inline constexpr std::uint8_t PicWhite = 0;
inline constexpr std::uint8_t PicBlack = 2;
inline constexpr std::uint8_t PicMarkedWhite = 7;
inline constexpr std::uint8_t PicMarkedBlack = 8;

// One toolbar item of a tool: its code and its item name. Its hint is a numbered caption of the
// main window's command table.
struct PictureToolItem {
    PictureTool tool;
    const char* item;
};

inline constexpr std::array<PictureToolItem, 8> kPictureToolItems{{
    {ToolPoints, "ppen"},
    {ToolLine, "pline"},
    {ToolRectangle, "prect"},
    {ToolOval, "pcircle"},
    {ToolFilledRectangle, "pfillrect"},
    {ToolFilledOval, "pfillcircle"},
    {ToolFill, "pfill"},
    {ToolSelect, "pselect"},
}};

struct PenItem {
    PenColour pen;
    const char* item;
};

inline constexpr std::array<PenItem, 2> kPenItems{{
    {PenBlack, "pblack"},
    {PenWhite, "pwhite"},
}};

// A box of cells, both ends included.
struct CellBox {
    int top = 0, left = 0, bottom = 0, right = 0;
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
    bool Contains(PictureCell c) const {
        return c.row >= top && c.row <= bottom && c.column >= left && c.column <= right;
    }
    bool operator==(const CellBox&) const = default;
};

// The box spanned by two corners, whichever way the drag went.
constexpr CellBox BoxOf(PictureCell a, PictureCell b) {
    return {a.row < b.row ? a.row : b.row, a.column < b.column ? a.column : b.column,
            a.row < b.row ? b.row : a.row, a.column < b.column ? b.column : a.column};
}

// Whether a WorkGrid code shows a black cell: the marked and the step-found filled codes count.
constexpr bool IsBlackCode(std::uint8_t code) {
    return code == 2 || code == 4 || code == 5 || code == 8;
}

// The code without its selection mark.
constexpr std::uint8_t Unmarked(std::uint8_t code) {
    return IsBlackCode(code) ? PicBlack : PicWhite;
}

} // namespace tg
