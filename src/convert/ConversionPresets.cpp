/*
 * Holds the three preset menus as constant tables of items, separators and blank gaps, plus the
 * limit values of each numbered preset keyed by tag. PresetRecord turns a menu and tag into a
 * ConversionRecord through RecordOf, checking the menu's own override table before the shared one.
 * PresetByNumber and PresetCount number the positive-tag items in menu order. Menu entries and
 * value rows are joined only by tag, so a preset tag added to a menu needs a row in the matching
 * value table, or PresetRecord returns nothing for it.
 */
#include "convert/ConversionPresets.h"

#include <array>

namespace tg {
namespace {

using Kind = PresetMenuEntry::Kind;

// A hidden item keeps its position and its preset number, because PresetByNumber counts it.
constexpr PresetMenuEntry Item(int tag, const char* name, const char* caption, int number,
                               bool hidden = false) {
    return PresetMenuEntry{Kind::Item, tag, name, caption, number, hidden};
}
constexpr PresetMenuEntry Separator() {
    // Separators carry tag 0, so numbering and counting skip them while they still occupy menu
    // positions.
    return PresetMenuEntry{Kind::Separator, 0, "", "", 0, false};
}
constexpr PresetMenuEntry Blank() {
    return PresetMenuEntry{Kind::BlankSeparator, 0, "", "", 0, false};
}

// Negative tags mark items that are not presets: PresetByNumber and PresetCount skip tag <= 0, and
// no value table holds these tags.
constexpr int kUserTag = -1;
constexpr int kClassicTag = -2;
constexpr int kSettingsTag = -3;

// Entry order is the preset numbering: tags 1, 2, 3, 11, 12, 4, 9, 5, 10, 6, 7, 8 are presets 1 to
// 12, so preset 4 is tag 11.
constexpr auto kConversionMenu = std::to_array<PresetMenuEntry>({
    Item(kUserTag, "ConvUser", "Пользователь", 15),
    Separator(),
    Item(1, "Conv1", "X X", 17),
    Item(2, "Conv2", "X, *", 18),
    Item(3, "Conv3", "'X' и ' * ' любое кол-во", 19),
    Blank(),
    Item(11, "Conv11", "определенные группы (G)", 39),
    Item(12, "Conv12", "неопределенные группы (*G) + G", 40),
    Blank(),
    Item(4, "Conv4", "2 символа (+-=) размера (S)  в ряду", 20),
    Item(9, "Conv9", "любое кол-во S в т.ч. 'Х' и ' * '", 21),
    Blank(),
    Item(5, "Conv5", "2 символа (<%>) положения (P) в ряду ", 22),
    Item(10, "Conv10", "любое кол-во P в т.ч. 'X' и ' * '", 23),
    Blank(),
    Item(6, "Conv6", "S + P - 3 символа в одном ряду", 24),
    Item(7, "Conv7", "S + P - 3 символа в т.ч. 'X' и ' * '", 25, true),
    Item(8, "Conv8", "Unlimited. Любое кол-во символов", 26),
    Separator(),
    Item(kSettingsTag, "ConvSettings", "Настройка...", 27),
});

// The hidden first item and the classic item have negative tags, so this menu's preset numbering
// matches the Conversion menu's.
constexpr auto kPlayMenu = std::to_array<PresetMenuEntry>({
    Item(kSettingsTag, "Game20", "20 x 20 ...", 0, true),
    Blank(),
    Item(kUserTag, "GameUser", "Пользователь", 15),
    Separator(),
    Item(kClassicTag, "GameClassic", "Классика", 16),
    Item(1, "Game1", "X X", 17),
    Item(2, "Game2", "X, *", 18),
    Item(3, "Game3", "'X' и ' * ' любое кол-во", 19),
    Blank(),
    Item(11, "Game11", "определенные группы (G)", 39),
    Item(12, "Game12", "неопределенные группы (*G) + G", 40),
    Blank(),
    Item(4, "Game4", "2 символа (+-=) размера (S)  в ряду", 20),
    Item(9, "Game9", "любое кол-во S в т.ч. 'Х' и ' * '", 21),
    Blank(),
    Item(5, "Game5", "2 символа (<%>) положения (P) в ряду ", 22),
    Item(10, "Game10", "любое кол-во P в т.ч. 'X' и ' * '", 23),
    Blank(),
    Item(6, "Game6", "S+P - 3 символа в одном ряду", 24),
    Item(7, "Game7", "S+P - 3 символа в т.ч. 'X' и ' * '", 25, true),
    Item(8, "Game8", "Unlimited. Любое кол-во символов", 26),
    Separator(),
    Item(kSettingsTag, "GameSettings", "Настройка ...", 27),
});

// Seven presets numbered 1 to 7 in this order (tags 1, 2, 3, 6, 4, 5, 7); tag 1 is hidden but
// still counted.
constexpr auto kLimitedMenu = std::to_array<PresetMenuEntry>({
    Item(1, "convlim1", "X", 0, true),
    Item(2, "convlim2", "X X", 0),
    Item(3, "convlim3", "X X X", 0),
    Item(6, "convlim", "Unlimited ( X )", 0),
    Item(4, "convlim4", "X *", 0),
    Item(5, "convlim5", "X X * * ", 0),
    Item(7, "convlimfull", "Unlimited ( X * )", 0),
    Separator(),
    Item(kUserTag, "convlimUser", "Пользователь", 15),
    Item(kSettingsTag, "convlimSettings", "настройка", 27),
});

// One preset as the menus give it: TD, D, PP, PS, 1s, 2s, G, U, *G, DP, TL; sort and replace 0.
struct PresetValues {
    int tag;
    // Eleven limits in the order named above; RecordOf maps each index to one field.
    std::array<std::int16_t, 11> limits;
};

// Sort and replace modes keep the record's defaults. Tag 2 {1,1,0,0,1,0,0,1,0,0,2} gives
// TotalDefined 1, Defined 1, PrefixSize_single 1, TotalUndefined 1 and TotalLimit 2.
constexpr ConversionRecord RecordOf(const PresetValues& p) {
    ConversionRecord r;
    r.TotalDefined = p.limits[0];
    r.Defined = p.limits[1];
    r.PrefixPlace = p.limits[2];
    r.PrefixSize = p.limits[3];
    r.PrefixSize_single = p.limits[4];
    r.PrefixSize_double = p.limits[5];
    r.Groupdef = p.limits[6];
    r.TotalUndefined = p.limits[7];
    r.Groupundef = p.limits[8];
    r.DigitPlace = p.limits[9];
    r.TotalLimit = p.limits[10];
    return r;
}

// The conversion and play presets agree except for tags 3 and 7.
constexpr auto kSharedPresets = std::to_array<PresetValues>({
    {1, {2, 2, 0, 0, 1, 0, 0, 0, 0, 0, 7}},
    {2, {1, 1, 0, 0, 1, 0, 0, 1, 0, 0, 2}},
    {11, {7, 0, 0, 0, 1, 0, 7, 0, 0, 0, 7}},
    {12, {7, 0, 0, 0, 1, 0, 7, 0, 7, 0, 7}},
    {4, {2, 0, 0, 2, 1, 0, 0, 0, 0, 0, 2}},
    {9, {7, 7, 0, 7, 1, 0, 0, 3, 0, 0, 7}},
    {5, {2, 0, 2, 0, 1, 0, 0, 0, 0, 2, 2}},
    {10, {7, 7, 7, 0, 1, 0, 0, 3, 0, 7, 7}},
    {6, {3, 0, 3, 3, 1, 0, 0, 0, 0, 3, 3}},
    {8, {7, 7, 7, 7, 1, 0, 7, 2, 7, 7, 7}},
});
// Looked up before kSharedPresets, so these rows decide tags 3 and 7 for their menu.
constexpr auto kConversionOnly = std::to_array<PresetValues>({
    {3, {2, 2, 0, 0, 1, 0, 0, 2, 0, 0, 7}},
    {7, {3, 1, 3, 3, 0, 0, 0, 1, 0, 3, 3}},
});
constexpr auto kPlayOnly = std::to_array<PresetValues>({
    {3, {7, 7, 0, 0, 1, 0, 0, 7, 0, 0, 7}},
    {7, {3, 1, 3, 3, 1, 0, 0, 1, 0, 3, 3}},
});
// The limited menu sets only TotalDefined, Defined, TotalUndefined and TotalLimit.
constexpr auto kLimitedPresets = std::to_array<PresetValues>({
    {1, {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 7}},
    {2, {2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 7}},
    {3, {3, 3, 0, 0, 0, 0, 0, 0, 0, 0, 7}},
    {6, {7, 7, 0, 0, 0, 0, 0, 0, 0, 0, 7}},
    {4, {1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 7}},
    {5, {2, 2, 0, 0, 0, 0, 0, 2, 0, 0, 7}},
    {7, {7, 7, 0, 0, 0, 0, 0, 7, 0, 0, 7}},
});

// Linear search returning the first row with the tag; tags are unique within each table.
template <std::size_t N>
std::optional<ConversionRecord> Find(const std::array<PresetValues, N>& table, int tag) {
    for (const PresetValues& p : table)
        if (p.tag == tag) return RecordOf(p);
    return std::nullopt;
}

} // namespace

// A menu value outside the three cases falls through to an empty span.
std::span<const PresetMenuEntry> PresetMenuEntries(PresetMenu menu) {
    switch (menu) {
    case PresetMenu::Conversion:
        return kConversionMenu;
    case PresetMenu::Limited:
        return kLimitedMenu;
    case PresetMenu::Play:
        return kPlayMenu;
    }
    return {};
}

// Limited uses only its own table. Conversion tag 7 gets PrefixSize_single 0 from its override,
// while Play tag 7 gets 1.
std::optional<ConversionRecord> PresetRecord(PresetMenu menu, int tag) {
    switch (menu) {
    case PresetMenu::Limited:
        return Find(kLimitedPresets, tag);
    case PresetMenu::Conversion:
        if (auto r = Find(kConversionOnly, tag)) return r;
        return Find(kSharedPresets, tag);
    case PresetMenu::Play:
        if (auto r = Find(kPlayOnly, tag)) return r;
        return Find(kSharedPresets, tag);
    }
    return std::nullopt;
}

// Number 0, negative numbers and numbers past the count return null.
const PresetMenuEntry* PresetByNumber(PresetMenu menu, int number) {
    int n = 0;
    for (const PresetMenuEntry& e : PresetMenuEntries(menu)) {
        if (e.kind != PresetMenuEntry::Kind::Item || e.tag <= 0) continue;
        if (++n == number) return &e;
    }
    return nullptr;
}

int PresetCount(PresetMenu menu) {
    int n = 0;
    for (const PresetMenuEntry& e : PresetMenuEntries(menu))
        n += e.kind == PresetMenuEntry::Kind::Item && e.tag > 0;
    return n;
}

} // namespace tg
