// New plain games: built from the seed, repeated by it, and always with exactly one solution.
#include "game/NewGame.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tg::test {
namespace {

// Returns the lengths of the runs of set bits among the low n bits, lowest bit first; the loop
// runs one step past n so that a run reaching the top bit is still pushed. For bits 0b1101 and n 4
// it gives {1, 2}; no set bits give an empty vector.
std::vector<int> Runs(unsigned bits, int n) {
    std::vector<int> runs;
    int run = 0;
    for (int i = 0; i <= n; ++i) {
        if (i < n && (bits >> i & 1)) {
            ++run;
        } else if (run) {
            runs.push_back(run);
            run = 0;
        }
    }
    return runs;
}

// Copies the tokens up to the first line end, so the result compares directly with the output of
// Runs.
std::vector<int> Clue(const ClueLine& line) {
    std::vector<int> clue;
    for (ClueToken t : line) {
        if (IsLineEnd(t)) break;
        clue.push_back(t);
    }
    return clue;
}

// Counts the pictures the clues allow, up to two: every row takes each filling its clue allows,
// and a column is checked once all rows are down.
class Counter {
  public:
    explicit Counter(const PuzzleDocument& doc) : w_(doc.width), h_(doc.height) {
        for (int c = 0; c < w_; ++c)
            columns_.push_back(Clue(doc.ColumnClues[c]));
        rowOptions_.resize(h_);
        for (int r = 0; r < h_; ++r) {
            const auto clue = Clue(doc.RowClues[r]);
            // Tries every one of the 2^w patterns of a row and keeps those whose runs equal the
            // row's clue, which is 64 patterns at the widest size of 6 used here.
            for (unsigned bits = 0; bits < (1u << w_); ++bits)
                if (Runs(bits, w_) == clue) rowOptions_[r].push_back(bits);
        }
        rows_.resize(h_);
    }
    int Count() {
        found_ = 0;
        Place(0);
        return found_;
    }

  private:
    void Place(int r) {
        // Stops the search once a second picture is found, so Count returns only 0, 1 or 2.
        if (found_ > 1) return;
        if (r == h_) {
            for (int c = 0; c < w_; ++c) {
                unsigned column = 0;
                for (int k = 0; k < h_; ++k)
                    column |= (rows_[k] >> c & 1u) << k;
                if (Runs(column, h_) != columns_[c]) return;
            }
            ++found_;
            return;
        }
        for (unsigned bits : rowOptions_[r]) {
            rows_[r] = bits;
            Place(r + 1);
        }
    }
    int w_, h_;
    std::vector<std::vector<int>> columns_;
    std::vector<std::vector<unsigned>> rowOptions_;
    std::vector<unsigned> rows_;
    int found_ = 0;
};

TEST(NewGame, EveryPlainGameHasExactlyOneSolution) {
    auto doc = std::make_unique<PuzzleDocument>();
    const int sizes[][2] = {{5, 5}, {6, 5}, {5, 6}, {6, 6}};
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        // The seed picks the size, so each of the four sizes is used ten times; seed 1 gives 6 x
        // 5.
        const auto& size = sizes[seed % 4];
        ASSERT_EQ(MakeNewGame(*doc, size[0], size[1], 3, seed), NewGameStatus::Ready) << seed;
        ASSERT_EQ(doc->width, size[0]);
        ASSERT_EQ(doc->height, size[1]);
        EXPECT_EQ(Counter(*doc).Count(), 1) << "seed " << seed;
        EXPECT_TRUE(doc->solutionKnown());
        EXPECT_EQ(doc->WorkGrid, CellGrid{});
        EXPECT_EQ(doc->mode, ModeNone);
    }
}

TEST(NewGame, TheSameSeedGivesTheSamePuzzle) {
    auto a = std::make_unique<PuzzleDocument>();
    auto b = std::make_unique<PuzzleDocument>();
    ASSERT_EQ(MakeNewGame(*a, 3, 30, 3, 77), NewGameStatus::Ready);
    ASSERT_EQ(MakeNewGame(*b, 3, 30, 3, 77), NewGameStatus::Ready);
    // The requested 3 x 30 is expected to come back as 5 x 20.
    EXPECT_EQ(a->width, 5);
    EXPECT_EQ(a->height, 20);
    EXPECT_EQ(a->RowClues, b->RowClues);
    EXPECT_EQ(a->ColumnClues, b->ColumnClues);
    ASSERT_EQ(MakeNewGame(*b, 3, 30, 3, 78), NewGameStatus::Ready);
    EXPECT_NE(a->PictureGrid, b->PictureGrid);
}

TEST(NewGame, TheSymbolStepMayStopTheGame) {
    auto doc = std::make_unique<PuzzleDocument>();
    int calls = 0;
    // Puts TokenX first in the first row clue and reports the conversion; the checks below expect
    // the record's solution clues to carry it, with a count of one.
    const SymbolStep step = [&](PuzzleDocument& d, const std::atomic<bool>*) {
        ++calls;
        d.RowClues[0][0] = TokenX;
        return SymbolStepResult::Converted;
    };
    ASSERT_EQ(MakeNewGame(*doc, 5, 5, 3, 5, step), NewGameStatus::Ready);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(doc->record.SolutionRowClues[0][0], TokenX) << "the converted clues are the solution's";
    EXPECT_EQ(doc->record.symbolCount, 1);

    const SymbolStep broken = [](PuzzleDocument&, const std::atomic<bool>*) {
        return SymbolStepResult::ClueError;
    };
    EXPECT_EQ(MakeNewGame(*doc, 5, 5, 3, 5, broken), NewGameStatus::ClueError);

    // The flag is already set before the call, so the expected result is Stopped.
    std::atomic<bool> stop{true};
    EXPECT_EQ(MakeNewGame(*doc, 5, 5, 3, 5, {}, &stop), NewGameStatus::Stopped);
}

} // namespace
} // namespace tg::test
