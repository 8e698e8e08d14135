#include "LineFixture.h"

#include <gtest/gtest.h>

namespace tg::test {
namespace {

struct LineCase {
    const char* clue;
    const char* before;
    const char* after; // "contradiction" for a line with no placement
};

class LineSolverCases : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineSolverCases, DecidesWhatTheRulesDecide) {
    const LineCase& c = GetParam();
    LineFixture f(LineFixture::ParseClue(c.clue), c.before);
    if (std::string(c.after) == "contradiction") {
        EXPECT_EQ(f.row->SolveLine(SolveMonitor), -1);
        LineFixture again(LineFixture::ParseClue(c.clue), c.before);
        try {
            again.row->SolveLine(SolveFirstPass);
            ADD_FAILURE() << "no abort in the first pass";
        } catch (const SolveAbort& abort) {
            EXPECT_EQ(abort.code, AbortCode::LineError);
        }
        return;
    }
    f.row->SolveLine(SolveFirstPass);
    EXPECT_EQ(f.Grid(), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, LineSolverCases,
    ::testing::Values(
        // No blocks: everything is empty at once.
        LineCase{"", "?????", "....."},
        // Idle: 3 <= 10 - 3 - 1 + 1, nothing can be said.
        LineCase{"3", "??????????", "??????????"},
        // Overlap of starts 0 and 4.
        LineCase{"6", "??????????", "????##????"}, LineCase{"3 1", "??????", "?##???"},
        LineCase{"10", "??????????", "##########"}, LineCase{"4 5", "??????????", "####.#####"},
        // Known cells steer the placements.
        LineCase{"3", "?????#????", "...??#??.."}, LineCase{"2", "???.??#???", ".....?#?.."},
        // The sum is met: the rest is empty.
        LineCase{"2 1", "##???#", "##...#"},
        // Too many filled cells, or a block that cannot fit.
        LineCase{"1", "#?#", "contradiction"}, LineCase{"5", "???.???", "contradiction"},
        LineCase{"2 2", "?.?.?", "contradiction"},
        // An empty cell beside a segment pushes its block the other way.
        LineCase{"3 3", "?.#???????", "..###.?##?"}, LineCase{"1 3", "????#.????", "?.??#.????"},
        // A block holding more cells than its length.
        LineCase{"2", "111??", "contradiction"},
        // A segment next to a cell of block 1 joins block 1 before anything is placed.
        LineCase{"3 1", "?1#??????", "?##??????"},
        // Symbols: X of any length and * that may be absent decide nothing on an empty line.
        LineCase{"X", "?????", "?????"}, LineCase{"*", "?????", "?????"}, LineCase{"*", "??#??", "??#??"},
        // Both lengths of a range overlap in the middle.
        LineCase{"5.6", "???????", "??###??"},
        // A first block with ">" before two plain blocks leaves cells 0 and 1 empty at load.
        LineCase{">X 1 1", "????????", "..??????"}, LineCase{">3 2", "????????", "..###.##"},
        // A group's members add up to its total; the size block equals the last member.
        LineCase{"2&9 =.", "????????????", "########.#.#"},
        // "%" needs equal gaps, impossible for a block of 2 in 7 cells; "=" cannot equal 2 and 3.
        LineCase{"%2", "???????", "contradiction"}, LineCase{"2 == 3", "??????????", "contradiction"}));

// Position symbols: every placement is enumerated, but only each block's lowest and highest start
// deduce, as the overlap and the cells no block reaches. A cell that every placement fills with
// different blocks stays open.
INSTANTIATE_TEST_SUITE_P(
    PositionSymbols, LineSolverCases,
    ::testing::Values(
        // Placements (2, 4) and (4, 6): cell 4 is filled in both, once by each block, so neither
        // block's overlap holds it.
        LineCase{"> 1", "???.?.?", "..?.?.?"},
        // Placements (0, 2, 4) and (2, 4, 6): cells 1 and 5 are out of reach, cell 4 stays open.
        LineCase{"1 % 1", "??#.???", "?.#.?.?"},
        // Placements (1, 3) and (3, 7); cell 0 is empty at load.
        LineCase{"%1 2", "??.??????", ".?.??..??"},
        // Placements (1, 4) and (3, 8): the block of 2 starts at 1 or 3 and has no overlap.
        LineCase{"%2 1", "??????.??", ".????...?"},
        // Starts 0 and 1 overlap in cells 1 to 3; the last cell is empty at load.
        LineCase{"<4", "???????", "?###?.."},
        // Placements (0, 3, 5), (1, 5, 8) and (2, 5, 7): cell 5 belongs to the second block or to
        // the third.
        LineCase{"2 %1 1", "????.????", "????.?.??"},
        // A single placement decides every cell.
        LineCase{"%2 %2", "??????????", "..##..##.."}));

} // namespace
} // namespace tg::test
