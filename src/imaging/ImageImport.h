#pragma once

#include "edit/TunerRules.h"
#include "model/PuzzleDocument.h"
#include "model/Result.h"

#include <memory>
#include <optional>
#include <string>

namespace tg {

// One image made into a puzzle picture in a single step, as the tuner's Apply makes it after the
// same choices: `teselgrid-cli import`.
struct ImportChoice {
    int width = 0;                            // 5..120
    int height = 0;                           // 5..120
    std::optional<PixelRegion> region;        // the whole image when absent; must lie inside it
    int threshold = ThresholdOfBrightness(0); // 0..254: pixels brighter than this are white
    std::optional<int> colours;               // the colour depth, 3..; all colours when absent
};

// The record of the new puzzle (type TypeImported, titled after the file), or why the image was
// refused, naming the file: unreadable, not an image, too large, or a region outside it.
Result<std::unique_ptr<PuzzleRecord>> ImportPicture(const std::string& path, const ImportChoice& choice);

} // namespace tg
