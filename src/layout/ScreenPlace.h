#pragma once

#include "layout/Geometry.h"

#include <vector>

namespace tg {

// How much of a window's top must show on one screen for its stored place to be kept: enough of
// the title strip to grab it with the mouse.
inline constexpr int kTitleStripHeight = 30;
inline constexpr int kMinVisibleTitleWidth = 100;

// Where a window stored at `stored` (position and size, as a hand-edited or a settings file of
// another machine may hold them) is shown, given the available area of each screen, the primary
// one first. The stored place is kept while enough of its title strip lies on one screen;
// otherwise the window moves onto the screen nearest to it, the primary one on a tie. A window
// larger than the screen it ends up on shrinks to fit it. With no usable screen the stored place
// stands.
PixelRect PlaceOnScreens(const PixelRect& stored, const std::vector<PixelRect>& screens);

} // namespace tg
