#pragma once

#include <cstdint>

namespace tg {

// Fixed capacities of a puzzle. Every array of the document and of the solver is sized by these,
// once, so that no solving or drawing code ever resizes anything.
inline constexpr int kMaxWidth = 120;
inline constexpr int kMaxHeight = 120;
inline constexpr int kGridStride = 120;                   // row stride of every cell grid
inline constexpr int kGridCells = kMaxWidth * kMaxHeight; // 14400
inline constexpr int kMaxLineTokens = 60;                 // token slots per clue line
inline constexpr int kMaxTypedTokens = 59;                // tokens the clue editor accepts per line
inline constexpr int kMaxLines = kMaxWidth + kMaxHeight;  // rows first, then columns

} // namespace tg
