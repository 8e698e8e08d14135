/*
 * Decides, for the main window's commands, what the user may do in the active puzzle window, and
 * lists those commands with their menus and toolbars. ContextOf first takes one snapshot of the
 * active window: its mode, its running workers, its steps, its game and its size. The tests, the
 * look functions and the handlers in the tables then work from that snapshot alone, so it has to
 * be rebuilt before the tests are run again. The command, menu and toolbar tables refer to one
 * another by name only, and CommandRows, MenuRows and ToolbarRows hand them out as read-only
 * views.
 */
#include "app/Commands.h"

#include "app/TMainForm.h"
#include "app/TPuzzleWindow.h"
#include "app/WindowBuild.h"
#include "app/WindowConversion.h"
#include "app/WindowGame.h"
#include "app/WindowRun.h"
#include "dialogs/TTunerForm.h"
#include "edit/PictureTools.h"
#include "model/MessageNumbers.h"
#include "model/PuzzleDocument.h"
#include "solver/PictureMonitor.h"
#include "view/TDigitForm.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QMdiArea>

#include <array>

namespace tg {

// Gathers everything the command tests read from one window. With no window, the context keeps its
// defaults and `state` stays null; each test that reads the window checks that null first.
CommandContext ContextOf(TPuzzleWindow* window) {
    CommandContext c;
    // The empty context is not fully "off": the shown-tests (LogicShown and the rest) and
    // MarkKinds return true when `state` is null, so without a window every solving command shows
    // and the mark kinds stay enabled.
    if (!window) return c;
    const WindowRun* run = window->run();
    c.state = &window->form()->commandState();
    c.mode = window->document().mode;
    // Any one of four sources counts as running: the solving run, the build, the conversion
    // worker, or the conversion flag held in the shared command state. SizeAllowed, Drawing and
    // Converting all refuse while any of them is true.
    c.running = run->Running() || window->build()->Running() || window->conversion()->Running() ||
                c.state->conversionRunning;
    c.stepMode = run->StepMode();
    c.stepsWalkable = run->StepsWalkable();
    // This reads `c.running`, so it must come after the line above. Because of that, the variant
    // commands are disabled the moment any worker starts, even if the browser still says it is
    // shown.
    c.variantsShown = run->variantBrowser().shown && !c.running;
    const PuzzleSession& session = window->session();
    // A new game that is still being set up already counts as live, so Stop/Clear is enabled
    // during setup too.
    c.gameLive = session.gameLive() || session.newGameRunning();
    // The aids depend on a live game, so HintAllowed can never be true outside a game, whatever
    // the session reports.
    c.gameAids = c.gameLive && session.gameAidsActive();
    c.aidMarking = window->game()->options().marking;
    c.caption = window->caption();
    c.width = window->document().width;
    c.height = window->document().height;
    // The mode's command set has to be built before the enabling, because EnableCommands takes it
    // as input. Swapping these two lines would pass it a default-constructed set.
    c.modeSet = CommandSetForMode(c.mode, true);
    c.enabling = EnableCommands(c.mode, *c.state, c.modeSet);
    return c;
}

namespace {

// Enabled-when, visible-when and checked-when.

bool Never(const CommandContext&) {
    // Serves as the enabled-test of the menu bar's toggle, so that toggle can never be clicked.
    return false;
}
bool Always(const CommandContext&) {
    // Serves as the checked-test of that same toggle, so it always shows the menu bar as on.
    return true;
}
bool WithWindow(const CommandContext& c) {
    // True exactly while a puzzle window is active. This is the gate for the file, zoom, copy and
    // arrange commands.
    return c.state != nullptr;
}
bool LogicAllowed(const CommandContext& c) {
    // The `state` test comes first, so the default `enabling` of the empty context is never
    // consulted. The same pattern holds for FullAllowed, StepsAllowed, ModesAllowed, SizeAllowed
    // and EditorAllowed.
    return c.state && c.enabling.logicMenu;
}
bool FullAllowed(const CommandContext& c) {
    return c.state && c.enabling.fullMenu;
}
bool StepsAllowed(const CommandContext& c) {
    return c.state && c.enabling.stepMenu;
}
bool StepsWalkable(const CommandContext& c) {
    // Guards step back and step forward. ContextOf copies `stepsWalkable` straight from the run,
    // so this is true only while there is a step to move to.
    return c.state && c.stepsWalkable;
}
bool StopOrClear(const CommandContext& c) {
    // Stop/Clear is enabled if there is something to stop or clear: the shared state allows
    // stopping, steps are on show, or a game is live. Its caption is chosen separately by
    // StopClearLook.
    return c.state && (c.state->stopEnabled || c.stepMode || c.gameLive);
}
bool VariantsShown(const CommandContext& c) {
    // The variant navigation commands and both copy-variant items use this test. By the time it is
    // read, `variantsShown` is already false during any run.
    return c.state && c.variantsShown;
}
bool ModesAllowed(const CommandContext& c) {
    return c.state && c.enabling.modes;
}
bool InTableMode(const CommandContext& c) {
    // The three mode tests serve as checked-tests for the mode radio items, and also guard the
    // tests below that go on to read `c.state`.
    return c.state && c.mode == ModeTable;
}
bool InPictureMode(const CommandContext& c) {
    return c.state && c.mode == ModePicture;
}
bool InGameMode(const CommandContext& c) {
    return c.state && c.mode == ModeGame;
}
bool HintAllowed(const CommandContext& c) {
    // `gameAids` already implies a live game, so this test alone keeps the hint to a running game
    // whose aids are allowed.
    return c.state && c.gameAids;
}
// Which marks the clue marking shows may be chosen while it is on.
bool MarkKinds(const CommandContext& c) {
    // The check is inverted on purpose. With no window this returns true, so the three mark kinds
    // can be set ahead of any game; with a window they follow the marking aid. For example, with a
    // window and marking off, it returns false.
    return !c.state || c.aidMarking;
}
void AidChanged(TMainForm& f, bool) {
    // The check mark is ignored: each aid toggle just tells the frame that something changed, and
    // the frame is left to read the options it needs.
    f.AidOptionsChanged();
}
// The size waits while a run owns the grids; game mode is refused with its reason.
bool SizeAllowed(const CommandContext& c) {
    // The enabling may allow a size change, yet the command still waits for every worker. A run or
    // a build that owns the grids would otherwise see them resized underneath it.
    return c.state && c.enabling.size && !c.running;
}
// Drawing waits while a run or a build has the grids.
bool Drawing(const CommandContext& c) {
    // InPictureMode runs first and makes sure `c.state` is not null before `buildRunning` is read;
    // the short-circuit order is what keeps this from dereferencing null. Steps on show also block
    // drawing.
    return InPictureMode(c) && !c.running && !c.state->buildRunning && !c.stepMode;
}
bool BlockFloats(const CommandContext& c) {
    // Cut, copy and delete need a floating block. Paste only needs Drawing, because it creates the
    // block itself.
    return Drawing(c) && c.state->pictureBlock;
}
template <int Tool> bool ToolChecked(const CommandContext& c) {
    // One instantiation is made per tool, for example ToolChecked<ToolLine>. The tool buttons
    // therefore act as a radio set driven by the shared `pictureTool`, not by their own check
    // marks.
    return c.state && c.state->pictureTool == Tool;
}
template <int Pen> bool PenChecked(const CommandContext& c) {
    // Works like ToolChecked, but for the black and white pens, which compare against `pen`.
    return c.state && c.state->pen == Pen;
}
// Undo and redo go to the clue tables in table mode, to the picture in picture mode and to the
// board in a game.
bool CanUndo(const CommandContext& c) {
    // The mode tests come first, and every one of them requires `state`, so `c.state->canUndo` is
    // never read through null. With no mode among the three, undo stays disabled even if the
    // enabling allows it.
    return (InTableMode(c) || InPictureMode(c) || InGameMode(c)) && c.enabling.undoRedo && c.state->canUndo;
}
bool CanRedo(const CommandContext& c) {
    // Follows the same rules as CanUndo: redo also needs the enabling's `undoRedo` and the shared
    // state's own redo flag.
    return (InTableMode(c) || InPictureMode(c) || InGameMode(c)) && c.enabling.undoRedo && c.state->canRedo;
}
// The conversion commands: table mode with nothing running and no steps on show.
bool Converting(const CommandContext& c) {
    // `conversionRunning` is already part of `c.running`, so testing it again here changes
    // nothing. The Converting test also gates the conversion menu and its symbol submenu.
    return InTableMode(c) && !c.running && !c.stepMode && !c.state->conversionRunning;
}
bool EditorAllowed(const CommandContext& c) {
    // The clue editor's command uses this as its enabled-test and EditorShown as its checked-test.
    // The check mark therefore follows whether the editor is visible, not the user's clicks.
    return c.state && c.enabling.clueEditor;
}
bool EditorShown(const CommandContext& c) {
    return c.state && c.state->clueEditorVisible;
}
// A mode shows the solving commands it has a use for; without a window all of them show.
bool LogicShown(const CommandContext& c) {
    // The three shown-tests hide the solving commands a mode has no use for. With no window, all
    // of them show.
    return !c.state || c.modeSet.logic.visible;
}
bool FullShown(const CommandContext& c) {
    return !c.state || c.modeSet.full.visible;
}
bool StepsShown(const CommandContext& c) {
    return !c.state || c.modeSet.steps.visible;
}

bool ShiftHeld() {
    // QApplication::keyboardModifiers gives the modifiers Qt recorded with the most recent input
    // event. Shift held when the item is clicked or its shortcut is pressed therefore switches
    // Open and Save As to the program's own browser.
    return QApplication::keyboardModifiers() & Qt::ShiftModifier;
}

// Captions that follow the state.

void StopClearLook(QAction& command, const CommandContext& c, const TMainForm& frame) {
    // Stopping a run, and dropping the cells a build left pending, is "Отмена"; clearing what a
    // finished run shows is "Очистить".
    const bool cancels = c.running || (c.state && c.state->buildPending);
    // Example: while a run is going, or while a build has cells pending, the caption is the
    // stop-run message with the browser-stop icon. Once the run has finished and is idle, it
    // becomes the clear-result message with the reset icon.
    command.setText(frame.Message(cancels ? msg::kStopRun : msg::kClearResult));
    command.setIcon(
        QApplication::style()->standardIcon(cancels ? QStyle::SP_BrowserStop : QStyle::SP_DialogResetButton));
}

// The size field shows the active puzzle's width and height; a turn or an undo may change them.
// With no puzzle window it is empty.
void SizeLook(QAction& command, const CommandContext& c, const TMainForm&) {
    // Example: a puzzle 15 wide and 10 high reads "15 x 10". The text is recomputed on every
    // refresh, so a turn or an undo that swaps the sides shows up as soon as the context is
    // rebuilt.
    command.setText(c.state ? QStringLiteral("%1 x %2").arg(c.width).arg(c.height) : QString());
}

// The tuner's entry in the window menu names its image, and is there only while the tuner is.
void TunerItemLook(QAction& command, const CommandContext&, const TMainForm& frame) {
    // The frame may have no tuner, so the pointer is tested before each use.
    const TTunerForm* tuner = frame.tuner();
    // A tuner that exists but has no image path hides the item. Its caption is still set just
    // below, so it is ready when a path arrives.
    command.setVisible(tuner && !tuner->path().isEmpty());
    if (tuner)
        command.setText(frame.Message(msg::kPictureFrom) + QLatin1Char(' ') +
                        QFileInfo(tuner->path()).fileName());
}

void CloseItemLook(QAction& command, const CommandContext& c, const TMainForm& frame) {
    // The close item in the Mode menu names the window it would close. For example, the close
    // message followed by a caption in single quotes. With no window, only the bare message is
    // shown.
    QString text = frame.Message(msg::kCloseWindow);
    if (c.state) text += QStringLiteral(" '") + c.caption + QStringLiteral("'");
    command.setText(text);
}

// clang-format off
const std::array kCommands{
    // File.
    CommandRow{.name = "newTable", .builtin = "Таблица", .number = 12, .key = "N", .icon = QStyle::SP_FileIcon,
               .handler = [](TMainForm& f, bool) { f.NewTable(); }},
    CommandRow{.name = "newPicture", .builtin = "Рисунок", .number = 13, .key = "P",
               .handler = [](TMainForm& f, bool) { f.NewPicture(); }},
    // Opens the Play menu; an item starts a new game.
    CommandRow{.name = "newGame", .builtin = "Новая игра (Play)", .number = 14},
    // With Shift held, Open and Save As show the program's own file browser.
    CommandRow{.name = "open", .builtin = "Открыть", .number = 28, .hint = 28, .key = "Ctrl+O",
               .icon = QStyle::SP_DialogOpenButton,
               .handler = [](TMainForm& f, bool) { ShiftHeld() ? (void)f.OpenBrowser() : (void)f.Open(); }},
    CommandRow{.name = "openBrowser", .builtin = "Обзор файлов...", .number = msg::kBrowseOpen, .key = "Ctrl+Shift+O",
               .handler = [](TMainForm& f, bool) { f.OpenBrowser(); }},
    CommandRow{.name = "openImage", .builtin = "Рисунок (bmp, jpg, gif...)", .number = 30,
               .handler = [](TMainForm& f, bool) { f.OpenImageClick(); }},
    CommandRow{.name = "save", .builtin = "Сохранить", .number = 31, .key = "Ctrl+S",
               .icon = QStyle::SP_DialogSaveButton, .enabled = WithWindow,
               .handler = [](TMainForm& f, bool) { f.Save(); }},
    CommandRow{.name = "saveAs", .builtin = "Сохранить как...", .number = 32, .key = "Ctrl+Alt+S",
               .enabled = WithWindow,
               .handler = [](TMainForm& f, bool) { ShiftHeld() ? f.SaveAsBrowser() : f.SaveAs(); }},
    CommandRow{.name = "saveAsBrowser", .builtin = "Сохранить в обзоре...", .number = msg::kBrowseSaveAs,
               .key = "Ctrl+Shift+Alt+S", .enabled = WithWindow, .handler = [](TMainForm& f, bool) { f.SaveAsBrowser(); }},
    CommandRow{.name = "bmpScreenshot", .builtin = "Screenshot", .number = 34, .enabled = WithWindow,
               .handler = [](TMainForm& f, bool) { f.SaveScreenshot(); }},
    CommandRow{.name = "bmpSolution", .builtin = "условие рисунка", .number = 35, .enabled = WithWindow,
               .handler = [](TMainForm& f, bool) { f.SaveSolutionBitmap(); }},
    CommandRow{.name = "print", .builtin = "Печать", .number = 36, .key = "Ctrl+P", .enabled = WithWindow,
               .handler = [](TMainForm& f, bool) { f.PrintClick(); }},
    CommandRow{.name = "close", .builtin = "Закрыть...", .number = 37, .key = "Alt+X", .enabled = WithWindow,
               .handler = [](TMainForm& f, bool) { f.CloseActive(); }},
    // Closing rather than quitting outright: the frame's close asks about each open puzzle and
    // writes the settings back.
    CommandRow{.name = "exit", .builtin = "Выход", .number = 38, .key = "Alt+F4",
               .handler = [](TMainForm& f, bool) { f.close(); }},

    // Edit.
    CommandRow{.name = "stopClear", .builtin = "Очистить", .number = msg::kClearResult, .enabled = StopOrClear,
               .session = CommandKind::StopOrClear, .refresh = StopClearLook},
    CommandRow{.name = "undo", .builtin = "Отменить", .hint = 53, .key = "Ctrl+Z", .icon = QStyle::SP_ArrowBack,
               .enabled = CanUndo, .session = CommandKind::Undo},
    CommandRow{.name = "redo", .builtin = "Восстановить", .hint = 54, .key = "Ctrl+Y", .icon = QStyle::SP_ArrowForward,
               .enabled = CanRedo, .session = CommandKind::Redo},
    CommandRow{.name = "cut", .builtin = "Вырезать", .number = 55, .key = "Ctrl+X", .enabled = BlockFloats,
               .handler = [](TMainForm& f, bool) { f.ClipboardClick(PuzzleSession::ClipboardOp::Cut); }},
    CommandRow{.name = "copy", .builtin = "Копировать", .number = 56, .key = "Ctrl+C", .enabled = BlockFloats,
               .handler = [](TMainForm& f, bool) { f.ClipboardClick(PuzzleSession::ClipboardOp::Copy); }},
    CommandRow{.name = "paste", .builtin = "Вставить", .number = 57, .key = "Ctrl+V", .enabled = Drawing,
               .handler = [](TMainForm& f, bool) { f.ClipboardClick(PuzzleSession::ClipboardOp::Paste); }},
    CommandRow{.name = "delete", .builtin = "Удалить", .number = 58, .key = "Del", .enabled = BlockFloats,
               .handler = [](TMainForm& f, bool) { f.ClipboardClick(PuzzleSession::ClipboardOp::Delete); }},
    CommandRow{.name = "nextVariant", .builtin = "Следующий", .number = 60, .key = "PgUp", .enabled = VariantsShown,
               .session = CommandKind::NextVariant},
    CommandRow{.name = "previousVariant", .builtin = "Предыдущий", .number = 61, .key = "PgDown",
               .enabled = VariantsShown, .session = CommandKind::PreviousVariant},
    CommandRow{.name = "copyVariantEdit", .builtin = "Копия варианта", .number = 62, .key = "C",
               .enabled = VariantsShown, .handler = [](TMainForm& f, bool) { f.CopyVariantClick(); }},
    CommandRow{.name = "clueEditor", .builtin = "Редактор цифр", .number = 63, .key = "E", .enabled = EditorAllowed,
               .session = CommandKind::ShowEditor, .check = Check::Off,
               .checked = EditorShown},
    CommandRow{.name = "size", .builtin = "20 x 20", .enabled = SizeAllowed,
               .handler = [](TMainForm& f, bool) { f.ChangeSizeClick(); }, .refresh = SizeLook},
    CommandRow{.name = "zoomIn", .builtin = "Увеличить масштаб", .number = 66, .key = "A", .enabled = WithWindow,
               .handler = [](TMainForm& f, bool) { f.ZoomIn(); }},
    CommandRow{.name = "zoomOut", .builtin = "Уменьшить масштаб", .number = 67, .key = "S", .enabled = WithWindow,
               .handler = [](TMainForm& f, bool) { f.ZoomOut(); }},
    CommandRow{.name = "fontUp", .builtin = "Шрифт крупнее", .number = 68, .key = "D", .enabled = WithWindow,
               .handler = [](TMainForm& f, bool) { f.FontUp(); }},
    CommandRow{.name = "fontDown", .builtin = "Шрифт мельче", .number = 69, .key = "F", .enabled = WithWindow,
               .handler = [](TMainForm& f, bool) { f.FontDown(); }},
    CommandRow{.name = "fitWindow", .builtin = "Окно по размеру рисунка", .number = 70, .key = "G",
               .handler = [](TMainForm& f, bool) { f.FitToPicture(); }, .check = Check::On},

    // Mode.
    CommandRow{.name = "modeTable", .builtin = "Таблица", .number = 82, .key = "Ctrl+T", .enabled = ModesAllowed,
               .handler = [](TMainForm& f, bool) { f.ToTableClick(); }, .check = Check::Off,
               .checked = InTableMode},
    CommandRow{.name = "modePicture", .builtin = "Рисунок", .number = 83, .key = "Ctrl+D", .enabled = ModesAllowed,
               .handler = [](TMainForm& f, bool) { f.ToPictureClick(); }, .check = Check::Off,
               .checked = InPictureMode},
    CommandRow{.name = "modeGame", .builtin = "Игра", .number = 84, .key = "Ctrl+G", .enabled = ModesAllowed,
               .handler = [](TMainForm& f, bool) { f.ToGameClick(); }, .check = Check::Off, .checked = InGameMode},
    CommandRow{.name = "logic", .builtin = "Логическое решение", .number = 86, .key = "F5",
               .icon = QStyle::SP_MediaPlay, .enabled = LogicAllowed,
               .session = CommandKind::Logic, .visible = LogicShown},
    CommandRow{.name = "full", .builtin = "Полное", .number = 87, .key = "F6", .icon = QStyle::SP_MediaSeekForward,
               .enabled = FullAllowed, .session = CommandKind::Full, .visible = FullShown},
    CommandRow{.name = "stepByStep", .builtin = "Пошаговое", .number = 88, .key = "F7",
               .icon = QStyle::SP_MediaSkipForward, .enabled = StepsAllowed,
               .session = CommandKind::Steps, .visible = StepsShown},
    CommandRow{.name = "stepBack", .builtin = "Ход назад", .hint = 89, .key = "F3", .icon = QStyle::SP_ArrowBack,
               .enabled = StepsWalkable, .session = CommandKind::StepBack},
    CommandRow{.name = "stepForward", .builtin = "Ход вперед", .hint = 90, .key = "F4",
               .icon = QStyle::SP_ArrowForward, .enabled = StepsWalkable,
               .session = CommandKind::StepForward},
    CommandRow{.name = "toNumbers", .builtin = "в цифры", .hint = 93, .enabled = Converting,
               .session = CommandKind::ToNumbers},
    // Opens the preset list; a preset starts the conversion.
    CommandRow{.name = "convert", .builtin = "конвертация", .hint = 91, .enabled = Converting},
    CommandRow{.name = "userPreset", .builtin = "Пользователь", .number = 15, .key = "Ctrl+Q", .enabled = Converting,
               .handler = [](TMainForm& f, bool) { f.PresetClick(PresetMenu::Conversion, -1); }, .check = Check::Off},
    CommandRow{.name = "build", .builtin = "Построить логический", .hint = 96, .key = "Ctrl+B", .enabled = Drawing,
               .session = CommandKind::Build},
    CommandRow{.name = "hint", .builtin = "Подсказка", .hint = 95, .key = "F8", .icon = QStyle::SP_DialogHelpButton,
               .enabled = HintAllowed, .session = CommandKind::Hint},
    CommandRow{.name = "monitor", .builtin = "Мониторинг", .hint = 102, .enabled = InPictureMode,
               .handler = [](TMainForm& f, bool on) { f.SetPictureMonitor(on); }, .check = Check::Off,
               .followsCheck = true},
    CommandRow{.name = "closeFromMode", .builtin = "Закрыть", .number = msg::kCloseWindow,
               .enabled = WithWindow, .handler = [](TMainForm& f, bool) { f.CloseActive(); },
               .refresh = CloseItemLook},
    CommandRow{.name = "blackPen", .builtin = "Черное перо", .hint = 613, .enabled = Drawing,
               .session = CommandKind::PicturePen, .value = PenBlack, .check = Check::Off, .checked = PenChecked<PenBlack>},
    CommandRow{.name = "whitePen", .builtin = "Белое перо", .hint = 614, .enabled = Drawing,
               .session = CommandKind::PicturePen, .value = PenWhite, .check = Check::Off, .checked = PenChecked<PenWhite>},
    // The drawing tools: their buttons show pictures, so the hints name them.
    CommandRow{.name = "ppen", .builtin = "Точки", .hint = 920, .enabled = Drawing,
               .session = CommandKind::PictureTool, .value = ToolPoints, .check = Check::Off, .checked = ToolChecked<ToolPoints>},
    CommandRow{.name = "pline", .builtin = "Линия", .hint = 921, .enabled = Drawing,
               .session = CommandKind::PictureTool, .value = ToolLine, .check = Check::Off, .checked = ToolChecked<ToolLine>},
    CommandRow{.name = "prect", .builtin = "Прямоугольник", .hint = 922, .enabled = Drawing,
               .session = CommandKind::PictureTool, .value = ToolRectangle, .check = Check::Off, .checked = ToolChecked<ToolRectangle>},
    CommandRow{.name = "pcircle", .builtin = "Овал", .hint = 923, .enabled = Drawing,
               .session = CommandKind::PictureTool, .value = ToolOval, .check = Check::Off, .checked = ToolChecked<ToolOval>},
    CommandRow{.name = "pfillrect", .builtin = "Заполненый прямоугольник", .hint = 924, .enabled = Drawing,
               .session = CommandKind::PictureTool, .value = ToolFilledRectangle, .check = Check::Off,
               .checked = ToolChecked<ToolFilledRectangle>},
    CommandRow{.name = "pfillcircle", .builtin = "Заполненый овал", .hint = 925, .enabled = Drawing,
               .session = CommandKind::PictureTool, .value = ToolFilledOval, .check = Check::Off, .checked = ToolChecked<ToolFilledOval>},
    CommandRow{.name = "pfill", .builtin = "Заливка", .hint = 926, .enabled = Drawing,
               .session = CommandKind::PictureTool, .value = ToolFill, .check = Check::Off, .checked = ToolChecked<ToolFill>},
    CommandRow{.name = "pselect", .builtin = "Выделение", .hint = 927, .enabled = Drawing,
               .session = CommandKind::PictureTool, .value = ToolSelect, .check = Check::Off, .checked = ToolChecked<ToolSelect>},
    CommandRow{.name = "pturn", .builtin = "Повернуть на 90°", .hint = 928, .enabled = Drawing,
               .session = CommandKind::PictureTurn},
    CommandRow{.name = "plefrig", .builtin = "Отразить слева направо", .hint = 929, .enabled = Drawing,
               .session = CommandKind::PictureMirrorLeftRight},
    CommandRow{.name = "ptopdown", .builtin = "Отразить сверху вниз", .hint = 930, .enabled = Drawing,
               .session = CommandKind::PictureMirrorTopDown},
    CommandRow{.name = "pnegativ", .builtin = "Негатив", .hint = 931, .enabled = Drawing,
               .session = CommandKind::PictureNegative},
    CommandRow{.name = "pclear", .builtin = "Очистить рисунок", .hint = 932, .enabled = Drawing,
               .session = CommandKind::PictureClear},

    // Options.
    CommandRow{.name = "clueMonitor", .builtin = "Мониторинг цифр", .number = 101,
               .handler = [](TMainForm& f, bool on) { f.SetClueMonitor(on); }, .check = Check::Off,
               .followsCheck = true},
    CommandRow{.name = "monitor3", .builtin = "3 x 3",
               .handler = [](TMainForm& f, bool) { f.SetPictureMonitorSize(3); }, .check = Check::Off},
    CommandRow{.name = "monitor7", .builtin = "7 x 7",
               .handler = [](TMainForm& f, bool) { f.SetPictureMonitorSize(7); }, .check = Check::Off},
    CommandRow{.name = "monitor11", .builtin = "11 x 11",
               .handler = [](TMainForm& f, bool) { f.SetPictureMonitorSize(11); }, .check = Check::Off},
    CommandRow{.name = "monitor21", .builtin = "21 x 21",
               .handler = [](TMainForm& f, bool) { f.SetPictureMonitorSize(21); }, .check = Check::Off},
    CommandRow{.name = "monitorFull", .builtin = "Full",
               .handler = [](TMainForm& f, bool) { f.SetPictureMonitorSize(kPictureMonitorWholeGrid); },
               .check = Check::Off},
    CommandRow{.name = "flags", .builtin = "Флажки", .number = 104, .handler = AidChanged, .check = Check::Off,
               .followsCheck = true},
    CommandRow{.name = "fragments", .builtin = "Фрагменты", .number = 105, .handler = AidChanged,
               .check = Check::Off, .followsCheck = true},
    CommandRow{.name = "cluePosition", .builtin = "Позиция на цифрах", .number = 106, .handler = AidChanged,
               .check = Check::Off, .followsCheck = true},
    CommandRow{.name = "clueMarking", .builtin = "Маркировка цифр", .number = 107, .handler = AidChanged,
               .check = Check::Off, .followsCheck = true},
    CommandRow{.name = "markGreen", .builtin = "Отмечать установленные", .number = msg::kMarkEstablished,
               .enabled = MarkKinds,
               .handler = AidChanged, .check = Check::Off, .followsCheck = true},
    CommandRow{.name = "markRed", .builtin = "Неполностью установленные, известной длины",
               .number = msg::kMarkKnownLength, .enabled = MarkKinds,
               .handler = AidChanged, .check = Check::Off, .followsCheck = true},
    CommandRow{.name = "markReplace", .builtin = "Замена символа на число, если установлен",
               .number = msg::kMarkReplaceSymbol, .enabled = MarkKinds,
               .handler = AidChanged, .check = Check::Off, .followsCheck = true},
    CommandRow{.name = "chooseTheme", .builtin = "Выбрать тему...", .number = 111,
               .handler = [](TMainForm& f, bool) { f.ChooseThemeClick(); }},
    CommandRow{.name = "background", .builtin = "Фоновый рисунок", .number = 112,
               .handler = [](TMainForm& f, bool on) { f.SetMainBackground(on); }, .check = Check::Off,
               .followsCheck = true},
    CommandRow{.name = "scrollBars", .builtin = "Полосы прокрутки", .number = 113,
               .handler = [](TMainForm& f, bool on) { f.ShowScrollBars(on); }, .check = Check::Off,
               .followsCheck = true},
    // The menu bar is the first "toolbar" of the list and cannot be hidden.
    CommandRow{.name = "menuBarToggle", .builtin = "main menu", .number = 115, .enabled = Never,
               .check = Check::On, .checked = Always},
    CommandRow{.name = "settings", .builtin = "Настройки...", .number = 27,
               .handler = [](TMainForm& f, bool) { f.SettingsClick(); }},

    // Window.
    CommandRow{.name = "help", .builtin = "Вызов справки", .number = 142, .key = "F1",
               .handler = [](TMainForm& f, bool) { f.ShowHelp(); }},
    CommandRow{.name = "about", .builtin = "О программе", .number = 143, .icon = QStyle::SP_MessageBoxInformation,
               .handler = [](TMainForm& f, bool) { f.ShowAbout(); }},
    CommandRow{.name = "copyOriginal", .builtin = "Оригинал", .number = 145, .enabled = WithWindow,
               .handler = [](TMainForm& f, bool) { f.CopyWindow(); }},
    CommandRow{.name = "copyVariant", .builtin = "Вариант перебора", .number = 146, .enabled = VariantsShown,
               .handler = [](TMainForm& f, bool) { f.CopyVariantClick(); }},
    CommandRow{.name = "cascade", .builtin = "Каскадом", .number = 148, .enabled = WithWindow,
               .handler = [](TMainForm& f, bool) { f.mdiArea()->cascadeSubWindows(); }},
    CommandRow{.name = "tileHorizontal", .builtin = "Горизонтально", .number = 149, .enabled = WithWindow,
               .handler = [](TMainForm& f, bool) { f.TileHorizontally(); }},
    CommandRow{.name = "tileVertical", .builtin = "Вертикально", .number = 150, .enabled = WithWindow,
               .handler = [](TMainForm& f, bool) { f.TileVertically(); }},
    CommandRow{.name = "tunerWindow", .builtin = "Рисунок из :", .number = msg::kPictureFrom,
               .handler = [](TMainForm& f, bool) { f.ShowTuner(); }, .refresh = TunerItemLook},
    CommandRow{.name = "tasksToggle", .builtin = "Список на панели", .number = 125, .enabled = WithWindow,
               .handler = [](TMainForm& f, bool on) { f.ShowWindowTabs(on); }, .check = Check::Off},
};

// The Edit and Mode menus carry the active puzzle window's commands; without a window they stay
// in the bar, disabled. The recent-files, language and window lists are filled as they change.
const std::array kMenus{
    MenuRow{"fileMenu", "&Файл", 10,
            "newMenu open openBrowser recentMenu openImage - save saveAs saveAsBrowser bmpMenu print - "
            "languageMenu - close exit"},
    MenuRow{"newMenu", "Новый", 11, "newTable newPicture gameMenu"},
    // Filled with the Play presets.
    MenuRow{"gameMenu", "Новая игра (Play)", 14, ""},
    MenuRow{"recentMenu", "Открыть заново...", 29, ""},
    MenuRow{"bmpMenu", "Сохранить как .BMP", 33, "bmpScreenshot bmpSolution", WithWindow},
    // The language names are the languages' own, so the menu's title stays the same in all.
    MenuRow{"languageMenu", "Language", 0, ""},
    MenuRow{"editMenu", "&Правка", 50,
            "stopClear - undo redo cut copy paste delete - variantsMenu clueEditor size zoomMenu", WithWindow},
    MenuRow{"variantsMenu", "Варианты перебора", 59, "nextVariant previousVariant copyVariantEdit"},
    MenuRow{"zoomMenu", "Масштаб", 65, "zoomIn zoomOut fontUp fontDown fitWindow"},
    MenuRow{"modeMenu", "&Режим", 80, "modesMenu solutionMenu conversionMenu build hint - closeFromMode",
            WithWindow},
    MenuRow{"modesMenu", "Режим", 81, "modeTable modePicture modeGame"},
    MenuRow{"solutionMenu", "Решение", 85, "logic full stepByStep stepBack stepForward"},
    MenuRow{"conversionMenu", "Конвертация", 91, "toSymbolsMenu toNumbers", Converting},
    // Filled as it opens with the full or the limited preset list.
    MenuRow{"toSymbolsMenu", "В символы", 92, "", Converting},
    MenuRow{"optionsMenu", "&Опции", 100,
            "clueMonitor pictureMonitorMenu aidsMenu - chooseTheme background scrollBars toolbarsMenu settings"},
    MenuRow{"pictureMonitorMenu", "Мониторинг рисунка", 102, "monitor3 monitor7 monitor11 monitor21 monitorFull"},
    MenuRow{"aidsMenu", "Игра. Помощники", 103, "flags fragments cluePosition clueMarking markMenu"},
    MenuRow{"markMenu", "Маркировка цифр", 107, "markGreen markRed markReplace"},
    // The toolbars add their toggles after the menu bar's.
    MenuRow{"toolbarsMenu", "Панели", 114, "menuBarToggle"},
    // The open windows follow the last separator.
    MenuRow{"windowMenu", "О&кно", 140, "helpMenu copyMenu arrangeMenu tasksToggle - tunerWindow"},
    MenuRow{"helpMenu", "Справка", 141, "help about"},
    MenuRow{"copyMenu", "Копия", 144, "copyOriginal copyVariant", WithWindow},
    MenuRow{"arrangeMenu", "Выстроить...", 147, "cascade tileHorizontal tileVertical", WithWindow},
};

// The information bar gets its label and the task list its window tabs from the frame.
const std::array kToolbars{
    ToolbarRow{"fileBar", "File and Play", 116, Qt::TopToolBarArea, false, "newTable open save saveAs newGame"},
    ToolbarRow{"settingsBar", "Setting and help", 117, Qt::TopToolBarArea, false, "settings help about"},
    ToolbarRow{"modesBar", "Modes and size", 118, Qt::TopToolBarArea, false, "modeTable modePicture modeGame size"},
    // The run bar is the busiest one: its buttons show pictures, their names come as hints.
    ToolbarRow{"runBar", "Decision", 119, Qt::TopToolBarArea, true,
               "logic full stepByStep stepBack stepForward hint build monitor stopClear"},
    ToolbarRow{"convertBar", "Converting", 120, Qt::TopToolBarArea, false, "toNumbers convert"},
    ToolbarRow{"infoBar", "Info", 121, Qt::TopToolBarArea, false, ""},
    ToolbarRow{"undoBar", "undo", 122, Qt::TopToolBarArea, false, "undo redo"},
    ToolbarRow{"toolsBar", "Tools", 123, Qt::LeftToolBarArea, false,
               "ppen pline prect pcircle pfillrect pfillcircle pfill pselect - blackPen whitePen - "
               "pturn plefrig ptopdown pnegativ pclear"},
    ToolbarRow{"tasksBar", "List of tasks", 124, Qt::BottomToolBarArea, false, ""},
    ToolbarRow{"zoomBar", "Zoom and font", 0, Qt::TopToolBarArea, false, "zoomIn zoomOut fontUp fontDown fitWindow"},
};
// clang-format on

} // namespace

// The command table is a namespace-scope array, so this view stays valid for the whole run of the
// program. Menus and toolbars find commands in it by the `name` field.
std::span<const CommandRow> CommandRows() {
    return kCommands;
}

// Entries name commands or other menus; a menu with an empty item list is filled at run time, as
// the recent-files, language, game and symbol lists are.
std::span<const MenuRow> MenuRows() {
    return kMenus;
}

// Toolbar entries use the same item syntax as menus. A toggle number of 0, as the zoom bar has,
// gives no toggle, and that toolbar starts hidden.
std::span<const ToolbarRow> ToolbarRows() {
    return kToolbars;
}

} // namespace tg
