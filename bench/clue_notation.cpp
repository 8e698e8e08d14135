// Typing and showing clue tokens: the clue editor parses every keystroke and the renderer formats
// every clue of a table on each redraw, so both must stay far below a frame's budget.
#include "model/ClueToken.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string_view>

namespace {

constexpr std::array<std::string_view, 13> kTyped = {"3",   "120", "X",  "*",  "<3", "3&7", "3&*7",
                                                     "3.5", "+-",  ".+", "+4", "-4", "<"};

void ParseTypedTokens(benchmark::State& state) {
    for (auto _ : state) {
        for (std::string_view text : kTyped) {
            tg::ClueToken token = 0;
            benchmark::DoNotOptimize(tg::ParseToken(text, token));
            benchmark::DoNotOptimize(token);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kTyped.size()));
}
BENCHMARK(ParseTypedTokens);

void FormatParsedTokens(benchmark::State& state) {
    std::array<tg::ClueToken, kTyped.size()> tokens{};
    for (std::size_t i = 0; i < kTyped.size(); ++i) {
        if (!tg::ParseToken(kTyped[i], tokens[i])) tokens[i] = 1;
    }
    for (auto _ : state) {
        for (tg::ClueToken token : tokens)
            benchmark::DoNotOptimize(tg::FormatToken(token));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(tokens.size()));
}
BENCHMARK(FormatParsedTokens);

} // namespace
