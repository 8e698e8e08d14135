#pragma once

#include "convert/ConversionPage.h"
#include "convert/ConversionPresets.h"
#include "convert/ConversionRecord.h"
#include "model/Result.h"

#include <filesystem>
#include <functional>
#include <string_view>

namespace tg {

struct PuzzleDocument;

// What the main window does after a click on a preset menu item. The window checks the clicked
// item, stores `record` as its conversion record (Conversion menus) or game record (Play menu),
// shows `message` when there is one, and then carries out `action`.
struct MenuOutcome {
    enum class Action {
        Stop,            // nothing more
        OpenSettings,    // the settings dialog on `page`
        StartConversion, // convert the active puzzle window with `record`
        NewGame,         // a new game with `record`, with symbols when `symbols`
        AskLimited,      // Yes/No box `message` with title `title`; the answer goes to
                         // LimitedUserAnswer with `record`
    };
    Action action = Action::Stop;
    ConversionRecord record;
    int message = 0; // shown before the action; 0: none
    int title = 0;   // the box's title; 0: the window's usual one
    SettingsPage page = SettingsPage::Conversion;
    bool symbols = true;
};

// Reads a profile by name ("user", "game") into the record; on failure the record holds the
// profile defaults. The window reads from its convert folder; tests pass their own.
using ProfileReader = std::function<Result<>(std::string_view name, ConversionRecord& record)>;
ProfileReader ProfilesIn(std::filesystem::path convertDir);

// A Conversion menu item (tags of PresetMenu::Conversion) with the window's conversion record.
MenuOutcome ConvUserClick(int tag, const ConversionRecord& current, const ProfileReader& readProfile);
// A Play menu item with the window's game record. Classic keeps the record and asks for no symbols.
MenuOutcome GameClassicClick(int tag, const ConversionRecord& current, const ProfileReader& readProfile);
// A limited Conversion menu item: the record starts from zero whatever is chosen.
MenuOutcome convlim1Click(int tag, const ProfileReader& readProfile);
// The answer to the question of the limited menu's user item; `profile` is the record it came with.
MenuOutcome LimitedUserAnswer(const ConversionRecord& profile, bool yes);

// Which list the Conversion toolbar menu (and a window's own conversion submenu) shows: the full
// list for a puzzle of at most 20 x 20, the X-and-star list for anything larger and while the
// window's conversion runs.
PresetMenu ConvPopup(const PuzzleDocument& doc, bool conversionRunning);

} // namespace tg
