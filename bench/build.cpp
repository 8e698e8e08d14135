// Building a logical picture: one whole build of a random picture per repetition, each repetition
// with its own seed, so that the median is over 10 seeds; and how long a 60 x 60 build runs on after
// the stop command.
#include "solver/Build.h"
#include "model/PuzzleDocument.h"
#include "solver/BuildRandom.h"
#include "solver/BuildStream.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace {

using namespace tg;

CellGrid RandomPicture(std::uint64_t seed, int size, int percent) {
    BuildRandom random(seed * 7919 + static_cast<std::uint64_t>(size));
    CellGrid grid{};
    for (int r = 0; r < size; ++r)
        for (int c = 0; c < size; ++c)
            grid[static_cast<std::size_t>(CellIndex(r, c))] = random.Below(100) < percent ? 1 : 0;
    return grid;
}

// Gives up on a picture after this many solves, so that one that cannot be built (its rounds go on
// until a stop) shows up as a counter instead of hanging the benchmark.
struct Bound : BuildEvents {
    std::atomic<bool> stop{false};
    int solves = 0;
    void Progress(const BuildCounters&) override {
        if ((solves += 10) > 50000) stop = true;
    }
    void ShapesDrawn(const CellGrid&, int, int) override {}
    void Ended(const BuildOutcome&) override {}
};

void WholeBuild(benchmark::State& st, int size, int percent) {
    static std::uint64_t seed = 0;
    BuildEngine engine;
    BuildOutcome outcome;
    for (auto _ : st) {
        ++seed;
        const CellGrid picture = RandomPicture(seed, size, percent);
        BuildRandom random(seed);
        Bound bound;
        outcome = engine.Run(picture, size, size, kBuildCommandMode, random, &bound.stop, &bound);
    }
    st.counters["attempts"] = outcome.totalAttempts;
    st.counters["added"] = outcome.AddedCells();
    st.counters["built"] =
        outcome.result == BuildResult::Built || outcome.result == BuildResult::AlreadyLogical;
}

struct StopWatch : BuildEvents {
    std::mutex mutex;
    std::condition_variable changed;
    bool progressed = false, ended = false;
    std::chrono::steady_clock::time_point endedAt;
    void Progress(const BuildCounters&) override {
        std::lock_guard lock(mutex);
        progressed = true;
        changed.notify_all();
    }
    void ShapesDrawn(const CellGrid&, int, int) override {}
    void Ended(const BuildOutcome&) override {
        std::lock_guard lock(mutex);
        endedAt = std::chrono::steady_clock::now();
        ended = true;
        changed.notify_all();
    }
};

// From the stop request to the worker's end, on a 60 x 60 picture after its first progress report.
void StopLatency(benchmark::State& st) {
    std::uint64_t seed = 100;
    auto doc = std::make_unique<PuzzleDocument>();
    doc->width = doc->height = 60;
    for (auto _ : st) {
        doc->PictureGrid = RandomPicture(++seed, 60, 50);
        StopWatch watch;
        BSTREAM build(*doc, kBuildCommandMode, seed, &watch);
        WorkerThread thread(build);
        std::unique_lock lock(watch.mutex);
        watch.changed.wait(lock, [&] { return watch.progressed || watch.ended; });
        const auto asked = std::chrono::steady_clock::now();
        build.RequestStop();
        watch.changed.wait(lock, [&] { return watch.ended; });
        st.SetIterationTime(std::chrono::duration<double>(watch.endedAt - asked).count());
    }
}

const int registered = [] {
    for (const int size : {20, 30, 60}) {
        const std::string name = "Build/random-" + std::to_string(size) + "x" + std::to_string(size);
        benchmark::RegisterBenchmark(name.c_str(), WholeBuild, size, 50)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(10)
            ->ReportAggregatesOnly(true);
    }
    benchmark::RegisterBenchmark("Build/empty-30x30", WholeBuild, 30, 0)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(10)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("Build/stop-latency-60x60", StopLatency)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond)
        ->Iterations(1)
        ->Repetitions(10)
        ->ReportAggregatesOnly(true);
    return 0;
}();

} // namespace
