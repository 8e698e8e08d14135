// One zoom step of a 120 x 120 puzzle window with full clue areas, as the A and S keys do it:
// the window's cell size changes by one pixel, everything is laid out and drawn again for the
// new size, and the window paints what it shows. Each iteration is one step, alternately in and
// out between the two sizes, so that every step is a real change of size.
#include "BigPuzzle.h"
#include "model/ThemeRecord.h"
#include "view/TDigitForm.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>

namespace {

using namespace tg;

void ZoomStep(benchmark::State& state) {
    const int from = static_cast<int>(state.range(0));
    TDigitForm form(bench::BigPuzzle(from));
    form.SetTheme(DefaultTheme());
    form.resize(1000, 760);
    form.show();
    QApplication::processEvents();
    bool in = true;
    for (auto _ : state) {
        if (in)
            form.ZoomPlusButtonClick();
        else
            form.ZoomMinusButtonClick();
        in = !in;
        QApplication::processEvents(); // the paint of what the window shows
    }
    state.counters["cell"] = from;
}
BENCHMARK(ZoomStep)->Arg(5)->Arg(8)->Arg(16)->Arg(30)->Arg(49)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
