// The file browser on a folder of 5,000 puzzle files (20 x 20, with pictures, some symbolic): how
// long until the first screen can show (the names alone), and until every summary was read, one
// reader thread as the browser runs it.
#include "browse/FolderListing.h"
#include "browse/ItemOrder.h"
#include "browse/SummaryReader.h"
#include "model/DocumentOps.h"
#include "model/PuzzleFile.h"

#include <benchmark/benchmark.h>
#include <cstdlib>

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include <unistd.h>

namespace {

using namespace tg;
namespace fs = std::filesystem;

constexpr int kFiles = 5000;
constexpr int kSize = 20;

// The folder is written once per run of the benchmark program and removed at its end.
struct PuzzleFolder {
    fs::path path = fs::temp_directory_path() / ("tg-bench-browse-" + std::to_string(::getpid()));

    PuzzleFolder() {
        fs::create_directories(path);
        std::mt19937 random(5000);
        for (int i = 0; i < kFiles; ++i) {
            auto doc = std::make_unique<PuzzleDocument>();
            CreateDocument(*doc);
            doc->width = doc->height = kSize;
            for (int r = 0; r < kSize; ++r)
                for (int c = 0; c < kSize; ++c)
                    doc->PictureGrid[static_cast<std::size_t>(CellIndex(r, c))] = random() % 2 != 0 ? 2 : 0;
            CluesFromPicture(*doc);
            // Every tenth puzzle has an X in place of its first clue.
            if (i % 10 == 0) doc->RowClues[0][0] = TokenX;
            doc->record.SolutionRowClues = doc->RowClues;
            doc->record.SolutionColumnClues = doc->ColumnClues;
            doc->record.SolutionPicture = doc->PictureGrid;
            doc->record.hasPicture = true;
            doc->mode = ModeTable;
            PrepareRecord(*doc);
            if (!WriteDocument(*doc, (path / ("puzzle " + std::to_string(i) + ".tsz")).string()))
                std::abort();
        }
    }
    ~PuzzleFolder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

const PuzzleFolder& Folder() {
    static const PuzzleFolder folder;
    return folder;
}

void BM_ListNamesSorted(benchmark::State& state) {
    const std::string folder = Folder().path.string();
    for (auto _ : state) {
        auto listing = ListFolder(folder, false);
        SortItems(listing.value().items, SortNameUp);
        benchmark::DoNotOptimize(listing.value().items.size());
    }
}
BENCHMARK(BM_ListNamesSorted)->Unit(benchmark::kMillisecond);

void BM_AllSummariesOnTheReader(benchmark::State& state) {
    const std::string folder = Folder().path.string();
    for (auto _ : state) {
        auto listing = ListFolder(folder, false);
        SummaryReader reader;
        reader.Start(listing.value().items);
        std::size_t read = 0;
        for (;;) {
            const bool finished = reader.Done();
            read += reader.Take().size();
            if (finished) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (read != static_cast<std::size_t>(kFiles)) state.SkipWithError("not every file was read");
    }
}
BENCHMARK(BM_AllSummariesOnTheReader)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
