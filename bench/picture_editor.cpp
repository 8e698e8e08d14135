// The picture editor on a 120 x 120 picture: one pointer step of a stroke up to the list of cells
// to repaint, a flood fill of the whole picture, and what a full undo history of small strokes
// costs in memory.
#include "edit/PictureEditor.h"
#include "edit/PictureShapes.h"
#include "model/DocumentOps.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace {

using namespace tg;

constexpr int kSize = 120;

// A 120 x 120 window in picture mode with about a third of its cells black.
struct Window {
    std::unique_ptr<PuzzleDocument> doc = std::make_unique<PuzzleDocument>();
    std::unique_ptr<PictureEditor> editor = std::make_unique<PictureEditor>();

    explicit Window(unsigned tenthsBlack) {
        CreateDocument(*doc);
        doc->width = doc->height = kSize;
        CellGrid picture{};
        std::mt19937 random(7);
        for (int r = 0; r < kSize; ++r)
            for (int c = 0; c < kSize; ++c)
                picture[static_cast<std::size_t>(CellIndex(r, c))] = random() % 10 < tenthsBlack ? 2 : 0;
        editor->Enter(*doc, picture);
    }
};

// The pointer swings the end of a long line between two cells: every step redraws the line.
void StrokeStep(benchmark::State& st, PictureTool tool) {
    Window w(3);
    w.editor->ChooseTool(*w.doc, tool);
    w.editor->Press(*w.doc, {10, 10});
    bool swing = false;
    std::size_t changed = 0;
    for (auto _ : st) {
        swing = !swing;
        w.editor->Move(*w.doc, {swing ? 110 : 109, 100});
        changed = w.editor->changedCells().size();
        benchmark::DoNotOptimize(changed);
    }
    st.counters["changed_cells"] = static_cast<double>(changed);
}

void BM_StrokeStepLine(benchmark::State& st) {
    StrokeStep(st, ToolLine);
}
BENCHMARK(BM_StrokeStepLine);

void BM_StrokeStepFilledOval(benchmark::State& st) {
    StrokeStep(st, ToolFilledOval);
}
BENCHMARK(BM_StrokeStepFilledOval);

// The fill itself on a white layer: every cell is painted.
void BM_FloodFillLayer(benchmark::State& st) {
    StrokeLayer layer;
    std::vector<std::uint16_t> stack(kGridCells);
    int painted = 0;
    for (auto _ : st) {
        layer.Reset(kSize, kSize);
        painted = FloodFill(layer, {60, 60}, true, stack);
        benchmark::DoNotOptimize(painted);
    }
    st.counters["painted"] = painted;
}
BENCHMARK(BM_FloodFillLayer);

// A whole click of the fill tool on a white picture as the window sees it: the press (start layer,
// fill, combining, changed cells) and the release (clues from the picture, the undo comparison).
// The white picture is put back inside the loop.
void BM_FloodFillClick(benchmark::State& st) {
    Window w(0);
    w.editor->ChooseTool(*w.doc, ToolFill);
    const CellGrid white = w.doc->WorkGrid;
    std::size_t changed = 0;
    for (auto _ : st) {
        w.doc->WorkGrid = white;
        w.editor->Press(*w.doc, {60, 60});
        changed = w.editor->changedCells().size();
        w.editor->Release(*w.doc, {60, 60});
        benchmark::DoNotOptimize(changed);
    }
    st.counters["changed_cells"] = static_cast<double>(changed);
}
BENCHMARK(BM_FloodFillClick);

// 2999 strokes of a three-cell line, each recorded: what the history holds afterwards.
void BM_UndoHistoryOfSmallStrokes(benchmark::State& st) {
    std::size_t bytes = 0;
    int states = 0;
    for (auto _ : st) {
        Window w(3);
        w.editor->ChooseTool(*w.doc, ToolLine);
        for (int i = 0; w.editor->history().count() < PictureUndoHistory::kMaxStates && i < 10000; ++i) {
            const int r = (i * 7) % kSize, c = (i * 13) % (kSize - 2);
            w.editor->Press(*w.doc, {r, c});
            w.editor->Move(*w.doc, {r, c + 2});
            w.editor->Release(*w.doc, {r, c + 2});
        }
        bytes = w.editor->history().MemoryBytes();
        states = w.editor->history().count();
    }
    st.counters["states"] = states;
    st.counters["bytes_per_state"] = static_cast<double>(bytes) / states;
    st.counters["total_MB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_UndoHistoryOfSmallStrokes)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
