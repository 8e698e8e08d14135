// Symbolic clues: logic runs of the symbolic example puzzles, the slowest of many random symbolic
// lines (length up to 14, the kinds of token the tests use), and long lines of many "*" and "X"
// over known cells, where most combinations of lengths cannot place the known runs.
#include "model/DocumentOps.h"
#include "model/PuzzleFile.h"
#include "solver/LogicRun.h"
#include "solver/SingleLine.h"

#include "../tests/solver/SymbolClues.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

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

// Twelve "*" over nine single filled cells and 24 open ones.
void TwelveStarLine(benchmark::State& st) {
    ClueLine clue{};
    for (int t = 0; t < 12; ++t)
        clue[t] = TokenStar;
    const std::string cells = "#.#.#.#.#.#.#.#.#.????????????????????????";
    for (auto _ : st)
        benchmark::DoNotOptimize(SolveSingleLine(clue, cells));
}

// Lines of 60 cells whose clues hold 8 to 20 tokens, each "*" or "X", with the first 20 to 40
// cells known from a picture the clue fits.
std::vector<std::pair<ClueLine, std::string>> StarLines() {
    std::vector<std::pair<ClueLine, std::string>> lines;
    std::mt19937 rng(6060);
    for (int round = 0; round < 32; ++round) {
        const int tokens = 8 + static_cast<int>(rng() % 13);
        const int runs = tokens - static_cast<int>(rng() % 4); // the other tokens are absent "*"
        std::string picture(60, '.');
        int cell = static_cast<int>(rng() % 3);
        std::vector<bool> star(tokens, true);
        for (int r = 0; r < runs && cell < 60; ++r) {
            const int length = 1 + static_cast<int>(rng() % 3);
            for (int i = cell; i < cell + length && i < 60; ++i)
                picture[i] = '#';
            cell += length + 1 + static_cast<int>(rng() % 2);
        }
        ClueLine clue{};
        int run = 0, t = 0;
        for (int i = 0; i < 60; ++i)
            if (picture[i] == '#' && (i == 0 || picture[i - 1] == '.')) ++run;
        // Each run takes "X" or "*"; the spare tokens are "*" spread among them.
        for (int r = 0, spare = tokens - run; t < tokens && t < kMaxTypedTokens; ++t) {
            if (spare > 0 && (r == run || rng() % 3 == 0)) {
                clue[t] = TokenStar;
                --spare;
            } else {
                clue[t] = rng() % 2 ? TokenX : TokenStar;
                ++r;
            }
        }
        // As in the twelve-star line, a known stretch of the picture followed by open cells.
        std::string cells(60, '?');
        const int known = 20 + static_cast<int>(rng() % 21);
        std::copy_n(picture.begin(), known, cells.begin());
        lines.emplace_back(clue, cells);
    }
    return lines;
}

void RandomStarLines(benchmark::State& st) {
    static const auto lines = StarLines();
    for (auto _ : st)
        for (const auto& [clue, cells] : lines)
            benchmark::DoNotOptimize(SolveSingleLine(clue, cells));
    st.counters["lines"] = static_cast<double>(lines.size());
}

const int registered = [] {
    const fs::path examples = fs::path(TG_SOURCE_DIR) / "resources" / "examples";
    for (const char* name : {"06-cup-x-star.tsz", "07-arrow-ranges-groups.tsz", "08-house-size-position.tsz"})
        benchmark::RegisterBenchmark(("SymbolicExample/" + std::string(name)).c_str(), SymbolicExample,
                                     examples / name)
            ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("WorstRandomLine", WorstRandomLine)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("TwelveStarLine", TwelveStarLine)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("RandomStarLines", RandomStarLines)->Unit(benchmark::kMicrosecond);
    return 0;
}();

} // namespace
