// Symbol conversion: one whole conversion per repetition for each Conversion preset on the 10 x 10
// house, a 20 x 20 picture and (X presets only: a conversion there takes seconds) the 64 x 64
// example; the median and worst time over 20 corpus puzzles that logic solves (../shared/corpus
// beside the source tree, or TG_CORPUS; skipped when absent); and how long a conversion runs on
// after the stop command.
#include "convert/ConversionDocument.h"
#include "convert/ConversionEngine.h"
#include "convert/ConversionPresets.h"
#include "formats/PuzzleFormats.h"
#include "model/DocumentOps.h"
#include "model/PuzzleFile.h"
#include "solver/BuildRandom.h"
#include "solver/LogicRun.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace tg;
using Clock = std::chrono::steady_clock;

// Makes an empty document through CreateDocument and puts it in table mode; every loaded example,
// generated picture, corpus puzzle and working copy starts from one of these.
std::unique_ptr<PuzzleDocument> NewDocument() {
    auto doc = std::make_unique<PuzzleDocument>();
    CreateDocument(*doc);
    doc->mode = ModeTable;
    return doc;
}

// True only when SolveFromClues reports RunResult::Solved on a fresh SolveState of the document;
// the two ints it fills are not used here.
bool LogicSolves(PuzzleDocument& doc) {
    SolveState state(doc);
    int w = 0, h = 0;
    return SolveFromClues(state, w, h) == RunResult::Solved;
}

// Reads the summary and then the record of a file under resources/examples in the source tree; if
// either read fails it returns nullptr, which Conversion later turns into an "example missing"
// skip.
std::unique_ptr<PuzzleDocument> Example(const char* name) {
    FileSummary summary;
    PuzzleRecord record;
    const std::string path = (fs::path(TG_SOURCE_DIR) / "resources" / "examples" / name).string();
    if (!ReadFileSummary(path, summary) || !ReadPuzzleFile(summary, record)) return nullptr;
    auto doc = NewDocument();
    LoadRecord(*doc, record);
    doc->mode = ModeTable;
    return doc;
}

// A 20 x 20 picture whose puzzle logic solves: no example has that size.
std::unique_ptr<PuzzleDocument> Picture20() {
    // Tries seeds 1, 2, 3 and so on with no upper bound, so the returned puzzle is the first seed
    // whose picture logic solves, and each run of the program settles on that same seed.
    for (std::uint64_t seed = 1;; ++seed) {
        BuildRandom random(seed);
        auto doc = NewDocument();
        for (int r = 0; r < 20; ++r)
            for (int c = 0; c < 20; ++c)
                doc->PictureGrid[static_cast<std::size_t>(CellIndex(r, c))] = random.Below(100) < 58 ? 1 : 0;
        // The clues are derived from the picture and recounted before the solve check, because
        // LogicSolves works from the clues alone.
        CluesFromPicture(*doc);
        Recount(*doc);
        if (LogicSolves(*doc)) return doc;
    }
}

// TG_CORPUS, when set, replaces the default folder beside the source tree.
fs::path CorpusFolder() {
    if (const char* env = std::getenv("TG_CORPUS")) return env;
    return fs::path(TG_SOURCE_DIR) / ".." / "shared" / "corpus";
}

// The first 20 magazine pictures (in name order) that logic solves.
std::vector<std::unique_ptr<PuzzleDocument>> CorpusPuzzles() {
    std::vector<std::unique_ptr<PuzzleDocument>> set;
    const fs::path folder = CorpusFolder() / "wilk";
    // A missing folder gives an empty set, which Corpus reports as a skip instead of a failure.
    if (!fs::is_directory(folder)) return set;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".nin") files.push_back(entry.path());
    // Sorting by path fixes which 20 puzzles are picked, so every run times the same set.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        auto doc = NewDocument();
        if (!ReadPuzzleTable(file.string(), *doc)) continue;
        doc->mode = ModeTable;
        Recount(*doc);
        // Puzzles wider or taller than 20, or that logic does not solve, are passed over;
        // unreadable files were already dropped above.
        if (doc->width > 20 || doc->height > 20 || !LogicSolves(*doc)) continue;
        set.push_back(std::move(doc));
        if (set.size() == 20) break;
    }
    return set;
}

// A window's document as it stood before the conversion: the tables, picture and record.
void Reset(PuzzleDocument& doc, const PuzzleDocument& from) {
    // Copies back everything a conversion may change, so each repetition converts the same
    // starting document; Recount runs last so the counts match the copied tables.
    doc.width = from.width;
    doc.height = from.height;
    doc.mode = ModeTable;
    doc.RowClues = from.RowClues;
    doc.ColumnClues = from.ColumnClues;
    doc.PictureGrid = from.PictureGrid;
    doc.record = from.record;
    Recount(doc);
}

// Looks up the menu entry by its number and then the preset record by that entry's tag;
// registration only passes numbers from 1 to PresetCount(PresetMenu::Conversion).
ConversionRecord Preset(int number) {
    return *PresetRecord(PresetMenu::Conversion, PresetByNumber(PresetMenu::Conversion, number)->tag);
}

// The order matters: the document is restored first, PrepareConversionStart then prepares it for
// the record, and only then is the SolveState built from the prepared document for the run.
ConversionOutcome ConvertOnce(PuzzleDocument& doc, const PuzzleDocument& original, int preset,
                              ConversionEngine& engine) {
    Reset(doc, original);
    ConversionRecord record = Preset(preset);
    PrepareConversionStart(doc, record);
    SolveState state(doc);
    return engine.Run(state, record, 1);
}

void Conversion(benchmark::State& st, std::shared_ptr<PuzzleDocument> original, int preset) {
    if (!original) {
        st.SkipWithError("example missing");
        return;
    }
    auto doc = NewDocument();
    ConversionEngine engine;
    ConversionOutcome outcome;
    // The counters below come from the last iteration's outcome only.
    for (auto _ : st)
        outcome = ConvertOnce(*doc, *original, preset, engine);
    st.counters["state"] = static_cast<double>(outcome.runState);
    st.counters["converted"] = outcome.converted;
    st.counters["candidates"] = outcome.candidates;
    st.counters["added"] = outcome.added;
}

void Corpus(benchmark::State& st, int preset) {
    // Loaded once, on the first call, and shared by both corpus benchmarks.
    static const auto set = CorpusPuzzles();
    if (set.empty()) {
        st.SkipWithError(("no corpus puzzles in " + (CorpusFolder() / "wilk").string()).c_str());
        return;
    }
    auto doc = NewDocument();
    ConversionEngine engine;
    std::vector<double> ms;
    int converted = 0;
    // Each puzzle is timed on its own; ms keeps only the last iteration's times, and converted
    // counts the outcomes whose runState is Converted.
    for (auto _ : st) {
        ms.clear();
        converted = 0;
        for (const auto& original : set) {
            const auto start = Clock::now();
            converted +=
                ConvertOnce(*doc, *original, preset, engine).runState == ConversionRunState::Converted;
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
    }
    std::sort(ms.begin(), ms.end());
    st.counters["puzzles"] = static_cast<double>(ms.size());
    st.counters["converted"] = converted;
    // With 20 puzzles this is ms[10], the eleventh fastest time.
    st.counters["median_ms"] = ms[ms.size() / 2];
    st.counters["worst_ms"] = ms.back();
}

// Wakes the waiting benchmark on the first progress report or at the end; refusals and board
// changes are ignored.
struct StopWatch : ConversionEvents {
    std::mutex mutex;
    std::condition_variable changed;
    bool progressed = false, ended = false;
    Clock::time_point endedAt;
    void Progress(int) override {
        std::lock_guard lock(mutex);
        progressed = true;
        changed.notify_all();
    }
    void Refused(int) override {}
    void BoardChanged() override {}
    void Ended(const ConversionOutcome&) override {
        std::lock_guard lock(mutex);
        endedAt = Clock::now();
        ended = true;
        changed.notify_all();
    }
};

// From the stop request to the worker's end, after the conversion's first change.
void StopLatency(benchmark::State& st, std::shared_ptr<PuzzleDocument> original, int preset) {
    auto doc = NewDocument();
    double worst = 0;
    for (auto _ : st) {
        Reset(*doc, *original);
        ConversionRecord record = Preset(preset);
        PrepareConversionStart(*doc, record);
        SolveState state(*doc);
        StopWatch watch;
        CNSTREAM worker(state, record, 1, &watch);
        WorkerThread thread(worker);
        {
            std::unique_lock lock(watch.mutex);
            watch.changed.wait(lock, [&] { return watch.progressed || watch.ended; });
        }
        const auto stopAt = Clock::now();
        worker.RequestStop();
        // Joining first guarantees that Ended has already set endedAt before it is read.
        thread.Join();
        const double ms = std::chrono::duration<double, std::milli>(watch.endedAt - stopAt).count();
        worst = std::max(worst, ms);
        // Manual time is given in seconds, hence the division of the milliseconds by 1000.
        st.SetIterationTime(ms / 1000.0);
    }
    st.counters["worst_ms"] = worst;
}

// Runs during static initialisation and registers every benchmark; a null example is still
// registered and skips when it runs.
const int registered = [] {
    const std::shared_ptr<PuzzleDocument> house = Example("01-house.tsz");
    const std::shared_ptr<PuzzleDocument> picture20 = Picture20();
    const std::shared_ptr<PuzzleDocument> lake = Example("03-mountain-lake-64x64.tsz");
    const int presets = PresetCount(PresetMenu::Conversion);
    // Every Conversion preset is registered, numbered from 1 to presets, for both the house and
    // the 20 x 20 picture.
    for (int p = 1; p <= presets; ++p) {
        benchmark::RegisterBenchmark(("Convert/house10/" + std::to_string(p)).c_str(), Conversion, house, p)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Convert/picture20/" + std::to_string(p)).c_str(), Conversion,
                                     picture20, p)
            ->Unit(benchmark::kMillisecond);
    }
    // Beyond 20 x 20 the window offers X and stars only.
    for (int p : {1, 3})
        benchmark::RegisterBenchmark(("Convert/lake64/" + std::to_string(p)).c_str(), Conversion, lake, p)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    // The corpus set is timed with the first and the last preset only.
    for (int p : {1, presets})
        benchmark::RegisterBenchmark(("Convert/corpus20/" + std::to_string(p)).c_str(), Corpus, p)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    // Stop latency uses the last preset on the 20 x 20 picture and preset 3 on the 64 x 64
    // example.
    benchmark::RegisterBenchmark("StopLatency/picture20", StopLatency, picture20, presets)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(20);
    benchmark::RegisterBenchmark("StopLatency/lake64", StopLatency, lake, 3)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    return 0;
}();

} // namespace
