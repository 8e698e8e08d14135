#include "convert/ConversionPage.h"

#include "convert/ConversionProfile.h"
#include "model/MessageNumbers.h"

#include <algorithm>
#include <charconv>

namespace tg {
namespace {

constexpr int kNone = 0; // the lists' "нет"

} // namespace

std::string_view PageProfile(SettingsPage page) {
    return page == SettingsPage::Game ? kGameProfile : kUserProfile;
}

ConversionPageState ConversionPageRules(SettingsPage page, const ConversionRecord& shown) {
    ConversionPageState state;
    state.note = page == SettingsPage::Game ? msg::kGamePageNote : msg::kConversionPageNote;
    state.gameSizeVisible = page == SettingsPage::Game;

    ConversionPageEnabling& on = state.enabled;
    if (shown.TotalLimit == kNone) {
        // No symbol at all may be placed: every other limit is moot.
        on = ConversionPageEnabling{false, false, false, false, false, false, false, false, false, false};
        return state;
    }
    if (shown.TotalDefined == kNone) {
        // The X family is forbidden as a whole, so its members' own limits are moot.
        on.defined = on.prefixplace = on.prefixsize = on.sizesingle = on.sizedouble = on.Groupdef = false;
    }
    // Size symbols need at least one of their two forms.
    if (on.prefixsize) on.prefixsize = shown.PrefixSize_single != 0 || shown.PrefixSize_double != 0;
    return state;
}

bool GameSizeKeyAccepted(char32_t key) {
    const bool digit = key >= U'0' && key <= U'9';
    const bool control = key < 0x20 || key == 0x7F;
    return digit || control;
}

int ClampGameSide(int side) {
    return std::clamp(side, kMinGameSide, kMaxGameSide);
}

std::optional<int> GameSideFromText(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

} // namespace tg
