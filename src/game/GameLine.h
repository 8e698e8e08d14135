#pragma once

#include "model/ClueToken.h"
#include "model/PuzzleDocument.h"
#include "solver/SolveState.h"

#include <array>
#include <cstdint>
#include <vector>

namespace tg {

// Board codes of WorkGrid in game mode.
enum GameCell : std::uint8_t {
    GameUnknown = 0,
    GameEmpty = 1,      // marked empty by the player
    GameFilled = 2,     // filled by the player
    GameHintEmpty = 3,  // marked empty by the hint, not yet acknowledged
    GameHintFilled = 4, // filled by the hint, not yet acknowledged
};

constexpr bool BoardFilled(std::uint8_t code) {
    return code == GameFilled || code == GameHintFilled;
}
constexpr bool BoardEmpty(std::uint8_t code) {
    return code == GameEmpty || code == GameHintEmpty;
}
// A board cell in the solver's coding: -1 empty, -2 filled, 0 unknown.
constexpr std::int8_t BoardLineCode(std::uint8_t code) {
    return BoardFilled(code) ? std::int8_t{-2} : BoardEmpty(code) ? std::int8_t{-1} : std::int8_t{0};
}

// What judging a line says: no filling the clue allows agrees with the line; some does; the line
// has no clue and no filled cell.
enum class LineVerdict : int { Wrong = 0, Consistent = 1, NoClue = 2 };

// Room for the blocks of one line: a group counts as its blocks, so a line of 60 tokens can make
// more blocks than 60; the ones past this get no coverage of their own.
inline constexpr int kGameBlocks = 120;

// The game's line record. It decides a line exactly: every way the clue's tokens can take runs of
// the line (the notation's meaning, relations and positions included) is explored as a walk over
// (token, cell, what the previous run left pending), with each state decided once. From the same
// walk come the coverage table (which block can cover which cell in some agreeing filling) and the
// cells every agreeing filling has alike. Scratch tables are allocated with the record and grow
// only on a line with more states than ever before, so judging a board allocates nothing.
class GRow {
  public:
    GRow();

    // Loads clue tokens (up to the line end or kMaxLineTokens) and n cells in solver coding
    // (-1 empty, -2 filled, 0 unknown). False when a token cannot be decoded (the line is wrong).
    bool Load(const ClueToken* clue, const std::int8_t* cells, int n);
    // Loads row (line < height) or column (line - height) of the board in game coding.
    bool LoadBoard(const PuzzleDocument& doc, const ClueTable& rows, const ClueTable& columns, int line);
    bool LoadBoard(const PuzzleDocument& doc, int line) {
        return LoadBoard(doc, doc.RowClues, doc.ColumnClues, line);
    }

    // Judges the loaded line. `stop`, when given, is polled now and then; a stopped judgement
    // reports Consistent and sets stopped().
    LineVerdict Judge(const StopPoll* stop = nullptr);
    // Judges and, when the line is not wrong, fills the coverage table and the solved cells.
    LineVerdict Solve(const StopPoll* stop = nullptr);
    bool stopped() const { return stopped_; }

    int length() const { return n_; }
    int tokenCount() const { return tokenCount_; }
    int blockCount() const { return blockCount_; }
    ClueToken token(int t) const { return clue_[t]; }
    const TokenInfo& info(int t) const { return tokens_[t].info; }
    int firstBlock(int t) const { return tokens_[t].firstBlock; }
    int tokenBlocks(int t) const { return tokens_[t].blocks; }
    int tokenOfBlock(int b) const { return blockToken_[b]; }
    // Symbolic tokens of the clue: the hint takes lines with fewer first.
    int symbolCount() const { return symbolCount_; }
    std::int8_t input(int i) const { return cells_[i]; }

    // After Solve: can block b cover cell i in some agreeing filling?
    bool Covers(int i, int b) const { return coverage_[i][b] != 0; }
    bool TokenCovers(int i, int t) const;
    // After Solve: -1 empty in every agreeing filling, 0 undecided, -2 filled and no single block
    // can cover it, 1.. filled and only block (value - 1) can cover it.
    std::int8_t solved(int i) const { return solved_[i]; }
    // The number of blocks that can cover cell i.
    int CoverCount(int i) const;

  private:
    struct Token {
        TokenInfo info;
        std::int16_t lowest = 1, highest = 120; // run length range
        bool optional = false;
        bool group = false;
        bool relational = false; // carries size or position relations
        bool pendsNext = false;  // a relation that needs the next run
        std::int16_t minRuns = 1, maxRuns = 1, total = 0;
        std::int16_t firstBlock = 0, blocks = 1;
    };
    struct State {
        int t = 0, g = 0, sum = 0, p = 0, prevLen = 0, prevEnd = 0, prevGap = 0, pend = 0;
    };

    std::uint64_t Key(const State& s) const;
    State Normal(State s) const;
    // Entry of the state table: bit 0 decided, bit 1 feasible, bit 2 visited.
    std::uint8_t& Entry(const State& s);
    bool Feasible(const State& s);
    void Visit(const State& s);
    bool Poll();
    // Calls `take` for every move out of `s` with the state it leads to; run moves also give the
    // block and the run's start and length (block -1 for moves that place no run). A false from
    // `take` ends the moves.
    template <class Take> void Moves(const State& s, Take&& take);
    bool PendingHolds(const State& s, int length, int gapAfter) const;
    void Reset();
    void GiveStretchesToStars();

    std::array<ClueToken, kMaxLineTokens> clue_{};
    std::array<Token, kMaxLineTokens> tokens_{};
    std::array<std::int16_t, kGameBlocks> blockToken_{};
    int tokenCount_ = 0;
    int blockCount_ = 0;
    int symbolCount_ = 0;
    bool needLength_ = false;
    bool needEnd_ = false;
    bool badToken_ = false;
    int n_ = 0;
    std::array<std::int8_t, kMaxWidth + 2> cells_{};
    std::array<std::int16_t, kMaxWidth + 2> nextEmpty_{}; // first known empty cell at or after i

    std::vector<std::uint64_t> keys_;
    std::vector<std::uint32_t> stamps_;
    std::vector<std::uint8_t> entries_;
    std::uint32_t stamp_ = 0;
    std::size_t used_ = 0;
    const StopPoll* stop_ = nullptr;
    std::uint32_t polls_ = 0;
    bool stopped_ = false;

    std::array<std::array<std::uint8_t, kGameBlocks>, kMaxWidth> coverage_{};
    std::array<bool, kMaxWidth> canFill_{};
    std::array<bool, kMaxWidth> canEmpty_{};
    std::array<std::int8_t, kMaxWidth> solved_{};
};

} // namespace tg
