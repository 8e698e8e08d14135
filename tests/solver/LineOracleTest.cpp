// Checks the line solver against a brute-force enumeration of every placement of the clue.
#include "LineFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace tg::test {
namespace {

// What all placements of `clue` that agree with `known` ('?', '.', '#') allow, cell by cell.
struct Placements {
    // count is the number of placements consistent with the known cells; canFill and canEmpty say
    // whether some such placement fills or leaves each cell, so with count positive a cell is
    // forced filled exactly when canEmpty is false.
    int count = 0;
    std::vector<bool> canFill, canEmpty;
    std::vector<std::uint64_t> blocksCovering; // bit b: block b covers the cell in some placement
};

// Depth-first over block starts: b is the block being placed, from its earliest start (one past
// the gap after the previous block), and starts holds the positions chosen for blocks 0..b-1.
void Enumerate(const std::vector<int>& clue, const std::string& known, size_t b, int from,
               std::vector<int>& starts, Placements& out) {
    const int n = static_cast<int>(known.size());
    // With every block placed, the whole line is drawn and checked against known here, which also
    // covers the separator cells and the cells after the last block that the loop never tests; an
    // empty clue arrives here at once and gives the all-empty line.
    if (b == clue.size()) {
        std::string line(n, '.');
        std::vector<int> owner(n, -1);
        for (size_t k = 0; k < clue.size(); ++k)
            for (int i = starts[k]; i < starts[k] + clue[k]; ++i)
                line[i] = '#', owner[i] = static_cast<int>(k);
        for (int i = 0; i < n; ++i)
            if (known[i] != '?' && known[i] != line[i]) return;
        ++out.count;
        for (int i = 0; i < n; ++i) {
            (line[i] == '#' ? out.canFill : out.canEmpty)[i] = true;
            // Blocks are kept as bits of a 64-bit word, so clues must stay under 64 blocks; lines
            // of at most 30 cells give at most 15.
            if (owner[i] >= 0) out.blocksCovering[i] |= std::uint64_t{1} << owner[i];
        }
        return;
    }
    for (int s = from; s + clue[b] <= n; ++s) {
        // Cells skipped before this block are empty: prune as soon as one is known filled.
        if (s > from && known[s - 1] == '#') break;
        starts[b] = s;
        // The next block starts at least one cell past this block's end, keeping the gap; when
        // that passes n, its loop simply tries nothing.
        Enumerate(clue, known, b + 1, s + clue[b] + 1, starts, out);
    }
}

Placements AllPlacements(const std::vector<int>& clue, const std::string& known) {
    Placements p;
    p.canFill.assign(known.size(), false);
    p.canEmpty.assign(known.size(), false);
    p.blocksCovering.assign(known.size(), 0);
    std::vector<int> starts(clue.size());
    Enumerate(clue, known, 0, 0, starts, p);
    return p;
}

// The appended '.' flushes a run that reaches the line's end: "##.#" gives {2, 1}, and an
// all-empty line gives the empty clue.
std::vector<int> CluesOf(const std::string& line) {
    std::vector<int> clue;
    int run = 0;
    for (char c : line + ".") {
        if (c == '#') {
            ++run;
        } else if (run) {
            clue.push_back(run);
            run = 0;
        }
    }
    return clue;
}

// Every cell the solver decided must hold in every placement; an attributed cell must be covered by
// that block in every placement that fills it.
void ExpectSound(const LineFixture& f, const std::vector<int>& clue, const std::string& known,
                 const std::string& context) {
    Placements p = AllPlacements(clue, known);
    // The known cells come from a real solution, so at least one placement must fit; zero means
    // the solver's decisions rule out every placement.
    ASSERT_GT(p.count, 0) << context;
    for (int i = 0; i < f.doc->width; ++i) {
        std::int8_t c = f.row->cell(i);
        if (c == CellUnknown) continue;
        if (c == CellEmpty) {
            EXPECT_FALSE(p.canFill[i]) << context << " cell " << i << " decided empty";
        } else {
            EXPECT_FALSE(p.canEmpty[i]) << context << " cell " << i << " decided filled";
            if (c > 0) {
                // Equality with one bit means no other block covers this cell in any fitting
                // placement, so the attribution is forced.
                EXPECT_EQ(p.blocksCovering[i], std::uint64_t{1} << (c - 1))
                    << context << " cell " << i << " given to block " << int(c);
            }
        }
    }
}

std::string Known(const LineFixture& f) {
    std::string s;
    for (int i = 0; i < f.doc->width; ++i) {
        std::int8_t c = f.row->cell(i);
        s += c == CellUnknown ? '?' : c == CellEmpty ? '.' : '#';
    }
    return s;
}

TEST(LineOracle, RandomLinesAgreeWithEveryPlacement) {
    std::mt19937 rng(20261213);
    for (int round = 0; round < 4000; ++round) {
        const int n = 1 + static_cast<int>(rng() % 30);
        // Fill density varies per round from 0.25 to about 0.75; the share of cells revealed below
        // varies from 0 to 0.59.
        std::bernoulli_distribution fill(0.25 + 0.5 * (rng() % 100) / 100.0);
        std::string solution(n, '.');
        for (char& c : solution)
            c = fill(rng) ? '#' : '.';
        const std::vector<int> clue = CluesOf(solution);
        std::bernoulli_distribution knownNow((rng() % 60) / 100.0);
        std::string known(n, '?');
        for (int i = 0; i < n; ++i)
            if (knownNow(rng)) known[i] = solution[i];

        LineFixture f(clue, known);
        std::string context = "solution " + solution + " known " + known;
        try {
            f.row->SolveLine(SolveFirstPass);
        } catch (const SolveAbort&) {
            ADD_FAILURE() << context << ": reported contradictory";
            continue;
        }
        // Checked against the solver's own result: placements must agree with every decided cell,
        // so this confirms at least one still fits and that each attribution is the only block
        // possible.
        ExpectSound(f, clue, Known(f), context);
        // Stop at the first failing round so one fault is not reported thousands of times.
        if (HasFailure()) return;

        // The branch choice of the search and the table monitor solve the same line their own way.
        for (SolveMode mode : {SolveBranchChoice, SolveMonitor}) {
            LineFixture g(clue, known);
            // These modes report a contradiction by a negative return instead of throwing
            // SolveAbort.
            ASSERT_GE(g.row->SolveLine(mode), 0) << context << " mode " << mode << ": reported contradictory";
            ExpectSound(g, clue, known, context + " mode " + std::to_string(mode));
            if (HasFailure()) return;
        }

        // Crossing lines keep writing cells in; later passes solve without reloading.
        for (int pass = 0; pass < 3; ++pass) {
            // Cells are revealed from the solution, so the line always stays consistent with at
            // least one placement.
            for (int i = 0; i < n; ++i)
                if (f.row->cell(i) == CellUnknown && rng() % 4 == 0)
                    f.row->SetCell(i, solution[i] == '#' ? CellFilled : CellEmpty);
            // Taken after the new writes, so each later pass is judged from the state it starts
            // in.
            std::string before = Known(f);
            try {
                f.row->SolveLine(SolveLaterPass);
            } catch (const SolveAbort&) {
                ADD_FAILURE() << context << " later pass from " << before << ": reported contradictory";
                break;
            }
            ExpectSound(f, clue, before, context + " later pass from " + before);
            if (HasFailure()) return;
        }
    }
}

TEST(LineOracle, WriteBackTellsTheCrossingLineOnlyThatACellIsFilled) {
    LineFixture f({6}, "??????????");
    f.row->SolveLine(SolveFirstPass);
    // Clue {6} in 10 cells: placements range from 0-5 to 4-9, so cells 4 and 5 are forced and
    // owned by block 1; the row grid stores the block number, the column grid only CellFilled.
    EXPECT_EQ(f.doc->RowSolveGrid[CellIndex(0, 4)], 1);
    EXPECT_EQ(f.doc->ColumnSolveGrid[CellIndex(0, 4)], CellFilled);
    // Line flags put the row at 0 and columns from 1; column 4 is flagged, column 3, still
    // undecided, is not.
    EXPECT_EQ(f.state->lineChanged[1 + 4], 1);
    EXPECT_EQ(f.state->lineChanged[1 + 3], 0);
    EXPECT_EQ(f.state->lineChanged[0], 0) << "a line never raises its own flag through write-back";
}

} // namespace
} // namespace tg::test
