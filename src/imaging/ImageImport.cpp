#include "imaging/ImageImport.h"

#include "imaging/ImageTuner.h"

#include <cassert>
#include <cstdint>

namespace tg {

Result<std::unique_ptr<PuzzleRecord>> ImportPicture(const std::string& path, const ImportChoice& choice) {
    assert(TunerApplyAccepts(choice.width, choice.height));
    ImageTuner tuner;
    if (Result<> opened = tuner.Open(path); !opened) return opened.error();

    // The size first: every later choice then recomputes only the cells asked for.
    tuner.SetFixedSize(choice.width, choice.height);
    const QImage& image = tuner.Reference();
    if (choice.region) {
        const PixelRegion& r = *choice.region;
        // In 64 bits: a region near the end of int must not wrap round to one that seems to fit.
        if (r.width <= 0 || r.height <= 0 || r.x < 0 || r.y < 0 ||
            std::int64_t{r.x} + r.width > image.width() || std::int64_t{r.y} + r.height > image.height())
            return Refusal(0, 0,
                           path + ": the region " + std::to_string(r.x) + "," + std::to_string(r.y) + "," +
                               std::to_string(r.width) + "," + std::to_string(r.height) +
                               " does not lie inside the image of " + std::to_string(image.width()) + " x " +
                               std::to_string(image.height()) + " pixels");
        tuner.Select(r);
    }
    if (choice.colours) tuner.SetColours(*choice.colours);
    tuner.SetBrightness(choice.threshold - ThresholdOfBrightness(0));
    tuner.ReleaseSlider();
    std::unique_ptr<PuzzleRecord> record = tuner.Apply();
    assert(record);
    return record;
}

} // namespace tg
