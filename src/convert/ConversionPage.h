#pragma once

#include "convert/ConversionRecord.h"

#include <optional>
#include <string_view>

namespace tg {

// The settings dialog shows one panel of conversion controls on two pages: the conversion page
// edits the "user" profile, the game page the "game" profile and also the size of a new game.
enum class SettingsPage { Conversion, Game };

// The profile a page edits (kUserProfile or kGameProfile).
std::string_view PageProfile(SettingsPage page);

// Which limit controls (each with its label) can be used. The drop-down lists and check boxes show
// the record's fields one to one: a list's item index is the value, a box is checked when its
// field is not 0. The total limit, sort order and replace order lists are always enabled.
struct ConversionPageEnabling {
    bool totaldefined = true;
    bool defined = true;
    bool prefixplace = true;
    bool prefixsize = true;
    bool sizesingle = true;
    bool sizedouble = true;
    bool Groupdef = true;
    bool totalundefined = true;
    bool digitplace = true;
    bool Groupundef = true;

    bool operator==(const ConversionPageEnabling&) const = default;
};

// What the page looks like for the values its controls show. Applied on entering a page and on
// every change of the total limit, the X-family total or a size box; disabling a control never
// changes its value, so the values return when the control is enabled again.
struct ConversionPageState {
    ConversionPageEnabling enabled;
    int note = 0;                 // the message under the panel
    bool gameSizeVisible = false; // the width and height of a new game
};
ConversionPageState ConversionPageRules(SettingsPage page, const ConversionRecord& shown);

// The game size lists take digits and control keys (backspace, Enter) only; anything else typed
// is dropped. `key` is the character the key produces.
bool GameSizeKeyAccepted(char32_t key);

// A new game is at least 5 and at most 20 cells each way, whatever the lists held.
inline constexpr int kMinGameSide = 5;
inline constexpr int kMaxGameSide = 20;
int ClampGameSide(int side);
// The number a game size list holds, or nothing when its text is no number (the dialog's OK
// then keeps the previous size). Not clamped: the new game clamps what it takes.
std::optional<int> GameSideFromText(std::string_view text);

} // namespace tg
