/*
 * Checks how clicks on the preset menus become outcomes: the click handlers turn a menu tag into
 * an action, a conversion record, a message and a settings page. A handler reads a named profile
 * through a ProfileReader only for the user item (-1). A fake reader serves the tests' own records
 * and logs every name it is asked for, so the tests can show which clicks read a profile.
 * LimitedUserAnswer finishes the question the limited menu asks, and ConvPopup picks the toolbar's
 * list from the grid size and whether a conversion is running.
 */
#include "convert/PresetMenuClick.h"
#include "convert/ConversionProfile.h"
#include "model/DocumentOps.h"
#include "model/MessageNumbers.h"
#include "model/PuzzleDocument.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tg::test {
namespace {

using Action = MenuOutcome::Action;

// Profiles as the tests want them: a name maps to a record, or is missing. Remembers what was read.
struct FakeProfiles {
    // Served when the name equals kUserProfile; an empty optional makes that read fail.
    std::optional<ConversionRecord> user;
    // Served for any other name.
    std::optional<ConversionRecord> game;
    // Every name the reader was asked for, in order, so a test can prove that a click read
    // nothing.
    std::vector<std::string> asked;

    ProfileReader Reader() {
        // The lambda captures this, so the FakeProfiles must outlive every reader it hands out.
        return [this](std::string_view name, ConversionRecord& record) -> Result<> {
            asked.emplace_back(name);
            const std::optional<ConversionRecord>& profile = name == kUserProfile ? user : game;
            if (!profile) {
                // A failed read still overwrites the record with ProfileDefaults before refusing,
                // which ConversionMenuItems checks at its end.
                record = ProfileDefaults();
                return Refusal(msg::kCannotOpenFile, 0, std::string(name) + ".tsc: missing");
            }
            record = *profile;
            return {};
        };
    }
};

ConversionRecord Limits(std::int16_t totalDefined, std::int16_t defined, std::int16_t totalUndefined,
                        std::int16_t totalLimit) {
    // Every field besides these four keeps ConversionRecord's default, so Limits(2, 2, 0, 7) can
    // equal a preset whose other fields are zero.
    ConversionRecord r;
    r.TotalDefined = totalDefined;
    r.Defined = defined;
    r.TotalUndefined = totalUndefined;
    r.TotalLimit = totalLimit;
    return r;
}

ConversionRecord Remembered() { // what the window's record held before the click
    ConversionRecord r = Limits(5, 4, 3, 6);
    r.SortMode = 2;
    return r;
}

TEST(PresetMenuClick, ConversionMenuItems) {
    FakeProfiles profiles;
    ConversionRecord user = Limits(7, 7, 7, 7);
    user.DigitPlace = 7;
    profiles.user = user;
    struct Case {
        int tag;
        Action action;
        ConversionRecord record;
        int message;
    };
    // -3 keeps the remembered record, -1 takes the user profile, and 1 and 8 come from the
    // conversion table. 13 lies beyond that table and stops.
    const std::vector<Case> cases = {
        {-3, Action::OpenSettings, Remembered(), 0},
        {-1, Action::StartConversion, user, 0},
        {1, Action::StartConversion, *PresetRecord(PresetMenu::Conversion, 1), 0},
        {8, Action::StartConversion, *PresetRecord(PresetMenu::Conversion, 8), 0},
        {13, Action::Stop, Remembered(), msg::kNoConversionSettings},
        {-2, Action::Stop, Remembered(), msg::kNoConversionSettings}, // classic is a Play item
    };
    for (const Case& c : cases) {
        const MenuOutcome out = ConvUserClick(c.tag, Remembered(), profiles.Reader());
        EXPECT_EQ(out.action, c.action) << c.tag;
        EXPECT_EQ(out.record, c.record) << c.tag;
        EXPECT_EQ(out.message, c.message) << c.tag;
    }
    // Seven clicks are made in all, but only the -1 click reads a profile, so asked holds "user"
    // just once.
    EXPECT_EQ(ConvUserClick(-3, Remembered(), profiles.Reader()).page, SettingsPage::Conversion);
    EXPECT_EQ(profiles.asked, std::vector<std::string>{"user"});

    // With the user profile gone, -1 stops with the same message as an unknown tag.
    profiles.user.reset();
    const MenuOutcome missing = ConvUserClick(-1, Remembered(), profiles.Reader());
    EXPECT_EQ(missing.action, Action::Stop);
    EXPECT_EQ(missing.message, msg::kNoConversionSettings);
    EXPECT_EQ(missing.record, ProfileDefaults()); // the failed read left its defaults
}

TEST(PresetMenuClick, PlayMenuItems) {
    FakeProfiles profiles;
    profiles.game = Limits(1, 1, 1, 1);

    // The classic item starts a game without symbols and keeps the remembered record, reading no
    // profile.
    const MenuOutcome classic = GameClassicClick(-2, Remembered(), profiles.Reader());
    EXPECT_EQ(classic.action, Action::NewGame);
    EXPECT_FALSE(classic.symbols);
    EXPECT_EQ(classic.record, Remembered());

    const MenuOutcome user = GameClassicClick(-1, Remembered(), profiles.Reader());
    EXPECT_EQ(user.action, Action::NewGame);
    EXPECT_TRUE(user.symbols);
    EXPECT_EQ(user.record, *profiles.game);
    // Only the -1 click asked; the classic click read nothing.
    EXPECT_EQ(profiles.asked, std::vector<std::string>{"game"});

    const MenuOutcome preset = GameClassicClick(12, Remembered(), profiles.Reader());
    EXPECT_EQ(preset.action, Action::NewGame);
    EXPECT_TRUE(preset.symbols);
    EXPECT_EQ(preset.record, *PresetRecord(PresetMenu::Play, 12));

    const MenuOutcome settings = GameClassicClick(-3, Remembered(), profiles.Reader());
    EXPECT_EQ(settings.action, Action::OpenSettings);
    EXPECT_EQ(settings.page, SettingsPage::Game);

    profiles.game.reset();
    const MenuOutcome missing = GameClassicClick(-1, Remembered(), profiles.Reader());
    EXPECT_EQ(missing.action, Action::Stop);
    EXPECT_EQ(missing.message, msg::kNoGameSettings);
}

TEST(PresetMenuClick, SamePresetInBothMenusUnlessTheirTablesDiffer) {
    FakeProfiles profiles;
    // Both lambdas pass an empty remembered record, which a preset click replaces.
    const auto conversion = [&](int tag) { return ConvUserClick(tag, {}, profiles.Reader()).record; };
    const auto play = [&](int tag) { return GameClassicClick(tag, {}, profiles.Reader()).record; };

    EXPECT_EQ(conversion(1), play(1)); // "X X"
    // "'X' и ' * ' любое кол-во": a few for a conversion, any number in a new game.
    const ConversionRecord c3 = conversion(3);
    const ConversionRecord p3 = play(3);
    // Preset 3 comes from each menu's own table. TotalDefined, Defined and TotalUndefined are 2,
    // 2, 2 for a conversion and 7, 7, 7 for a new game.
    EXPECT_NE(c3, p3);
    EXPECT_EQ((std::vector<int>{c3.TotalDefined, c3.Defined, c3.TotalUndefined}),
              (std::vector<int>{2, 2, 2}));
    EXPECT_EQ((std::vector<int>{p3.TotalDefined, p3.Defined, p3.TotalUndefined}),
              (std::vector<int>{7, 7, 7}));
}

TEST(PresetMenuClick, LimitedMenuPresetsStartFromZero) {
    FakeProfiles profiles;
    // The limited menu's handler takes no remembered record, so the presets start from a default
    // record.
    const MenuOutcome xx = convlim1Click(2, profiles.Reader());
    EXPECT_EQ(xx.action, Action::StartConversion);
    // TotalUndefined is 0 here, and every field that Limits leaves out is zero as well.
    EXPECT_EQ(xx.record, Limits(2, 2, 0, 7));
    EXPECT_EQ(convlim1Click(7, profiles.Reader()).record, Limits(7, 7, 7, 7));

    const MenuOutcome settings = convlim1Click(-3, profiles.Reader());
    EXPECT_EQ(settings.action, Action::OpenSettings);
    EXPECT_EQ(settings.page, SettingsPage::Conversion);
    // The settings item carries an empty record on this menu.
    EXPECT_EQ(settings.record, ConversionRecord{});

    const MenuOutcome unknown = convlim1Click(11, profiles.Reader()); // a full-menu preset only
    EXPECT_EQ(unknown.action, Action::Stop);
    EXPECT_EQ(unknown.message, msg::kInitialisationError);
    // None of these clicks used tag -1, so nothing was read.
    EXPECT_TRUE(profiles.asked.empty());
}

TEST(PresetMenuClick, LimitedMenuUserProfile) {
    FakeProfiles profiles;
    // No profile: nothing happens and nothing is said.
    const MenuOutcome missing = convlim1Click(-1, profiles.Reader());
    EXPECT_EQ(missing.action, Action::Stop);
    // A message of 0 means there is nothing to show.
    EXPECT_EQ(missing.message, 0);

    // Only X and stars: the conversion starts at once.
    profiles.user = Limits(3, 2, 1, 7);
    const MenuOutcome plain = convlim1Click(-1, profiles.Reader());
    EXPECT_EQ(plain.action, Action::StartConversion);
    EXPECT_EQ(plain.record, *profiles.user);

    // Position symbols as well: ask first, and on Yes keep only the X and stars.
    ConversionRecord rich = Limits(7, 3, 2, 7);
    // Non-zero position, size and group limits are what make this profile need the question.
    rich.PrefixPlace = rich.PrefixSize = rich.DigitPlace = rich.Groupdef = rich.Groupundef = 4;
    rich.PrefixSize_single = 1;
    rich.SortMode = 1;
    profiles.user = rich;
    const MenuOutcome ask = convlim1Click(-1, profiles.Reader());
    EXPECT_EQ(ask.action, Action::AskLimited);
    EXPECT_EQ(ask.message, msg::kLimitedSymbolsOnly);
    EXPECT_EQ(ask.title, msg::kConversionLimit);

    // Answering No stops without a conversion.
    EXPECT_EQ(LimitedUserAnswer(ask.record, false).action, Action::Stop);
    const MenuOutcome yes = LimitedUserAnswer(ask.record, true);
    EXPECT_EQ(yes.action, Action::StartConversion);
    // Yes zeroes PrefixPlace, PrefixSize, DigitPlace, Groupdef and Groupundef. It keeps the four
    // limits, PrefixSize_single and SortMode.
    ConversionRecord expected = Limits(7, 3, 2, 7);
    expected.PrefixSize_single = 1;
    expected.SortMode = 1;
    EXPECT_EQ(yes.record, expected);

    // Yes, but the profile allows neither X nor stars (a lacking key forbids as 0 does).
    for (const std::int16_t none : {std::int16_t{0}, std::int16_t{-1}}) {
        ConversionRecord noXNorStar = rich;
        // With Defined at 0 and TotalUndefined at 0 or -1, nothing usable is left after stripping,
        // so Yes leads to the conversion settings.
        noXNorStar.Defined = 0;
        noXNorStar.TotalUndefined = none;
        const MenuOutcome refused = LimitedUserAnswer(noXNorStar, true);
        EXPECT_EQ(refused.action, Action::OpenSettings) << none;
        EXPECT_EQ(refused.page, SettingsPage::Conversion) << none;
        EXPECT_EQ(refused.message, msg::kSettingsForbidXStar) << none;
    }
}

TEST(PresetMenuClick, ListOfTheConversionToolbarMenu) {
    auto doc = std::make_unique<PuzzleDocument>();
    // The document is created once; each case then overwrites only its width and height.
    CreateDocument(*doc);
    struct Case {
        int width, height;
        bool running;
        PresetMenu list;
    };
    // In these cases, a side above 20 or a running conversion gives the limited list, while 20 x
    // 20 and 5 x 10 get the full list.
    const std::vector<Case> cases = {
        {20, 20, false, PresetMenu::Conversion}, {5, 10, false, PresetMenu::Conversion},
        {30, 30, false, PresetMenu::Limited},    {21, 20, false, PresetMenu::Limited},
        {20, 120, false, PresetMenu::Limited},   {20, 20, true, PresetMenu::Limited},
    };
    for (const Case& c : cases) {
        doc->width = static_cast<std::int16_t>(c.width);
        doc->height = static_cast<std::int16_t>(c.height);
        EXPECT_EQ(ConvPopup(*doc, c.running), c.list) << c.width << " x " << c.height << " " << c.running;
    }
}

} // namespace
} // namespace tg::test
