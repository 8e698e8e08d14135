// Lines solved per second by the line solver, for random lines with nothing or 30 % known.
#include "model/DocumentOps.h"
#include "solver/Row.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace {

using namespace tg;

// Holds one document of kMaxHeight random rows of the given length, the SolveState built on it and
// one Row per document row; doc is declared before state, so it is built first and outlives the
// state that reads it.
struct RandomLines {
    std::unique_ptr<PuzzleDocument> doc = std::make_unique<PuzzleDocument>();
    std::unique_ptr<SolveState> state;
    std::vector<std::unique_ptr<Row>> rows;

    RandomLines(int length, double knownShare) {
        CreateDocument(*doc);
        doc->width = static_cast<std::int16_t>(length);
        doc->height = kMaxHeight;
        // The seed comes from the arguments, so each pair always gets the same lines: length 50
        // with 0.3 known gives seed 50030.
        std::mt19937 rng(length * 1000 + static_cast<int>(knownShare * 100));
        std::bernoulli_distribution fill(0.6), known(knownShare);
        for (int r = 0; r < doc->height; ++r) {
            int t = 0, run = 0;
            // The loop runs one step past the last cell, where filled is false, so a run that
            // touches the line's end is still written as a clue.
            for (int i = 0; i <= length; ++i) {
                const bool filled = i < length && fill(rng);
                // A known cell takes the same value that builds the clues, so the known cells
                // never contradict the line.
                if (i < length && known(rng))
                    doc->RowSolveGrid[CellIndex(r, i)] = filled ? CellFilled : CellEmpty;
                if (filled) {
                    ++run;
                } else if (run) {
                    doc->RowClues[r][t++] = run;
                    run = 0;
                }
            }
            // A row with no filled cell gets only the terminator, with t still 0.
            doc->RowClues[r][t] = EndOfLine;
        }
        state = std::make_unique<SolveState>(*doc);
        for (int r = 0; r < doc->height; ++r)
            rows.push_back(std::make_unique<Row>(*state, r));
    }
};

void SolveRandomLines(benchmark::State& st) {
    RandomLines lines(static_cast<int>(st.range(0)), static_cast<double>(st.range(1)) / 100.0);
    std::size_t next = 0;
    for (auto _ : st) {
        // No write-back, so every solve starts again from the same known cells.
        benchmark::DoNotOptimize(lines.rows[next]->SolveLine(SolveFirstPass, true));
        next = (next + 1) % lines.rows.size();
    }
    // kIsRate divides the iteration count by the elapsed time, giving lines per second.
    st.counters["lines/s"] =
        benchmark::Counter(static_cast<double>(st.iterations()), benchmark::Counter::kIsRate);
}

// Six runs: lengths 20, 50 and 120, each with 0 % and 30 % of cells known.
BENCHMARK(SolveRandomLines)->ArgNames({"length", "known%"})->ArgsProduct({{20, 50, 120}, {0, 30}});

} // namespace
