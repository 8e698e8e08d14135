/*
 * Provides the image tuner's rules as mostly stateless helpers. BoxNumber parses each typed value,
 * and TunerSize uses it with the selection's ratio to keep a target size. ImportedRecord turns a
 * row-major black list of that size into a puzzle record, titled through ImageTitle or
 * AppliedTitles.
 */
#include "edit/TunerRules.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace tg {

PixelRegion KeepRegionInside(PixelRegion r, int imageWidth, int imageHeight) {
    // Sizes are clamped first, then the start moves back so the end fits, then it is raised to 0:
    // an image 100 wide with x 90 and width 30 gives x 70.
    r.width = std::clamp(r.width, 0, std::max(imageWidth, 0));
    r.height = std::clamp(r.height, 0, std::max(imageHeight, 0));
    // In 64 bits: a start near the end of int would wrap round and seem to fit.
    if (std::int64_t{r.x} + r.width > imageWidth) r.x = imageWidth - r.width;
    if (std::int64_t{r.y} + r.height > imageHeight) r.y = imageHeight - r.height;
    r.x = std::max(r.x, 0);
    r.y = std::max(r.y, 0);
    return r;
}

std::optional<int> BoxNumber(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Surrounding whitespace is ignored. Anything else, an empty box or a value too big for int is
    // refused: " 42 " gives 42, "4x" gives nothing.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

void TunerSize::FollowSelection(int selectionWidth, int selectionHeight) {
    // A zero height gives ratio 1 instead of dividing by zero.
    ratio = selectionHeight > 0 ? static_cast<double>(selectionWidth) / selectionHeight : 1.0;
    if (!fixed) {
        width = selectionWidth;
        height = selectionHeight;
    }
}

// The other side is cut, never rounded: a 200 x 100 selection typed 61 wide becomes 61 x 30.
// A result that does not fit an int (a huge number typed into a box) is clamped; the size check
// then refuses it like any other side over 120.
static int TruncatedSide(double side) {
    // The negated test also catches NaN and infinity, such as a width divided by a zero ratio.
    if (!(side < 1e9)) return 1'000'000'000;
    return side > 0 ? static_cast<int>(side) : 0;
}

bool TunerSize::TypeWidth(std::string_view text) {
    const std::optional<int> typed = BoxNumber(text);
    if (!typed) return false;
    width = *typed;
    if (proportional) height = TruncatedSide(width / ratio);
    fixed = true;
    return true;
}

bool TunerSize::TypeHeight(std::string_view text) {
    const std::optional<int> typed = BoxNumber(text);
    if (!typed) return false;
    height = *typed;
    if (proportional) width = TruncatedSide(height * ratio);
    fixed = true;
    return true;
}

int InitialTunerZoom(int viewWidth, int viewHeight, int imageWidth, int imageHeight) {
    if (imageWidth <= 0 || imageHeight <= 0) return 100;
    // e is the whole factor by which the image fits the view: 200 x 150 in 800 x 600 gives 4,
    // which caps at 300.
    const int e = std::min(viewWidth / imageWidth, viewHeight / imageHeight);
    if (e > 3) return 300;
    if (e >= 2) return e * 100;
    return 100;
}

std::string ImageTitle(std::string_view path) {
    if (const auto slash = path.find_last_of("/\\"); slash != std::string_view::npos)
        path.remove_prefix(slash + 1);
    // Up to four characters after the last dot count as an extension: "cat.jpeg" gives "cat",
    // while "a.backup" stays whole.
    if (const auto dot = path.rfind('.'); dot != std::string_view::npos && path.size() - dot <= 5)
        path = path.substr(0, dot);
    return std::string(path);
}

std::string AppliedTitles::Next(std::string_view path) {
    const std::string title = ImageTitle(path);
    // Titles are compared after the directory is stripped, so the same name three times in a row
    // gives "cat", "cat_1", "cat_2".
    if (title == last_) {
        ++counter_;
        return title + "_" + std::to_string(counter_);
    }
    last_ = title;
    counter_ = 0;
    return title;
}

std::unique_ptr<PuzzleRecord> ImportedRecord(int width, int height, const std::vector<std::uint8_t>& black,
                                             const std::string& title) {
    assert(TunerApplyAccepts(width, height) && black.size() >= static_cast<std::size_t>(width * height));
    auto record = std::make_unique<PuzzleRecord>();
    record->recordWidth = static_cast<std::int16_t>(width);
    record->recordHeight = static_cast<std::int16_t>(height);
    record->type = TypeImported;
    record->hasPicture = true;
    record->name = title.substr(0, kMaxRecordName);
    // black is read with stride width and written with the grid's stride through CellIndex; 2
    // marks a black solution cell.
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c)
            if (black[static_cast<std::size_t>(r * width + c)] != 0)
                record->SolutionPicture[static_cast<std::size_t>(CellIndex(r, c))] = 2;
    return record;
}

} // namespace tg
