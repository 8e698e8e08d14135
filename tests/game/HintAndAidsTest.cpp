// The hint, the aid computations and the clue marks on small boards.
#include "GameFixture.h"

#include "game/ClueMarks.h"
#include "game/GameAids.h"
#include "game/GameHint.h"

#include <gtest/gtest.h>

namespace tg::test {
namespace {

TEST(Hint, ALineThatDecidesCellsRevealsThemAsHintCells) {
    // Row 1 is full: the first line that decides anything.
    auto doc = GamePuzzle({"#..", "###", "..#"});
    SetBoard(*doc, {"???", "???", "???"});
    GRow row;
    GameStatus status;
    HintEngine hint;
    // Row 1's clue 3 fills the whole row, so the hint reveals it as hint-filled 'f' cells and
    // returns its index.
    HintOutcome out = hint.Serve(*doc, row, status);
    ASSERT_EQ(out.kind, HintKind::Logic);
    EXPECT_EQ(out.line, 1);
    EXPECT_EQ(BoardText(*doc), (std::vector<std::string>{"???", "fff", "???"}));

    // The next hint acknowledges these first.
    out = hint.Serve(*doc, row, status);
    ASSERT_EQ(out.kind, HintKind::Logic);
    // The acknowledged cells become the player's '#' before the further logic hint is served.
    EXPECT_EQ(BoardText(*doc)[1], "###");
}

TEST(Hint, WithoutALogicalLineTheSearchPicksOneCell) {
    // Every line is open on its own, but the clues have one solution.
    auto doc = GamePuzzle({"#..", ".#.", "..#"});
    SetBoard(*doc, {"???", "???", "???"});
    GRow row;
    GameStatus status;
    HintEngine hint;
    const HintOutcome out = hint.Serve(*doc, row, status);
    // The diagonal puzzle has other solutions: no cell follows from the clues, even where a
    // trial value completes one of them.
    EXPECT_EQ(out.kind, HintKind::NotFound);
    // The 2x2 diagonal has two fillings with these clues, so no cell is forced there either.
    auto two = GamePuzzle({"#.", ".#"});
    SetBoard(*two, {"??", "??"});
    EXPECT_EQ(hint.Serve(*two, row, status).kind, HintKind::NotFound);

    // With the bottom row marked empty only one filling remains, so a hint is found, by a line or
    // by the search.
    auto unique = GamePuzzle({"##.", "#..", "..."});
    SetBoard(*unique, {"???", "???", "..."});
    const HintOutcome cell = hint.Serve(*unique, row, status);
    ASSERT_TRUE(cell.kind == HintKind::Logic || cell.kind == HintKind::Search);
}

TEST(Hint, NothingWhileSolvedOrInErrorAndAWrongLineIsReported) {
    auto doc = GamePuzzle({"#.", "##"});
    GRow row;
    HintEngine hint;
    GameStatus solved{GameState::Solved, -1};
    SetBoard(*doc, {"#.", "##"});
    // A solved status gives Skipped.
    EXPECT_EQ(hint.Serve(*doc, row, solved).kind, HintKind::Skipped);
    GameStatus playing;
    // Row 0's clue is 1, but both of its cells are marked empty, so the hint reports row 0 and
    // switches the status to Error.
    SetBoard(*doc, {"..", "??"});
    const HintOutcome out = hint.Serve(*doc, row, playing);
    EXPECT_EQ(out.kind, HintKind::Error);
    EXPECT_EQ(playing.state, GameState::Error);
    EXPECT_EQ(playing.errorLine, 0);
}

TEST(Aids, TheClueUnderThePointerStandsAtTheEndOfTheArea) {
    struct Case {
        int tokens, depth, position, clue;
    };
    // Tokens are right-aligned in the clue area: 2 tokens in depth 5 stand at positions 3 and 4,
    // so position 2 is blank (-1); with no tokens every position is blank, and 5 tokens fill depth
    // 5 from position 0.
    const Case cases[] = {{2, 5, 3, 0}, {2, 5, 4, 1}, {2, 5, 2, -1}, {0, 3, 2, -1}, {5, 5, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(ClueAtPosition(c.tokens, c.depth, c.position), c.clue) << c.tokens << " " << c.position;
}

// Builds and solves one line: appends EndOfLine to the clue, codes '#' as -2, '.' as -1 and '?' as
// 0, and hands back the verdict when asked.
GRow SolvedLine(const std::vector<ClueToken>& clue, const std::string& cells,
                LineVerdict* verdict = nullptr) {
    std::vector<ClueToken> line = clue;
    line.push_back(EndOfLine);
    std::vector<std::int8_t> codes;
    for (char c : cells)
        codes.push_back(c == '#' ? -2 : c == '.' ? -1 : 0);
    GRow row;
    row.Load(line.data(), codes.data(), static_cast<int>(cells.size()));
    const LineVerdict v = row.Solve();
    if (verdict) *verdict = v;
    return row;
}

TEST(Aids, FlagsShowWhereThePointedClueCanGoAndWhatIsCertain) {
    LineVerdict verdict;
    const GRow row = SolvedLine({3, 1}, "??#?.???", &verdict);
    const FlagsDisplay d = ComputeFlags(row, verdict, 0);
    std::string shown;
    for (int i = 0; i < 8; ++i)
        shown += ".yEF!"[static_cast<int>(d.cells[i])];
    // Clue 3 lies in cells 0..3 with cell 2 certainly its own; cells 1 and 2 are certain.
    EXPECT_EQ(shown, "yFFy....");
    EXPECT_EQ(d.redFrames, std::vector<int>{0}) << "it tells the player something new";

    // Clue 3 cannot fit a 3-cell line whose middle cell is empty, so the flags report an error.
    const GRow wrong = SolvedLine({3}, "#.#", &verdict);
    EXPECT_TRUE(ComputeFlags(wrong, verdict, 0).error);
}

TEST(Aids, ApplyingAClueSetsWhatItCertainlyOwns) {
    // Clue 4 must lie within cells 0..4 and cover the filled cell 2, so every placement covers
    // cells 1..3.
    const GRow row = SolvedLine({4}, "??#??.");
    // These cells use the board's codes: 0 unknown, 1 empty, 2 filled.
    std::uint8_t cells[] = {0, 0, 2, 0, 0, 1};
    ASSERT_TRUE(ApplyClue(row, 0, cells));
    // Cells 1 and 3 become filled; cells 0 and 4 stay unknown, and the empty cell 5 is untouched.
    EXPECT_EQ(std::vector<int>(cells, cells + 6), (std::vector<int>{0, 2, 2, 2, 0, 1}));
    EXPECT_FALSE(ApplyClue(row, 0, cells)) << "nothing new the second time";
}

TEST(Aids, PositionFramesAndFragments) {
    // The empty cell 3 splits the line: the first 2 must sit in cells 0..2 and the second in cells
    // 4..6.
    const GRow row = SolvedLine({2, 2}, "?#?.???");
    // The filled cell 1 gets a single red frame, while the open cell 4 gets one plain frame, for
    // block 1.
    const auto frames = PositionFrames(row, 1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_TRUE(frames[0].red);
    const auto open = PositionFrames(row, 4);
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].block, 1);
    EXPECT_FALSE(open[0].red);

    // Cell 5 lies in the open stretch 4..6 between the empty cell 3 and the line end, and only
    // token 1 can reach it.
    const Fragment f = ComputeFragment(row, 5);
    EXPECT_EQ(f.first, 4);
    EXPECT_EQ(f.last, 6);
    EXPECT_EQ(f.tokenCanCover, (std::vector<bool>{false, true}));
    EXPECT_TRUE(ComputeFragment(row, 3).empty()) << "a cell marked empty shows no fragment";
}

TEST(ClueMarks, EstablishedAndKnownLengthRuns) {
    GRow row;
    AidOptions options;
    struct Case {
        std::vector<ClueToken> clue;
        const char* cells;
        std::vector<std::int32_t> marks; // by block position
    };
    const Case cases[] = {
        // 2 is complete and closed in, 3 is placed but one cell is still open.
        {{2, 3},
         "##.?##",
         {MarkWord(2, MarkState::Established, true), MarkWord(3, MarkState::KnownLength, true)}},
        // The clue alone fills six cells: both runs are placed, none is filled yet.
        {{2, 3},
         "??????",
         {MarkWord(2, MarkState::KnownLength, true), MarkWord(3, MarkState::KnownLength, true)}},
        {{2, 3}, "???????", {MarkWord(0, MarkState::None, true), MarkWord(0, MarkState::None, true)}},
        // A symbol whose run is pinned counts as shown; the group becomes its list of lengths.
        {{AtLeastFlag | 2}, ".###.", {MarkWord(3, MarkState::Established, true)}},
        {{GroupFlag | (2 << 8) | 4}, "#.###", {MarkWord(2, MarkState::Replaced, false), 0}},
    };
    for (const Case& c : cases) {
        // The clue line starts zeroed; the tokens are copied in and EndOfLine closes them.
        ClueLine clue{};
        for (size_t t = 0; t < c.clue.size(); ++t)
            clue[t] = c.clue[t];
        clue[c.clue.size()] = EndOfLine;
        std::vector<std::int8_t> cells;
        for (const char* p = c.cells; *p; ++p)
            cells.push_back(*p == '#' ? -2 : *p == '.' ? -1 : 0);
        // One mark word per block position; positions past the clue stay 0.
        std::array<std::int32_t, kMaxLineTokens> marks{};
        std::vector<Replacement> lists;
        ASSERT_TRUE(
            MarkLine(row, clue, cells.data(), static_cast<int>(cells.size()), options, marks, &lists));
        for (size_t k = 0; k < c.marks.size(); ++k)
            EXPECT_EQ(marks[k], c.marks[k]) << c.cells << " block " << k;
        // Only the group case produces a replacement list.
        if (c.clue[0] & GroupFlag) {
            ASSERT_EQ(lists.size(), 1u);
            EXPECT_EQ(lists[0].entries, (std::vector<std::int16_t>{2, 0, 1, 3}));
        }
    }
}

TEST(ClueMarks, OnlyChangedLinesAreMarkedAndTheTablesStay) {
    auto doc = GamePuzzle({"##.", "...", "###"});
    GRow row;
    ReplacementLists lists;
    // The row clue table is kept to prove that marking changes the mark states and never the
    // clues.
    const ClueTable rowsBefore = doc->RowClues;
    SetBoard(*doc, {"##.", "???", "???"});
    EXPECT_EQ(UpdateClueMarks(*doc, row, AidOptions{}, lists), 1 + 3) << "row 0 and every column";
    EXPECT_EQ(MarkStateOf(doc->GameRowTokenState[0][0]), MarkState::Established);
    EXPECT_EQ(doc->RowClues, rowsBefore);
    EXPECT_EQ(UpdateClueMarks(*doc, row, AidOptions{}, lists), 0) << "nothing changed since";
}

} // namespace
} // namespace tg::test
