/*
 * Decides where a stored window rectangle is shown across several screens. PlaceOnScreens clamps
 * negative sizes to zero and treats the window's top strip as the part that must stay grabbable.
 * It scans every screen once, tracking both the screen that shows the largest sufficient piece of
 * that strip and the screen nearest to it. A qualifying screen keeps the stored position;
 * otherwise the window is moved inside the nearest screen. Edges are computed in 64 bits by the
 * helpers above.
 */
#include "layout/ScreenPlace.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace tg {
namespace {

// Stored numbers may be anything an int holds: every edge is computed wide, so that nothing
// overflows.
struct WideRect {
    std::int64_t left = 0, top = 0, right = 0, bottom = 0;
};

WideRect Wide(const PixelRect& r) {
    return {r.x, r.y, std::int64_t{r.x} + r.width, std::int64_t{r.y} + r.height};
}

std::int64_t Overlap(std::int64_t lo1, std::int64_t hi1, std::int64_t lo2, std::int64_t hi2) {
    return std::max<std::int64_t>(0, std::min(hi1, hi2) - std::max(lo1, lo2));
}

std::int64_t Gap(std::int64_t lo1, std::int64_t hi1, std::int64_t lo2, std::int64_t hi2) {
    return std::max<std::int64_t>({0, lo2 - hi1, lo1 - hi2});
}

} // namespace

PixelRect PlaceOnScreens(const PixelRect& stored, const std::vector<PixelRect>& screens) {
    PixelRect sized = stored;
    sized.width = std::max(sized.width, 0);
    sized.height = std::max(sized.height, 0);
    const PixelRect title{sized.x, sized.y, sized.width, std::min(sized.height, kTitleStripHeight)};
    const WideRect strip = Wide(title);
    // At least a pixel: a window of no size is never visible where it is.
    const std::int64_t needWidth = std::max(1, std::min(title.width, kMinVisibleTitleWidth));
    // Half the strip's height, rounded up: a 30-pixel strip needs 15 rows on a screen, a 7-pixel
    // one needs 4.
    const std::int64_t needHeight = std::max(1, (title.height + 1) / 2);

    const PixelRect* visibleOn = nullptr;
    const PixelRect* nearest = nullptr;
    std::int64_t bestVisible = -1;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (const PixelRect& screen : screens) {
        if (screen.width <= 0 || screen.height <= 0) continue;
        const WideRect s = Wide(screen);
        const std::int64_t wide = Overlap(strip.left, strip.right, s.left, s.right);
        const std::int64_t high = Overlap(strip.top, strip.bottom, s.top, s.bottom);
        // The strict comparisons here and below keep the earlier screen on equal area or equal
        // distance, so the primary screen wins ties.
        if (wide >= needWidth && high >= needHeight && wide * high > bestVisible) {
            bestVisible = wide * high;
            visibleOn = &screen;
        }
        // Floating point: the squares of far-off coordinates do not fit 64 bits.
        const auto dx = static_cast<double>(Gap(strip.left, strip.right, s.left, s.right));
        const auto dy = static_cast<double>(Gap(strip.top, strip.bottom, s.top, s.bottom));
        if (dx * dx + dy * dy < bestDistance) {
            bestDistance = dx * dx + dy * dy;
            nearest = &screen;
        }
    }
    // If no screen has a positive size, the stored rectangle comes back untouched, negative sizes
    // included.
    if (!nearest) return stored;

    const PixelRect& screen = visibleOn ? *visibleOn : *nearest;
    PixelRect placed = sized;
    placed.width = std::min(sized.width, screen.width);
    placed.height = std::min(sized.height, screen.height);
    if (visibleOn) return placed;
    // For example, a screen at x 0 that is 1920 wide and an 800-wide window stored at x 3000 give
    // x 1120. Because placed.width is at most screen.width, the clamp's bounds never cross.
    placed.x = static_cast<int>(
        std::clamp<std::int64_t>(stored.x, screen.x, std::int64_t{screen.x} + screen.width - placed.width));
    placed.y = static_cast<int>(
        std::clamp<std::int64_t>(stored.y, screen.y, std::int64_t{screen.y} + screen.height - placed.height));
    return placed;
}

} // namespace tg
