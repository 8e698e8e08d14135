// The game: judging the board after one stroke on 120 x 120, one hint on the 64 x 64 example, and
// new plain games of 20 x 20 and 30 x 30 (one seed per repetition, so the median is over 10 seeds).
#include "game/ClueMarks.h"
#include "game/GameBoard.h"
#include "game/GameHint.h"
#include "game/NewGame.h"
#include "model/DocumentOps.h"
#include "model/PuzzleFile.h"
#include "solver/BuildRandom.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <stdexcept>

namespace {

using namespace tg;

// A random 120 x 120 puzzle played to the point where a third of its cells are still open.
std::unique_ptr<PuzzleDocument> BigGame() {
    auto doc = std::make_unique<PuzzleDocument>();
    CreateDocument(*doc);
    doc->width = doc->height = 120;
    BuildRandom random(120);
    for (int r = 0; r < 120; ++r)
        for (int c = 0; c < 120; ++c)
            doc->PictureGrid[CellIndex(r, c)] = random.Below(100) < 55 ? 1 : 0;
    CluesFromPicture(*doc);
    for (int r = 0; r < 120; ++r)
        for (int c = 0; c < 120; ++c)
            if (random.Below(3) > 0)
                doc->WorkGrid[CellIndex(r, c)] = doc->PictureGrid[CellIndex(r, c)] ? GameFilled : GameEmpty;
    return doc;
}

void JudgeAfterStroke(benchmark::State& st) {
    auto doc = BigGame();
    GRow row;
    GameStatus status;
    int cell = 0;
    for (auto _ : st) {
        std::uint8_t& c = doc->WorkGrid[CellIndex(cell % 120, cell * 7 % 120)];
        c = c == GameUnknown ? GameFilled : GameUnknown;
        ++cell;
        benchmark::DoNotOptimize(CheckBoard(*doc, row, status));
    }
}
BENCHMARK(JudgeAfterStroke)->Unit(benchmark::kMillisecond);

// The clue marks after one stroke: the stroke's row and column are marked again.
void MarksAfterStroke(benchmark::State& st) {
    auto doc = BigGame();
    GRow row;
    ReplacementLists lists;
    UpdateClueMarks(*doc, row, AidOptions{}, lists);
    int cell = 0;
    for (auto _ : st) {
        std::uint8_t& c = doc->WorkGrid[CellIndex(cell % 120, cell * 7 % 120)];
        c = c == GameUnknown ? GameEmpty : GameUnknown;
        ++cell;
        benchmark::DoNotOptimize(UpdateClueMarks(*doc, row, AidOptions{}, lists));
    }
}
BENCHMARK(MarksAfterStroke)->Unit(benchmark::kMillisecond);

std::unique_ptr<PuzzleDocument> Example64() {
    const std::string path = std::string(TG_SOURCE_DIR) + "/resources/examples/03-mountain-lake-64x64.tsz";
    FileSummary summary;
    auto record = std::make_unique<PuzzleRecord>();
    if (!ReadFileSummary(path, summary) || !ReadPuzzleFile(summary, *record))
        throw std::runtime_error("cannot read " + path);
    auto doc = std::make_unique<PuzzleDocument>();
    CreateDocument(*doc);
    LoadRecord(*doc, *record);
    return doc;
}

// One hint on an empty board, and on a board whose top half shows the solution.
void HintOn64(benchmark::State& st) {
    auto doc = Example64();
    const bool halfShown = st.range(0) != 0;
    GRow row;
    HintEngine hint;
    HintOutcome outcome;
    for (auto _ : st) {
        st.PauseTiming();
        doc->WorkGrid.fill(0);
        if (halfShown)
            for (int r = 0; r < doc->height / 2; ++r)
                for (int c = 0; c < doc->width; ++c)
                    doc->WorkGrid[CellIndex(r, c)] =
                        doc->record.SolutionPicture[CellIndex(r, c)] ? GameFilled : GameEmpty;
        GameStatus status;
        st.ResumeTiming();
        outcome = hint.Serve(*doc, row, status);
    }
    st.counters["cells"] = static_cast<double>(outcome.cells.size());
    st.counters["search"] = outcome.kind == HintKind::Search;
}
BENCHMARK(HintOn64)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void PlainNewGame(benchmark::State& st) {
    const int size = static_cast<int>(st.range(0));
    auto doc = std::make_unique<PuzzleDocument>();
    std::uint64_t seed = 0;
    for (auto _ : st) {
        ++seed;
        benchmark::DoNotOptimize(BuildGame(*doc, size, size, 3, seed));
    }
}
BENCHMARK(PlainNewGame)
    ->Arg(20)
    ->Arg(30)
    ->Iterations(1)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

} // namespace
