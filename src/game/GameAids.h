#pragma once

#include "game/GameLine.h"
#include "model/PuzzleDocument.h"

#include <array>
#include <cstdint>
#include <vector>

namespace tg {

// The token a clue cell shows: clues stand at the end of their area, so position p of an area of
// depth d in a line of n tokens shows token n - (d - p); -1 for the blank part before the first.
int ClueAtPosition(int tokenCount, int depth, int position);

// The picture the flags display puts on a cell of the pointed clue's line (at most one per cell,
// the later rule winning).
enum class FlagPicture : std::uint8_t { None, Yellow, GreenEmpty, GreenFlag, Error };

struct FlagsDisplay {
    bool error = false; // the line is wrong: every cell shows the error picture
    std::array<FlagPicture, kMaxWidth> cells{};
    // Clues (token indexes) framed in red: the pointed one when the display tells something new,
    // and those that share with it a filled cell owned by no single clue.
    std::vector<int> redFrames;
};

// The flags display of token `clue` of the line `row` was solved for (Solve). `board` holds the
// line's board cells in solver coding.
FlagsDisplay ComputeFlags(const GRow& row, LineVerdict verdict, int clue);

// Applying a clue (left button held on it): the unknown cells of the line the clue certainly
// owns (or that are filled, owned by no single clue and coverable by it) become filled, those
// certainly empty become empty. Writes into `line` (board codes of the line's cells); true when a
// cell was set.
bool ApplyClue(const GRow& row, int clue, std::uint8_t* line);

// Position on digits: for every block of the line that can cover cell `cell`, its frame on the
// block's clue cell: red when the cell certainly belongs to the block, green otherwise.
struct BlockFrame {
    int block = 0;
    int token = 0;
    bool red = false;
    // In a group clue of an even block count shown as one text, the two middle blocks leave
    // their meeting sides open.
    bool openAfter = false;
    bool openBefore = false;
};
std::vector<BlockFrame> PositionFrames(const GRow& row, int cell, bool groupReplaced = false);

// Fragments: the stretch of the line around the pointed cell up to (not including) the nearest
// empty-marked cells, and for every token whether it can cover a cell of it (drawn normally) or
// not (dimmed). A cell marked empty shows no fragment (empty result).
struct Fragment {
    int first = 0;
    int last = -1;
    std::vector<bool> tokenCanCover;
    bool empty() const { return last < first; }
};
Fragment ComputeFragment(const GRow& row, int cell);

// Loads line `line` of the board into `row` and solves it for an aid display.
LineVerdict SolveBoardLine(const PuzzleDocument& doc, GRow& row, int line, const StopPoll* stop = nullptr);

} // namespace tg
