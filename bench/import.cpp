// Importing a photo: a 4000 x 3000 JPEG (generated here) decoded, reduced to 50 and then 16
// colours, resampled to 120 x 120 and thresholded, as `teselgrid-cli import --colours 16` does;
// and one live preview update of the tuner at 120 x 120 while a slider is dragged.
#include "imaging/ImageFile.h"
#include "imaging/ImageImport.h"
#include "imaging/ImageTuner.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QImageWriter>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace tg;

// Smooth colour fields with sharp shapes on them: many colours, as a photo has.
QImage Photo(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const double u = static_cast<double>(x) / width, v = static_cast<double>(y) / height;
            const bool shape =
                std::hypot(u - 0.4, v - 0.5) < 0.25 || (u > 0.7 && u < 0.9 && v > 0.2 && v < 0.8);
            const int r = static_cast<int>(255 * u), g = static_cast<int>(255 * v), b = (x ^ y) & 255;
            line[x] = shape ? qRgb(r / 4, g / 4, b / 4) : qRgb(r, g, b);
        }
    }
    return image;
}

const std::string& PhotoFile() {
    static const std::string path = [] {
        const std::string file = (std::filesystem::temp_directory_path() / "tg-bench-photo.jpg").string();
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(90);
        writer.write(Photo(4000, 3000));
        std::ofstream(file, std::ios::binary).write(buffer.data().constData(), buffer.data().size());
        return file;
    }();
    return path;
}

void ImportPhoto(benchmark::State& state) {
    const std::string& path = PhotoFile();
    ImportChoice choice;
    choice.width = choice.height = 120;
    choice.colours = 16;
    for (auto _ : state) {
        auto record = ImportPicture(path, choice);
        if (!record) state.SkipWithError(record.error().reason.c_str());
        benchmark::DoNotOptimize(record);
    }
}
BENCHMARK(ImportPhoto)->Unit(benchmark::kMillisecond);

// The steps of the import alone, to see where the time goes.
void DecodePhoto(benchmark::State& state) {
    const std::string& path = PhotoFile();
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadImageFile(path));
}
BENCHMARK(DecodePhoto)->Unit(benchmark::kMillisecond);

void ReducePhoto(benchmark::State& state) {
    const QImage photo = LoadImageFile(PhotoFile()).value();
    for (auto _ : state)
        benchmark::DoNotOptimize(ReduceColours(photo, kReferenceColours));
}
BENCHMARK(ReducePhoto)->Unit(benchmark::kMillisecond);

// One step of a dragged slider: brightness (range 0) or colour depth (range 1).
void PreviewUpdate(benchmark::State& state) {
    ImageTuner tuner;
    if (!tuner.Open(PhotoFile())) {
        state.SkipWithError("the photo does not open");
        return;
    }
    tuner.SetFixedSize(120, 120);
    int step = 0;
    for (auto _ : state) {
        ++step;
        if (state.range(0) == 0)
            tuner.SetBrightness(step % 200 - 100, true);
        else
            tuner.SetColours(3 + step % 30, true);
        benchmark::DoNotOptimize(tuner.ResultImage());
    }
}
BENCHMARK(PreviewUpdate)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
