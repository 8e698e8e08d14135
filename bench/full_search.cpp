// The full run (logic, unique cells, variant search) once per puzzle of the public corpus
// (../shared/corpus beside the source tree, or the folder named by TG_CORPUS), with its result,
// variant count and unique cells, then the total and the median over all puzzles run.
//
// Each run is cut off like the stop command after TG_FULL_MAX_SECONDS (default 20). The 1000
// random boards of taai2011 are many and nearly all ambiguous: only the first TG_TAAI_LIMIT
// (default 40) run unless it is raised.
#include "model/DocumentOps.h"
#include "model/NinFile.h"
#include "solver/Deadline.h"
#include "solver/LogicRun.h"
#include "solver/Variant.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace tg;

double EnvNumber(const char* name, double fallback) {
    const char* text = std::getenv(name);
    return text ? std::atof(text) : fallback;
}

fs::path CorpusFolder() {
    if (const char* env = std::getenv("TG_CORPUS")) return env;
    return fs::path(TG_SOURCE_DIR) / ".." / "shared" / "corpus";
}

// A corpus puzzle that a run may start on.
bool ReadNinAndCheck(const fs::path& path, PuzzleDocument& doc) {
    return ReadNinFile(path.string(), doc) && !CheckRunStart(doc);
}

struct Timing {
    std::string name;
    double seconds = 0;
    int result = 0;
    int variants = 0;
};
std::vector<Timing> timings;

void FullRun(benchmark::State& st, fs::path file) {
    auto doc = std::make_unique<PuzzleDocument>();
    if (!ReadNinAndCheck(file, *doc)) {
        st.SkipWithError("unreadable or refused");
        return;
    }
    const double limit = EnvNumber("TG_FULL_MAX_SECONDS", 20);
    Timing timing;
    timing.name = file.parent_path().filename().string() + "/" + file.filename().string();
    SolveState state(*doc);
    for (auto _ : st) {
        doc->stopRequested = false;
        state.runKind = RunKind::Full;
        TSTREAM run(state, nullptr);
        const auto start = std::chrono::steady_clock::now();
        {
            Deadline deadline(doc->stopRequested, limit);
            run.Execute();
        }
        timing.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    timing.result = static_cast<int>(state.runResult);
    timing.variants = state.variants ? state.variants->count() : 0;
    st.counters["result"] = timing.result;
    st.counters["phase"] = state.runPhase;
    st.counters["variants"] = timing.variants;
    st.counters["uniqueCells"] = state.uniqueCellsFound;
    st.counters["cells"] = doc->width * doc->height;
    timings.push_back(timing);
}

// Runs last: the figures over every puzzle run before it.
void Summary(benchmark::State& st) {
    for (auto _ : st) {
    }
    if (timings.empty()) {
        st.SkipWithError("no puzzle ran");
        return;
    }
    std::vector<double> seconds;
    double total = 0;
    int stopped = 0;
    for (const Timing& t : timings) {
        seconds.push_back(t.seconds);
        total += t.seconds;
        stopped += t.result == static_cast<int>(RunResult::Stopped);
    }
    std::sort(seconds.begin(), seconds.end());
    st.counters["puzzles"] = static_cast<double>(timings.size());
    st.counters["total_s"] = total;
    st.counters["median_ms"] = seconds[seconds.size() / 2] * 1000;
    st.counters["stopped"] = stopped;
    auto slowest = timings;
    std::sort(slowest.begin(), slowest.end(),
              [](const Timing& a, const Timing& b) { return a.seconds > b.seconds; });
    std::fprintf(stderr, "slowest:\n");
    for (std::size_t i = 0; i < slowest.size() && i < 8; ++i)
        std::fprintf(stderr, "  %-36s %9.3f s  result %d  variants %d\n", slowest[i].name.c_str(),
                     slowest[i].seconds, slowest[i].result, slowest[i].variants);
}

const int registered = [] {
    const fs::path corpus = CorpusFolder();
    if (!fs::is_directory(corpus)) return 0;
    const int taaiLimit = static_cast<int>(EnvNumber("TG_TAAI_LIMIT", 40));
    for (const char* set : {"survey-free", "dom", "wilk", "nonogram-db", "other", "taai2011"}) {
        if (!fs::is_directory(corpus / set)) continue;
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(corpus / set))
            if (entry.path().extension() == ".nin") files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        if (std::string(set) == "taai2011" && static_cast<int>(files.size()) > taaiLimit)
            files.resize(taaiLimit);
        for (const fs::path& file : files)
            benchmark::RegisterBenchmark(("Full/" + std::string(set) + "/" + file.stem().string()).c_str(),
                                         FullRun, file)
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
    }
    benchmark::RegisterBenchmark("Full/summary", Summary)->Iterations(1);
    return 0;
}();

} // namespace
