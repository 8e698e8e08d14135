// The frame's game commands: "Игра" for the active window, the hint, and the play aids' options,
// which every puzzle window takes whenever one of them changes.
#include "app/TMainForm.h"
#include "app/TPuzzleWindow.h"
#include "app/WindowBuild.h"
#include "app/WindowConversion.h"
#include "app/WindowGame.h"
#include "app/WindowRun.h"
#include "model/MessageNumbers.h"
#include "model/PuzzleDocument.h"
#include "solver/BuildRandom.h"

#include <QAction>
#include <QSignalBlocker>

#include <array>

namespace tg {

namespace {

// The options' menu items and their main.ini keys.
struct AidItem {
    const char* action;
    int MainSettings::*key;
};
constexpr std::array kAidItems{
    AidItem{"flags", &MainSettings::hintflag},          AidItem{"cluePosition", &MainSettings::hintside},
    AidItem{"clueMarking", &MainSettings::hintmark},    AidItem{"fragments", &MainSettings::hintfly},
    AidItem{"markGreen", &MainSettings::markgreen},     AidItem{"markRed", &MainSettings::markred},
    AidItem{"markReplace", &MainSettings::markreplace},
};

} // namespace

AidOptions AidOptionsOf(const MainSettings& settings) {
    AidOptions options;
    options.flags = settings.hintflag != 0;
    options.position = settings.hintside != 0;
    options.marking = settings.hintmark != 0;
    options.fragments = settings.hintfly != 0;
    options.markGreen = settings.markgreen != 0;
    options.markRed = settings.markred != 0;
    options.markReplace = settings.markreplace != 0;
    return options;
}

void TMainForm::ToGameClick(TPuzzleWindow* given) {
    TPuzzleWindow* window = Target(given);
    if (!window) return;
    // Refused while another worker of the window has the grids; a game under way stays as it is.
    if (window->run()->Running() || window->build()->Running() || window->conversion()->Running() ||
        window->game()->Running()) {
        UpdateCommands();
        return;
    }
    window->run()->Execute(CommandKind::ToGame);
    if (window->document().mode == ModeGame && window == activeWindow()) ShowModeText(window->document());
    UpdateCommands();
}

void TMainForm::StartNewGame(const ConversionRecord& record, bool symbols) {
    TPuzzleWindow* window = NewDocument(ModeTable, msg::kGameName);
    if (!window) return;
    const GameSize size = ClampGameSize(settings_.playsizehor, settings_.playsizever);
    // The workbench seeds from the clock; the command line takes --seed for a repeatable game.
    window->game()->NewGame(record, symbols, size, GameLevel(0), BuildRandom::ClockSeed());
    ShowInfo(Message(msg::kNewGameBuilding));
    UpdateCommands();
}

void TMainForm::ShowAidChoices() {
    for (const AidItem& item : kAidItems) {
        QAction* command = action(QString::fromLatin1(item.action));
        const QSignalBlocker quiet(command);
        command->setChecked(settings_.*item.key != 0);
    }
}

void TMainForm::AidOptionsChanged() {
    for (const AidItem& item : kAidItems)
        settings_.*item.key = action(QString::fromLatin1(item.action))->isChecked() ? 1 : 0;
    const AidOptions options = AidOptionsOf(settings_);
    for (TPuzzleWindow* window : windows())
        window->game()->setOptions(options);
    OptionsChanged();
    UpdateCommands();
}

} // namespace tg
