/*
 * Lays out the printed sheet and keeps its settings. Settings are read from and written to a
 * key-value file, including a remembered cell size for each class of puzzle size. Pages are
 * measured in device pixels. The puzzle block and an optional picture block are laid out with
 * fixed line widths of 1 and 2, and FittingPrintCell picks the largest cell that leaves both on
 * the page. A print theme is derived from the window theme. DrawOrder gives the stacking order of
 * overlapping blocks, which BlockAt also uses to test a point against them.
 */
#include "layout/PrintLayout.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tg {

std::optional<int> CopiesFromText(std::string_view text) {
    // Only spaces are trimmed, so a tab makes the text fail.
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    // from_chars does not accept a leading plus sign, so one is removed first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Empty text, text that is not a number, and trailing characters all give nullopt. For
    // example, "12x" is refused.
    if (text.empty() || error == std::errc::invalid_argument || end != text.data() + text.size())
        return std::nullopt;
    // A number too long to hold is still a number: far more copies than allowed, or far fewer.
    if (error == std::errc::result_out_of_range) return text.front() == '-' ? 1 : kPrintMaxCopies;
    // Zero stays 0, any negative number counts as 1 copy, and larger counts are capped, so "-5"
    // gives 1 and "7" gives 7.
    if (value == 0) return 0;
    if (value < 0) return 1;
    return static_cast<int>(std::min<long long>(value, kPrintMaxCopies));
}

std::string_view PrintCellKey(int width, int height) {
    const long cells = static_cast<long>(width) * height;
    // The limits are the squares of 20 through 45 cells; anything above 2025 cells shares the last
    // key.
    constexpr std::array<long, 6> kLimits = {400, 625, 900, 1225, 1600, 2025};
    for (std::size_t i = 0; i < kLimits.size(); ++i)
        if (cells <= kLimits[i]) return kPrintCellKeys[i];
    return kPrintCellKeys.back();
}

int PrintSettings::CellFor(int width, int height, int fallback) const {
    const std::string_view key = PrintCellKey(width, height);
    for (std::size_t i = 0; i < kPrintCellKeys.size(); ++i)
        if (kPrintCellKeys[i] == key && cells[i]) return std::clamp(*cells[i], kPrintMinCell, kPrintMaxCell);
    return fallback;
}

void PrintSettings::StoreCell(int width, int height, int cell) {
    const std::string_view key = PrintCellKey(width, height);
    for (std::size_t i = 0; i < kPrintCellKeys.size(); ++i)
        if (kPrintCellKeys[i] == key) cells[i] = cell;
}

PrintSettings ReadPrintSettings(const KeyValueFile& file) {
    PrintSettings s;
    // Each setting keeps its default when its key is absent. The font reduction is clamped into
    // its allowed range.
    if (auto font = file.Get("font")) s.font = *font;
    if (auto dx = file.GetInt("dxfont"))
        s.dxfont = std::clamp(*dx, kPrintMinFontReduction, kPrintMaxFontReduction);
    auto flag = [&](std::string_view key, bool& to) {
        if (auto v = file.GetInt(key)) to = *v != 0;
    };
    flag("fontbold", s.bold);
    flag("fontitalic", s.italic);
    flag("album", s.landscape);
    flag("cellborder", s.framed);
    flag("themecolours", s.themeColours);
    // Positions stay optional, so a value that was never stored remains "not stored" and is
    // skipped when written.
    s.panelLeft = file.GetInt("panelleft");
    s.panelTop = file.GetInt("paneltop");
    s.pictureLeft = file.GetInt("fpanelleft");
    s.pictureTop = file.GetInt("fpaneltop");
    s.windowTop = file.GetInt("Top");
    s.windowLeft = file.GetInt("Left");
    s.windowWidth = file.GetInt("Wid");
    s.windowHeight = file.GetInt("Hig");
    for (std::size_t i = 0; i < kPrintCellKeys.size(); ++i)
        s.cells[i] = file.GetInt(kPrintCellKeys[i]);
    return s;
}

void WritePrintSettings(const PrintSettings& s, KeyValueFile& file) {
    // A font name with a line break could not be read back; the file keeps its previous name.
    file.Set("font", s.font);
    file.SetInt("dxfont", s.dxfont);
    file.SetInt("fontbold", s.bold ? 1 : 0);
    file.SetInt("fontitalic", s.italic ? 1 : 0);
    file.SetInt("album", s.landscape ? 1 : 0);
    file.SetInt("cellborder", s.framed ? 1 : 0);
    file.SetInt("themecolours", s.themeColours ? 1 : 0);
    // An absent value writes nothing, so the file keeps whatever it already holds under that key.
    auto put = [&](std::string_view key, const std::optional<int>& value) {
        if (value) file.SetInt(key, *value);
    };
    put("panelleft", s.panelLeft);
    put("paneltop", s.panelTop);
    put("fpanelleft", s.pictureLeft);
    put("fpaneltop", s.pictureTop);
    put("Top", s.windowTop);
    put("Left", s.windowLeft);
    put("Wid", s.windowWidth);
    put("Hig", s.windowHeight);
    for (std::size_t i = 0; i < kPrintCellKeys.size(); ++i)
        put(kPrintCellKeys[i], s.cells[i]);
}

PageSize PagePixels(double widthMm, double heightMm, double pixelsPerMm, bool landscape) {
    // Millimetres are converted to pixels and rounded to the nearest pixel; landscape swaps the
    // two sides.
    PageSize page{static_cast<int>(std::lround(widthMm * pixelsPerMm)),
                  static_cast<int>(std::lround(heightMm * pixelsPerMm))};
    if (landscape) std::swap(page.width, page.height);
    return page;
}

double DeviceScale(int devicePixelsAcross, double pageWidthMm, double pixelsPerMm) {
    const double preview = pageWidthMm * pixelsPerMm;
    // The ratio of device pixels to preview pixels across the page. A page with no width gives
    // 1.0.
    return preview > 0 ? devicePixelsAcross / preview : 1.0;
}

GridMetrics PrintMetrics(int cell, int sepstep) {
    // The sheet always uses lines of width 1 and separators of width 2. Only the period comes from
    // the caller, raised to 1 because LayoutView refuses a period below 1.
    return GridMetrics{.line = 1, .sep = 2, .step = std::max(1, sepstep), .cell = cell};
}

bool LayoutBlock(const BlockShape& shape, int cell, ViewLayout& out) {
    // Depths are raised to 1 because LayoutView refuses a clue depth of 0.
    return LayoutView(PrintMetrics(cell, shape.sepstep), shape.width, shape.height,
                      std::max(1, shape.rowDepth), std::max(1, shape.columnDepth), out);
}

PageSize BlockSize(const BlockShape& shape, int cell) {
    ViewLayout layout;
    // A refused layout gives a value-initialized PageSize.
    if (!LayoutBlock(shape, cell, layout)) return {};
    return {layout.panelWidth, layout.panelHeight};
}

SheetRect WithTitle(const SheetRect& block) {
    // The rectangle is extended upward by two title heights so that it includes the title drawn
    // above the block.
    return {block.left, block.top - 2 * kPrintTitleHeight, block.width, block.height + 2 * kPrintTitleHeight};
}

bool StoredLeftFits(int left, int blockWidth, int pageWidth) {
    // A stored position may leave up to half the block off either side. For a block 100 wide on a
    // 500-wide page, left may run from -50 to 450.
    return left >= -(blockWidth / 2) && left + blockWidth / 2 <= pageWidth;
}

bool StoredTopFits(int top, int blockHeight, int pageHeight) {
    return top >= -(blockHeight / 2) && top + blockHeight / 2 < pageHeight;
}

SheetRect DefaultPuzzleBlock(PageSize block) {
    return {kPrintPageMargin, kPrintPageMargin + 2 * kPrintTitleHeight, block.width, block.height};
}

// Below the puzzle with a three-title gap is tried first, then to its right. If neither fits, the
// picture is placed overlapping, offset from the puzzle's corner.
SheetRect DefaultPictureBlock(const SheetRect& puzzle, PageSize block, PageSize page) {
    const SheetRect below{puzzle.left, puzzle.bottom() + 3 * kPrintTitleHeight, block.width, block.height};
    if (below.bottom() <= page.height && below.right() <= page.width) return below;
    const SheetRect right{puzzle.right() + kPrintPageMargin, puzzle.top, block.width, block.height};
    if (right.right() <= page.width && right.bottom() <= page.height) return right;
    return {puzzle.left + kPrintPictureOffset, puzzle.top + kPrintPictureOffset, block.width, block.height};
}

int FittingPrintCell(const BlockShape& shape, PageSize page, bool picture, int preferred) {
    auto onPage = [&](const SheetRect& r) { return r.right() <= page.width && r.bottom() <= page.height; };
    // Counts down from the clamped preferred size. The first cell whose puzzle fits, and, when a
    // picture is printed, whose picture goes below or beside the puzzle rather than overlapping
    // it, is taken. When no size above kPrintMinCell works, kPrintMinCell is returned without a
    // check.
    for (int cell = std::clamp(preferred, kPrintMinCell, kPrintMaxCell); cell > kPrintMinCell; --cell) {
        const PageSize size = BlockSize(shape, cell);
        const SheetRect puzzle = DefaultPuzzleBlock(size);
        if (!onPage(puzzle)) continue;
        if (!picture) return cell;
        const SheetRect second = DefaultPictureBlock(puzzle, size, page);
        // The overlap fallback is recognised by its exact offset coordinates.
        if (second.left != puzzle.left + kPrintPictureOffset ||
            second.top != puzzle.top + kPrintPictureOffset)
            return cell;
    }
    return kPrintMinCell;
}

ThemeRecord PrintTheme(const ThemeRecord& window, const PrintSettings& s) {
    ThemeRecord t;
    constexpr ThemeColour kWhite = 16777215;
    t.mainstyle = t.childstyle = t.taskstyle = t.horstyle = t.verstyle = 1;
    t.maincolor = t.childcolor = t.taskcolor = t.horcolor = t.vercolor = kWhite;
    t.childcolfrom = 8421504;
    t.childcolto = 16711680;
    t.linewid = 1;
    t.sepwid = 2;
    // The window theme's separator period is kept, so the printed grid is grouped the same way as
    // on screen.
    t.sepstep = window.sepstep;
    t.dxfont = s.dxfont;
    t.linecolor = t.sepcolor = t.bigline = t.bigsep = t.taskline = t.tasksep = 0;
    t.horline = t.horsep = t.verline = t.versep = 0;
    t.figbusy = 0;
    t.figempty = 2;
    t.figramka = s.framed ? 1 : 0;
    t.busyline = s.framed ? kNoColour : 0;
    // A dark theme's light ink would hardly show on paper.
    const auto ink = [&s](ThemeColour colour) { return s.themeColours ? colour : ThemeColour{0}; };
    t.busyin = ink(window.busyin);
    t.emptyin = kNoColour;
    t.font = "Tahoma";
    t.fonthor = t.fontver = s.font;
    t.ramkabefore = 12632256;
    t.ramkaafter = 8388608;
    t.handbusyin = 128;
    t.handemptyin = kNoColour;
    t.fonthorbold = t.fontverbold = s.bold ? 1 : 0;
    t.fonthoritalic = t.fontveritalic = s.italic ? 1 : 0;
    t.fonthorcolor = ink(window.fonthorcolor);
    t.fontvercolor = ink(window.fontvercolor);
    t.symhorcolor = ink(window.symhorcolor);
    t.symvercolor = ink(window.symvercolor);
    t.fonthordynamic = t.fontverdynamic = 10;
    return t;
}

std::array<SheetBlock, 2> DrawOrder(SheetBlock front, bool pictureShown) {
    // Blocks are drawn in array order, so the second one ends up on top. Without a picture the
    // second entry is None.
    if (!pictureShown) return {SheetBlock::Puzzle, SheetBlock::None};
    if (front == SheetBlock::Puzzle) return {SheetBlock::Picture, SheetBlock::Puzzle};
    return {SheetBlock::Puzzle, SheetBlock::Picture};
}

SheetBlock BlockAt(int x, int y, const SheetRect& puzzle, const std::optional<SheetRect>& picture,
                   SheetBlock front) {
    const auto order = DrawOrder(front, picture.has_value());
    // Blocks are tested from the top down, so a point where the two blocks overlap belongs to the
    // one drawn in front.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        if (*it == SheetBlock::Puzzle && puzzle.Contains(x, y)) return SheetBlock::Puzzle;
        if (*it == SheetBlock::Picture && picture && picture->Contains(x, y)) return SheetBlock::Picture;
    }
    return SheetBlock::None;
}

} // namespace tg
