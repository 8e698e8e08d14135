#pragma once

#include "model/Limits.h"
#include "model/PuzzleDocument.h"
#include "solver/BuildRandom.h"

#include <array>
#include <cstdint>

namespace tg {

namespace line_keys {

inline constexpr int kCodes = 64;       // filled (-2), empty (-1), unknown (0) and blocks 1..61
inline constexpr int kCodeOffset = 2;   // a code's index is code + 2
inline constexpr int kUnknownIndex = 2; // unknown's index

// A random word per position and code (the build's generator from a fixed seed), zero for an
// unknown cell so that unknown cells add nothing to a line's hash.
struct CellHashTable {
    std::array<std::uint64_t, kMaxWidth * kCodes> words{};
    constexpr CellHashTable() {
        BuildRandom random(0x5EED1E5C0FFEE123ull);
        for (int p = 0; p < kMaxWidth; ++p)
            for (int k = 0; k < kCodes; ++k) {
                const std::uint64_t word = random.Next();
                words[p * kCodes + k] = k == kUnknownIndex ? 0 : word;
            }
    }
};

inline constexpr CellHashTable kCellHash;

} // namespace line_keys

// Every line's cells as its own solve grid holds them (rows from the row grid, columns from the
// column grid), laid out line by line, with a running hash. The trials keep it in step with every
// grid write, so a line's cache key is at hand without gathering a column's cells from the grid
// or hashing them again.
class LineKeys {
  public:
    static constexpr int kStride = 128; // the longest line, rounded up; the tail stays unknown

    // Reads every line from the grids (the grids may have changed in any way since the last call).
    void Load(const PuzzleDocument& doc);

    // The line's cell at `position` goes from `old` (as the grid held it) to `value`.
    void Set(int line, int position, std::int8_t old, std::int8_t value) {
        cells_[static_cast<std::size_t>(line) * kStride + position] = value;
        hash_[line] ^= CellHash(position, old) ^ CellHash(position, value);
    }

    const std::int8_t* cells(int line) const { return &cells_[static_cast<std::size_t>(line) * kStride]; }
    std::uint64_t hash(int line) const { return hash_[line]; }

  private:
    static std::uint64_t CellHash(int position, std::int8_t code) {
        return line_keys::kCellHash.words[position * line_keys::kCodes + code + line_keys::kCodeOffset];
    }

    static_assert(kMaxWidth <= kStride && kMaxHeight <= kStride);
    static_assert(kMaxLines <= 256, "a trail keeps a line number in a byte");

    std::array<std::int8_t, kMaxLines * kStride> cells_{};
    std::array<std::uint64_t, kMaxLines> hash_{};
};

} // namespace tg
