// Logic runs per second over the example puzzles and, when it is present, the public corpus
// (../shared/corpus beside the source tree, or the folder named by TG_CORPUS).
#include "formats/PuzzleFormats.h"
#include "model/DocumentOps.h"
#include "model/PuzzleFile.h"
#include "solver/LogicRun.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace tg;

// Reads the .nin and .tsz files of a folder in sorted path order, so the set is the same on every
// run. A missing folder gives an empty set, files of other extensions are ignored, and files that
// fail to read are dropped without notice.
std::vector<std::unique_ptr<PuzzleDocument>> LoadSet(const fs::path& folder) {
    std::vector<std::unique_ptr<PuzzleDocument>> set;
    if (!fs::is_directory(folder)) return set;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        auto doc = std::make_unique<PuzzleDocument>();
        bool ok = false;
        if (file.extension() == ".nin") {
            ok = ReadPuzzleTable(file.string(), *doc).ok();
        } else if (file.extension() == ".tsz") {
            FileSummary summary;
            PuzzleRecord record;
            ok = ReadFileSummary(file.string(), summary) && ReadPuzzleFile(summary, record);
            if (ok) LoadRecord(*doc, record);
            // A .tsz puzzle is kept only when its record has no symbols and CheckRunStart gives
            // false.
            ok = ok && doc->record.symbolCount == 0 && !CheckRunStart(*doc);
        }
        if (ok) set.push_back(std::move(doc));
    }
    return set;
}

fs::path CorpusFolder() {
    // TG_CORPUS, when set, wins over the folder beside the source tree.
    if (const char* env = std::getenv("TG_CORPUS")) return env;
    return fs::path(TG_SOURCE_DIR) / ".." / "shared" / "corpus";
}

void LogicRuns(benchmark::State& st, fs::path folder) {
    auto set = LoadSet(folder);
    if (set.empty()) {
        st.SkipWithError(("no puzzles in " + folder.string()).c_str());
        return;
    }
    std::vector<std::unique_ptr<SolveState>> states;
    for (auto& doc : set)
        states.push_back(std::make_unique<SolveState>(*doc));
    std::int64_t solved = 0, runs = 0, lines = 0;
    for (auto _ : st) {
        // solved and lines restart on every pass so that the counters report one pass over the
        // set, while runs keeps growing across all passes to give the rate.
        solved = lines = 0;
        for (auto& state : states) {
            // PrepareRows runs before each LogicPhase, so every pass starts from the state it sets
            // rather than from the result of the previous pass.
            PrepareRows(*state);
            solved += LogicPhase(*state, nullptr) == RunResult::Solved;
            lines += state->linesSolved;
        }
        runs += static_cast<std::int64_t>(states.size());
    }
    st.counters["puzzles"] = static_cast<double>(set.size());
    st.counters["solved"] = static_cast<double>(solved);
    // Average lines solved per puzzle in the last pass.
    st.counters["lines/run"] = static_cast<double>(lines) / static_cast<double>(set.size());
    st.counters["runs/s"] = benchmark::Counter(static_cast<double>(runs), benchmark::Counter::kIsRate);
}

// Registration runs during static initialisation, before the benchmarks start. The corpus sets are
// registered only when the corpus folder exists; a set folder missing inside it makes that
// benchmark stop with an error when it runs.
const int registered = [] {
    benchmark::RegisterBenchmark("LogicRuns/examples", LogicRuns,
                                 fs::path(TG_SOURCE_DIR) / "resources" / "examples")
        ->Unit(benchmark::kMillisecond);
    const fs::path corpus = CorpusFolder();
    if (fs::is_directory(corpus)) {
        for (const char* set : {"survey-free", "dom", "wilk", "nonogram-db", "other", "taai2011"})
            benchmark::RegisterBenchmark(("LogicRuns/" + std::string(set)).c_str(), LogicRuns, corpus / set)
                ->Unit(benchmark::kMillisecond);
    }
    return 0;
}();

} // namespace
