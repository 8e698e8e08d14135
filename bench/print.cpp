// Printing to PDF as `teselgrid-cli print` does it: the 120 x 120 puzzle with its picture block on
// one sheet, and a batch of 50 puzzles of 25 x 25, a page each.
#include "BigPuzzle.h"
#include "model/ThemeRecord.h"
#include "view/PrintSheet.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

namespace {

using namespace tg;

// A puzzle as read from a file: clues and a known picture.
std::shared_ptr<PuzzleDocument> Printable(std::unique_ptr<PuzzleDocument> doc) {
    // The document moves into shared ownership, the form DefaultSheet receives it in, and
    // RecordSolution runs on it before it is returned.
    std::shared_ptr<PuzzleDocument> shared = std::move(doc);
    RecordSolution(*shared);
    return shared;
}

// A 25 x 25 puzzle where random() % 5 < 2 fills a cell, two values out of five; each seed gives
// its own fixed picture.
std::shared_ptr<PuzzleDocument> SmallPuzzle(unsigned seed) {
    auto doc = std::make_unique<PuzzleDocument>();
    CreateDocument(*doc);
    doc->width = doc->height = 25;
    std::mt19937 random(seed);
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 25; ++c)
            doc->PictureGrid[static_cast<std::size_t>(CellIndex(r, c))] = (random() % 5 < 2) ? 1 : 0;
    CluesFromPicture(*doc);
    Recount(*doc);
    return Printable(std::move(doc));
}

const ThemeRecord& Theme() {
    // Built once on first use and shared by both benchmarks, so its cost stays out of the timed
    // loops.
    static const ThemeRecord theme = PrintTheme(DefaultTheme(), PrintSettings{});
    return theme;
}

PageSize A4() {
    return PagePixels(210, 297, kDefaultPixelsPerMm, false);
}

void LargestPuzzleToPdf(benchmark::State& state) {
    QTemporaryDir dir;
    const std::string path = QDir(dir.path()).filePath(QStringLiteral("big.pdf")).toStdString();
    const auto doc = Printable(bench::BigPuzzle(16));
    // The cell size is chosen by FittingPrintCell so that the puzzle's shape fits the A4 page.
    const int cell = FittingPrintCell(ShapeOf(*doc, 5), A4(), true, kPrintDefaultCell);
    const PrintSheet sheet = DefaultSheet(doc, Theme(), A4(), cell, true, QStringLiteral("120 x 120"));
    // Each iteration writes the whole PDF again to the same path.
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteSheetsPdf(path, {&sheet}, 1, PageFormat{}, sheet.title));
    // The clue token count of rows and columns together, to compare runs on different puzzles.
    state.counters["clue_tokens"] = doc->rowTokenCount + doc->columnTokenCount;
}
BENCHMARK(LargestPuzzleToPdf)->Unit(benchmark::kMillisecond);

void BatchOf50ToPdf(benchmark::State& state) {
    QTemporaryDir dir;
    const std::string path = QDir(dir.path()).filePath(QStringLiteral("batch.pdf")).toStdString();
    std::vector<PrintSheet> sheets;
    for (unsigned i = 0; i < 50; ++i) {
        const auto doc = SmallPuzzle(i + 1);
        sheets.push_back(DefaultSheet(doc, Theme(), A4(),
                                      FittingPrintCell(ShapeOf(*doc, 5), A4(), true, kPrintDefaultCell), true,
                                      QString::number(i + 1)));
    }
    // The pointers are taken only after sheets is complete, since growing the vector could move
    // its elements and leave earlier pointers dangling.
    std::vector<const PrintSheet*> pages;
    for (const PrintSheet& sheet : sheets)
        pages.push_back(&sheet);
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteSheetsPdf(path, pages, 1, PageFormat{}, QStringLiteral("batch")));
}
BENCHMARK(BatchOf50ToPdf)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // The offscreen platform is set only when the variable is unset, so printing runs without a
    // display while a value chosen by the user is kept.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The Qt application object exists before any benchmark runs, so the Qt painting and PDF code
    // has one to work with.
    QGuiApplication app(argc, argv);
    // Google Benchmark reads its own command-line flags here, after Qt has seen the arguments.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
