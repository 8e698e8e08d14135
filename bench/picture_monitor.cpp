// The picture monitor: one scan of a 21 x 21 square (441 logic runs and the unchanged picture) on
// 60 x 60 pictures, and how long a whole-grid scan runs on after the pointer has moved away.
#include "solver/PictureMonitor.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <random>
#include <thread>

namespace {

using namespace tg;

// A random 60 x 60 picture with `percent` of its cells filled. At 70 logic solves the puzzle
// whatever cell of the square is flipped; at 65 the runs are longer and a few flips leave cells.
CellGrid RandomPicture(unsigned percent) {
    CellGrid picture{};
    std::mt19937 random(7);
    for (int r = 0; r < 60; ++r)
        for (int c = 0; c < 60; ++c)
            picture[static_cast<std::size_t>(CellIndex(r, c))] = random() % 100 < percent ? 2 : 0;
    return picture;
}

void OneScan(benchmark::State& st, unsigned percent) {
    PictureScan scan;
    scan.SetPicture(RandomPicture(percent), 60, 60);
    const PictureSquare square = TestedSquare(60, 60, {30, 30}, 21);
    ScanStatus status = ScanStatus::Done;
    for (auto _ : st) {
        scan.ClearResults();
        status = scan.Run(square);
    }
    int solved = 0;
    for (int r = square.top; r < square.top + square.rows; ++r)
        for (int c = square.left; c < square.left + square.columns; ++c)
            solved += scan.result(r, c) > 0;
    st.counters["done"] = status == ScanStatus::Done;
    st.counters["solvedCells"] = solved;
    st.counters["base"] = scan.base();
}

struct FlagPoll : StopPoll {
    std::atomic<bool> moved{false};
    bool AbandonNow() const override { return moved.load(std::memory_order_relaxed); }
};

// From the pointer move to the end of the scan: the time the monitor keeps the CPU for nothing.
void AbandonAfterMove(benchmark::State& st) {
    PictureScan scan;
    scan.SetPicture(RandomPicture(70), 60, 60);
    const PictureSquare square = TestedSquare(60, 60, {0, 0}, kPictureMonitorWholeGrid);
    ScanStatus status = ScanStatus::Done;
    for (auto _ : st) {
        scan.ClearResults();
        FlagPoll poll;
        std::chrono::steady_clock::time_point moved;
        std::thread mover([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            moved = std::chrono::steady_clock::now();
            poll.moved = true;
        });
        status = scan.Run(square, &poll);
        const auto ended = std::chrono::steady_clock::now();
        mover.join();
        st.SetIterationTime(std::chrono::duration<double>(ended - moved).count());
    }
    st.counters["stopped"] = status == ScanStatus::Stopped;
}

const int registered = [] {
    benchmark::RegisterBenchmark("PictureScan/21x21-of-60x60-70-percent", OneScan, 70u)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("PictureScan/21x21-of-60x60-65-percent", OneScan, 65u)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("PictureScan/abandon-after-move", AbandonAfterMove)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond)
        ->Iterations(10)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    return 0;
}();

} // namespace
