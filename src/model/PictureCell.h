#pragma once

namespace tg {

// A cell of a puzzle's picture, or none (a negative row or column): what the picture editor draws
// on and what the picture monitor tests around.
struct PictureCell {
    int row = -1;
    int column = -1;
    bool none() const { return row < 0 || column < 0; }
    bool operator==(const PictureCell&) const = default;
};

} // namespace tg
