/*
 * Checks the pure rules of the conversion settings page. ConversionPageRules takes the page and
 * the values shown and returns which of the ten limit controls are enabled, the note to show, and
 * whether the game size box is visible. The same enabling table must hold on the Conversion page
 * and the Game page. GameSizeKeyAccepted, GameSideFromText and ClampGameSide are also checked:
 * they filter keys, parse text and clamp the game side.
 */
#include "convert/ConversionPage.h"
#include "model/MessageNumbers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tg::test {
namespace {

// The shown values: a limit 0 is "нет", 7 "любое"; the size boxes are checked when not 0.
ConversionRecord Shown(std::int16_t totalLimit, std::int16_t totalDefined, bool single, bool twoSided) {
    ConversionRecord r;
    r.TotalLimit = totalLimit;
    r.TotalDefined = totalDefined;
    // Every member limit is set to 3, which is neither none nor any, so only the two totals and
    // the two size-form flags change the outcome between cases.
    r.Defined = r.PrefixPlace = r.PrefixSize = r.Groupdef = r.TotalUndefined = r.Groupundef = r.DigitPlace =
        3;
    r.PrefixSize_single = single ? 1 : 0;
    r.PrefixSize_double = twoSided ? 1 : 0;
    return r;
}

TEST(ConversionPage, EnablingRules) {
    constexpr bool o = true;
    constexpr bool x = false;
    struct Case {
        const char* what;
        ConversionRecord shown;
        // totaldefined, defined, prefixplace, prefixsize, sizesingle, sizedouble, Groupdef,
        // totalundefined, digitplace, Groupundef
        ConversionPageEnabling enabled;
    };
    // The third case shows that TotalDefined 0 greys Defined, PrefixPlace, PrefixSize, both size
    // boxes and Groupdef, but not itself. The fifth shows that totals other than 0 (here 3 and 1)
    // enable everything, as 7 does.
    const std::vector<Case> cases = {
        {"all allowed", Shown(7, 7, true, false), {o, o, o, o, o, o, o, o, o, o}},
        {"total limit none greys every limit", Shown(0, 7, true, true), {x, x, x, x, x, x, x, x, x, x}},
        {"X family none greys its members", Shown(7, 0, true, true), {o, x, x, x, x, x, x, o, o, o}},
        {"no size form greys the size limit", Shown(7, 7, false, false), {o, o, o, x, o, o, o, o, o, o}},
        {"the two-sided form alone is enough", Shown(3, 1, false, true), {o, o, o, o, o, o, o, o, o, o}},
        // A list with nothing chosen (a key the profile lacked) is not "нет".
        {"unset totals", Shown(-1, -1, true, false), {o, o, o, o, o, o, o, o, o, o}},
    };
    // Each case is run on both pages, so enabling must not depend on the page.
    for (const Case& c : cases) {
        EXPECT_EQ(ConversionPageRules(SettingsPage::Conversion, c.shown).enabled, c.enabled) << c.what;
        EXPECT_EQ(ConversionPageRules(SettingsPage::Game, c.shown).enabled, c.enabled) << c.what;
    }
}

TEST(ConversionPage, RulesNeverChangeTheValues) {
    // Greying is all the rules do: the values come back as they were when the limit is raised.
    const ConversionRecord shown = Shown(0, 0, false, false);
    // The record is copied before the call so any change the rules made to it would show as a
    // difference.
    const ConversionRecord copy = shown;
    (void)ConversionPageRules(SettingsPage::Conversion, shown);
    EXPECT_EQ(shown, copy);
    // The first case of EnablingRules enables all ten controls, so this holds only if a
    // default-constructed ConversionPageEnabling is all enabled.
    EXPECT_EQ(ConversionPageRules(SettingsPage::Conversion, Shown(7, 7, true, false)).enabled,
              ConversionPageEnabling{});
}

// The two pages differ only in their note, their size box and the profile name they map to.
TEST(ConversionPage, EachPageItsProfileNoteAndSizeBox) {
    const ConversionPageState conversion =
        ConversionPageRules(SettingsPage::Conversion, Shown(7, 7, true, false));
    EXPECT_EQ(conversion.note, msg::kConversionPageNote);
    EXPECT_FALSE(conversion.gameSizeVisible);
    EXPECT_EQ(PageProfile(SettingsPage::Conversion), "user");

    const ConversionPageState game = ConversionPageRules(SettingsPage::Game, Shown(7, 7, true, false));
    EXPECT_EQ(game.note, msg::kGamePageNote);
    EXPECT_TRUE(game.gameSizeVisible);
    EXPECT_EQ(PageProfile(SettingsPage::Game), "game");
}

// Accepted keys are the ASCII digits plus backspace, return, tab, escape and delete. Signs, space,
// letters and digits from other scripts are refused.
TEST(ConversionPage, GameSizeInput) {
    for (const char32_t key : {U'0', U'9', U'\b', U'\r', U'\t', char32_t{0x1B}, char32_t{0x7F}})
        EXPECT_TRUE(GameSizeKeyAccepted(key)) << static_cast<int>(key);
    for (const char32_t key : {U'-', U'+', U' ', U'a', U'x', U'٣', U'５'})
        EXPECT_FALSE(GameSizeKeyAccepted(key)) << static_cast<int>(key);

    // Parsing takes only a whole plain decimal number. Empty text, inner blanks, trailing letters
    // and values too large to hold all give nullopt.
    EXPECT_EQ(GameSideFromText("15"), 15);
    EXPECT_EQ(GameSideFromText("120"), 120); // clamped only when the game takes it
    for (const char* text : {"", "1 5", "15x", "99999999999"})
        EXPECT_EQ(GameSideFromText(text), std::nullopt) << text;

    // The side is kept in 5..20: for example 0 and 4 become 5, and 120 becomes 20.
    for (const auto& [side, clamped] :
         std::vector<std::pair<int, int>>{{0, 5}, {4, 5}, {5, 5}, {17, 17}, {20, 20}, {120, 20}})
        EXPECT_EQ(ClampGameSide(side), clamped) << side;
}

} // namespace
} // namespace tg::test
