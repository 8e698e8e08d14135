// The clause engine on hard puzzles: the uniqueness question (two solutions at most) with each
// encoding, alone ("sat") and after a logic run whose decided cells it is seeded with ("hybrid").
//
// Puzzles: the files named in TG_SAT_PUZZLES (separated by ':'), else dom-08, dom-09 and
// webpbn-06574 of the public corpus (../shared/corpus beside the source tree, or TG_CORPUS) with
// the n-Dom pattern for n = 10, 11 and 12 made here. Every run is one iteration; times are CPU
// seconds of the solving thread, and a run is stopped after TG_SAT_MAX_SECONDS of it (default
// 300). Counters: verdict (0 stopped, 1 declined, 2 none, 3 unique, 4 multiple), the formula's
// size and the cells the logic decided.
//
// To time one file as a process (for /usr/bin/time -v):
//   TG_SAT_PUZZLES=path bench_sat --benchmark_filter=hybrid/regular
#include "formats/PuzzleFormats.h"
#include "model/DocumentOps.h"
#include "solver/LogicRun.h"
#include "solver/SatEngine.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace tg;

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double MaxSeconds() {
    const char* text = std::getenv("TG_SAT_MAX_SECONDS");
    return text ? std::atof(text) : 300.0;
}

// The n-Dom pattern, (2n + 1) cells square.
void MakeDom(PuzzleDocument& doc, int n) {
    CreateDocument(doc);
    const int size = 2 * n + 1;
    doc.width = doc.height = static_cast<std::int16_t>(size);
    auto set = [](ClueLine& line, std::vector<int> blocks) {
        for (std::size_t i = 0; i < blocks.size(); ++i)
            line[i] = blocks[i];
        line[blocks.size()] = EndOfLine;
    };
    set(doc.RowClues[0], {3});
    set(doc.ColumnClues[0], {1});
    for (int k = 1; k < size - 1; ++k) {
        set(doc.RowClues[k], k % 2 ? std::vector<int>{1} : std::vector<int>{3, 1});
        set(doc.ColumnClues[k], k % 2 ? std::vector<int>{1} : std::vector<int>{1, 3});
    }
    set(doc.RowClues[size - 1], {1});
    set(doc.ColumnClues[size - 1], {3});
    doc.mode = ModeTable;
    Recount(doc);
}

struct Puzzle {
    std::string name;
    fs::path path; // empty for a made puzzle
    int dom = 0;
};

bool Load(const Puzzle& p, PuzzleDocument& doc) {
    if (p.dom) {
        MakeDom(doc, p.dom);
        return !CheckRunStart(doc);
    }
    return ReadPuzzleTable(p.path.string(), doc).ok() && !CheckRunStart(doc);
}

void Solve(benchmark::State& st, const Puzzle& puzzle, SatEncoding encoding, bool hybrid) {
    for (auto _ : st) {
        auto doc = std::make_unique<PuzzleDocument>();
        if (!Load(puzzle, *doc)) {
            st.SkipWithError("cannot read the puzzle");
            return;
        }
        const double start = ThreadCpuSeconds();
        const double end = start + MaxSeconds();
        RunResult logic = RunResult::CellsRemain;
        if (hybrid) {
            SolveState state(*doc);
            PrepareRows(state);
            logic = LogicPhase(state, nullptr);
        }
        SatAnswer answer;
        answer.verdict = SatVerdict::None;
        if (logic != RunResult::Error) {
            SatEngine engine(*doc, encoding);
            if (hybrid) engine.SeedFromSolveGrids(*doc);
            int polls = 0;
            answer = engine.Solve(2, [&] { return ++polls % 64 == 0 && ThreadCpuSeconds() > end; });
        }
        const double seconds = ThreadCpuSeconds() - start;
        st.SetIterationTime(seconds);
        st.counters["verdict"] = static_cast<double>(answer.verdict);
        st.counters["variables"] = answer.variables;
        st.counters["clauses"] = answer.clauses;
        st.counters["seeded"] = answer.seededCells;
        st.counters["cpu_s"] = seconds;
    }
}

// How long the engine takes to return once its stop check says so: dom-12, stopped after 50 ms.
void StopLatency(benchmark::State& st) {
    for (auto _ : st) {
        auto doc = std::make_unique<PuzzleDocument>();
        MakeDom(*doc, 12);
        SatEngine engine(*doc);
        std::atomic<bool> stop{false};
        std::chrono::steady_clock::time_point asked;
        std::thread raiser([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            asked = std::chrono::steady_clock::now();
            stop = true;
        });
        engine.Solve(2, [&] { return stop.load(); });
        const auto ended = std::chrono::steady_clock::now();
        raiser.join();
        st.SetIterationTime(std::chrono::duration<double>(ended - asked).count());
    }
}

std::vector<Puzzle> Puzzles() {
    std::vector<Puzzle> out;
    if (const char* list = std::getenv("TG_SAT_PUZZLES")) {
        std::stringstream paths(list);
        std::string path;
        while (std::getline(paths, path, ':'))
            if (!path.empty()) out.push_back({fs::path(path).stem().string(), path, 0});
        return out;
    }
    const char* env = std::getenv("TG_CORPUS");
    const fs::path corpus = env ? fs::path(env) : fs::path(TG_SOURCE_DIR) / ".." / "shared" / "corpus";
    for (const char* file : {"dom/dom-08.nin", "dom/dom-09.nin", "survey-free/webpbn-06574.nin"})
        if (fs::exists(corpus / file)) out.push_back({fs::path(file).stem().string(), corpus / file, 0});
    for (const int n : {10, 11, 12})
        out.push_back({"dom-" + std::to_string(n), {}, n});
    return out;
}

const int registered = [] {
    const struct {
        const char* name;
        SatEncoding encoding;
        bool hybrid;
    } modes[] = {{"sat/regular", SatEncoding::Regular, false},
                 {"sat/blockstarts", SatEncoding::BlockStarts, false},
                 {"hybrid/regular", SatEncoding::Regular, true},
                 {"hybrid/blockstarts", SatEncoding::BlockStarts, true}};
    for (const Puzzle& puzzle : Puzzles())
        for (const auto& mode : modes)
            benchmark::RegisterBenchmark((std::string(mode.name) + "/" + puzzle.name).c_str(), Solve, puzzle,
                                         mode.encoding, mode.hybrid)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1);
    benchmark::RegisterBenchmark("stop-latency/dom-12", StopLatency)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond)
        ->Iterations(1)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    return 0;
}();

} // namespace
