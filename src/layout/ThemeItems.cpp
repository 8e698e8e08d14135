/*
 * Turns edits of the appearance page into changes of a ThemeRecord. Each item number maps to
 * member pointers of ThemeRecord: colour items through a lookup table, gradient and picture items
 * through switches. Background style words keep the style in the low byte, the placement in byte 1
 * and what lies behind in byte 2, and the setters rewrite single bytes with WithByte. Items 12 and
 * 18 edit the same grid picture, and most area edits call EndCommonPicture, so a picture shared
 * behind the whole grid becomes the grid's own.
 */
#include "layout/ThemeItems.h"

#include "layout/ThemeWords.h"

#include <algorithm>
#include <cassert>
#include <unordered_map>

namespace tg {
namespace {

using K = ThemeItemKind;
using Colour = ThemeColour ThemeRecord::*;
using Word = std::int32_t ThemeRecord::*;

// Captions are the numbered texts 700 + index.
constexpr std::array<ThemeItemKind, kThemeItemCount> kItems{
    K::Header, K::Colour,   K::Gradient, K::Picture,   K::Header,  K::Colour, K::Gradient, K::Picture,
    K::Header, K::Colour,   K::Colour,   K::LineSizes, K::Picture, K::Header, K::Colour,   K::Colour,
    K::Colour, K::Gradient, K::Picture,  K::Header,    K::Colour,  K::Colour, K::Font,     K::Colour,
    K::Colour, K::Gradient, K::Picture,  K::Header,    K::Colour,  K::Colour, K::Font,     K::Colour,
    K::Colour, K::Gradient, K::Picture,  K::Header,    K::Figures, K::Colour, K::Colour,   K::Colour,
    K::Colour, K::Header,   K::Colour,   K::Colour,    K::Colour,  K::Colour,
};

// The keys each colour item sets, the first being the one it shows, and the style word that a
// background colour item makes "one colour".
struct ColourKeys {
    // Items 9 and 14 both show taskline, and items 10 and 15 both show tasksep, so editing one
    // changes what the other shows.
    std::vector<Colour> keys;
    // Null for items without a style word, such as the line and separator items.
    Word style = nullptr;
};

// The table is built on the first call, and every Colour item of kItems has an entry. Any other
// number gets the empty `none`, which ItemColour reports as kNoColour and into which SetItemColour
// stores nothing.
const ColourKeys& ColourKeysOf(int item) {
    using R = ThemeRecord;
    static const std::unordered_map<int, ColourKeys> keys = {
        {1, {{&R::maincolor}, &R::mainstyle}},
        {5, {{&R::childcolor}, &R::childstyle}},
        {9, {{&R::taskline, &R::horline, &R::verline, &R::bigline}}},
        {10, {{&R::tasksep, &R::horsep, &R::versep, &R::bigsep}}},
        {14, {{&R::taskline, &R::linecolor}}},
        {15, {{&R::tasksep, &R::sepcolor}}},
        {16, {{&R::taskcolor}, &R::taskstyle}},
        {20, {{&R::horline}}},
        {21, {{&R::horsep}}},
        {23, {{&R::symhorcolor}}},
        {24, {{&R::horcolor}, &R::horstyle}},
        {28, {{&R::verline}}},
        {29, {{&R::versep}}},
        {31, {{&R::symvercolor}}},
        {32, {{&R::vercolor}, &R::verstyle}},
        {37, {{&R::busyin}}},
        {38, {{&R::busyline}}},
        {39, {{&R::emptyin}}},
        {40, {{&R::emptyline}}},
        {42, {{&R::ramkabefore}}},
        {43, {{&R::ramkaafter}}},
        {44, {{&R::handbusyin}}},
        {45, {{&R::handemptyin}}},
    };
    static const ColourKeys none;
    const auto it = keys.find(item);
    return it == keys.end() ? none : it->second;
}

struct GradientKeys {
    Colour from, to;
    Word style;
};

// Covers only gradient items 2, 6, 17, 25 and 33. For any other number the assert fires, and where
// asserts are compiled out the main background's keys come back.
GradientKeys GradientKeysOf(int item) {
    using R = ThemeRecord;
    switch (item) {
    case 2:
        return {&R::maincolfrom, &R::maincolto, &R::mainstyle};
    case 6:
        return {&R::childcolfrom, &R::childcolto, &R::childstyle};
    case 17:
        return {&R::taskcolfrom, &R::taskcolto, &R::taskstyle};
    case 25:
        return {&R::horcolfrom, &R::horcolto, &R::horstyle};
    case 33:
        return {&R::vercolfrom, &R::vercolto, &R::verstyle};
    default:
        assert(false && "not a gradient item");
        return {&R::maincolfrom, &R::maincolto, &R::mainstyle};
    }
}

// Any choice of a single area's look ends the common picture behind the whole grid: the picture
// stays, now as the grid's own.
void EndCommonPicture(ThemeRecord& theme) {
    // Only the low byte holds the style, so the placement and behind bytes are kept.
    if ((theme.taskstyle & 0xFF) == StyleCommonPicture)
        theme.taskstyle = (theme.taskstyle & ~0xFF) | StylePicture;
}

// The shifts are done unsigned, because shifting into byte 3 of a signed int could overflow. For
// example, word 0x00020701 with byte 1 and value 8 gives 0x00020801.
std::int32_t WithByte(std::int32_t word, int byte, int value) {
    auto bits = static_cast<std::uint32_t>(word);
    bits &= ~(0xFFu << (8 * byte));
    bits |= (static_cast<std::uint32_t>(value) & 0xFFu) << (8 * byte);
    return static_cast<std::int32_t>(bits);
}

} // namespace

const std::array<ThemeColour, 16> kPaletteColours = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x808080,
    0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
};

ThemeItemKind ThemeItemKindAt(int index) {
    return kItems.at(static_cast<std::size_t>(index));
}

ThemeColour ItemColour(const ThemeRecord& theme, int item) {
    const ColourKeys& keys = ColourKeysOf(item);
    return keys.keys.empty() ? kNoColour : theme.*keys.keys.front();
}

void SetItemColour(ThemeRecord& theme, int item, ThemeColour colour) {
    const ColourKeys& keys = ColourKeysOf(item);
    for (const Colour key : keys.keys)
        theme.*key = colour;
    if (keys.style) theme.*keys.style = StyleColour;
    EndCommonPicture(theme);
}

bool TransparentAllowed(int item) {
    return item != 23 && item != 31 && item != 42 && item != 43 && !ColourKeysOf(item).keys.empty();
}

void SetItemTransparent(ThemeRecord& theme, int item) {
    if (!TransparentAllowed(item)) return;
    const ColourKeys& keys = ColourKeysOf(item);
    // Backgrounds keep their stored colour and only switch their style to the button face. Items
    // without a style word lose the colour in every key.
    if (keys.style) {
        theme.*keys.style = StyleButtonFace;
    } else {
        for (const Colour key : keys.keys)
            theme.*key = kNoColour;
    }
    EndCommonPicture(theme);
}

Gradient ItemGradient(const ThemeRecord& theme, int item) {
    const GradientKeys keys = GradientKeysOf(item);
    // Vertical only for StyleGradientDown; every other style, gradient or not, reads as across.
    return {theme.*keys.from, theme.*keys.to, (theme.*keys.style & 0xFF) == StyleGradientDown};
}

bool ItemShowsGradient(const ThemeRecord& theme, int item) {
    const int style = theme.*GradientKeysOf(item).style & 0xFF;
    return style == StyleGradientAcross || style == StyleGradientDown;
}

void SetItemGradient(ThemeRecord& theme, int item, const Gradient& gradient) {
    const GradientKeys keys = GradientKeysOf(item);
    theme.*keys.from = gradient.from;
    theme.*keys.to = gradient.to;
    theme.*keys.style = gradient.vertical ? StyleGradientDown : StyleGradientAcross;
    EndCommonPicture(theme);
}

PictureItemKeys PictureKeysOf(int item) {
    using R = ThemeRecord;
    // Items 12 and 18 return the same keys and differ only in the low style byte that
    // SetItemPictureKept writes. Only the four items of PictureHasBackground have a transparency
    // key.
    switch (item) {
    case 3:
        return {&R::picture, &R::mainstyle, &R::mainHSV, nullptr};
    case 7:
        return {&R::childpicture, &R::childstyle, &R::childHSV, nullptr};
    case 12:
    case 18:
        return {&R::taskpic, &R::taskstyle, &R::taskHSV, &R::trans_task};
    case 26:
        return {&R::horpic, &R::horstyle, &R::horHSV, &R::trans_hor};
    case 34:
        return {&R::verpic, &R::verstyle, &R::verHSV, &R::trans_ver};
    default:
        assert(false && "not a picture item");
        return {&R::picture, &R::mainstyle, &R::mainHSV, nullptr};
    }
}

bool PictureHasBackground(int item) {
    return item == 12 || item == 18 || item == 26 || item == 34;
}

// x fills the high 16 bits and y the low 16, so (0, 39) packs to 0x00000027 and (2, 5) to
// 0x00020005.
std::int32_t PackPicturePoint(int x, int y) {
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(x) << 16) |
                                     (static_cast<std::uint32_t>(y) & 0xFFFFu));
}

void SetItemPictureKept(ThemeRecord& theme, int item, const std::string& file, std::int32_t style,
                        std::int32_t adjustment, std::int32_t transparency) {
    const PictureItemKeys keys = PictureKeysOf(item);
    // Item 12 forces the common style whatever style was passed. Every other item first ends an
    // existing common picture and never stores the common style itself.
    if (item == 12) {
        style = WithByte(style, 0, StyleCommonPicture);
    } else {
        EndCommonPicture(theme);
        if ((style & 0xFF) == StyleCommonPicture) style = WithByte(style, 0, StylePicture);
    }
    theme.*keys.file = file;
    theme.*keys.style = style;
    theme.*keys.adjustment = adjustment;
    if (keys.transparency) theme.*keys.transparency = transparency;
}

void SetItemPicture(ThemeRecord& theme, int item, const std::string& file, int pictureHeight) {
    const std::int32_t style = StylePicture | (PlaceTile << 8);
    // The transparent point is x 0 on the bottom row: a picture 40 pixels high gives y 39, and a
    // height of 0 or less gives y 0.
    SetItemPictureKept(theme, item, file, style, 0, PackPicturePoint(0, std::max(pictureHeight - 1, 0)));
}

bool MainBackgroundPlain(const ThemeRecord& theme) {
    switch (theme.mainstyle & 0xFF) {
    case StyleColour:
        return theme.maincolor == kButtonFace || theme.maincolor == kNoColour;
    case StyleGradientAcross:
    case StyleGradientDown:
        return false;
    case StylePicture:
        return theme.picture.empty();
    default:
        return true;
    }
}

// Unlike SetItemPictureKept, this does not call EndCommonPicture, and the whole style word is
// replaced.
void SetMainPicture(ThemeRecord& theme, const std::string& file) {
    theme.picture = file;
    theme.mainstyle = StylePicture | (PlaceTile << 8);
    theme.mainHSV = 0;
}

void SetPicturePlacement(ThemeRecord& theme, int item, int placement) {
    const PictureItemKeys keys = PictureKeysOf(item);
    // Out-of-range values are clamped before going into byte 1 only, so placement 12 stores 9.
    theme.*keys.style = WithByte(theme.*keys.style, 1, std::clamp(placement, 6, 9));
}

void SetPictureBehind(ThemeRecord& theme, int item, int behind) {
    const PictureItemKeys keys = PictureKeysOf(item);
    theme.*keys.style = WithByte(theme.*keys.style, 2, std::clamp(behind, 0, 3));
}

ClueFont ItemFont(const ThemeRecord& t, int item) {
    // Item 22 reads the row font; every other number reads the column font.
    if (item == 22)
        return {t.fonthor, t.fonthorbold != 0, t.fonthoritalic != 0, t.fonthorcolor, t.fonthordynamic == 10};
    return {t.fontver, t.fontverbold != 0, t.fontveritalic != 0, t.fontvercolor, t.fontverdynamic == 10};
}

void SetItemFont(ThemeRecord& t, int item, const ClueFont& font) {
    std::string name = font.name.substr(0, kMaxThemeFontName);
    const int plate = font.fixedPlate ? 10 : 11;
    if (item == 22) {
        t.fonthor = std::move(name);
        t.fonthorbold = font.bold ? 1 : 0;
        t.fonthoritalic = font.italic ? 1 : 0;
        t.fonthorcolor = font.colour;
        t.fonthordynamic = plate;
    } else {
        t.fontver = std::move(name);
        t.fontverbold = font.bold ? 1 : 0;
        t.fontveritalic = font.italic ? 1 : 0;
        t.fontvercolor = font.colour;
        t.fontverdynamic = plate;
    }
}

void SetLineSizes(ThemeRecord& theme, int lineWidth, int separatorWidth, int step) {
    theme.linewid = std::clamp(lineWidth, 1, 7);
    theme.sepwid = std::clamp(separatorWidth, 1, 7);
    theme.sepstep = std::clamp(step, 0, 50);
    // Clamping happens first. A step of 0 or 1 then sets the separator width to the line width and
    // stores step 1, so (3, 5, 0) gives widths 3 and 3 with step 1.
    if (theme.sepstep <= 1) {
        theme.sepwid = theme.linewid;
        theme.sepstep = 1;
    }
}

void SetFigure(ThemeRecord& theme, bool busy, int code) {
    code = std::clamp(code, 0, kFigureCount - 1);
    if (busy) {
        theme.figbusy = code;
        theme.busyHSV = 0;
    } else {
        theme.figempty = code;
        theme.emptyHSV = 0;
    }
}

void SetFigureFrame(ThemeRecord& theme, bool busy, int thickness, int topLeft, int bottomRight) {
    // Each contrast is clamped, then kept as a 16-bit two's-complement half, so -1 becomes 0xFFFF.
    const auto half = [](int v) { return static_cast<std::uint32_t>(std::clamp(v, -250, 250)) & 0xFFFFu; };
    // topLeft goes in the low half and bottomRight in the high half, so (-1, 2) packs to
    // 0x0002FFFF.
    const auto pair = static_cast<std::int32_t>(half(topLeft) | (half(bottomRight) << 16));
    thickness = std::clamp(thickness, 0, 50);
    if (busy) {
        theme.figramka = thickness;
        theme.figcontrast = pair;
    } else {
        theme.figramkaempty = thickness;
        theme.figcontrastempty = pair;
    }
}

std::vector<TransparencyCandidate> TransparencyCandidates(const std::uint32_t* pixels, int width,
                                                          int height) {
    std::vector<TransparencyCandidate> list;
    if (!pixels || width <= 0 || height <= 0) return list;
    const auto at = [&](int x, int y) {
        // Pixels are row-major, and the top byte is masked off so that only the colour is
        // compared.
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)] &
               0xFFFFFFu;
    };
    // The bottom-left entry starts at count 0 and is indexed before the scan, so its pixels, its
    // own included, count into it instead of being added again.
    list.push_back({at(0, height - 1), 0, height - 1, 0});
    std::unordered_map<std::uint32_t, std::size_t> index{{list.front().rgb, 0}};
    // Scanning stops as soon as a 512th colour is added, mid-row if need be, so the counts cover
    // only the pixels read up to then.
    for (int y = 0; y < height && list.size() <= 511; ++y) {
        for (int x = 0; x < width && list.size() <= 511; ++x) {
            const std::uint32_t rgb = at(x, y);
            auto [it, added] = index.try_emplace(rgb, list.size());
            if (added) list.push_back({rgb, x, y, 0});
            ++list[it->second].count;
        }
    }
    // Sorting from the second entry keeps the bottom-left colour first, and stability keeps
    // first-met order among equal counts. For example, a 2 x 2 picture with top row blue, red and
    // bottom row red, red gives red 3, then blue 1.
    std::stable_sort(
        list.begin() + 1, list.end(),
        [](const TransparencyCandidate& a, const TransparencyCandidate& b) { return a.count > b.count; });
    return list;
}

} // namespace tg
