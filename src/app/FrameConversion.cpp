// The frame's conversion commands: the preset menus built from the preset tables, the record they
// fill, the menu memory files, and the forwarding of "Конвертация" and "В цифры" to the active
// puzzle window.
#include "app/FrameHelpers.h"
#include "app/TMainForm.h"
#include "app/TPuzzleWindow.h"
#include "app/WindowRun.h"
#include "convert/MenuMemory.h"
#include "convert/PresetMenuClick.h"
#include "dialogs/TSettingForm.h"
#include "model/MessageNumbers.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace tg {

using namespace frame;

namespace {

// Prefix of a preset item's object name, such as "conv" followed by the entry name; an enum value
// outside the three cases gives an empty prefix.
const char* MenuKey(PresetMenu menu) {
    switch (menu) {
    case PresetMenu::Conversion:
        return "conv";
    case PresetMenu::Limited:
        return "convlim";
    case PresetMenu::Play:
        return "game";
    }
    return "";
}

} // namespace

// One action per menu entry, owned by the frame so that a menu that shows another list keeps
// them. The user item of the Conversion menu is the "userPreset" command with its Ctrl+Q.
void TMainForm::BuildPresetMenu(PresetMenu menu) {
    // One list per preset menu, indexed by its enum value; items keep the table's positions,
    // separators and hidden entries included, which are the positions the memory files store.
    PresetList& list = presetLists_[static_cast<std::size_t>(menu)];
    list.group = new QActionGroup(this);
    list.group->setExclusive(true);
    const std::span<const PresetMenuEntry> entries = PresetMenuEntries(menu);
    for (std::size_t position = 0; position < entries.size(); ++position) {
        const PresetMenuEntry& entry = entries[position];
        QAction* item = nullptr;
        // Separators are neither checkable nor in the group.
        if (entry.kind != PresetMenuEntry::Kind::Item) {
            item = new QAction(this);
            item->setSeparator(true);
        } else if (menu == PresetMenu::Conversion && entry.tag == -1) {
            // The user entry reuses the existing "userPreset" command, so BuildCommands must
            // already have run; it joins the group here but gets no PresetClick connection.
            item = action(QStringLiteral("userPreset"));
        } else {
            item = new QAction(QString::fromUtf8(entry.caption), this);
            item->setObjectName(QLatin1String(MenuKey(menu)) + QLatin1String(entry.name));
            if (entry.captionNumber != 0) Number(item, entry.captionNumber);
            const int tag = entry.tag;
            connect(item, &QAction::triggered, this, [this, menu, tag] { PresetClick(menu, tag); });
        }
        // Hidden entries stay in items so later positions do not shift.
        item->setVisible(!entry.hidden);
        if (!item->isSeparator()) {
            // Checkable in an exclusive group: at most one entry of each list is checked.
            item->setCheckable(true);
            list.group->addAction(item);
        }
        list.items.push_back(item);
    }
}

// Needs the menus and commands built first: gameMenu, toSymbolsMenu, newGame, convert and
// userPreset are all looked up by name.
void TMainForm::BuildPresetMenus() {
    BuildPresetMenu(PresetMenu::Conversion);
    BuildPresetMenu(PresetMenu::Limited);
    BuildPresetMenu(PresetMenu::Play);
    // The Play menu: "Новая игра (Play)" in the File menu, and the toolbar's Play button.
    QMenu* play = menu(QStringLiteral("gameMenu"));
    for (QAction* item : presetLists_[static_cast<std::size_t>(PresetMenu::Play)].items)
        play->addAction(item);
    action(QStringLiteral("newGame"))->setMenu(play);
    QMenu* symbols = menu(QStringLiteral("toSymbolsMenu"));
    // Which list shows is decided as the menu opens: the active puzzle's size chooses.
    connect(symbols, &QMenu::aboutToShow, this, [this, symbols] {
        TPuzzleWindow* window = activeWindow();
        const PresetMenu list =
            window ? ConvPopup(window->document(), window->form()->commandState().conversionRunning)
                   : PresetMenu::Conversion;
        // clear() only removes the frame-owned actions from this menu; they stay alive for the
        // next opening.
        symbols->clear();
        for (QAction* item : presetLists_[static_cast<std::size_t>(list)].items)
            symbols->addAction(item);
    });
    // The toolbar's button opens the same list.
    QAction* convert = action(QStringLiteral("convert"));
    convert->setMenu(symbols);
    // For each toolbar showing the Convert or New game button, a click opens the list at once
    // instead of running the action; toolbars without the button give no widget and are skipped.
    for (QToolBar* toolbar : findChildren<QToolBar*>()) {
        for (QAction* popup : {convert, action(QStringLiteral("newGame"))})
            if (auto* button = qobject_cast<QToolButton*>(toolbar->widgetForAction(popup)))
                button->setPopupMode(QToolButton::InstantPopup);
    }
}

void TMainForm::PresetClick(PresetMenu menu, int tag) {
    // Profiles are read afresh from the conversion folder on every click.
    const ProfileReader profiles = ProfilesIn(env_.folders.convertDir);
    switch (menu) {
    case PresetMenu::Conversion:
        CarryPresetOutcome(ConvUserClick(tag, conversionRecord_, profiles));
        break;
    case PresetMenu::Limited:
        // The Limited list passes no stored record, and without Play the outcome's record lands in
        // conversionRecord_.
        CarryPresetOutcome(convlim1Click(tag, profiles));
        break;
    case PresetMenu::Play:
        CarryPresetOutcome(GameClassicClick(tag, gameRecord_, profiles), menu);
        break;
    }
}

void TMainForm::CarryPresetOutcome(const MenuOutcome& outcome, PresetMenu menu) {
    // The Yes or No answer goes to LimitedUserAnswer, whose outcome is handled again for the same
    // menu.
    if (outcome.action == MenuOutcome::Action::AskLimited) {
        const bool yes = Ask(QMessageBox::Question, Message(outcome.title), Message(outcome.message),
                             QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
        CarryPresetOutcome(LimitedUserAnswer(outcome.record, yes), menu);
        return;
    }
    (menu == PresetMenu::Play ? gameRecord_ : conversionRecord_) = outcome.record;
    if (outcome.message != 0)
        Ask(QMessageBox::Information, Message(outcome.title != 0 ? outcome.title : msg::kConversionTitle),
            Message(outcome.message));
    if (outcome.action == MenuOutcome::Action::OpenSettings)
        SettingsClick(outcome.page == SettingsPage::Game ? TSettingForm::kGame : TSettingForm::kConversion);
    if (outcome.action == MenuOutcome::Action::NewGame) {
        StartNewGame(gameRecord_, outcome.symbols);
        return;
    }
    if (outcome.action != MenuOutcome::Action::StartConversion) return;
    // Without an active window or with Convert disabled the record stays stored but nothing
    // starts.
    if (TPuzzleWindow* window = activeWindow(); window && action(QStringLiteral("convert"))->isEnabled())
        window->run()->Carry(window->session().StartConversion(conversionRecord_));
}

// The check marks of the last session; a position on a separator or past the end checks nothing.
Result<> TMainForm::ReadPresetMemory() {
    convMenuFile_ = SettingsFile((env_.folders.convertDir / std::string(kConvMenuFile)).string());
    gameMenuFile_ = SettingsFile((env_.folders.convertDir / std::string(kGameMenuFile)).string());
    Result<> loaded = convMenuFile_.Load();
    // Keeps the first failure: a conversion-file error wins, a game-file error is reported only if
    // the conversion file loaded; both contents are read either way.
    if (Result<> game = gameMenuFile_.Load(); loaded && !game) loaded = game;
    const ConversionMenuMemory memory = ReadConversionMenuMemory(convMenuFile_.Content());
    const auto check = [this](PresetMenu menu, int position) {
        const PresetList& list = presetLists_[static_cast<std::size_t>(menu)];
        // Example: with four entries, position 4 or -1 checks nothing, as does any position
        // CheckedMenuEntry rejects.
        if (CheckedMenuEntry(menu, position) && position >= 0 &&
            position < static_cast<int>(list.items.size()))
            list.items[static_cast<std::size_t>(position)]->setChecked(true);
    };
    check(PresetMenu::Conversion, memory.convmenu);
    check(PresetMenu::Limited, memory.limited);
    check(PresetMenu::Play, ReadPlayMenuMemory(gameMenuFile_.Content()).gamemenu);
    return loaded;
}

int TMainForm::CheckedPresetPosition(PresetMenu menu, int none) const {
    const PresetList& list = presetLists_[static_cast<std::size_t>(menu)];
    // The first checked item is the only one, since each list's group is exclusive; with none
    // checked, the caller's default comes back.
    for (std::size_t i = 0; i < list.items.size(); ++i)
        if (list.items[i]->isChecked()) return static_cast<int>(i);
    return none;
}

Result<> TMainForm::WritePresetMemory() {
    // A file that reports Kept() is not written; a failed game-file write returns before the
    // conversion file is touched.
    if (!gameMenuFile_.Kept()) {
        PlayMenuMemory play;
        // The default value in a fresh PlayMenuMemory is what gets written when nothing is
        // checked.
        play.gamemenu = CheckedPresetPosition(PresetMenu::Play, play.gamemenu);
        // Update hands over the file's current content, and the lambda writes the positions into
        // it and returns it.
        const Result<> written = gameMenuFile_.Update([&play](KeyValueFile current) {
            WritePlayMenuMemory(play, current);
            return current;
        });
        if (!written) return written;
    }
    if (convMenuFile_.Kept()) return {};
    ConversionMenuMemory memory;
    memory.convmenu = CheckedPresetPosition(PresetMenu::Conversion, memory.convmenu);
    memory.limited = CheckedPresetPosition(PresetMenu::Limited, memory.limited);
    return convMenuFile_.Update([&memory](KeyValueFile current) {
        WriteConversionMenuMemory(memory, current);
        return current;
    });
}

} // namespace tg
