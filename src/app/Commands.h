#pragma once

#include "layout/ViewCommands.h"
#include "session/SessionCommand.h"

#include <QString>
#include <QStyle>
#include <Qt>

#include <span>

class QAction;

namespace tg {

class TMainForm;
class TPuzzleWindow;

// What the main window's commands see of the active puzzle window when their enabled, visible and
// checked states are worked out. Every command is decided from this alone.
struct CommandContext {
    const ViewCommandState* state = nullptr; // null while no puzzle window is active
    DocumentMode mode = ModeNone;            // the active document's mode
    bool running = false;                    // a worker of the active window runs
    bool stepMode = false;
    bool stepsWalkable = false; // step back and step forward have a step to go to
    bool variantsShown = false; // the variant navigator is on show and nothing runs
    bool gameLive = false;      // a game runs in the window
    bool gameAids = false;      // ... with its aids and hint allowed
    bool aidMarking = true;     // the clue marking aid is on: its three kinds of marks may be chosen
    QString caption;            // the active window's caption
    int width = 0, height = 0;  // the active puzzle's size
    CommandEnabling enabling;   // what the mode and its state allow
    ModeCommandSet modeSet;     // what the mode shows
};

// The context of `window`, or the empty one for no window.
CommandContext ContextOf(TPuzzleWindow* window);

using CommandTest = bool (*)(const CommandContext&);
using CommandHandler = void (*)(TMainForm&, bool checked);
// For the few commands whose caption or picture tells the state (stop or clear, the close item
// naming its window).
using CommandRefresh = void (*)(QAction&, const CommandContext&, const TMainForm&);

enum class Check { No, Off, On }; // not checkable; checkable, starting unchecked or checked

inline constexpr QStyle::StandardPixmap kNoIcon = QStyle::SP_CustomBase;

// One command of the main window: it becomes one action, shared by every menu, toolbar and the
// pop-up menu that shows it.
struct CommandRow {
    const char* name;     // the action's object name
    const char* builtin;  // the built-in Russian caption
    int number = 0;       // the caption in the current language; 0 keeps the built-in one
    int hint = 0;         // the tool tip, and the caption too when `number` is 0
    const char* key = ""; // the shortcut in portable text, e.g. "Ctrl+O"
    QStyle::StandardPixmap icon = kNoIcon;
    CommandTest enabled = nullptr; // null: always enabled
    CommandHandler handler = nullptr;
    // Or, for a command of the puzzle window: what its session is sent, with its value.
    CommandKind session = CommandKind::None;
    int value = 0;
    Check check = Check::No;
    bool followsCheck = false;     // the handler runs on every change of the check mark
    CommandTest checked = nullptr; // null: the check mark is the user's
    CommandTest visible = nullptr; // null: always visible
    CommandRefresh refresh = nullptr;
};

// A menu: its items are command names, names of other menus (a submenu) and "-" (a separator),
// separated by blanks.
struct MenuRow {
    const char* name;
    const char* builtin;
    int number; // 0: the same caption in every language
    const char* items;
    CommandTest enabled = nullptr; // null: left to whoever fills the menu
};

// A toolbar with its toggle in the "Панели" menu ("<name>Toggle"); items as for menus.
struct ToolbarRow {
    const char* name;
    const char* title;
    int toggleNumber; // 0: no toggle, the toolbar starts hidden
    Qt::ToolBarArea area;
    bool breakBefore;
    const char* items;
};

std::span<const CommandRow> CommandRows();
std::span<const MenuRow> MenuRows();
std::span<const ToolbarRow> ToolbarRows();

// The menu bar, and the frame's pop-up menu: the first part always, the second with a puzzle
// window active.
inline constexpr const char* kMenuBar = "fileMenu editMenu modeMenu optionsMenu windowMenu";
inline constexpr const char* kPopupMenu = "fileMenu optionsMenu windowMenu";
inline constexpr const char* kPopupWindowItems =
    "editMenu modesMenu solutionMenu conversionMenu build hint closeFromMode";

} // namespace tg
