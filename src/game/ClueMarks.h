#pragma once

#include "game/GameLine.h"
#include "model/PuzzleDocument.h"

#include <array>
#include <cstdint>
#include <vector>

namespace tg {

// The options of the play aids as the window reads them from main.ini (hintflag, hintside,
// hintmark, hintfly; markgreen, markred, markreplace) and copies into every puzzle window.
struct AidOptions {
    bool flags = true;
    bool position = true; // position on digits
    bool marking = true;
    bool fragments = false;
    bool markGreen = true;   // established clues
    bool markRed = true;     // placed clues of known length, not complete
    bool markReplace = true; // the number in place of a symbol once established
    bool hintNonstop = false;
};

// A mark word of GameRowTokenState / GameColumnTokenState: byte 0 the run length (a group: its
// block count), byte 1 the state, byte 2 the value counts as shown.
enum class MarkState : int { None = 0, Established = 1, KnownLength = 2, Replaced = 3 };

constexpr std::int32_t MarkWord(int value, MarkState state, bool shown) {
    return (value & 0xFF) | static_cast<int>(state) << 8 | (shown ? 1 << 16 : 0);
}
constexpr int MarkValue(std::int32_t word) {
    return word & 0xFF;
}
constexpr MarkState MarkStateOf(std::int32_t word) {
    return static_cast<MarkState>(word >> 8 & 0xFF);
}
constexpr bool MarkShown(std::int32_t word) {
    return (word >> 16 & 0xFF) != 0;
}

// The run lengths an established group clue is shown as: its block count, its indefinite mark (1
// for a *G group), then a length per block with the zero lengths first, shown as ".".
struct Replacement {
    int position = 0; // the group's first block position in its line
    std::vector<std::int16_t> entries;
};

// The replacement lists of the whole puzzle, by line (rows first, then columns). The clue areas
// draw a list in place of the group token at the same block position.
class ReplacementLists {
  public:
    const Replacement* Find(int line, int position) const;
    void ClearLine(int line) { lines_[static_cast<std::size_t>(line)].clear(); }
    void Set(int line, Replacement replacement) {
        lines_[static_cast<std::size_t>(line)].push_back(std::move(replacement));
    }
    void Clear() {
        for (auto& line : lines_)
            line.clear();
    }

  private:
    std::array<std::vector<Replacement>, kMaxLines> lines_;
};

// The mark update: for every line whose board differs from the saved board (a cell unknown in
// one and known in the other), the line's marks are made again from its solved line; then the
// board is copied into the saved board. A stop leaves the saved board as it was, so that the next
// update takes up every changed line again. The clue tables end unchanged. Returns the number of
// lines updated, or -1 when stopped.
int UpdateClueMarks(PuzzleDocument& doc, GRow& row, const AidOptions& options, ReplacementLists& lists,
                    const StopPoll* stop = nullptr);

// The marks of one line from its clue and board cells (solver coding), written into `marks`
// (kMaxLineTokens words by block position). Exposed for the tests. False when the line is wrong
// or the work was stopped.
bool MarkLine(GRow& row, const ClueLine& clue, const std::int8_t* cells, int n, const AidOptions& options,
              std::array<std::int32_t, kMaxLineTokens>& marks, std::vector<Replacement>* replacements,
              const StopPoll* stop = nullptr);

} // namespace tg
