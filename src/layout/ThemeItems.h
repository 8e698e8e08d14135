#pragma once

#include "model/ThemeRecord.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tg {

// The appearance page of the settings dialog: 46 items, each editing a few theme keys. What an
// edit does to the theme is decided here, so that the dialog only shows it.
inline constexpr int kThemeItemCount = 46;

enum class ThemeItemKind { Header, Colour, Gradient, Picture, Font, LineSizes, Figures };

// What item `index` (0..45) edits; its caption is the numbered text 700 + index.
ThemeItemKind ThemeItemKindAt(int index);

// The 16 colours of the colour panel, black to white.
extern const std::array<ThemeColour, 16> kPaletteColours;

// The colour an item shows (its first key); kNoColour for items that are not colour items.
ThemeColour ItemColour(const ThemeRecord& theme, int item);
// Stores a chosen colour in every key of the item. Background colours also make their area one
// colour; a common picture behind the whole grid becomes the grid's own picture.
void SetItemColour(ThemeRecord& theme, int item, ThemeColour colour);
// "прозрачно": lines and figures get no colour, backgrounds the plain button face. Not offered
// for the symbol colours and the step frames.
bool TransparentAllowed(int item);
void SetItemTransparent(ThemeRecord& theme, int item);

// The two colours and the direction of a gradient item.
struct Gradient {
    ThemeColour from = 0;
    ThemeColour to = 0;
    bool vertical = false;
};
Gradient ItemGradient(const ThemeRecord& theme, int item);
// Whether the item's area shows a gradient now (the page shows a sample then).
bool ItemShowsGradient(const ThemeRecord& theme, int item);
void SetItemGradient(ThemeRecord& theme, int item, const Gradient& gradient);

// The keys of a picture item (3, 7, 12, 18, 26, 34); `transparency` is null for the window
// backgrounds.
struct PictureItemKeys {
    std::string ThemeRecord::*file;
    std::int32_t ThemeRecord::*style;
    std::int32_t ThemeRecord::*adjustment;
    std::int32_t ThemeRecord::*transparency;
};
PictureItemKeys PictureKeysOf(int item);
// Whether the item offers a background behind its picture and a transparent colour.
bool PictureHasBackground(int item);
// A newly chosen picture: tiled, nothing behind, no adjustment, the bottom-left pixel transparent.
// Item 12 makes it the picture behind the whole grid.
void SetItemPicture(ThemeRecord& theme, int item, const std::string& file, int pictureHeight);
// The same picture chosen again keeps what was set for it.
void SetItemPictureKept(ThemeRecord& theme, int item, const std::string& file, std::int32_t style,
                        std::int32_t adjustment, std::int32_t transparency);
// The frame's background as the theme has it shows nothing but the plain frame: the button face,
// no colour, or a picture style without a picture.
bool MainBackgroundPlain(const ThemeRecord& theme);
// The frame's background becomes `file`, tiled and unadjusted; the grid's pictures stay as they
// are.
void SetMainPicture(ThemeRecord& theme, const std::string& file);
// Byte 1 (placement: 6..9) and byte 2 (behind: 0..3) of the item's style word.
void SetPicturePlacement(ThemeRecord& theme, int item, int placement);
void SetPictureBehind(ThemeRecord& theme, int item, int behind);
std::int32_t PackPicturePoint(int x, int y);

// The clue fonts of items 22 (rows) and 30 (columns).
struct ClueFont {
    std::string name;
    bool bold = false;
    bool italic = false;
    ThemeColour colour = 0;
    bool fixedPlate = false; // numbers on an opaque plate (10) or on the background (11)
};
ClueFont ItemFont(const ThemeRecord& theme, int item);
void SetItemFont(ThemeRecord& theme, int item, const ClueFont& font);

// Item 11. Widths 1..7, step 0..50; a step of 0 or 1 means every line is a separator, so they
// are drawn as thin as lines and the step becomes 1.
void SetLineSizes(ThemeRecord& theme, int lineWidth, int separatorWidth, int step);

// Item 36: the figure codes 0..16, frames 0..50 and contrasts -250..250. A new figure code drops
// the figure picture's adjustment.
inline constexpr int kFigureCount = 17;
inline constexpr int kFigureFromFile = 4;
void SetFigure(ThemeRecord& theme, bool busy, int code);
void SetFigureFrame(ThemeRecord& theme, bool busy, int thickness, int topLeft, int bottomRight);

// A picture's candidates for its transparent colour: first the bottom-left pixel's colour, then
// every other colour in the order first met (rows from the top, left to right) sorted by how
// often it occurs, most first. Scanning stops once more than 511 colours are listed.
struct TransparencyCandidate {
    std::uint32_t rgb = 0; // 0xRRGGBB
    int x = 0, y = 0;      // where it was first met
    int count = 0;
};
std::vector<TransparencyCandidate> TransparencyCandidates(const std::uint32_t* rgbPixels, int width,
                                                          int height);

} // namespace tg
