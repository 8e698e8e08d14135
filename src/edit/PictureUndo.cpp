/*
 * Keeps the picture undo history as bit-packed snapshots. Record packs WorkGrid into scratch_ and
 * appends it unless it matches the current state. Undo and Redo move count_ within 1..top_, and
 * Apply unpacks the current state into both grids.
 */
#include "edit/PictureUndo.h"

#include "edit/PictureTools.h"

#include <algorithm>

namespace tg {

namespace {

void Pack(const PuzzleDocument& doc, PictureState& state) {
    state.width = static_cast<std::uint8_t>(doc.width);
    state.height = static_cast<std::uint8_t>(doc.height);
    const auto cells = static_cast<std::size_t>(doc.width * doc.height);
    // One bit per cell in 64-bit words, rounded up: 120 x 120 is 14400 cells, which is 225 words.
    state.bits.assign((cells + 63) / 64, 0);
    std::size_t i = 0;
    for (int r = 0; r < doc.height; ++r)
        for (int c = 0; c < doc.width; ++c, ++i)
            if (IsBlackCode(doc.WorkGrid[static_cast<std::size_t>(CellIndex(r, c))]))
                state.bits[i / 64] |= std::uint64_t{1} << (i % 64);
}

} // namespace

bool PictureUndoHistory::Record(const PuzzleDocument& doc) {
    if (count_ >= kMaxStates) return false;
    if (top_ == 0 || count_ == 0) top_ = count_ = 0;
    Pack(doc, scratch_);
    if (count_ > 0 && states_[static_cast<std::size_t>(count_ - 1)] == scratch_) return false;
    // Truncating to count_ drops any redo tail before the new state is appended.
    states_.resize(static_cast<std::size_t>(count_));
    states_.push_back(scratch_);
    states_.back().bits.shrink_to_fit();
    top_ = ++count_;
    return true;
}

bool PictureUndoHistory::Undo(PuzzleDocument& doc) {
    // The first state can never be undone, so one state always stays current.
    if (count_ < 2) return false;
    --count_;
    Apply(doc);
    return true;
}

bool PictureUndoHistory::Redo(PuzzleDocument& doc) {
    if (count_ >= top_) return false;
    ++count_;
    Apply(doc);
    return true;
}

void PictureUndoHistory::Apply(PuzzleDocument& doc) const {
    const PictureState& state = states_[static_cast<std::size_t>(count_ - 1)];
    doc.width = state.width;
    doc.height = state.height;
    doc.WorkGrid.fill(PicWhite);
    for (int r = 0; r < state.height; ++r)
        for (int c = 0; c < state.width; ++c)
            if (state.Black(r, c)) doc.WorkGrid[static_cast<std::size_t>(CellIndex(r, c))] = PicBlack;
    // Every black cell, marked or found by a step, is written back as PicBlack in both grids.
    doc.PictureGrid = doc.WorkGrid;
}

std::size_t PictureUndoHistory::MemoryBytes() const {
    std::size_t bytes = states_.capacity() * sizeof(PictureState);
    for (const PictureState& state : states_)
        bytes += state.bits.capacity() * sizeof(std::uint64_t);
    return bytes;
}

} // namespace tg
