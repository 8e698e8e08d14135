#include "app/TMainForm.h"

#include "app/CommandLine.h"
#include "app/TPuzzleWindow.h"
#include "app/WindowRun.h"
#include "model/DocumentOps.h"
#include "model/MessageNumbers.h"
#include "model/PuzzleFile.h"
#include "view/TDigitForm.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QStyle>
#include <QTabBar>
#include <QToolBar>
#include <QTranslator>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <tuple>

namespace tg {
namespace {

namespace fs = std::filesystem;

// Layouts saved by a frame with other toolbars would restore nonsense; a new number makes the
// frame ignore them and start from the default places.
constexpr int kToolbarStateVersion = 1;


const QString kPuzzleFilter = QStringLiteral(" .tsz (*.tsz)");
const QString kBitmapFilter = QStringLiteral("Windows Bitmap (.bmp) (*.bmp)");

QString FromPath(const fs::path& path) {
    return QString::fromStdString(path.string());
}

QString WithSlash(QString folder) {
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder;
}

bool FolderExists(const QString& folder) {
    return !folder.isEmpty() && QFileInfo(folder).isDir();
}

bool IsAbsolute(const std::string& path) {
    return !path.empty() && fs::path(path).is_absolute();
}

} // namespace

ShellEnvironment ShellEnvironment::FromProcess() {
    FolderEnvironment folders;
    folders.programDir = QCoreApplication::applicationDirPath().toStdString();
    folders.xdgConfigHome = qEnvironmentVariable("XDG_CONFIG_HOME").toStdString();
    folders.home = QDir::homePath().toStdString();
    folders.dataDirOverride = qEnvironmentVariable(kDataDirVariable).toStdString();
#ifdef TG_BUILD_DATA_DIR
    folders.buildDataDir = TG_BUILD_DATA_DIR;
#endif
    ShellEnvironment environment;
    environment.folders = ResolveSettingsFolders(folders);
    environment.localeName = QLocale::system().name();
    environment.dialogs = ShellDialogs::Interactive();
    return environment;
}

TMainForm::TMainForm(ShellEnvironment environment, QWidget* parent)
    : QMainWindow(parent), env_(std::move(environment)) {
    setObjectName(QStringLiteral("TMainForm"));
    resize(1024, 720);

    mdiArea_ = new QMdiArea(this);
    mdiArea_->setObjectName(QStringLiteral("mdiArea"));
    setCentralWidget(mdiArea_);
    connect(mdiArea_, &QMdiArea::subWindowActivated, this, &TMainForm::OnSubWindowActivated);
    mdiArea_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(mdiArea_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu popup(this);
        popup.addAction(fileMenu_->menuAction());
        popup.addAction(optionsMenu_->menuAction());
        popup.addAction(windowMenu_->menuAction());
        if (activeWindow()) {
            popup.addSeparator();
            popup.addAction(editMenu_->menuAction());
            popup.addAction(modeMenu_->menuAction());
        }
        popup.exec(mdiArea_->mapToGlobal(at));
    });

    CreateActions();
    CreateMenus();
    CreateToolbars();
    Start();
}

TMainForm::~TMainForm() {
    // The puzzle windows die with the area after this body has run; none may call back then.
    for (TPuzzleWindow* window : mdiArea_->findChildren<TPuzzleWindow*>())
        window->disconnect(this);
    // The area announces its windows' going as it takes them down, after this frame is gone.
    mdiArea_->disconnect(this);
    windowTabs_->disconnect(this);
}

// ---------------------------------------------------------------------------------------------
// Building the frame

QAction* TMainForm::MakeAction(const char* name, const QString& text, int number,
                               const QKeySequence& shortcut) {
    auto* action = new QAction(text, this);
    action->setObjectName(QLatin1String(name));
    if (!shortcut.isEmpty()) action->setShortcut(shortcut);
    if (number != 0) Number(action, number);
    return action;
}

QMenu* TMainForm::MakeMenu(QMenu* parent, const QString& title, int number) {
    QMenu* menu = parent ? parent->addMenu(title) : menuBar()->addMenu(title);
    if (number != 0) Number(menu->menuAction(), number);
    return menu;
}

void TMainForm::Number(QObject* target, int number, CaptionPart part) {
    auto* action = qobject_cast<QAction*>(target);
    if (!action) return;
    captions_.push_back(
        {action, number, part == CaptionPart::Text ? action->text() : action->toolTip(), part});
}

void TMainForm::Hint(QAction* action, int number) {
    // Buttons without a picture show their text, so the hint's number names the text as well.
    Number(action, number, CaptionPart::Text);
    Number(action, number, CaptionPart::ToolTip);
}

void TMainForm::CreateActions() {
    // Everything is built here once; the menus and toolbars below only arrange the actions.
    auto later = [this](const char* name, const QString& text, int number = 0, const QKeySequence& key = {}) {
        // Commands whose work belongs to later parts of the program: shown, never enabled yet.
        QAction* action = MakeAction(name, text, number, key);
        action->setEnabled(false);
        return action;
    };
    auto puzzle = [this](QAction* action) {
        puzzleCommands_.push_back(action);
        return action;
    };

    const QStyle* style = QApplication::style();
    QAction* newTable = MakeAction("newTable", QStringLiteral("Таблица"), 12, QKeySequence(Qt::Key_N));
    newTable->setIcon(style->standardIcon(QStyle::SP_FileIcon));
    connect(newTable, &QAction::triggered, this, [this] { NewTable(); });
    QAction* newPicture = MakeAction("newPicture", QStringLiteral("Рисунок"), 13, QKeySequence(Qt::Key_P));
    connect(newPicture, &QAction::triggered, this, [this] { NewPicture(); });
    later("newGame", QStringLiteral("Новая игра (Play)"), 14);

    QAction* open = MakeAction("open", QStringLiteral("Открыть"), 28, QKeySequence(Qt::CTRL | Qt::Key_O));
    open->setIcon(style->standardIcon(QStyle::SP_DialogOpenButton));
    Number(open, 28, CaptionPart::ToolTip);
    connect(open, &QAction::triggered, this, [this] { Open(); });
    later("openImage", QStringLiteral("Рисунок (bmp, jpg, gif...)"), 30);

    QAction* save =
        puzzle(MakeAction("save", QStringLiteral("Сохранить"), 31, QKeySequence(Qt::CTRL | Qt::Key_S)));
    save->setIcon(style->standardIcon(QStyle::SP_DialogSaveButton));
    connect(save, &QAction::triggered, this, [this] { Save(); });
    QAction* saveAs = puzzle(MakeAction("saveAs", QStringLiteral("Сохранить как..."), 32,
                                        QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S)));
    connect(saveAs, &QAction::triggered, this, [this] { SaveAs(); });
    QAction* screenshot = puzzle(MakeAction("bmpScreenshot", QStringLiteral("Screenshot"), 34));
    connect(screenshot, &QAction::triggered, this, [this] { SaveScreenshot(); });
    QAction* solution = puzzle(MakeAction("bmpSolution", QStringLiteral("условие рисунка"), 35));
    connect(solution, &QAction::triggered, this, [this] { SaveSolutionBitmap(); });
    later("print", QStringLiteral("Печать"), 36, QKeySequence(Qt::CTRL | Qt::Key_P));
    QAction* closeWindow =
        puzzle(MakeAction("close", QStringLiteral("Закрыть..."), 37, QKeySequence(Qt::ALT | Qt::Key_X)));
    connect(closeWindow, &QAction::triggered, this, &TMainForm::CloseActive);
    exitAction_ = MakeAction("exit", QStringLiteral("Выход"), 38, QKeySequence(Qt::ALT | Qt::Key_F4));
    // Closing rather than quitting outright: the frame's close asks about each open puzzle and
    // writes the settings back.
    connect(exitAction_, &QAction::triggered, this, &QWidget::close);

    // Options.
    later("clueMonitor", QStringLiteral("Мониторинг цифр"), 101);
    for (const char* name : {"flags", "fragments", "cluePosition", "clueMarking"})
        later(name, QString());
    action(QStringLiteral("flags"))->setText(QStringLiteral("Флажки"));
    action(QStringLiteral("fragments"))->setText(QStringLiteral("Фрагменты"));
    action(QStringLiteral("cluePosition"))->setText(QStringLiteral("Позиция на цифрах"));
    action(QStringLiteral("clueMarking"))->setText(QStringLiteral("Маркировка цифр"));
    Number(action(QStringLiteral("flags")), 104);
    Number(action(QStringLiteral("fragments")), 105);
    Number(action(QStringLiteral("cluePosition")), 106);
    Number(action(QStringLiteral("clueMarking")), 107);
    later("chooseTheme", QStringLiteral("Выбрать тему..."), 111);
    later("background", QStringLiteral("Фоновый рисунок"), 112)->setCheckable(true);
    QAction* scrollBars = MakeAction("scrollBars", QStringLiteral("Полосы прокрутки"), 113);
    scrollBars->setCheckable(true);
    connect(scrollBars, &QAction::toggled, this, [this](bool on) {
        settings_.scrollBar = on ? 1 : 0;
        const Qt::ScrollBarPolicy policy = on ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
        mdiArea_->setHorizontalScrollBarPolicy(policy);
        mdiArea_->setVerticalScrollBarPolicy(policy);
    });
    later("settings", QStringLiteral("Настройки..."), 27);

    // Window.
    QAction* help = MakeAction("help", QStringLiteral("Вызов справки"), 142, QKeySequence(Qt::Key_F1));
    connect(help, &QAction::triggered, this, [this] { ShowHelp(); });
    QAction* about = MakeAction("about", QStringLiteral("О программе"), 143);
    about->setIcon(style->standardIcon(QStyle::SP_MessageBoxInformation));
    connect(about, &QAction::triggered, this, [this] { ShowAbout(); });
    QAction* original = puzzle(MakeAction("copyOriginal", QStringLiteral("Оригинал"), 145));
    connect(original, &QAction::triggered, this, [this] { CopyWindow(); });
    QAction* copyVariant = MakeAction("copyVariant", QStringLiteral("Вариант перебора"), 146);
    copyVariant->setEnabled(false);
    windowCommands_.push_back(copyVariant);
    connect(copyVariant, &QAction::triggered, this, &TMainForm::CopyVariantClick);
    QAction* cascade = puzzle(MakeAction("cascade", QStringLiteral("Каскадом"), 148));
    connect(cascade, &QAction::triggered, mdiArea_, &QMdiArea::cascadeSubWindows);
    QAction* tileH = puzzle(MakeAction("tileHorizontal", QStringLiteral("Горизонтально"), 149));
    connect(tileH, &QAction::triggered, this, &TMainForm::TileHorizontally);
    QAction* tileV = puzzle(MakeAction("tileVertical", QStringLiteral("Вертикально"), 150));
    connect(tileV, &QAction::triggered, this, &TMainForm::TileVertically);
    QAction* tasksToggle = puzzle(MakeAction("tasksToggle", QStringLiteral("Список на панели"), 125));
    tasksToggle->setCheckable(true);

    // Mode, size, view, run, conversion, undo and drawing commands act inside a puzzle window.
    later("modePicture", QStringLiteral("Рисунок"), 83, QKeySequence(Qt::CTRL | Qt::Key_D));
    later("modeGame", QStringLiteral("Игра"), 84, QKeySequence(Qt::CTRL | Qt::Key_G));
    later("size", QStringLiteral("20 x 20"));
    // The view and run commands act on the active puzzle window; their enabled state follows
    // that window (UpdateRunCommands).
    auto windowCommand = [this](const char* name, const QString& text, int number, const QKeySequence& key,
                                void (TMainForm::*slot)()) {
        QAction* action = MakeAction(name, text, number, key);
        action->setEnabled(false);
        windowCommands_.push_back(action);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    windowCommand("modeTable", QStringLiteral("Таблица"), 82, QKeySequence(Qt::CTRL | Qt::Key_T),
                  &TMainForm::ToTableClick);
    action(QStringLiteral("modeTable"))->setCheckable(true);
    windowCommand("zoomIn", QStringLiteral("Увеличить масштаб"), 0, QKeySequence(Qt::Key_A),
                  &TMainForm::ZoomIn);
    windowCommand("zoomOut", QStringLiteral("Уменьшить масштаб"), 0, QKeySequence(Qt::Key_S),
                  &TMainForm::ZoomOut);
    windowCommand("fontUp", QStringLiteral("Шрифт крупнее"), 0, QKeySequence(Qt::Key_D), &TMainForm::FontUp);
    windowCommand("fontDown", QStringLiteral("Шрифт мельче"), 0, QKeySequence(Qt::Key_F),
                  &TMainForm::FontDown);
    QAction* fit =
        MakeAction("fitWindow", QStringLiteral("Окно по размеру рисунка"), 70, QKeySequence(Qt::Key_G));
    fit->setCheckable(true);
    fit->setChecked(true);
    connect(fit, &QAction::triggered, this, &TMainForm::FitToPicture);
    windowCommand("logic", QStringLiteral("Логическое решение"), 86, QKeySequence(Qt::Key_F5),
                  &TMainForm::LogicClick);
    windowCommand("full", QStringLiteral("Полное"), 87, QKeySequence(Qt::Key_F6), &TMainForm::FullClick);
    windowCommand("stepByStep", QStringLiteral("Пошаговое"), 88, QKeySequence(Qt::Key_F7),
                  &TMainForm::HandClick);
    Hint(windowCommand("stepBack", QStringLiteral("Ход назад"), 0, QKeySequence(Qt::Key_F3),
                       &TMainForm::HandBackClick),
         89);
    Hint(windowCommand("stepForward", QStringLiteral("Ход вперед"), 0, QKeySequence(Qt::Key_F4),
                       &TMainForm::HandForwardClick),
         90);
    Hint(later("hint", QStringLiteral("Подсказка"), 0, QKeySequence(Qt::Key_F8)), 95);
    // The run bar is the busiest one: its buttons show pictures, their names come as hints.
    for (const auto& [name, icon] : {std::pair{"logic", QStyle::SP_MediaPlay},
                                     {"full", QStyle::SP_MediaSeekForward},
                                     {"stepByStep", QStyle::SP_MediaSkipForward},
                                     {"stepBack", QStyle::SP_ArrowBack},
                                     {"stepForward", QStyle::SP_ArrowForward},
                                     {"hint", QStyle::SP_DialogHelpButton}})
        action(QLatin1String(name))->setIcon(style->standardIcon(icon));
    Hint(later("build", QStringLiteral("Построить логический"), 0, QKeySequence(Qt::CTRL | Qt::Key_B)), 96);
    Hint(later("monitor", QStringLiteral("Мониторинг")), 102);
    // Its caption tells what it does now (stop a run or clear a result): UpdateRunCommands sets it.
    windowCommand("stopClear", QStringLiteral("Очистить"), 0, {}, &TMainForm::StopRunClick);
    windowCommand("nextVariant", QStringLiteral("Следующий"), 60, QKeySequence(Qt::Key_PageUp),
                  &TMainForm::NextClick);
    windowCommand("previousVariant", QStringLiteral("Предыдущий"), 61, QKeySequence(Qt::Key_PageDown),
                  &TMainForm::PreviousClick);
    windowCommand("copyVariantEdit", QStringLiteral("Копия варианта"), 62, QKeySequence(Qt::Key_C),
                  &TMainForm::CopyVariantClick);
    windowCommand("closeFromMode", QStringLiteral("Закрыть"), 0, {}, &TMainForm::CloseActive);
    Hint(later("toNumbers", QStringLiteral("в цифры")), 93);
    Hint(later("convert", QStringLiteral("конвертация")), 91);
    later("userPreset", QStringLiteral("Пользователь"), 15, QKeySequence(Qt::CTRL | Qt::Key_Q));
    Hint(later("undo", QStringLiteral("Отменить")), 53);
    Hint(later("redo", QStringLiteral("Повторить")), 54);
    Hint(later("blackPen", QStringLiteral("Черное перо")), 613);
    Hint(later("whitePen", QStringLiteral("Белое перо")), 614);
}

void TMainForm::CreateMenus() {
    fileMenu_ = MakeMenu(nullptr, QStringLiteral("&Файл"), 10);
    newMenu_ = MakeMenu(fileMenu_, QStringLiteral("Новый"), 11);
    newMenu_->addAction(action(QStringLiteral("newTable")));
    newMenu_->addAction(action(QStringLiteral("newPicture")));
    QMenu* gameMenu = MakeMenu(newMenu_, QStringLiteral("Новая игра (Play)"), 14);
    gameMenu->setEnabled(false);
    fileMenu_->addAction(action(QStringLiteral("open")));
    recentMenu_ = MakeMenu(fileMenu_, QStringLiteral("Открыть заново..."), 29);
    fileMenu_->addAction(action(QStringLiteral("openImage")));
    fileMenu_->addSeparator();
    fileMenu_->addAction(action(QStringLiteral("save")));
    fileMenu_->addAction(action(QStringLiteral("saveAs")));
    bmpMenu_ = MakeMenu(fileMenu_, QStringLiteral("Сохранить как .BMP"), 33);
    bmpMenu_->addAction(action(QStringLiteral("bmpScreenshot")));
    bmpMenu_->addAction(action(QStringLiteral("bmpSolution")));
    fileMenu_->addAction(action(QStringLiteral("print")));
    fileMenu_->addSeparator();
    // The language names are the languages' own, so the menu's title stays the same in all.
    languageMenu_ = MakeMenu(fileMenu_, QStringLiteral("Language"));
    languageMenu_->menuAction()->setObjectName(QStringLiteral("languageMenu"));
    fileMenu_->addSeparator();
    fileMenu_->addAction(action(QStringLiteral("close")));
    fileMenu_->addAction(exitAction_);

    // The Edit and Mode menus carry the active puzzle window's commands; without a window they
    // stay in the bar, disabled.
    editMenu_ = MakeMenu(nullptr, QStringLiteral("&Правка"), 50);
    editMenu_->addAction(action(QStringLiteral("stopClear")));
    editMenu_->addSeparator();
    editMenu_->addAction(action(QStringLiteral("undo")));
    editMenu_->addAction(action(QStringLiteral("redo")));
    for (const auto& [name, text, number] : {std::tuple{"cut", "Вырезать", 55},
                                             {"copy", "Копировать", 56},
                                             {"paste", "Вставить", 57},
                                             {"delete", "Удалить", 58}}) {
        QAction* item = editMenu_->addAction(QString::fromUtf8(text));
        item->setObjectName(QLatin1String(name));
        item->setEnabled(false);
        Number(item, number);
    }
    editMenu_->addSeparator();
    QMenu* variants = MakeMenu(editMenu_, QStringLiteral("Варианты перебора"), 59);
    variants->addAction(action(QStringLiteral("nextVariant")));
    variants->addAction(action(QStringLiteral("previousVariant")));
    variants->addAction(action(QStringLiteral("copyVariantEdit")));
    QAction* clueEditor = editMenu_->addAction(QStringLiteral("Редактор цифр"));
    clueEditor->setObjectName(QStringLiteral("clueEditor"));
    clueEditor->setEnabled(false);
    Number(clueEditor, 63);
    editMenu_->addAction(action(QStringLiteral("size")));
    QMenu* zoom = MakeMenu(editMenu_, QStringLiteral("Масштаб"), 65);
    for (const char* name : {"zoomIn", "zoomOut", "fontUp", "fontDown", "fitWindow"})
        zoom->addAction(action(QLatin1String(name)));
    editMenu_->menuAction()->setEnabled(false);

    modeMenu_ = MakeMenu(nullptr, QStringLiteral("&Режим"), 80);
    QMenu* modes = MakeMenu(modeMenu_, QStringLiteral("Режим"), 81);
    for (const char* name : {"modeTable", "modePicture", "modeGame"})
        modes->addAction(action(QLatin1String(name)));
    QMenu* solution = MakeMenu(modeMenu_, QStringLiteral("Решение"), 85);
    for (const char* name : {"logic", "full", "stepByStep", "stepBack", "stepForward"})
        solution->addAction(action(QLatin1String(name)));
    QMenu* conversion = MakeMenu(modeMenu_, QStringLiteral("Конвертация"), 91);
    QAction* toSymbols = conversion->addAction(QStringLiteral("В символы"));
    toSymbols->setEnabled(false);
    Number(toSymbols, 92);
    conversion->addAction(action(QStringLiteral("toNumbers")));
    conversion->setEnabled(false);
    modeMenu_->addAction(action(QStringLiteral("build")));
    modeMenu_->addAction(action(QStringLiteral("hint")));
    modeMenu_->addSeparator();
    modeMenu_->addAction(action(QStringLiteral("closeFromMode")));
    modeMenu_->menuAction()->setEnabled(false);

    optionsMenu_ = MakeMenu(nullptr, QStringLiteral("&Опции"), 100);
    optionsMenu_->addAction(action(QStringLiteral("clueMonitor")));
    QMenu* pictureMonitor = MakeMenu(optionsMenu_, QStringLiteral("Мониторинг рисунка"), 102);
    for (const char* size : {"3 x 3", "7 x 7", "11 x 11", "21 x 21", "Full"})
        pictureMonitor->addAction(QLatin1String(size));
    pictureMonitor->setEnabled(false);
    QMenu* aids = MakeMenu(optionsMenu_, QStringLiteral("Игра. Помощники"), 103);
    for (const char* name : {"flags", "fragments", "cluePosition", "clueMarking"})
        aids->addAction(action(QLatin1String(name)));
    optionsMenu_->addSeparator();
    optionsMenu_->addAction(action(QStringLiteral("chooseTheme")));
    optionsMenu_->addAction(action(QStringLiteral("background")));
    optionsMenu_->addAction(action(QStringLiteral("scrollBars")));
    toolbarsMenu_ = MakeMenu(optionsMenu_, QStringLiteral("Панели"), 114);
    optionsMenu_->addAction(action(QStringLiteral("settings")));

    windowMenu_ = MakeMenu(nullptr, QStringLiteral("О&кно"), 140);
    QMenu* helpMenu = MakeMenu(windowMenu_, QStringLiteral("Справка"), 141);
    helpMenu->addAction(action(QStringLiteral("help")));
    helpMenu->addAction(action(QStringLiteral("about")));
    copyMenu_ = MakeMenu(windowMenu_, QStringLiteral("Копия"), 144);
    copyMenu_->addAction(action(QStringLiteral("copyOriginal")));
    copyMenu_->addAction(action(QStringLiteral("copyVariant")));
    arrangeMenu_ = MakeMenu(windowMenu_, QStringLiteral("Выстроить..."), 147);
    arrangeMenu_->addAction(action(QStringLiteral("cascade")));
    arrangeMenu_->addAction(action(QStringLiteral("tileHorizontal")));
    arrangeMenu_->addAction(action(QStringLiteral("tileVertical")));
    windowMenu_->addAction(action(QStringLiteral("tasksToggle")));
    windowListSeparator_ = windowMenu_->addSeparator();
    windowGroup_ = new QActionGroup(this);
    windowGroup_->setExclusive(true);
}

QToolBar* TMainForm::MakeToolbar(const char* name, const QString& title, int toggleNumber,
                                 Qt::ToolBarArea area) {
    auto* toolbar = new QToolBar(title, this);
    toolbar->setObjectName(QLatin1String(name));
    addToolBar(area, toolbar);
    toolbars_.push_back(toolbar);

    auto* toggle = new QAction(title, this);
    toolbarsMenu_->addAction(toggle);
    toggle->setObjectName(QLatin1String(name) + QStringLiteral("Toggle"));
    toggle->setCheckable(true);
    toggle->setChecked(true);
    Number(toggle, toggleNumber);
    connect(toggle, &QAction::triggered, this, [this, toolbar](bool show) { ToggleToolbar(toolbar, show); });
    return toolbar;
}

void TMainForm::CreateToolbars() {
    // The menu bar is the first "toolbar" of the list and cannot be hidden.
    auto* menuToggle = new QAction(QStringLiteral("main menu"), this);
    toolbarsMenu_->addAction(menuToggle);
    menuToggle->setCheckable(true);
    menuToggle->setChecked(true);
    menuToggle->setEnabled(false);
    Number(menuToggle, 115);

    QToolBar* fileBar = MakeToolbar("fileBar", QStringLiteral("File and Play"), 116, Qt::TopToolBarArea);
    for (const char* name : {"newTable", "open", "save", "saveAs", "newGame"})
        fileBar->addAction(action(QLatin1String(name)));
    QToolBar* settingsBar =
        MakeToolbar("settingsBar", QStringLiteral("Setting and help"), 117, Qt::TopToolBarArea);
    for (const char* name : {"settings", "help", "about"})
        settingsBar->addAction(action(QLatin1String(name)));
    QToolBar* modesBar = MakeToolbar("modesBar", QStringLiteral("Modes and size"), 118, Qt::TopToolBarArea);
    for (const char* name : {"modeTable", "modePicture", "modeGame", "size"})
        modesBar->addAction(action(QLatin1String(name)));
    addToolBarBreak(Qt::TopToolBarArea);
    QToolBar* runBar = MakeToolbar("runBar", QStringLiteral("Decision"), 119, Qt::TopToolBarArea);
    for (const char* name :
         {"logic", "full", "stepByStep", "stepBack", "stepForward", "hint", "build", "monitor", "stopClear"})
        runBar->addAction(action(QLatin1String(name)));
    QToolBar* convertBar = MakeToolbar("convertBar", QStringLiteral("Converting"), 120, Qt::TopToolBarArea);
    for (const char* name : {"toNumbers", "convert"})
        convertBar->addAction(action(QLatin1String(name)));
    infoBar_ = MakeToolbar("infoBar", QStringLiteral("Info"), 121, Qt::TopToolBarArea);
    infoLabel_ = new QLabel(infoBar_);
    infoLabel_->setObjectName(QStringLiteral("infoLabel"));
    infoLabel_->setMinimumWidth(240);
    infoBar_->addWidget(infoLabel_);
    QToolBar* undoBar = MakeToolbar("undoBar", QStringLiteral("undo"), 122, Qt::TopToolBarArea);
    for (const char* name : {"undo", "redo"})
        undoBar->addAction(action(QLatin1String(name)));
    toolsBar_ = MakeToolbar("toolsBar", QStringLiteral("Tools"), 123, Qt::LeftToolBarArea);
    for (const char* name : {"blackPen", "whitePen"})
        toolsBar_->addAction(action(QLatin1String(name)));
    tasksBar_ = MakeToolbar("tasksBar", QStringLiteral("List of tasks"), 124, Qt::BottomToolBarArea);
    windowTabs_ = new QTabBar(tasksBar_);
    windowTabs_->setObjectName(QStringLiteral("windowTabs"));
    windowTabs_->setExpanding(false);
    windowTabs_->setDocumentMode(true);
    tasksBar_->addWidget(windowTabs_);
    connect(windowTabs_, &QTabBar::currentChanged, this, [this](int index) {
        const std::vector<TPuzzleWindow*> open = windows();
        if (index >= 0 && index < static_cast<int>(open.size()))
            mdiArea_->setActiveSubWindow(open[static_cast<std::size_t>(index)]);
    });
    QToolBar* zoomBar = new QToolBar(QStringLiteral("масштаб и шрифт"), this);
    zoomBar->setObjectName(QStringLiteral("zoomBar"));
    for (const char* name : {"zoomIn", "zoomOut", "fontUp", "fontDown", "fitWindow"})
        zoomBar->addAction(action(QLatin1String(name)));
    addToolBar(Qt::TopToolBarArea, zoomBar);
    zoomBar->hide();

    QAction* tasksToggle = action(QStringLiteral("tasksToggle"));
    connect(tasksToggle, &QAction::triggered, this, [this](bool show) { ToggleToolbar(tasksBar_, show); });
    // Check marks follow the toolbars whatever hid or showed them (a restored layout, the close
    // button of a floating toolbar).
    const auto syncMarks = [this, tasksToggle] {
        for (QToolBar* toolbar : toolbars_) {
            if (QAction* toggle = action(toolbar->objectName() + QStringLiteral("Toggle")))
                toggle->setChecked(!toolbar->isHidden());
        }
        tasksToggle->setChecked(!tasksBar_->isHidden());
    };
    connect(toolbarsMenu_, &QMenu::aboutToShow, this, syncMarks);
    connect(windowMenu_, &QMenu::aboutToShow, this, syncMarks);
}

QMenu* TMainForm::createPopupMenu() {
    auto* popup = new QMenu(this);
    emit toolbarsMenu_->aboutToShow();
    popup->addActions(toolbarsMenu_->actions());
    return popup;
}

int TMainForm::VisibleToolbars() const {
    return static_cast<int>(std::ranges::count_if(toolbars_, [](QToolBar* t) { return !t->isHidden(); }));
}

void TMainForm::ToggleToolbar(QToolBar* toolbar, bool show) {
    // At least one toolbar stays, so that the frame never loses the way back to the others.
    if (!show && !toolbar->isHidden() && VisibleToolbars() < 2) show = true;
    toolbar->setVisible(show);
    if (QAction* toggle = action(toolbar->objectName() + QStringLiteral("Toggle"))) toggle->setChecked(show);
    if (toolbar == tasksBar_) action(QStringLiteral("tasksToggle"))->setChecked(show);
}

QAction* TMainForm::action(const QString& name) const {
    return findChild<QAction*>(name, Qt::FindDirectChildrenOnly);
}

// ---------------------------------------------------------------------------------------------
// Start-up, language and exit

void TMainForm::Start() {
    QStringList problems;
    if (SettingsResult created = CreateSettingsFolders(env_.folders); !created)
        problems << QString::fromStdString(created.what);
    const ShippedFilesResult shipped = InstallShippedFiles(env_.folders);
    for (const std::string& failure : shipped.failures)
        problems << QString::fromStdString(failure);

    ReadSettings();

    // First show: toolbar layout, recent files, folders.
    KeyValueFile toolbarIni;
    toolbarIni.Load(env_.folders.File("toolbar.ini").string());
    if (const std::optional<ToolbarLayout> layout = ReadToolbarLayout(toolbarIni);
        layout && layout->version == kToolbarStateVersion)
        restoreState(QByteArray::fromBase64(QByteArray::fromStdString(layout->state)), kToolbarStateVersion);
    toolsBar_->hide();

    KeyValueFile mruIni;
    mruIni.Load(env_.folders.File("mru.ini").string());
    recent_ = RecentFiles::Read(mruIni);
    RebuildRecentMenu();

    KeyValueFile fileDirIni;
    fileDirIni.Load(env_.folders.File("filedir.ini").string());
    const std::optional<std::string> fileDir = ReadFileDir(fileDirIni);
    if (fileDir && FolderExists(QString::fromStdString(*fileDir)))
        puzzleDir_ = WithSlash(QString::fromStdString(*fileDir));
    else if (FolderExists(FromPath(env_.folders.examplesDir)))
        puzzleDir_ = WithSlash(FromPath(env_.folders.examplesDir));
    else
        puzzleDir_ = WithSlash(QDir::homePath());

    pictureDir_ = WithSlash(FromPath(env_.folders.stylesDir));
    KeyValueFile tunerIni;
    tunerIni.Load(env_.folders.File("tuner.ini").string());
    if (const std::optional<std::string> dir = tunerIni.Get("PictureDir");
        dir && FolderExists(QString::fromStdString(*dir)))
        pictureDir_ = WithSlash(QString::fromStdString(*dir));

    UpdateCommands();
    started_ = true;
    // Not a box: nothing is lost, and a box before the frame shows would only confuse.
    if (!problems.isEmpty()) ShowInfo(problems.join(QStringLiteral("; ")));
}

void TMainForm::ReadSettings() {
    mainIni_.Load(env_.folders.File("main.ini").string());
    settings_ = ReadMainSettings(mainIni_);
    ApplyFrameGeometry();
    action(QStringLiteral("scrollBars"))->setChecked(settings_.scrollBar != 0);
    // toggled() does not fire for an unchanged state, so apply the policy once by hand.
    const Qt::ScrollBarPolicy policy =
        settings_.scrollBar != 0 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    mdiArea_->setHorizontalScrollBarPolicy(policy);
    mdiArea_->setVerticalScrollBarPolicy(policy);
    childMaximized_ = settings_.winStyle != 0;

    const std::string wanted = StartLanguageName(settings_.language, env_.localeName.left(2).toStdString());
    BuildLanguageMenu();
    ChooseLanguage(FindLanguage(messages_.LanguageFiles(), wanted));
}

void TMainForm::ApplyFrameGeometry() {
    if (settings_.FrameMaximized()) {
        setWindowState(Qt::WindowMaximized);
    } else if (settings_.FrameMinimized()) {
        setWindowState(Qt::WindowMinimized);
    } else if (settings_.width && settings_.height) {
        // A damaged size must not give a frame too small to find or too large to handle.
        resize(std::clamp(*settings_.width, 320, 16384), std::clamp(*settings_.height, 240, 16384));
    }
    if (settings_.left && settings_.top) move(*settings_.left, *settings_.top);
}

void TMainForm::BuildLanguageMenu() {
    languageMenu_->clear();
    delete languageGroup_;
    languageGroup_ = new QActionGroup(this);
    languageGroup_->setExclusive(true);

    std::vector<LanguageFile> files = ScanLanguageFolder(env_.folders.languageDir);
    messages_.SetLanguageFiles(files);
    const std::string current = messages_.LanguageName();

    QAction* russian = languageMenu_->addAction(QStringLiteral("Russian"));
    russian->setObjectName(QStringLiteral("language-1"));
    russian->setCheckable(true);
    russian->setChecked(true);
    russian->setActionGroup(languageGroup_);
    connect(russian, &QAction::triggered, this, [this] { ChooseLanguage(kBuiltinLanguage); });

    for (std::size_t i = 0; i < files.size(); ++i) {
        const int index = static_cast<int>(i);
        auto* item = new QAction(QString::fromStdString(files[i].mainMenuName), languageMenu_);
        item->setObjectName(QStringLiteral("language%1").arg(index));
        item->setCheckable(true);
        item->setActionGroup(languageGroup_);
        // Each file goes on top, so the last file comes first.
        languageMenu_->insertAction(languageMenu_->actions().value(0), item);
        if (!current.empty() && files[i].mainMenuName == current) item->setChecked(true);
        const QPixmap flag(FromPath(files[i].FlagPath()));
        if (!flag.isNull())
            item->setIcon(QIcon(flag.scaled(16, 11, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
        connect(item, &QAction::triggered, this, [this, index] { ChooseLanguage(index); });
    }
}

void TMainForm::ChooseLanguage(int index) {
    const LanguageResult result = messages_.ChooseLanguage(index);
    if (!result && result.status != LanguageStatus::NotALanguage) {
        // Nothing changed: the file went away or cannot be read. The menu shows the truth again.
        ShowInfo(QString::fromStdString(result.what));
        BuildLanguageMenu();
        return;
    }
    if (result.status == LanguageStatus::NotALanguage) {
        ShowInfo(QString::fromStdString(result.what));
        BuildLanguageMenu(); // the file is no language any more
    }
    settings_.language = messages_.LanguageName();
    settings_.helpFile = messages_.HelpFile();
    ApplyCaptions();
    const int checked = messages_.IsBuiltin() ? kBuiltinLanguage : index;
    if (QAction* item = languageMenu_->findChild<QAction*>(QStringLiteral("language%1").arg(checked)))
        item->setChecked(true);
}

void TMainForm::TranslateQtDialogs() {
    // Qt's own dialogs and buttons (the file dialogs, Yes / No / Cancel) speak the chosen
    // language too, as far as Qt has a translation for it.
    QString code = QStringLiteral("ru");
    if (!messages_.IsBuiltin()) {
        code.clear();
        const QString name = QString::fromStdString(messages_.LanguageName());
        for (int l = QLocale::C + 1; l <= QLocale::LastLanguage; ++l) {
            const auto language = static_cast<QLocale::Language>(l);
            if (QLocale::languageToString(language).compare(name, Qt::CaseInsensitive) == 0) {
                code = QLocale(language).name().section(QLatin1Char('_'), 0, 0);
                break;
            }
        }
    }
    if (code == qtLanguage_) return;
    qtLanguage_ = code;
    if (qtTranslator_) {
        QCoreApplication::removeTranslator(qtTranslator_);
        delete qtTranslator_;
        qtTranslator_ = nullptr;
    }
    if (code.isEmpty()) return;
    auto* translator = new QTranslator(this);
    if (translator->load(QStringLiteral("qtbase_") + code,
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(translator))
        qtTranslator_ = translator;
    else
        delete translator;
}

void TMainForm::ApplyCaptions() {
    TranslateQtDialogs();
    const bool builtin = messages_.IsBuiltin();
    for (const NumberedCaption& caption : captions_) {
        auto* target = qobject_cast<QAction*>(caption.target.data());
        if (!target) continue;
        // A language file without a number leaves the built-in caption, not "???-".
        const QString text =
            !builtin && messages_.Has(caption.number) ? Message(caption.number) : caption.builtin;
        if (caption.part == CaptionPart::Text)
            target->setText(text);
        else
            target->setToolTip(text);
    }
    setWindowTitle(QString::fromStdString(messages_.Title()));
    if (infoLabel_ && !windows().empty()) {
        if (TPuzzleWindow* window = activeWindow()) ShowModeText(window->document());
    }
    for (TPuzzleWindow* window : windows())
        window->run()->RefreshTexts();
    UpdateRunCommands();
}

QString TMainForm::Message(int number) const {
    return QString::fromStdString(messages_.Message(number));
}

void TMainForm::closeEvent(QCloseEvent* event) {
    closingAll_ = true;
    const std::vector<TPuzzleWindow*> open = windows();
    if (!open.empty()) {
        // One window at a time: each asks its question, and when it has closed it asks the frame
        // to close again. A Cancel anywhere ends the whole close.
        TPuzzleWindow* next = open.front();
        if (!next->document().closing)
            QMetaObject::invokeMethod(
                next, [next] { next->close(); }, Qt::QueuedConnection);
        event->ignore();
        return;
    }
    WriteAllSettings();
    closingAll_ = false;
    event->accept();
}

void TMainForm::WriteAllSettings() {
    QStringList failures;
    const auto note = [&failures](const SettingsResult& result) {
        if (!result) failures << QString::fromStdString(result.what);
    };
    note(CreateSettingsFolders(env_.folders));

    if (isMaximized()) {
        settings_.width = settings_.height = -1;
    } else if (isMinimized()) {
        settings_.width = settings_.height = -2;
    } else {
        settings_.width = width();
        settings_.height = height();
    }
    settings_.left = pos().x();
    settings_.top = pos().y();
    if (settings_.showNew > 0) --settings_.showNew;
    WriteMainSettings(settings_, mainIni_);
    note(mainIni_.Save(env_.folders.File("main.ini").string()));

    KeyValueFile fileDirIni;
    fileDirIni.Load(env_.folders.File("filedir.ini").string());
    WriteFileDir(puzzleDir_.toStdString(), fileDirIni);
    note(fileDirIni.Save(env_.folders.File("filedir.ini").string()));

    note(recent_.Write().Save(env_.folders.File("mru.ini").string()));

    const QByteArray state = saveState(kToolbarStateVersion).toBase64();
    note(WriteToolbarLayout({kToolbarStateVersion, state.toStdString()})
             .Save(env_.folders.File("toolbar.ini").string()));

    if (!failures.isEmpty()) Ask(QMessageBox::Warning, Message(msg::kError), failures.join(QLatin1Char('\n')));
}

// ---------------------------------------------------------------------------------------------
// Windows

TPuzzleWindow* TMainForm::activeWindow() const {
    auto* window = qobject_cast<TPuzzleWindow*>(mdiArea_->currentSubWindow());
    if (window && HoldsWindow(window)) return window;
    const std::vector<TPuzzleWindow*> open = windows();
    return open.empty() ? nullptr : open.back();
}

std::vector<TPuzzleWindow*> TMainForm::windows() const {
    std::vector<TPuzzleWindow*> open;
    for (const QPointer<TPuzzleWindow>& slot : slots_) {
        if (slot) open.push_back(slot.data());
    }
    return open;
}

bool TMainForm::HoldsWindow(const TPuzzleWindow* window) const {
    return std::ranges::any_of(
        slots_, [window](const QPointer<TPuzzleWindow>& slot) { return slot.data() == window; });
}

int TMainForm::FreeSlot() const {
    for (int i = 0; i < kMaxWindows; ++i) {
        if (!slots_[static_cast<std::size_t>(i)]) return i;
    }
    return -1;
}

TPuzzleWindow* TMainForm::Target(TPuzzleWindow* window) const {
    return window ? window : activeWindow();
}

QMessageBox::StandardButton TMainForm::Ask(QMessageBox::Icon icon, const QString& title, const QString& text,
                                           QMessageBox::StandardButtons buttons) {
    return env_.dialogs.message(this, {icon, title, text, buttons});
}

bool TMainForm::RefuseWhileComputing(TPuzzleWindow* window) {
    // A running worker owns the grids: nothing may read or copy them until it has ended.
    const bool computing = window && window->run()->Running();
    if (computing) Ask(QMessageBox::Warning, Message(msg::kActionCancelled), Message(msg::kSolvingTryLater));
    return computing;
}

TPuzzleWindow* TMainForm::CreatePuzzleWindow(std::unique_ptr<PuzzleDocument> doc) {
    const int slot = FreeSlot();
    if (slot < 0) {
        Ask(QMessageBox::Warning, QString(), Message(msg::kTooManyWindows));
        return nullptr;
    }
    auto* form = new TDigitForm(std::move(doc));
    form->setFitToPicture(action(QStringLiteral("fitWindow"))->isChecked());
    // The clue font reduction is the program's: every window starts with it, D and F change it.
    form->setFontReduction(settings_.dxfont);
    connect(form, &TDigitForm::FontReductionChanged, this,
            [this](int reduction) { settings_.dxfont = reduction; });
    auto* window = new TPuzzleWindow(form, slot, messages_);
    slots_[static_cast<std::size_t>(slot)] = window;
    WindowRun* run = window->run();
    connect(run, &WindowRun::Refused, this,
            [this](int title, int text) { Ask(QMessageBox::Warning, Message(title), Message(text)); });
    connect(run, &WindowRun::InfoText, this, [this, window](const QString& text) {
        if (window == activeWindow()) ShowInfo(text);
    });
    connect(run, &WindowRun::CommandsChanged, this, [this, window] {
        if (window == activeWindow()) UpdateRunCommands();
    });
    // The progress of a run gives the information bar back to the mode when it ends.
    connect(run, &WindowRun::RunEnded, this, [this, window] {
        if (window == activeWindow()) ShowModeText(window->document());
    });
    connect(window, &TPuzzleWindow::closeRequested, this, &TMainForm::OnCloseRequested);
    connect(window, &TPuzzleWindow::captionChanged, this, &TMainForm::OnCaptionChanged);
    connect(window, &QObject::destroyed, this, [this] { UpdateCommands(); });

    mdiArea_->addSubWindow(window);
    // Until the window fits itself to its picture it would open at its bare minimum size.
    QSize size = window->sizeHint().expandedTo(QSize(480, 400));
    if (const QSize area = mdiArea_->viewport()->size(); area.width() > 100 && area.height() > 100)
        size = size.boundedTo(area);
    window->resize(size);
    if (childMaximized_)
        window->showMaximized();
    else
        window->show();
    mdiArea_->setActiveSubWindow(window);
    form->RedrawAll();
    ShowModeText(window->document());
    RebuildWindowList();
    UpdateCommands();
    return window;
}

TPuzzleWindow* TMainForm::NewDocument(std::int16_t mode, int captionNumber) {
    const int slot = FreeSlot();
    if (slot < 0) {
        Ask(QMessageBox::Warning, QString(), Message(msg::kTooManyWindows));
        return nullptr;
    }
    auto doc = std::make_unique<PuzzleDocument>();
    CreateDocument(*doc);
    doc->filePath = (Message(captionNumber) + QString::number(slot + 1)).toStdString();
    doc->record.name = doc->filePath;
    doc->mode = mode;
    doc->record.type = mode;
    if (const int cell = PreferredCellSize(settings_, doc->width, doc->height); cell > 0)
        doc->cellSize = static_cast<std::int16_t>(cell);
    return CreatePuzzleWindow(std::move(doc));
}

TPuzzleWindow* TMainForm::NewTable() {
    return NewDocument(ModeTable, msg::kTableName);
}

TPuzzleWindow* TMainForm::NewPicture() {
    return NewDocument(ModePicture, msg::kPictureName);
}

TPuzzleWindow* TMainForm::Open(const QString& givenPath) {
    // Checked first, so that nobody picks a file only to be told that it cannot be shown.
    if (FreeSlot() < 0) {
        Ask(QMessageBox::Warning, QString(), Message(msg::kTooManyWindows));
        return nullptr;
    }
    QString path = givenPath;
    const bool fromDialog = path.isEmpty();
    if (fromDialog) {
        FileDialogRequest request;
        request.title = action(QStringLiteral("open"))->text();
        request.folder = FolderExists(puzzleDir_) ? puzzleDir_ : QString();
        request.filter = kPuzzleFilter;
        request.defaultSuffix = QStringLiteral("tsz");
        path = env_.dialogs.file(this, request);
        if (path.isEmpty()) return nullptr;
    }

    FileSummary summary;
    auto record = std::make_unique<PuzzleRecord>();
    FileResult read = ReadFileSummary(path.toStdString(), summary);
    if (read) read = ReadPuzzleFile(summary, *record);
    if (!read) {
        Ask(QMessageBox::Warning, QStringLiteral("File"), Message(msg::kUnreadableFile));
        return nullptr;
    }
    if (fromDialog) puzzleDir_ = WithSlash(QFileInfo(path).absolutePath());

    auto doc = std::make_unique<PuzzleDocument>();
    record->name = QFileInfo(path).absoluteFilePath().toStdString();
    LoadRecord(*doc, *record, PreferredCellSize(settings_, record->recordWidth, record->recordHeight));
    doc->fileBacked = true;
    // The drawing starts from the stored picture, as entering picture mode does; a save commits
    // the drawing, so without this a picture saved unchanged would come back empty.
    if (doc->mode == ModePicture) doc->WorkGrid = doc->PictureGrid;
    return CreatePuzzleWindow(std::move(doc));
}

TPuzzleWindow* TMainForm::OpenRecent(const QString& path) {
    if (FreeSlot() < 0) {
        // Refused before anything happened, so the entry stays for a later try.
        Ask(QMessageBox::Warning, QString(), Message(msg::kTooManyWindows));
        return nullptr;
    }
    recent_.Remove(path.toStdString());
    RebuildRecentMenu();
    if (!QFileInfo(path).isFile()) return nullptr;
    return Open(path);
}

void TMainForm::OpenFromCommandLine(const QStringList& arguments) {
    const QString path = StartFileFromArguments(arguments);
    if (!path.isEmpty()) Open(path);
}

bool TMainForm::WriteTo(TPuzzleWindow* window, const QString& path) {
    const FileResult written = WriteDocument(window->document(), path.toStdString());
    if (!written) {
        Ask(QMessageBox::Warning, Message(msg::kError),
            Message(msg::kCannotOpenFile) + QStringLiteral("\n") + path + QStringLiteral("\n") +
                QString::fromStdString(written.what));
        return false;
    }
    return true;
}

bool TMainForm::Save(TPuzzleWindow* given) {
    TPuzzleWindow* window = Target(given);
    if (!window || RefuseWhileComputing(window)) return false;
    PuzzleDocument& doc = window->document();
    PrepareRecord(doc, puzzleDir_.toStdString());
    if (!IsAbsolute(doc.record.name) || !IsAbsolute(doc.filePath) || !doc.fileBacked) return SaveAs(window);
    return WriteTo(window, QString::fromStdString(doc.filePath));
}

bool TMainForm::SaveAs(TPuzzleWindow* given) {
    TPuzzleWindow* window = Target(given);
    if (!window || RefuseWhileComputing(window)) return false;
    PuzzleDocument& doc = window->document();
    PrepareRecord(doc, puzzleDir_.toStdString());

    const QString caption = window->caption();
    FileDialogRequest request;
    request.save = true;
    request.title = QStringLiteral("Save '") + caption + QStringLiteral("'");
    request.filter = kPuzzleFilter;
    request.defaultSuffix = QStringLiteral("tsz");
    if (!IsAbsolute(doc.filePath) || !doc.fileBacked) {
        request.folder = puzzleDir_;
        request.fileName = puzzleDir_ + caption;
    } else {
        request.folder = WithSlash(QFileInfo(QString::fromStdString(doc.filePath)).absolutePath());
        request.fileName = request.folder + caption + QStringLiteral(".tsz");
    }
    if (!FolderExists(request.folder)) request.fileName.clear();

    QString path = env_.dialogs.file(this, request);
    if (path.isEmpty()) return false;
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".tsz");
    path = QFileInfo(path).absoluteFilePath();
    if (!WriteTo(window, path)) return false;

    doc.filePath = path.toStdString();
    doc.record.name = doc.filePath;
    doc.fileBacked = true;
    window->UpdateCaption();
    puzzleDir_ = WithSlash(QFileInfo(path).absolutePath());
    return true;
}

TPuzzleWindow* TMainForm::CopyWindow(TPuzzleWindow* given, bool variant) {
    TPuzzleWindow* source = Target(given);
    if (!source || RefuseWhileComputing(source)) return nullptr;
    if (FreeSlot() < 0) {
        Ask(QMessageBox::Warning, QString(), Message(msg::kTooManyWindows));
        return nullptr;
    }
    auto doc = std::make_unique<PuzzleDocument>();
    PuzzleDocument& original = source->document();
    if (variant) {
        const WindowRun* run = source->run();
        if (!run->variantStore() || !CopyVariant(*doc, original, *run->variantStore(), run->variantBrowser()))
            return nullptr;
    } else {
        CopyDocument(*doc, original, false);
    }
    const std::int16_t mode = original.mode;
    doc->mode = mode == ModePicture || mode == ModeGame ? mode : std::int16_t{ModeTable};
    return CreatePuzzleWindow(std::move(doc));
}

QString TMainForm::SaveBitmap(const QImage& image, const QString& caption) {
    FileDialogRequest request;
    request.save = true;
    request.title = QStringLiteral("Save '") + caption + QStringLiteral("'");
    request.folder = FolderExists(puzzleDir_) ? puzzleDir_ : QString();
    request.fileName = request.folder.isEmpty() ? caption + QStringLiteral(".bmp")
                                                : request.folder + caption + QStringLiteral(".bmp");
    request.filter = kBitmapFilter;
    request.defaultSuffix = QStringLiteral("bmp");
    QString path = env_.dialogs.file(this, request);
    if (path.isEmpty()) return {};
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".bmp");
    if (!image.save(path, "BMP")) {
        Ask(QMessageBox::Warning, Message(msg::kError),
            Message(msg::kCannotOpenFile) + QStringLiteral("\n") + path);
        return {};
    }
    return path;
}

bool TMainForm::SaveSolutionBitmap(TPuzzleWindow* given) {
    TPuzzleWindow* window = Target(given);
    if (!window || RefuseWhileComputing(window)) return false;
    PuzzleDocument& doc = window->document();
    PrepareRecord(doc, puzzleDir_.toStdString());
    if (!doc.record.hasPicture) {
        Ask(QMessageBox::Warning, QStringLiteral(" "), Message(msg::kNoPicture));
        return false;
    }
    QImage image(doc.width, doc.height, QImage::Format_Mono);
    image.setColorCount(2);
    image.setColor(0, qRgb(255, 255, 255));
    image.setColor(1, qRgb(0, 0, 0));
    image.fill(0);
    for (int r = 0; r < doc.height; ++r) {
        for (int c = 0; c < doc.width; ++c) {
            if (doc.record.SolutionPicture[static_cast<std::size_t>(CellIndex(r, c))] != 0)
                image.setPixel(c, r, 1);
        }
    }
    return !SaveBitmap(image, window->caption()).isEmpty();
}

bool TMainForm::SaveScreenshot(TPuzzleWindow* given) {
    TPuzzleWindow* window = Target(given);
    if (!window) return false;
    // The three areas at their places, without the window's frame and scroll bars.
    const QImage image = window->form()->PanelImage();
    return !SaveBitmap(image, window->caption()).isEmpty();
}

void TMainForm::OnCloseRequested(TPuzzleWindow* window, bool& accept) {
    PuzzleDocument& doc = window->document();
    const QString caption = window->caption();
    if (!doc.closing && doc.mode != ModeBusy) {
        const QMessageBox::StandardButton answer =
            Ask(QMessageBox::Question,
                Message(msg::kClosing) + QStringLiteral(" '") + caption + QStringLiteral("'"),
                Message(msg::kSavePuzzle) + QStringLiteral(" '") + caption + QStringLiteral(" ' ?"),
                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (answer != QMessageBox::Yes && answer != QMessageBox::No) {
            accept = false;
            closingAll_ = false;
            return;
        }
        doc.saveAction = answer == QMessageBox::Yes ? 2 : 3;
    }
    doc.stopRequested = true;
    doc.closing = true;
    if (window->run()->Running()) {
        // The worker ends at its next stop check; the close is asked again once it has, and
        // then goes through without a second question.
        window->run()->StopRunClick();
        QPointer<TPuzzleWindow> again(window);
        connect(
            window->run(), &WindowRun::RunEnded, this,
            [again] {
                if (again) again->close();
            },
            Qt::SingleShotConnection);
        accept = false;
        return;
    }

    if (doc.saveAction == 2 && !Save(window)) {
        // The user asked for the puzzle to be kept: a save that did not happen (dialog cancelled,
        // disk full) must not throw it away. The window stays, and so does the frame.
        doc.closing = false;
        doc.stopRequested = false;
        doc.saveAction = 0;
        accept = false;
        closingAll_ = false;
        return;
    }

    if (doc.fileBacked && IsAbsolute(doc.filePath)) {
        recent_.Add(doc.filePath);
        RebuildRecentMenu();
    }
    StoreCellSize(settings_, doc.width, doc.height, doc.cellSize);
    mainIni_.SetInt(kCellSizeKeys[static_cast<std::size_t>(CellSizeClass(doc.width, doc.height))],
                    doc.cellSize);
    mainIni_.Save(env_.folders.File("main.ini").string());

    slots_[static_cast<std::size_t>(window->slot())] = nullptr;
    RebuildWindowList();
    UpdateCommands();
    if (closingAll_)
        QMetaObject::invokeMethod(
            this, [this] { close(); }, Qt::QueuedConnection);
}

void TMainForm::OnSubWindowActivated(QMdiSubWindow* subWindow) {
    auto* window = qobject_cast<TPuzzleWindow*>(subWindow);
    if (!window || !HoldsWindow(window)) return;
    childMaximized_ = window->isMaximized();
    ShowModeText(window->document());
    RebuildWindowList();
    UpdateRunCommands();
}

void TMainForm::OnCaptionChanged(TPuzzleWindow* /*window*/) {
    RebuildWindowList();
    UpdateRunCommands();
}

void TMainForm::RebuildWindowList() {
    for (QAction* item : windowGroup_->actions()) {
        windowMenu_->removeAction(item);
        delete item;
    }
    const std::vector<TPuzzleWindow*> open = windows();
    TPuzzleWindow* active = activeWindow();

    QSignalBlocker blockTabs(windowTabs_);
    while (windowTabs_->count() > 0)
        windowTabs_->removeTab(0);
    for (TPuzzleWindow* window : open) {
        auto* item = new QAction(window->caption(), windowGroup_);
        item->setCheckable(true);
        item->setChecked(window == active);
        QPointer<TPuzzleWindow> target(window);
        connect(item, &QAction::triggered, this, [this, target] {
            if (target) mdiArea_->setActiveSubWindow(target);
        });
        windowMenu_->addAction(item);
        const int tab = windowTabs_->addTab(window->caption());
        if (window == active) windowTabs_->setCurrentIndex(tab);
    }
}

void TMainForm::RebuildRecentMenu() {
    recentMenu_->clear();
    int n = 0;
    for (const std::string& entry : recent_.Items()) {
        const QString path = QString::fromStdString(entry);
        QAction* item = recentMenu_->addAction(QStringLiteral("&%1 %2").arg(++n, 0, 36).arg(path));
        item->setData(path);
        connect(item, &QAction::triggered, this, [this, path] { OpenRecent(path); });
    }
    recentMenu_->setEnabled(!recent_.Items().empty());
}

void TMainForm::UpdateCommands() {
    const bool any = !windows().empty();
    for (QAction* command : puzzleCommands_)
        command->setEnabled(any);
    bmpMenu_->setEnabled(any);
    copyMenu_->setEnabled(any);
    arrangeMenu_->setEnabled(any);
    editMenu_->menuAction()->setEnabled(any);
    modeMenu_->menuAction()->setEnabled(any);
    if (!any && started_) ShowInfo(QString());
    UpdateRunCommands();
}

void TMainForm::UpdateRunCommands() {
    TPuzzleWindow* window = activeWindow();
    // Stopping a run is "Отмена"; clearing what a finished run shows is "Очистить".
    const bool running = window && window->run()->Running();
    QAction* stop = action(QStringLiteral("stopClear"));
    stop->setText(Message(running ? msg::kStopRun : msg::kClearResult));
    stop->setIcon(style()->standardIcon(running ? QStyle::SP_BrowserStop : QStyle::SP_DialogResetButton));
    QAction* closeItem = action(QStringLiteral("closeFromMode"));
    if (!window) {
        for (QAction* command : windowCommands_)
            command->setEnabled(false);
        closeItem->setText(Message(37));
        return;
    }
    const WindowRun* run = window->run();
    const PuzzleDocument& doc = window->document();
    const ViewCommandState& state = window->form()->commandState();
    const CommandEnabling on = EnableCommands(doc.mode, state, CommandSetForMode(doc.mode, true));
    const bool browsing = run->variantBrowser().shown && !run->Running();
    const bool walkable = run->StepsWalkable();
    const auto enable = [this](const char* name, bool enabled) {
        action(QLatin1String(name))->setEnabled(enabled);
    };
    for (const char* name : {"zoomIn", "zoomOut", "fontUp", "fontDown"})
        enable(name, true);
    enable("logic", on.logicMenu);
    enable("full", on.fullMenu);
    enable("stepByStep", on.stepMenu);
    enable("stepBack", walkable);
    enable("stepForward", walkable);
    enable("stopClear", state.stopEnabled || run->StepMode());
    enable("nextVariant", browsing);
    enable("previousVariant", browsing);
    enable("copyVariantEdit", browsing);
    enable("copyVariant", browsing);
    enable("closeFromMode", true);
    enable("modeTable", on.modes);
    action(QStringLiteral("modeTable"))->setChecked(doc.mode == ModeTable);
    closeItem->setText(Message(37) + QStringLiteral(" '") + window->caption() + QStringLiteral("'"));
}

namespace {
TDigitForm* FormOf(TPuzzleWindow* window) {
    return window ? window->form() : nullptr;
}
} // namespace

void TMainForm::LogicClick() {
    if (TPuzzleWindow* window = activeWindow(); window && action(QStringLiteral("logic"))->isEnabled())
        window->run()->LogicClick();
}

void TMainForm::FullClick() {
    if (TPuzzleWindow* window = activeWindow(); window && action(QStringLiteral("full"))->isEnabled())
        window->run()->FullClick();
}

void TMainForm::HandClick() {
    if (TPuzzleWindow* window = activeWindow(); window && action(QStringLiteral("stepByStep"))->isEnabled())
        window->run()->HandClick();
}

void TMainForm::HandBackClick() {
    if (TPuzzleWindow* window = activeWindow()) window->run()->HandBackClick();
}

void TMainForm::HandForwardClick() {
    if (TPuzzleWindow* window = activeWindow()) window->run()->HandForwardClick();
}

void TMainForm::StopRunClick() {
    if (TPuzzleWindow* window = activeWindow()) window->run()->StopRunClick();
}

void TMainForm::NextClick() {
    if (TPuzzleWindow* window = activeWindow()) window->run()->NextClick();
}

void TMainForm::PreviousClick() {
    if (TPuzzleWindow* window = activeWindow()) window->run()->PreviousClick();
}

void TMainForm::CopyVariantClick() {
    if (TPuzzleWindow* window = activeWindow(); window && window->run()->variantBrowser().shown)
        CopyWindow(window, true);
}

void TMainForm::ZoomIn() {
    if (TDigitForm* form = FormOf(activeWindow())) form->ZoomPlusButtonClick();
}

void TMainForm::ZoomOut() {
    if (TDigitForm* form = FormOf(activeWindow())) form->ZoomMinusButtonClick();
}

void TMainForm::FontUp() {
    if (TDigitForm* form = FormOf(activeWindow())) form->FontPlusButtonClick();
}

void TMainForm::FontDown() {
    if (TDigitForm* form = FormOf(activeWindow())) form->FontMinusButtonClick();
}

void TMainForm::FitToPicture() {
    const bool on = action(QStringLiteral("fitWindow"))->isChecked();
    for (TPuzzleWindow* window : windows())
        window->form()->setFitToPicture(on);
    if (TDigitForm* form = FormOf(activeWindow()); form && on) form->SizeToPictureButtonClick();
}

void TMainForm::ToTableClick() {
    TPuzzleWindow* window = activeWindow();
    if (!window || window->run()->Running()) return;
    window->run()->StopRunClick(); // a result on show belongs to the mode being left
    if (!ToTable(window->document())) {
        UpdateRunCommands();
        return;
    }
    window->form()->RedrawAll();
    ShowModeText(window->document());
    UpdateRunCommands();
}

void TMainForm::CloseActive() {
    if (TPuzzleWindow* window = activeWindow()) window->close();
}

void TMainForm::ShowModeText(const PuzzleDocument& doc) {
    switch (doc.mode) {
    case ModeTable:
        ShowInfo(Message(msg::kTableEditor));
        break;
    case ModePicture:
        ShowInfo(Message(msg::kPictureEditor));
        break;
    case ModeGame:
        ShowInfo(Message(msg::kGame));
        break;
    default:
        break;
    }
}

void TMainForm::ShowInfo(const QString& text) {
    infoLabel_->setText(text);
}

QString TMainForm::infoText() const {
    return infoLabel_->text();
}

void TMainForm::TileHorizontally() {
    const std::vector<TPuzzleWindow*> open = windows();
    if (open.empty()) return;
    const QRect area = mdiArea_->viewport()->rect();
    const int height = std::max(area.height() / static_cast<int>(open.size()), 1);
    for (std::size_t i = 0; i < open.size(); ++i) {
        open[i]->showNormal();
        open[i]->setGeometry(0, static_cast<int>(i) * height, area.width(), height);
    }
    childMaximized_ = false;
}

void TMainForm::TileVertically() {
    const std::vector<TPuzzleWindow*> open = windows();
    if (open.empty()) return;
    const QRect area = mdiArea_->viewport()->rect();
    const int width = std::max(area.width() / static_cast<int>(open.size()), 1);
    for (std::size_t i = 0; i < open.size(); ++i) {
        open[i]->showNormal();
        open[i]->setGeometry(static_cast<int>(i) * width, 0, width, area.height());
    }
    childMaximized_ = false;
}

void TMainForm::ShowAbout() {
    QDialog box(this);
    box.setObjectName(QStringLiteral("aboutBox"));
    box.setWindowTitle(Message(msg::kAbout));
    auto* layout = new QVBoxLayout(&box);
    auto* title = new QLabel(QString::fromStdString(messages_.ProductName() + messages_.VersionText()), &box);
    title->setObjectName(QStringLiteral("aboutTitle"));
    QFont font = title->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() + 3);
    title->setFont(font);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    auto* lines =
        new QLabel(QStringLiteral("Nonogram workbench\nQt %1").arg(QLatin1String(qVersion())), &box);
    lines->setAlignment(Qt::AlignCenter);
    layout->addWidget(lines);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &box);
    connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    layout->addWidget(buttons);
    box.adjustSize();
    if (const QScreen* screen = this->screen())
        box.move(screen->availableGeometry().center() - box.rect().center());
    env_.dialogs.exec(box);
}

void TMainForm::ShowHelp() {
    const std::string name = messages_.HelpFile();
    if (name.empty()) return;
    for (const fs::path& folder : {env_.folders.dataDir, env_.folders.programDir}) {
        const QString path = FromPath(folder / name);
        if (!folder.empty() && QFileInfo(path).isFile()) {
            QDesktopServices::openUrl(QUrl::fromLocalFile(path));
            return;
        }
    }
}

} // namespace tg
