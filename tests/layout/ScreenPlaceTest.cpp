/*
 * Tests PlaceOnScreens, which takes a stored window rectangle and the work areas of the screens
 * and returns where the window should open. A window whose title can be grabbed on some screen is
 * kept as stored. Otherwise it is moved onto the nearest screen, or shrunk to fit if it is larger
 * than that screen. With no screen of usable size, the stored rectangle is returned unchanged.
 */
#include "layout/ScreenPlace.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace tg::test {
namespace {

// The second screen spans x 1920..3200 and y 200..1224. A lost window far to the right lands at
// 3200-900 = 2300. The INT_MAX case lands at the second screen's lower right: y = 1224-700 = 524.
// A window in the gap above the second screen keeps its x and moves down to that screen's top,
// 200.
TEST(PlaceOnScreens, KeepsAVisiblePlaceAndBringsBackALostWindow) {
    // A primary screen with a task bar at the bottom and a second one to its right, set lower.
    const PixelRect primary{0, 0, 1920, 1040};
    const PixelRect second{1920, 200, 1280, 1024};
    const std::vector<PixelRect> two = {primary, second};
    struct Case {
        std::string what;
        PixelRect stored;
        std::vector<PixelRect> screens;
        PixelRect placed;
    };
    const std::vector<Case> cases = {
        {"inside: kept", {100, 80, 900, 700}, two, {100, 80, 900, 700}},
        {"on the second screen: kept", {2000, 300, 900, 700}, two, {2000, 300, 900, 700}},
        {"half off the right edge, title grabbable: kept", {1800, 100, 900, 700}, two, {1800, 100, 900, 700}},
        {"title just above the screen: moved down", {100, -40, 900, 700}, two, {100, 0, 900, 700}},
        {"title 20 px visible at the left: too little, moved in",
         {-880, 50, 900, 700},
         two,
         {0, 50, 900, 700}},
        {"far right: onto the nearest screen's edge", {99999999, 300, 900, 700}, two, {2300, 300, 900, 700}},
        {"far up-left: the primary", {-99999999, -99999999, 900, 700}, two, {0, 0, 900, 700}},
        {"in the gap above the second screen", {2100, 0, 900, 100}, two, {2100, 200, 900, 100}},
        {"extremes of int do not overflow", {INT_MAX, INT_MAX, 900, 700}, two, {2300, 524, 900, 700}},
        {"larger than its screen: shrunk", {0, 0, 5000, 4000}, two, {0, 0, 1920, 1040}},
        {"larger and lost: shrunk onto the screen", {5000, 3000, 5000, 4000}, two, {1920, 200, 1280, 1024}},
        {"no size: never visible, brought onto a screen", {-500, 10, 0, 0}, two, {0, 10, 0, 0}},
        {"no usable screen: as stored", {99999999, 5, 900, 700}, {{0, 0, 0, 0}}, {99999999, 5, 900, 700}},
        {"no screen at all: as stored", {99999999, 5, 900, 700}, {}, {99999999, 5, 900, 700}},
    };
    for (const Case& c : cases) {
        // The streamed rectangle shows where the window actually went when a case fails.
        const PixelRect placed = PlaceOnScreens(c.stored, c.screens);
        EXPECT_EQ(placed, c.placed) << c.what << ": " << placed.x << "," << placed.y << " " << placed.width
                                    << "x" << placed.height;
    }
}

} // namespace
} // namespace tg::test
