#pragma once

#include "app/Commands.h"
#include "convert/ConversionPresets.h"
#include "convert/ConversionRecord.h"
#include "convert/PresetMenuClick.h"
#include "dialogs/SettingsDialogHooks.h"
#include "dialogs/ShellDialogs.h"
#include "model/MessageTable.h"
#include "model/PuzzleDocument.h"
#include "model/Settings.h"
#include "model/SettingsFolders.h"
#include "model/ThemeRules.h"
#include "session/PuzzleSession.h"

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <memory>
#include <vector>

class QAction;
class QActionGroup;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTabBar;
class QToolBar;
class QTranslator;

namespace tg {

// The play aids as main.ini holds them.
AidOptions AidOptionsOf(const MainSettings& settings);

class TDigitForm;
class TPuzzleWindow;
class TTunerForm;

// What the frame takes from the world outside: where its files are, the user's locale and the
// dialogs by which it waits for the user. The program fills it from the process; tests by hand.
struct ShellEnvironment {
    SettingsFolders folders;
    QString localeName; // e.g. "en_GB"; its first two letters pick the start language
    ShellDialogs dialogs;

    static ShellEnvironment FromProcess();
};

// The frame of the workbench: menus and toolbars, up to five puzzle windows, the files it opens
// and saves, the recent-files list, the settings files and the current language.
class TMainForm : public QMainWindow {
    Q_OBJECT

  public:
    static constexpr int kMaxWindows = 5;

    explicit TMainForm(ShellEnvironment environment, QWidget* parent = nullptr);
    ~TMainForm() override;

    // Commands. Each reports failures through the numbered message boxes and changes nothing
    // then; the returned window (or true) says whether it did what was asked.
    TPuzzleWindow* NewTable();
    TPuzzleWindow* NewPicture();
    // Without a path the open dialog asks for one. `mode` (101, 102, 103) opens the puzzle in
    // that mode instead of the one stored in the file.
    TPuzzleWindow* Open(const QString& path = {}, int mode = 0);
    TPuzzleWindow* OpenRecent(const QString& path);
    bool Save(TPuzzleWindow* window = nullptr);
    bool SaveAs(TPuzzleWindow* window = nullptr);
    // Open and Save As through the program's own file browser (FrameBrowser.cpp).
    TPuzzleWindow* OpenBrowser();
    bool SaveAsBrowser(TPuzzleWindow* window = nullptr);
    // A copy of the puzzle; with `variant`, its picture is the search variant on show.
    TPuzzleWindow* CopyWindow(TPuzzleWindow* source = nullptr, bool variant = false);
    bool SaveSolutionBitmap(TPuzzleWindow* window = nullptr);
    bool SaveScreenshot(TPuzzleWindow* window = nullptr);
    // "Печать": the print window for the active puzzle (FramePrint.cpp).
    void PrintClick();
    void ShowAbout();
    // Opens the user guide in the interface's language; names the folder when it is missing.
    void ShowHelp();
    // The active window's view and run commands (F5, F6, F7, F3, F4, stop / clear, Page Up and
    // Page Down, A, S, D, F, G).
    void CopyVariantClick();
    void ZoomIn();
    void ZoomOut();
    void FontUp();
    void FontDown();
    void FitToPicture();
    void CloseActive();
    // Switches the active window to table mode.
    void ToTableClick();
    // The active window's clue tables: undo, redo and the clue editor.
    // "Мониторинг цифр" for every window.
    void SetClueMonitor(bool on);
    // Switches the active window to picture mode, asking first when its picture is unknown or
    // its symbols would turn into numbers.
    void ToPictureClick();
    // "Игра": the window (the active one by default) enters game mode.
    void ToGameClick(TPuzzleWindow* window = nullptr);
    // F8: a hint in the active game.
    // The play aids' menu items changed: main.ini's keys follow, and every window takes them.
    void AidOptionsChanged();
    // The active window's drawing commands: tools, pens and the whole-picture commands.
    // A command row of the puzzle window: the active window's door applies it.
    void Execute(const Command& command);
    // "Мониторинг рисунка": on or off, and the size of the tested square (each size turns it on).
    void SetPictureMonitor(bool on);
    void SetPictureMonitorSize(int size);
    // "Построить логический": the active picture made solvable by logic.
    // "В цифры" of the active window.
    // A preset menu item (by the menu and the item's tag): fills the record it names and starts
    // the conversion of the active window.
    void PresetClick(PresetMenu menu, int tag);
    const ConversionRecord& conversionRecord() const { return conversionRecord_; }
    // The selection clipboard, shared by every window.
    void ClipboardClick(PuzzleSession::ClipboardOp op);
    const PictureBlock& pictureClipboard() const { return clipboard_; }
    void TileHorizontally();
    void TileVertically();
    void ShowScrollBars(bool show);
    // "Фоновый рисунок": the program theme's background behind the puzzle windows, or the plain
    // frame. A theme with nothing of its own to show asks for a picture first; a picture that
    // cannot be read is said so and changes nothing.
    void SetMainBackground(bool on);
    void ShowWindowTabs(bool show);
    // Images (FrameImage.cpp). "Рисунок (bmp, jpg, gif...)": the open dialog, then the image in
    // the tuner, which is made when there is none; OpenImageFile skips the dialog.
    void OpenImageClick();
    TTunerForm* OpenImageFile(const QString& path);
    TTunerForm* tuner() const;
    // The window menu's "Рисунок из :" item brings the tuner to the front.
    void ShowTuner();
    // The size command: the size dialog on the active puzzle; refused in game mode.
    void ChangeSizeClick();
    // A picture made by the tuner or the size dialog opens as a new picture-mode puzzle window.
    TPuzzleWindow* OpenImported(std::unique_ptr<PuzzleRecord> record);
    // "Настройки...": the settings dialog on a page (-1: the page last shown), working on the
    // active window's theme or the program's; "Выбрать тему...": the same on the theme list.
    void SettingsClick(int page = -1);
    void ChooseThemeClick();
    const ProgramTheme& programTheme() const { return programTheme_; }
    // The colour, font and picture dialogs of the settings dialog; tests answer them.
    void setSettingsHooks(SettingsDialogHooks hooks);
    // Opens the file named on the command line, if any.
    void OpenFromCommandLine(const QStringList& arguments);

    // Applies language `index` of the language menu, or the built-in Russian for -1.
    void ChooseLanguage(int index);
    // Refills the Language menu from the language folder.
    void BuildLanguageMenu();

    // A text in the information bar; a text of several lines shows its first and how many follow.
    void ShowInfo(const QString& text);
    // The whole text last shown (also the bar's tool tip).
    QString infoText() const;

    // The numbered text in the current language.
    QString Message(int number) const;

    QMdiArea* mdiArea() const { return mdiArea_; }
    TPuzzleWindow* activeWindow() const;
    std::vector<TPuzzleWindow*> windows() const;
    const RecentFiles& recentFiles() const { return recent_; }
    const MessageTable& messages() const { return messages_; }
    const MainSettings& settings() const { return settings_; }
    const SettingsFolders& folders() const { return env_.folders; }
    const QString& puzzleDir() const { return puzzleDir_; }
    const QString& pictureDir() const { return pictureDir_; }
    bool closingAll() const { return closingAll_; }

    QAction* action(const QString& name) const; // by object name, for the tests and the pop-up
    QMenu* menu(const QString& name) const;
    // The frame's pop-up menu: File, Options and Window, and the active window's commands.
    void FillPopupMenu(QMenu& popup) const;
    QMenu* languageMenu() const { return languageMenu_; }
    QMenu* recentMenu() const { return recentMenu_; }
    QMenu* windowMenu() const { return windowMenu_; }
    QTabBar* windowTabs() const { return windowTabs_; }
    QAction* exitAction() const { return action(QStringLiteral("exit")); }

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    QMenu* createPopupMenu() override;

  private:
    enum class CaptionPart { Text, ToolTip };
    struct NumberedCaption {
        QPointer<QAction> target;
        int number;
        QString builtin;
        CaptionPart part;
    };

    // Building the frame from the command table (Commands.h).
    void BuildCommands();
    void BuildMenus();
    void BuildToolbars();
    QAction* Item(const QString& name) const; // a command, or a menu's own item
    void AddItems(QWidget* target, const char* items) const;
    void Number(QAction* target, int number, CaptionPart part = CaptionPart::Text);

    // The preset menus (FrameConversion.cpp).
    struct PresetList {
        QActionGroup* group = nullptr;
        std::vector<QAction*> items; // one per menu entry, separators included, in menu order
    };
    void BuildPresetMenu(PresetMenu menu);
    void BuildPresetMenus();
    void CarryPresetOutcome(const MenuOutcome& outcome, PresetMenu menu = PresetMenu::Conversion);
    // A new game in a window of its own (FrameGame.cpp).
    void StartNewGame(const ConversionRecord& record, bool symbols);
    Result<> ReadPresetMemory();
    Result<> WritePresetMemory();
    int CheckedPresetPosition(PresetMenu menu, int none) const;

    // The program theme and the settings dialog (FrameThemes.cpp).
    void ReadProgramTheme(QStringList& problems);
    Result<> WriteProgramTheme();
    WindowThemeRule ThemeRule() const;
    void ThemeNewWindow(TDigitForm* form);
    void ApplyMainBackground();
    void OpenSettings(int page, bool themeList);

    // Start-up and exit.
    void Start();
    void ReadSettings();
    void ApplyFrameGeometry();
    void WriteAllSettings();
    Result<> SaveMainSettings();
    void OptionsChanged();
    bool MainBackgroundShown() const;
    void ApplyCaptions();
    void TranslateQtDialogs();

    // Windows.
    int FreeSlot() const;
    bool HoldsWindow(const TPuzzleWindow* window) const;
    TPuzzleWindow* CreatePuzzleWindow(std::unique_ptr<PuzzleDocument> doc);
    TPuzzleWindow* NewDocument(DocumentMode mode, int captionNumber);
    void OnCloseRequested(TPuzzleWindow* window, bool& accept);
    void OnWindowGone(TPuzzleWindow* window);
    void OnSubWindowActivated(QMdiSubWindow* window);
    void OnCaptionChanged(TPuzzleWindow* window);
    // Every command and menu follows the active window's state.
    void UpdateCommands();
    void RebuildWindowList();
    void RebuildRecentMenu();
    void ShowModeText(const PuzzleDocument& doc);
    // The play aids' check marks from the settings.
    void ShowAidChoices();
    TPuzzleWindow* Target(TPuzzleWindow* window) const;
    bool RefuseWhileComputing(TPuzzleWindow* window);
    bool WriteTo(TPuzzleWindow* window, const QString& path);
    // The start of Save and Save As: the window asked for, not computing, its typed line
    // committed and its record prepared; null when the save cannot go on.
    TPuzzleWindow* PreparedForSave(TPuzzleWindow* window);
    // Writes the window's puzzle to a new path, which becomes its file.
    bool WriteAs(TPuzzleWindow* window, const QString& path);
    QString SaveBitmap(const QImage& image, const QString& caption);
    void ToggleToolbar(QToolBar* toolbar, bool show);
    void ShowPictureMonitorChoice();
    int VisibleToolbars() const;

    QMessageBox::StandardButton Ask(QMessageBox::Icon icon, const QString& title, const QString& text,
                                    QMessageBox::StandardButtons buttons = QMessageBox::Ok);

    ShellEnvironment env_;
    MessageTable messages_;
    MainSettings settings_;
    // The settings files the frame reads at start and writes at exit. Each write merges with
    // what another copy of the program may have written meanwhile.
    SettingsFile mainFile_, fileDirFile_, mruFile_, toolbarFile_, convMenuFile_, gameMenuFile_;
    MainSettings savedSettings_; // as "main.ini" last held them: what differs now is ours to write
    RecentFiles recent_;
    QString puzzleDir_;     // with its trailing "/"
    QString startProblems_; // what went wrong with the settings at start, one problem per line
    QString pictureDir_;    // with its trailing "/"
    std::array<QPointer<TPuzzleWindow>, kMaxWindows> slots_{};
    PictureBlock clipboard_; // the picture editor's block, pasted into any window
    // The record the Conversion menus fill; each conversion starts from a copy of it.
    ConversionRecord conversionRecord_;
    ConversionRecord gameRecord_;             // the Play menu's record
    std::array<PresetList, 3> presetLists_{}; // by PresetMenu
    ProgramTheme programTheme_;
    std::unique_ptr<SettingsDialogHooks> settingsHooks_; // null: the interactive dialogs
    bool childMaximized_ = false;
    QPointer<TTunerForm> tuner_;
    bool toolsForPicture_ = false; // the tools toolbar was last shown for a picture window
    bool closingAll_ = false;
    bool started_ = false;
    int browserSelection_ = -1; // the file browser's selected row, for this run only

    std::vector<NumberedCaption> captions_;
    QTranslator* qtTranslator_ = nullptr;      // Qt's own texts in the chosen language
    QString qtLanguage_ = QStringLiteral("-"); // its language code; "-" before the first choice
    std::vector<std::pair<QAction*, const CommandRow*>> commands_;
    std::vector<std::pair<QMenu*, const MenuRow*>> menus_;
    std::vector<QToolBar*> toolbars_; // those the "Панели" menu toggles

    QMdiArea* mdiArea_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    QMenu* languageMenu_ = nullptr;
    QMenu* toolbarsMenu_ = nullptr;
    QMenu* windowMenu_ = nullptr;
    QActionGroup* windowGroup_ = nullptr;
    QActionGroup* languageGroup_ = nullptr;
    QToolBar* infoBar_ = nullptr;
    QToolBar* tasksBar_ = nullptr;
    QToolBar* toolsBar_ = nullptr;
    QLabel* infoLabel_ = nullptr;
    QTabBar* windowTabs_ = nullptr;
};

} // namespace tg
