// Reading the public corpus through the sniffer, as Open and the file browser read a file: the
// total time for all of its puzzles (../shared/corpus beside the source tree, or TG_CORPUS).
#include "formats/PuzzleFormats.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace tg;

fs::path CorpusFolder() {
    if (const char* env = std::getenv("TG_CORPUS")) return env;
    return fs::path(TG_SOURCE_DIR) / ".." / "shared" / "corpus";
}

std::vector<std::string> CorpusFiles() {
    std::vector<std::string> files;
    const fs::path folder = CorpusFolder();
    if (!fs::is_directory(folder)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.path().extension() == ".nin") files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

// One iteration reads every puzzle; the time per iteration is the total.
void ReadCorpus(benchmark::State& st) {
    const std::vector<std::string> files = CorpusFiles();
    if (files.empty()) {
        st.SkipWithError(("no puzzles in " + CorpusFolder().string()).c_str());
        return;
    }
    auto record = std::make_unique<PuzzleRecord>();
    std::int64_t read = 0;
    for (auto _ : st) {
        for (const std::string& file : files)
            read += ReadAnyPuzzle(file, *record).ok();
        benchmark::DoNotOptimize(record->recordWidth);
    }
    st.counters["puzzles"] = static_cast<double>(files.size());
    st.counters["read"] = static_cast<double>(read) / static_cast<double>(st.iterations());
}
BENCHMARK(ReadCorpus)->Unit(benchmark::kMillisecond);

// The same puzzles written in every format the program writes, read back through the sniffer.
void ReadEveryFormat(benchmark::State& st) {
    const std::vector<std::string> files = CorpusFiles();
    std::vector<std::string> texts;
    auto record = std::make_unique<PuzzleRecord>();
    for (std::size_t i = 0; i < files.size() && i < 200; ++i) {
        if (!ReadAnyPuzzle(files[i], *record)) continue;
        for (const PuzzleFormatInfo& info : PuzzleFormats()) {
            std::string text;
            if (info.writable && info.format != PuzzleFormat::Pbm && FormatPuzzle(info.format, *record, text))
                texts.push_back(std::move(text));
        }
    }
    if (texts.empty()) {
        st.SkipWithError("no corpus");
        return;
    }
    for (auto _ : st)
        for (const std::string& text : texts) {
            const Result<PuzzleFormat> format = SniffFormat(text);
            if (format) benchmark::DoNotOptimize(ParsePuzzle(format.value(), text, *record).ok());
        }
    st.counters["files"] = static_cast<double>(texts.size());
}
BENCHMARK(ReadEveryFormat)->Unit(benchmark::kMillisecond);

} // namespace
