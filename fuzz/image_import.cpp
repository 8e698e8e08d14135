// Feeds arbitrary bytes to the image decoder and, when they decode to a small image, runs the
// tuner over it with choices taken from the bytes: colour depth, region, size, brightness and a
// colour move. Besides crashes and sanitizer reports it checks that a refusal names the input,
// that the result has the size asked for, and that Apply gives a record exactly when the size
// lies in 5..120.

#include "imaging/ImageFile.h"
#include "imaging/ImageTuner.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "image_import fuzz: %s\n", what);
        std::abort();
    }
}

// Larger images decode fine but make every run slow; the limits are the decoder's business.
constexpr int kMaxFuzzPixels = 1 << 20;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const tg::Result<QImage> decoded = tg::DecodeImage(bytes, "fuzz-input");
    if (!decoded) {
        Require(decoded.error().reason.rfind("fuzz-input: ", 0) == 0, "a refusal does not name the input");
        return 0;
    }
    const QImage& image = decoded.value();
    Require(image.format() == QImage::Format_RGB32 && !image.isNull(), "a decoded image is not 24-bit");
    if (std::int64_t{image.width()} * image.height() > kMaxFuzzPixels) return 0;

    // The choices come from the last bytes, which most formats ignore.
    auto choice = [&](std::size_t back, int modulo) {
        return size > back ? static_cast<int>(data[size - 1 - back]) % modulo : 0;
    };
    tg::ImageTuner tuner;
    tuner.OpenImage(image, "fuzz.png");
    Require(tuner.ReferenceColours() >= 1 && tuner.ReferenceColours() <= tg::kReferenceColours,
            "the reference image keeps more colours than it may");
    tuner.SetColours(3 + choice(0, 50));
    tuner.Select({choice(1, image.width()), choice(2, image.height()), 1 + choice(3, image.width()),
                  1 + choice(4, image.height())});
    const int width = 1 + choice(5, 130), height = 1 + choice(6, 130);
    tuner.SetFixedSize(width, height);
    tuner.SetBrightness(choice(7, 255) - 127, choice(8, 2) == 1);
    Require(tuner.Width() == width && tuner.Height() == height,
            "the result does not have the size asked for");
    tuner.ClickCell(choice(9, height), choice(10, width));
    Require(tuner.Working().size() == image.size(), "the working image changed its size");
    Require((tuner.Apply() != nullptr) == tg::TunerApplyAccepts(width, height),
            "Apply does not follow the size rule");
    return 0;
}
