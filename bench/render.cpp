// Drawing a 120 x 120 puzzle with full clue areas: a full redraw of all three areas, the
// background build that precedes it after a size or theme change, and a one-cell change.
#include "BigPuzzle.h"
#include "model/ThemeRecord.h"
#include "view/Renderer.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <cstdlib>
#include <memory>

namespace {

using namespace tg;

using bench::BigPuzzle;

// A 120 x 120 puzzle at the given cell size, drawn with a gradient background. `ctx` points at
// this Scene's own `theme` and document, so a Scene is used where it was built.
struct Scene {
    std::unique_ptr<PuzzleDocument> doc;
    ThemeRecord theme = DefaultTheme();
    DrawContext ctx;
    explicit Scene(int cell) : doc(BigPuzzle(cell)) {
        theme.taskstyle = 3; // a gradient, the dearest plain background
        theme.taskcolfrom = 0xFFFFFF;
        theme.taskcolto = 0x808080;
        ctx.theme = &theme;
        ctx.doc = doc.get();
        // Layout and the background build happen once, here, in the order a size or theme change
        // runs them, so the drawing loops below time drawing alone.
        LayoutAreas(ctx);
        BuildAreaBackgrounds(ctx);
    }
};

// The benchmark argument is the cell size handed to BigPuzzle; each iteration draws the row clues,
// the column clues and the main area again. DoNotOptimize on the main image's bits keeps the
// drawing observable.
void FullRedraw(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        DrawRowClues(scene.ctx);
        DrawColumnClues(scene.ctx);
        DrawMainArea(scene.ctx);
        benchmark::DoNotOptimize(scene.ctx.main.constBits());
    }
    // Read after the loop, so they describe the puzzle and layout and are not timed; `panel_px` is
    // the panel's width times its height.
    state.counters["clue_tokens"] = scene.doc->rowTokenCount + scene.doc->columnTokenCount;
    state.counters["panel_px"] = scene.ctx.layout.panelWidth * scene.ctx.layout.panelHeight;
}
BENCHMARK(FullRedraw)->Arg(8)->Arg(16)->Arg(30)->Unit(benchmark::kMillisecond);

// The parts of a full redraw, to see where its time goes.
void MainAreaOnly(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    for (auto _ : state)
        DrawMainArea(scene.ctx);
}
BENCHMARK(MainAreaOnly)->Arg(16)->Arg(30)->Unit(benchmark::kMillisecond);

void RowCluesOnly(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    for (auto _ : state)
        DrawRowClues(scene.ctx);
}
BENCHMARK(RowCluesOnly)->Arg(16)->Arg(30)->Unit(benchmark::kMillisecond);

void Backgrounds(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    for (auto _ : state)
        BuildAreaBackgrounds(scene.ctx);
}
BENCHMARK(Backgrounds)->Arg(16)->Unit(benchmark::kMillisecond);

// A one-cell toggle at cell (60, 60) with the cell size fixed at 16, measuring RedrawChangedCells
// against a copy of the grid taken before the change; that copy is timed too.
void OneCellChange(benchmark::State& state) {
    Scene scene(16);
    // Drawn once first, so every timed redraw starts from a drawn main area.
    DrawMainArea(scene.ctx);
    for (auto _ : state) {
        const CellGrid previous = scene.doc->WorkGrid;
        auto& cell = scene.doc->WorkGrid[static_cast<std::size_t>(CellIndex(60, 60))];
        // Any value other than 2 becomes 2, and 2 becomes 1: from 0 the cell goes 2, 1, 2, ..., so
        // each iteration is a real change.
        cell = static_cast<std::uint8_t>(cell == 2 ? 1 : 2);
        benchmark::DoNotOptimize(RedrawChangedCells(scene.ctx, previous));
    }
}
BENCHMARK(OneCellChange)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // An existing QT_QPA_PLATFORM is kept, otherwise the offscreen platform is used. It is set
    // before the application object is made, and that object exists before any benchmark runs.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
