/*
 * Builds the CNF of a whole puzzle. The cell variables come first; then each row's clue, followed
 * by each column's clue, adds its own auxiliary variables and clauses over that line's cells, so
 * rows and columns meet only in the shared cell variables. A plain-number line uses either the
 * block-start ladders or the unrolled NumericLineRules machine, while a line with symbols always
 * uses an unrolled machine. Encoding stops at the first line that is declined or has no filling.
 */
#include "solver/SatFormula.h"

#include "solver/SatLine.h"

#include <memory>

namespace tg {

namespace {

// The variables of one line's cells, first to last.
std::vector<int> LineCells(const SatFormula& f, int line) {
    // Line indices 0..height-1 are rows and the rest are columns: with width 5 and height 3, index
    // 4 is column 1, with variables 2, 7 and 12.
    std::vector<int> cells;
    if (line < f.height) {
        for (int c = 0; c < f.width; ++c)
            cells.push_back(f.CellVariable(line, c));
    } else {
        for (int r = 0; r < f.height; ++r)
            cells.push_back(f.CellVariable(r, line - f.height));
    }
    return cells;
}

void EncodeGraph(const LineGraph& g, const std::vector<int>& cells, SatFormula& f) {
    if (g.impossible()) {
        f.impossible = true;
        return;
    }
    const int base = f.NewVariables(g.stateCount());
    auto state = [base](std::int32_t s) { return base + s; };
    std::vector<int> open;
    // Each layer has a state; the first has exactly one, the start.
    for (int i = 0; i <= g.cells; ++i) {
        for (std::int32_t s = g.layerFirst[i]; s < g.layerFirst[i + 1]; ++s)
            open.push_back(state(s));
        f.Add(open);
    }
    // Successors and predecessors by the cell's value: a state reading cell i as `filled` leads to
    // one of its successors by that value, and a state after cell i came from one of its
    // predecessors by the value the cell holds. A state without any such edge forbids the value.
    const int layerStates = [&] {
        int most = 0;
        for (int i = 0; i <= g.cells; ++i)
            most = std::max(most, g.layerFirst[i + 1] - g.layerFirst[i]);
        return most;
    }();
    // These are buckets for the current cell, indexed 2 * (the state's place in its layer) +
    // value. They are sized by the widest layer and cleared for each cell.
    std::vector<std::vector<int>> out(2 * static_cast<std::size_t>(layerStates));
    std::vector<std::vector<int>> in(2 * static_cast<std::size_t>(layerStates));
    for (int i = 0; i < g.cells; ++i) {
        const std::int32_t from0 = g.layerFirst[i], to0 = g.layerFirst[i + 1];
        const std::int32_t fromCount = g.layerFirst[i + 1] - from0, toCount = g.layerFirst[i + 2] - to0;
        for (auto& list : out)
            list.clear();
        for (auto& list : in)
            list.clear();
        for (std::int32_t e = g.edgeFirst[i]; e < g.edgeFirst[i + 1]; ++e) {
            const LineGraph::Edge& edge = g.edges[static_cast<std::size_t>(e)];
            const std::size_t v = edge.filled ? 1 : 0;
            out[2 * static_cast<std::size_t>(edge.from - from0) + v].push_back(state(edge.to));
            in[2 * static_cast<std::size_t>(edge.to - to0) + v].push_back(state(edge.from));
        }
        const int x = cells[static_cast<std::size_t>(i)];
        // For each state and value v there is one clause: the state is false, or the cell is not
        // v, or one of the listed states holds. With no edge for v the list is empty, so the
        // clause becomes {-S, -x} or {-S, x}.
        auto emit = [&](std::vector<std::vector<int>>& lists, std::int32_t first, std::int32_t count) {
            for (std::int32_t s = 0; s < count; ++s)
                for (int v = 0; v < 2; ++v) {
                    const auto& ends = lists[2 * static_cast<std::size_t>(s) + static_cast<std::size_t>(v)];
                    open.push_back(-state(first + s));
                    open.push_back(v ? -x : x); // the cell does not hold v, or ...
                    open.insert(open.end(), ends.begin(), ends.end());
                    f.Add(open);
                }
        };
        emit(out, from0, fromCount);
        emit(in, to0, toCount);
    }
}

void EncodeRegular(const LineRules& rules, const std::vector<int>& cells, SatFormula& f) {
    LineGraph graph;
    // A layer over the limit declines the puzzle rather than calling it impossible.
    if (!UnrollLine(rules, static_cast<int>(cells.size()), graph)) {
        f.declined = true;
        return;
    }
    EncodeGraph(graph, cells, f);
}

// Example, 7 cells and blocks {2, 1}: lowest is {0, 3} and highest is {3, 6}. With 3 cells the
// second block gets lowest 3 and highest 2, so the line is impossible. With no blocks, every cell
// ends up in a unit clause that forbids it.
void EncodeBlockStarts(const std::vector<int>& blocks, const std::vector<int>& cells, SatFormula& f) {
    const int n = static_cast<int>(cells.size()), k = static_cast<int>(blocks.size());
    std::vector<int> lowest(static_cast<std::size_t>(k)), highest(static_cast<std::size_t>(k));
    int sum = 0;
    for (int j = 0; j < k; ++j) {
        lowest[static_cast<std::size_t>(j)] = sum;
        sum += blocks[static_cast<std::size_t>(j)] + 1;
    }
    int tail = 0;
    for (int j = k; j-- > 0;) {
        tail += blocks[static_cast<std::size_t>(j)];
        highest[static_cast<std::size_t>(j)] = n - tail;
        tail += 1;
        if (highest[static_cast<std::size_t>(j)] < lowest[static_cast<std::size_t>(j)]) {
            f.impossible = true;
            return;
        }
    }
    // Per block: order variables "starts at or before p" and start variables "starts at p", both
    // for p in lowest..highest.
    std::vector<int> order(static_cast<std::size_t>(k)), start(static_cast<std::size_t>(k));
    for (int j = 0; j < k; ++j) {
        const int span = highest[static_cast<std::size_t>(j)] - lowest[static_cast<std::size_t>(j)] + 1;
        order[static_cast<std::size_t>(j)] = f.NewVariables(span);
        start[static_cast<std::size_t>(j)] = f.NewVariables(span);
    }
    auto at = [&](const std::vector<int>& vars, int j, int p) {
        return vars[static_cast<std::size_t>(j)] + p - lowest[static_cast<std::size_t>(j)];
    };
    std::vector<std::vector<int>> covers(static_cast<std::size_t>(n));
    for (int j = 0; j < k; ++j) {
        const int lo = lowest[static_cast<std::size_t>(j)], hi = highest[static_cast<std::size_t>(j)];
        const int length = blocks[static_cast<std::size_t>(j)];
        // The block starts no later than its last possible place.
        f.Add({at(order, j, hi)});
        for (int p = lo; p <= hi; ++p) {
            const int o = at(order, j, p), y = at(start, j, p);
            f.Add({-y, o});
            if (p > lo) {
                const int before = at(order, j, p - 1);
                f.Add({-before, o});
                // Together with the clauses on either side, start(p) holds exactly when order(p)
                // holds and order(p - 1) does not.
                f.Add({-y, -before});
                f.Add({-o, before, y});
            } else {
                f.Add({-o, y});
            }
            // The next block starts past this one's end and a gap.
            if (j + 1 < k && p + length + 1 <= highest[static_cast<std::size_t>(j + 1)] && p < hi)
                f.Add({-at(order, j + 1, p + length + 1), o});
            for (int i = p; i < p + length; ++i) {
                f.Add({-y, cells[static_cast<std::size_t>(i)]});
                covers[static_cast<std::size_t>(i)].push_back(y);
            }
        }
    }
    std::vector<int> open;
    // A filled cell needs some start covering it, so together with the clauses above a cell is
    // filled exactly when a chosen start covers it. A cell that no start reaches gets a unit
    // clause forbidding it.
    for (int i = 0; i < n; ++i) {
        open.push_back(-cells[static_cast<std::size_t>(i)]);
        open.insert(open.end(), covers[static_cast<std::size_t>(i)].begin(),
                    covers[static_cast<std::size_t>(i)].end());
        f.Add(open);
    }
}

} // namespace

void EncodePuzzle(const PuzzleDocument& doc, SatEncoding encoding, SatFormula& f) {
    // Resetting first and claiming the width * height cell variables before any line keeps
    // CellVariable in step with the variable numbering.
    f = SatFormula{};
    f.width = doc.width;
    f.height = doc.height;
    f.NewVariables(f.width * f.height);
    std::vector<int> blocks;
    for (int line = 0; line < f.height + f.width && !f.declined && !f.impossible; ++line) {
        const ClueLine& clue = line < f.height ? doc.RowClues[line] : doc.ColumnClues[line - f.height];
        const std::vector<int> cells = LineCells(f, line);
        // A clue with no numbers yields no blocks, which forces the whole line empty in either
        // encoding.
        if (NumericBlocks(clue.data(), kMaxLineTokens, blocks)) {
            if (encoding == SatEncoding::BlockStarts)
                EncodeBlockStarts(blocks, cells, f);
            else
                EncodeRegular(NumericLineRules(blocks), cells, f);
            continue;
        }
        const std::unique_ptr<LineRules> rules =
            SymbolicLineRules(clue.data(), kMaxLineTokens, static_cast<int>(cells.size()));
        if (!rules) {
            f.declined = true;
            return;
        }
        EncodeRegular(*rules, cells, f);
    }
}

} // namespace tg
