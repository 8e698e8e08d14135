// The table monitor: one check of a clue on the 64 x 64 example and on two 120 x 120 puzzles (one
// that logic solves, one where it stops early), and how
// long a check on a hard puzzle runs on after the pointer has moved away.
#include "model/DocumentOps.h"
#include "model/PuzzleFile.h"
#include "solver/TableMonitor.h"

#include "BigPuzzle.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace tg;

std::unique_ptr<PuzzleDocument> Example(const char* name) {
    FileSummary summary;
    PuzzleRecord record;
    const fs::path file = fs::path(TG_SOURCE_DIR) / "resources" / "examples" / name;
    if (!ReadFileSummary(file.string(), summary) || !ReadPuzzleFile(summary, record)) return nullptr;
    auto doc = std::make_unique<PuzzleDocument>();
    LoadRecord(*doc, record);
    doc->mode = ModeTable;
    return doc;
}

// The first number of the first row that has one, as the pointer would rest on it.
void OneCheck(benchmark::State& st, PuzzleDocument* doc) {
    if (!doc) {
        st.SkipWithError("cannot read the puzzle");
        return;
    }
    int row = 0;
    while (row + 1 < doc->height && LineTokenCount(doc->RowClues[row]) == 0)
        ++row;
    MonitorCheck check;
    MonitorResult result;
    for (auto _ : st)
        result = check.Run(*doc, HitRowClues, row, 0);
    st.counters["flag"] = static_cast<double>(result.flag);
}

// A random picture with `tenths` of its cells filled, as a puzzle; the first `xRows` rows have
// every number replaced by "X".
std::unique_ptr<PuzzleDocument> RandomPuzzle(int size, unsigned tenths, int xRows) {
    auto doc = std::make_unique<PuzzleDocument>();
    CreateDocument(*doc);
    doc->width = doc->height = static_cast<std::int16_t>(size);
    std::mt19937 random(11);
    for (int r = 0; r < size; ++r)
        for (int c = 0; c < size; ++c)
            doc->PictureGrid[static_cast<std::size_t>(CellIndex(r, c))] = random() % 10 < tenths ? 1 : 0;
    CluesFromPicture(*doc);
    for (int r = 0; r < xRows; ++r)
        for (int i = 0; i < LineTokenCount(doc->RowClues[r]); ++i)
            doc->RowClues[r][i] = TokenX;
    Recount(*doc);
    doc->mode = ModeTable;
    return doc;
}

struct FlagPoll : StopPoll {
    std::atomic<bool> moved{false};
    bool AbandonNow() const override { return moved.load(std::memory_order_relaxed); }
};

// From the pointer move to the end of the check: the time the monitor keeps the CPU for nothing.
void AbandonAfterMove(benchmark::State& st) {
    // 60 x 60, seven cells in ten filled, three rows of "X": its logic run takes many seconds.
    auto doc = RandomPuzzle(60, 7, 3);
    MonitorCheck check;
    MonitorResult result;
    for (auto _ : st) {
        FlagPoll poll;
        std::chrono::steady_clock::time_point moved;
        std::thread mover([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            moved = std::chrono::steady_clock::now();
            poll.moved = true;
        });
        result = check.Run(*doc, HitColumnClues, 0, 0, &poll);
        const auto ended = std::chrono::steady_clock::now();
        mover.join();
        st.SetIterationTime(std::chrono::duration<double>(ended - moved).count());
    }
    st.counters["stopped"] = result.flag == MonitorFlag::Stopped;
}

const int registered = [] {
    static auto lake = Example("03-mountain-lake-64x64.tsz");
    static auto big = bench::BigPuzzle(8);       // logic stops early: cells remain
    static auto dense = RandomPuzzle(120, 7, 0); // logic solves it
    benchmark::RegisterBenchmark("MonitorCheck/64x64-example", OneCheck, lake.get())
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("MonitorCheck/120x120-dense", OneCheck, dense.get())
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("MonitorCheck/120x120-big", OneCheck, big.get())
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("MonitorCheck/abandon-after-move", AbandonAfterMove)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond)
        ->Iterations(10)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    return 0;
}();

} // namespace
