/*
 * Turns a click on a preset menu item, known by its tag, into a MenuOutcome: start a conversion,
 * start a new game, open a settings page, ask the user, or stop with a message, each with the
 * record to use. Three negative tags stand for the settings item, the user profile and the classic
 * game. Any other tag is looked up with PresetRecord in the clicked menu. User profiles are read
 * through a ProfileReader, which ProfilesIn binds to a folder, and an AskLimited outcome is
 * answered through LimitedUserAnswer.
 */
#include "convert/PresetMenuClick.h"

#include "convert/ConversionProfile.h"
#include "model/DocumentOps.h"
#include "model/MessageNumbers.h"

#include <utility>

namespace tg {
namespace {

using Action = MenuOutcome::Action;

constexpr int kUserTag = -1;
constexpr int kClassicTag = -2;
constexpr int kSettingsTag = -3;

// Fields not set here keep the defaults of MenuOutcome.
MenuOutcome Outcome(Action action, const ConversionRecord& record) {
    MenuOutcome outcome;
    outcome.action = action;
    outcome.record = record;
    return outcome;
}

MenuOutcome Settings(SettingsPage page, const ConversionRecord& record) {
    MenuOutcome outcome = Outcome(Action::OpenSettings, record);
    outcome.page = page;
    return outcome;
}

MenuOutcome Refused(int message, const ConversionRecord& record) {
    MenuOutcome outcome = Outcome(Action::Stop, record);
    outcome.message = message;
    return outcome;
}

// Above 20 x 20 only X and stars are placed; these are the kinds a larger puzzle cannot take.
bool AllowsMoreThanXAndStars(const ConversionRecord& r) {
    return r.PrefixPlace > 0 || r.PrefixSize > 0 || r.DigitPlace > 0 || r.Groupdef > 0 || r.Groupundef > 0;
}

// Zeroes the five kinds AllowsMoreThanXAndStars tests, a -1 included; X, star and total limits
// stay. Defined 2, PrefixSize 3 becomes Defined 2, PrefixSize 0.
ConversionRecord XAndStarsOnly(ConversionRecord r) {
    r.PrefixPlace = r.PrefixSize = r.DigitPlace = r.Groupdef = r.Groupundef = 0;
    return r;
}

} // namespace

ProfileReader ProfilesIn(std::filesystem::path convertDir) {
    // The folder is moved into the lambda, which keeps its own copy after this call returns.
    return [dir = std::move(convertDir)](std::string_view name, ConversionRecord& record) {
        return ReadConversionProfile(dir, name, record);
    };
}

MenuOutcome ConvUserClick(int tag, const ConversionRecord& current, const ProfileReader& readProfile) {
    if (tag == kSettingsTag) return Settings(SettingsPage::Conversion, current);
    if (tag == kUserTag) {
        ConversionRecord record;
        // A missing user profile refuses with the record the failed read left, not with current.
        if (!readProfile(kUserProfile, record)) return Refused(msg::kNoConversionSettings, record);
        return Outcome(Action::StartConversion, record);
    }
    if (const auto preset = PresetRecord(PresetMenu::Conversion, tag))
        return Outcome(Action::StartConversion, *preset);
    return Refused(msg::kNoConversionSettings, current);
}

MenuOutcome GameClassicClick(int tag, const ConversionRecord& current, const ProfileReader& readProfile) {
    if (tag == kSettingsTag) return Settings(SettingsPage::Game, current);
    if (tag == kClassicTag) {
        // The classic game keeps the current record but turns symbols off.
        MenuOutcome outcome = Outcome(Action::NewGame, current);
        outcome.symbols = false;
        return outcome;
    }
    if (tag == kUserTag) {
        ConversionRecord record;
        if (!readProfile(kGameProfile, record)) return Refused(msg::kNoGameSettings, record);
        return Outcome(Action::NewGame, record);
    }
    if (const auto preset = PresetRecord(PresetMenu::Play, tag)) return Outcome(Action::NewGame, *preset);
    // No item has another tag; should one appear, it says the same as a missing game profile.
    return Refused(msg::kNoGameSettings, current);
}

MenuOutcome convlim1Click(int tag, const ProfileReader& readProfile) {
    // Outcomes here that use no profile or preset carry a default record with every limit 0, not
    // the current one.
    const ConversionRecord zero;
    if (tag == kSettingsTag) return Settings(SettingsPage::Conversion, zero);
    if (tag == kUserTag) {
        ConversionRecord record;
        // The user chose a profile they never saved; the full menu would say so, this one need not.
        if (!readProfile(kUserProfile, record)) return Outcome(Action::Stop, record);
        // A profile asking for no more than X and stars starts at once, with any -1 among the five
        // kinds turned into 0. Otherwise the user is asked first.
        if (!AllowsMoreThanXAndStars(record)) return Outcome(Action::StartConversion, XAndStarsOnly(record));
        MenuOutcome ask = Outcome(Action::AskLimited, record);
        ask.message = msg::kLimitedSymbolsOnly;
        ask.title = msg::kConversionLimit;
        return ask;
    }
    if (const auto preset = PresetRecord(PresetMenu::Limited, tag))
        return Outcome(Action::StartConversion, *preset);
    return Refused(msg::kInitialisationError, zero);
}

MenuOutcome LimitedUserAnswer(const ConversionRecord& profile, bool yes) {
    if (!yes) return Outcome(Action::Stop, profile);
    // A limit below 1 (0, or -1 for a key the file lacked) forbids the kind either way.
    if (profile.Defined <= 0 && profile.TotalUndefined <= 0) {
        MenuOutcome outcome = Settings(SettingsPage::Conversion, profile);
        outcome.message = msg::kSettingsForbidXStar;
        return outcome;
    }
    // Yes, with X or stars permitted, starts with every other kind zeroed.
    return Outcome(Action::StartConversion, XAndStarsOnly(profile));
}

PresetMenu ConvPopup(const PuzzleDocument& doc, bool conversionRunning) {
    // Size class 0 gets the full Conversion menu; every other class gets the limited one.
    return SymbolSizeClass(doc, false, conversionRunning) == 0 ? PresetMenu::Conversion : PresetMenu::Limited;
}

} // namespace tg
