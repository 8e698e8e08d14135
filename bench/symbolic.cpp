// Symbolic clues: logic runs of the symbolic example puzzles, and the slowest of many random
// symbolic lines (length up to 14, the kinds of token the tests use).
#include "model/DocumentOps.h"
#include "model/PuzzleFile.h"
#include "solver/LogicRun.h"
#include "solver/SingleLine.h"

#include "../tests/solver/SymbolClues.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace tg;

void SymbolicExample(benchmark::State& st, fs::path file) {
    FileSummary summary;
    PuzzleRecord record;
    if (!ReadFileSummary(file.string(), summary) || !ReadPuzzleFile(summary, record)) {
        st.SkipWithError("cannot read the example");
        return;
    }
    auto doc = std::make_unique<PuzzleDocument>();
    LoadRecord(*doc, record);
    doc->mode = ModeTable;
    SolveState state(*doc);
    int result = 0;
    for (auto _ : st) {
        PrepareRows(state);
        result = static_cast<int>(LogicPhase(state, nullptr));
    }
    st.counters["result"] = result;
    st.counters["unknown"] = CountUnknown(*doc);
}

struct WorstLine {
    ClueLine clue{};
    std::string cells;
    double micros = 0;
};

// Times 20000 random lines once each and keeps the slowest.
const WorstLine& FindWorstLine() {
    static const WorstLine worst = [] {
        WorstLine w;
        std::mt19937 rng(2026);
        for (int round = 0; round < 20000; ++round) {
            const int n = 1 + static_cast<int>(rng() % 14);
            unsigned filling = 0;
            for (int i = 0; i < n; ++i)
                if (rng() % 100 < 55) filling |= 1u << i;
            const auto tokens = test::ClueFor(filling, n, rng);
            ClueLine clue{};
            for (size_t t = 0; t < tokens.size() && t < kMaxTypedTokens; ++t)
                clue[t] = tokens[t];
            std::string cells(n, '?');
            for (int i = 0; i < n; ++i)
                if (rng() % 3 == 0) cells[i] = filling >> i & 1 ? '#' : '.';
            const auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(SolveSingleLine(clue, cells));
            const double micros =
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
            if (micros > w.micros) w = WorstLine{clue, cells, micros};
        }
        return w;
    }();
    return worst;
}

void WorstRandomLine(benchmark::State& st) {
    const WorstLine& worst = FindWorstLine();
    for (auto _ : st)
        benchmark::DoNotOptimize(SolveSingleLine(worst.clue, worst.cells));
    std::string clue;
    for (ClueToken t : worst.clue) {
        if (IsLineEnd(t)) break;
        clue += FormatToken(t) + " ";
    }
    st.SetLabel("clue " + clue + "cells " + worst.cells);
}

const int registered = [] {
    const fs::path examples = fs::path(TG_SOURCE_DIR) / "resources" / "examples";
    for (const char* name : {"06-cup-x-star.tsz", "07-arrow-ranges-groups.tsz", "08-house-size-position.tsz"})
        benchmark::RegisterBenchmark(("SymbolicExample/" + std::string(name)).c_str(), SymbolicExample,
                                     examples / name)
            ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("WorstRandomLine", WorstRandomLine)->Unit(benchmark::kMicrosecond);
    return 0;
}();

} // namespace
