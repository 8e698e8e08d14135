#pragma once

#include "model/PuzzleDocument.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tg {

// One picture state: the size and one bit per cell (black), row after row. Marked and step codes
// are stored as the colour they show, so two states are equal exactly when they look the same.
// A 120 x 120 picture costs 1800 bytes of bits, an eighth of a byte grid: 2999 of them stay
// near 5.5 MB.
struct PictureState {
    std::uint8_t width = 0;
    std::uint8_t height = 0;
    std::vector<std::uint64_t> bits;

    bool operator==(const PictureState&) const = default;
    bool Black(int row, int column) const {
        const auto i = static_cast<std::size_t>(row * width + column);
        return (bits[i / 64] >> (i % 64)) & 1U;
    }
};

// The picture's undo history. `count` is the number of states up to the current one, `top` the
// number that redo can walk to; state count - 1 is the current picture.
class PictureUndoHistory {
  public:
    static constexpr int kMaxStates = 2999;

    // Records WorkGrid as a new state, unless the history is full (the oldest states are kept) or
    // the current state already looks the same. A new state drops the redo tail. True if stored.
    bool Record(const PuzzleDocument& doc);
    // Steps back to state count - 2 (never behind the first) and writes it into PictureGrid and
    // WorkGrid with its size. True if it stepped.
    bool Undo(PuzzleDocument& doc);
    // Steps forward to the next state up to `top`. True if it stepped.
    bool Redo(PuzzleDocument& doc);

    int count() const { return count_; }
    int top() const { return top_; }
    bool CanUndo() const { return count_ >= 2; }
    bool CanRedo() const { return count_ != top_; }
    // What the stored states hold on the heap and in their records, for the memory figure.
    std::size_t MemoryBytes() const;

  private:
    void Apply(PuzzleDocument& doc) const;

    std::vector<PictureState> states_; // states_[i] for i < top
    PictureState scratch_;             // the picture being compared, reused between records
    int count_ = 0;
    int top_ = 0;
};

} // namespace tg
