#pragma once

#include <cstdint>
#include <vector>

namespace tg {

// A block of picture cells: the WorkGrid codes of a rectangle, row after row, selection marks
// included. It is a plain value: the main window keeps one as the picture clipboard, so that a
// block copied in one puzzle window pastes into another.
struct PictureBlock {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> codes; // width x height

    bool empty() const { return width <= 0 || height <= 0; }
    std::uint8_t At(int row, int column) const {
        return codes[static_cast<std::size_t>(row * width + column)];
    }
};

} // namespace tg
