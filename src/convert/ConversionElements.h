#pragma once

#include "convert/ConversionRecord.h"
#include "model/PuzzleDocument.h"

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

namespace tg {

class BuildRandom;

inline constexpr int kNoElement = -1;
inline constexpr std::int32_t kNoOrder = std::numeric_limits<std::int32_t>::max();

// One conversion element: a clue of the numeric puzzle (or a star the conversion inserted) with
// what the solution picture says about it, and the token it has now.
struct Celem {
    std::int16_t direction = 0;    // 1 row, 0 column
    std::int16_t line = 0;         // row or column number
    std::int16_t clueIndex = 0;    // slot of its token in the line; the members of a group share one
    std::int32_t order = kNoOrder; // position in the candidate list; kNoOrder when no candidate
    std::int32_t value = 0;        // the clue's number in the numeric puzzle; 0 for an inserted star
    std::int32_t lineNumber = 0;   // rows first, then columns
    std::int32_t lineLength = 0;
    std::int16_t previousValue = 0; // 0 when first
    std::int16_t nextValue = 0;     // 0 when last
    std::int16_t emptiesBefore = 0; // empty cells of the solution before its block
    std::int16_t emptiesAfter = 0;
    ClueToken positionToken = 0; // <, % or > from the empties on both sides
    ClueToken sizeToken = 0;     // both size characters from the neighbours' values
    ClueToken firstSideToken = 0;
    ClueToken secondSideToken = 0;
    ClueToken current = 0;     // the token the clue has now
    std::int32_t group = 0;    // shared by the members of a group, 0 for none
    std::int32_t barred = 0;   // the MakeLogical call that took its numbered symbol back as too complex
    int previous = kNoElement; // the line's chain in clue order
    int next = kNoElement;

    bool Plain() const { return current == value && value >= 1 && value <= MaxBlockLength; }
    ClueToken NumberedPosition() const { return value | PositionNumberFlag | positionToken; }
};

// The elements of both clue tables as chains of elements per line, and the clue tables written
// from them. The pool is allocated once; inserting or removing a star allocates nothing.
class ConversionElements {
  public:
    ConversionElements();

    // Elements for every clue of the document's tables (plain numbers), with the empties and
    // neighbours read from the PictureGrid, which must solve the tables. False when it does not.
    bool Build(const PuzzleDocument& doc);

    Celem& operator[](int e) { return pool_[static_cast<std::size_t>(e)]; }
    const Celem& operator[](int e) const { return pool_[static_cast<std::size_t>(e)]; }
    int First(int lineNumber) const { return first_[static_cast<std::size_t>(lineNumber)]; }
    int ClueCount() const { return clueCount_; } // elements Build made

    // A star element next to `at`, linked into the chain (the table is not written).
    int InsertStar(int at, bool before);
    // Takes an element out of its chain; Relink puts it back where it was, Free gives it back.
    void Unlink(int e);
    void Relink(int e);
    void Free(int e);

    // Writes the line's tokens from its chain (a group once, in the slot of its first member),
    // then the line's end value; sets every element's clue index. False when they do not fit.
    bool WriteLine(PuzzleDocument& doc, int lineNumber);
    // Tokens the line holds, a group counting once.
    int SlotCount(int lineNumber) const;

    // The per-line limits of the record over the line's current tokens; with `countClues` also
    // no more clues than line length / 2 - 2 (the rule of inserted stars).
    bool LimitsHold(int lineNumber, const ConversionRecord& record, bool countClues) const;

    std::int32_t NewGroup() { return ++lastGroup_; }

  private:
    int Allocate();

    std::vector<Celem> pool_;
    std::vector<int> free_;
    std::array<int, kMaxLines> first_{};
    std::array<ClueToken, kMaxLines> end_{}; // the end value each line had
    int used_ = 0;
    int clueCount_ = 0;
    std::int32_t lastGroup_ = 0;
};

// The candidate list: clues in the order they are processed, by value rounds (SortMode 0 large
// numbers first, 1 small first without clues as long as the longer side, 2 one round), each round
// shuffled when ReplaceMode is 0. Sets every element's order. `out` has its capacity already.
void BuildCandidates(ConversionElements& elements, int lines, int longerSide, const ConversionRecord& record,
                     BuildRandom& random, std::vector<int>& out);

} // namespace tg
