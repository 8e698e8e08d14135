#include "app/TMainForm.h"

#include "app/CommandLine.h"
#include "app/FrameHelpers.h"
#include "app/ProgramIcon.h"
#include "app/TPuzzleWindow.h"
#include "app/ToolIcons.h"
#include "app/WindowEditor.h"
#include "app/WindowGame.h"
#include "app/WindowMonitor.h"
#include "app/WindowPictureMonitor.h"
#include "app/WindowRun.h"
#include "dialogs/AboutBox.h"
#include "model/DocumentOps.h"
#include "model/HelpFile.h"
#include "model/InputErrorText.h"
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
#include <QStyle>
#include <QTabBar>
#include <QToolBar>
#include <QTranslator>
#include <QUrl>

#include <algorithm>
#include <filesystem>

namespace tg {

using namespace frame;
namespace fs = std::filesystem;

TMainForm::TMainForm(ShellEnvironment environment, QWidget* parent)
    : QMainWindow(parent), env_(std::move(environment)) {
    setObjectName(QStringLiteral("TMainForm"));
    setWindowIcon(ProgramIcon());
    resize(1024, 720);

    mdiArea_ = new QMdiArea(this);
    mdiArea_->setObjectName(QStringLiteral("mdiArea"));
    setCentralWidget(mdiArea_);
    // The background is painted for the area's size: a gradient or a centred picture follows it.
    mdiArea_->viewport()->installEventFilter(this);
    connect(mdiArea_, &QMdiArea::subWindowActivated, this, &TMainForm::OnSubWindowActivated);
    mdiArea_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(mdiArea_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu popup(this);
        FillPopupMenu(popup);
        popup.exec(mdiArea_->mapToGlobal(at));
    });

    BuildCommands();
    BuildMenus();
    BuildToolbars();
    BuildPresetMenus();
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
// Building the frame from the command table

void TMainForm::Number(QAction* target, int number, CaptionPart part) {
    captions_.push_back(
        {target, number, part == CaptionPart::Text ? target->text() : target->toolTip(), part});
}

void TMainForm::BuildCommands() {
    for (const CommandRow& row : CommandRows()) {
        auto* command = new QAction(QString::fromUtf8(row.builtin), this);
        command->setObjectName(QLatin1String(row.name));
        if (*row.key) command->setShortcut(QKeySequence(QLatin1String(row.key)));
        if (row.icon != kNoIcon) command->setIcon(style()->standardIcon(row.icon));
        if (const QIcon drawn = CommandIcon(row.name); !drawn.isNull()) command->setIcon(drawn);
        command->setCheckable(row.check != Check::No);
        command->setChecked(row.check == Check::On);
        // Buttons without a picture show their text, so the hint's number names the text as well.
        if (const int text = row.number != 0 ? row.number : row.hint; text != 0) Number(command, text);
        if (row.hint != 0) Number(command, row.hint, CaptionPart::ToolTip);
        if (row.handler) {
            const CommandHandler handler = row.handler;
            const auto run = [this, handler](bool checked) { handler(*this, checked); };
            if (row.followsCheck)
                connect(command, &QAction::toggled, this, run);
            else
                connect(command, &QAction::triggered, this, run);
        }
        commands_.push_back({command, &row});
    }
}

QAction* TMainForm::Item(const QString& name) const {
    if (QMenu* submenu = menu(name)) return submenu->menuAction();
    return action(name);
}

void TMainForm::AddItems(QWidget* target, const char* items) const {
    for (const QString& name : QString::fromLatin1(items).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (name == QLatin1String("-")) {
            auto* separator = new QAction(target);
            separator->setSeparator(true);
            target->addAction(separator);
        } else if (QAction* item = Item(name)) {
            target->addAction(item);
        }
    }
}

void TMainForm::BuildMenus() {
    // All menus first, so that a menu can name a submenu that comes later in the table.
    for (const MenuRow& row : MenuRows()) {
        auto* built = new QMenu(QString::fromUtf8(row.builtin), this);
        built->setObjectName(QLatin1String(row.name));
        built->menuAction()->setObjectName(QLatin1String(row.name));
        if (row.number != 0) Number(built->menuAction(), row.number);
        menus_.push_back({built, &row});
    }
    for (const auto& [built, row] : menus_)
        AddItems(built, row->items);
    AddItems(menuBar(), kMenuBar);
    languageMenu_ = menu(QStringLiteral("languageMenu"));
    recentMenu_ = menu(QStringLiteral("recentMenu"));
    windowMenu_ = menu(QStringLiteral("windowMenu"));
    toolbarsMenu_ = menu(QStringLiteral("toolbarsMenu"));
    windowGroup_ = new QActionGroup(this);
    windowGroup_->setExclusive(true);
}

void TMainForm::BuildToolbars() {
    for (const ToolbarRow& row : ToolbarRows()) {
        if (row.breakBefore) addToolBarBreak(row.area);
        auto* toolbar = new QToolBar(QString::fromUtf8(row.title), this);
        toolbar->setObjectName(QLatin1String(row.name));
        addToolBar(row.area, toolbar);
        AddItems(toolbar, row.items);
        if (row.toggleNumber == 0) {
            toolbar->hide();
            continue;
        }
        toolbars_.push_back(toolbar);
        auto* toggle = new QAction(toolbar->windowTitle(), this);
        toggle->setObjectName(QLatin1String(row.name) + QStringLiteral("Toggle"));
        toggle->setCheckable(true);
        toggle->setChecked(true);
        Number(toggle, row.toggleNumber);
        toolbarsMenu_->addAction(toggle);
        connect(toggle, &QAction::triggered, this,
                [this, toolbar](bool show) { ToggleToolbar(toolbar, show); });
    }
    infoBar_ = findChild<QToolBar*>(QStringLiteral("infoBar"));
    toolsBar_ = findChild<QToolBar*>(QStringLiteral("toolsBar"));
    tasksBar_ = findChild<QToolBar*>(QStringLiteral("tasksBar"));
    infoLabel_ = new QLabel(infoBar_);
    infoLabel_->setObjectName(QStringLiteral("infoLabel"));
    infoLabel_->setMinimumWidth(240);
    infoBar_->addWidget(infoLabel_);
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

    // Check marks follow the toolbars whatever hid or showed them (a restored layout, the close
    // button of a floating toolbar).
    const auto syncMarks = [this] {
        for (QToolBar* toolbar : toolbars_) {
            if (QAction* toggle = action(toolbar->objectName() + QStringLiteral("Toggle")))
                toggle->setChecked(!toolbar->isHidden());
        }
        action(QStringLiteral("tasksToggle"))->setChecked(!tasksBar_->isHidden());
    };
    connect(toolbarsMenu_, &QMenu::aboutToShow, this, syncMarks);
    connect(windowMenu_, &QMenu::aboutToShow, this, syncMarks);
}

void TMainForm::FillPopupMenu(QMenu& popup) const {
    AddItems(&popup, kPopupMenu);
    if (activeWindow()) {
        popup.addSeparator();
        AddItems(&popup, kPopupWindowItems);
    }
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

void TMainForm::ShowWindowTabs(bool show) {
    ToggleToolbar(tasksBar_, show);
}

void TMainForm::ShowScrollBars(bool show) {
    settings_.scrollBar = show ? 1 : 0;
    const Qt::ScrollBarPolicy policy = show ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    mdiArea_->setHorizontalScrollBarPolicy(policy);
    mdiArea_->setVerticalScrollBarPolicy(policy);
}

QAction* TMainForm::action(const QString& name) const {
    return findChild<QAction*>(name, Qt::FindDirectChildrenOnly);
}

QMenu* TMainForm::menu(const QString& name) const {
    return findChild<QMenu*>(name, Qt::FindDirectChildrenOnly);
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
    ThemeNewWindow(form);
    form->setFitToPicture(action(QStringLiteral("fitWindow"))->isChecked());
    // The clue font reduction is the program's: every window starts with it, D and F change it.
    form->setFontReduction(settings_.dxfont);
    connect(form, &TDigitForm::FontReductionChanged, this, [this](int reduction) {
        settings_.dxfont = reduction;
        OptionsChanged();
    });
    auto* window = new TPuzzleWindow(form, slot, messages_);
    slots_[static_cast<std::size_t>(slot)] = window;
    WindowRun* run = window->run();
    connect(run, &WindowRun::Refused, this,
            [this](int title, int text) { Ask(QMessageBox::Warning, Message(title), Message(text)); });
    connect(run, &WindowRun::InfoText, this, [this, window](const QString& text) {
        if (window == activeWindow()) ShowInfo(text);
    });
    connect(run, &WindowRun::CommandsChanged, this, [this, window] {
        if (window == activeWindow()) UpdateCommands();
    });
    // The progress of a run gives the information bar back to the mode when it ends.
    connect(run, &WindowRun::RunEnded, this, [this, window] {
        if (window == activeWindow()) ShowModeText(window->document());
    });
    connect(window->editor(), &WindowEditor::InputRefused, this,
            [this](const QString& title, const QString& text) { Ask(QMessageBox::Warning, title, text); });
    window->monitor()->setOption(settings_.digmonitor != 0);
    window->pictureMonitor()->setOption(settings_.picmonitor != 0, settings_.picmonwid);
    window->game()->setOptions(AidOptionsOf(settings_));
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
    // A saved game goes on where it was left.
    if (window->document().mode == ModeGame) ToGameClick(window);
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
    // The next window opens as this one was: maximized or not.
    childMaximized_ = window->isMaximized();
    settings_.winStyle = childMaximized_ ? 1 : 0;
    SaveMainSettings();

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
    // Only the active window's monitor follows the pointer.
    for (TPuzzleWindow* other : windows()) {
        other->monitor()->setActive(other == window);
        other->pictureMonitor()->setActive(other == window);
    }
    ShowModeText(window->document());
    RebuildWindowList();
    UpdateCommands();
}

void TMainForm::OnCaptionChanged(TPuzzleWindow* /*window*/) {
    RebuildWindowList();
    UpdateCommands();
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
    const CommandContext context = ContextOf(activeWindow());
    for (const auto& [command, row] : commands_) {
        command->setEnabled(!row->enabled || row->enabled(context));
        command->setVisible(!row->visible || row->visible(context));
        if (row->checked) command->setChecked(row->checked(context));
        if (row->refresh) row->refresh(*command, context, *this);
    }
    for (const auto& [built, row] : menus_) {
        if (row->enabled) built->menuAction()->setEnabled(row->enabled(context));
    }
    // The drawing tools come with picture mode and go with it; in between the user may hide or
    // show them.
    const bool drawing = context.state && context.modeSet.pictureToolbar;
    if (drawing != toolsForPicture_) {
        toolsForPicture_ = drawing;
        toolsBar_->setVisible(drawing);
    }
    if (!context.state && started_) ShowInfo(QString());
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
    const bool wasTable = window->document().mode == ModeTable;
    window->run()->Execute(CommandKind::ToTable);
    if (!wasTable && window->document().mode == ModeTable) ShowModeText(window->document());
    UpdateCommands();
}

void TMainForm::ToPictureClick() {
    TPuzzleWindow* window = activeWindow();
    if (!window || window->run()->Running() || window->document().mode == ModePicture) {
        UpdateCommands();
        return;
    }
    bool empty = false;
    switch (PictureEntryQuestion(window->document())) {
    case msg::kPictureUnknown:
        empty = true;
        if (Ask(QMessageBox::Question, Message(msg::kPictureUnknownTitle), Message(msg::kPictureUnknown),
                QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok) {
            UpdateCommands();
            return;
        }
        break;
    case msg::kSymbolsToNumbers:
        if (Ask(QMessageBox::Question, Message(msg::kSymbolsToNumbersTitle), Message(msg::kSymbolsToNumbers),
                QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok) {
            UpdateCommands();
            return;
        }
        break;
    default:
        break;
    }
    window->run()->Execute(Command{CommandKind::ToPicture, {}, -1, 0, empty ? 1 : 0});
    if (window->document().mode == ModePicture) ShowModeText(window->document());
    UpdateCommands();
}

void TMainForm::PictureCommand(CommandKind kind, int value) {
    if (TPuzzleWindow* window = activeWindow()) window->run()->Execute(Command{kind, {}, -1, 0, value});
    UpdateCommands();
}

void TMainForm::ClipboardClick(PuzzleSession::ClipboardOp op) {
    if (TPuzzleWindow* window = activeWindow())
        window->run()->Carry(window->form()->session().PictureClipboard(op, clipboard_));
    UpdateCommands();
}

void TMainForm::SetPictureMonitor(bool on) {
    settings_.picmonitor = on ? 1 : 0;
    ShowPictureMonitorChoice();
    OptionsChanged();
}

void TMainForm::SetPictureMonitorSize(int size) {
    settings_.picmonwid = size;
    settings_.picmonitor = 1;
    ShowPictureMonitorChoice();
    OptionsChanged();
}

// The check marks of the monitor's commands, and every window's monitor, follow the settings.
void TMainForm::ShowPictureMonitorChoice() {
    static constexpr std::array<std::pair<const char*, int>, 5> kSizes{
        {{"monitor3", 3},
         {"monitor7", 7},
         {"monitor11", 11},
         {"monitor21", 21},
         {"monitorFull", kPictureMonitorWholeGrid}}};
    for (const auto& [name, size] : kSizes)
        action(QLatin1String(name))->setChecked(settings_.picmonwid == size);
    {
        const QSignalBlocker quiet(action(QStringLiteral("monitor")));
        action(QStringLiteral("monitor"))->setChecked(settings_.picmonitor != 0);
    }
    for (TPuzzleWindow* window : windows())
        window->pictureMonitor()->setOption(settings_.picmonitor != 0, settings_.picmonwid);
}

void TMainForm::BuildClick() {
    if (TPuzzleWindow* window = activeWindow()) window->run()->Execute(CommandKind::Build);
    UpdateCommands();
}

void TMainForm::UndoClick() {
    if (TPuzzleWindow* window = activeWindow()) window->run()->Execute(CommandKind::Undo);
}

void TMainForm::RedoClick() {
    if (TPuzzleWindow* window = activeWindow()) window->run()->Execute(CommandKind::Redo);
}

void TMainForm::ShowEditor(bool show) {
    if (TPuzzleWindow* window = activeWindow())
        window->run()->Execute(show ? CommandKind::ShowEditor : CommandKind::CloseEditor);
    UpdateCommands();
}

void TMainForm::SetClueMonitor(bool on) {
    settings_.digmonitor = on ? 1 : 0;
    for (TPuzzleWindow* window : windows())
        window->monitor()->setOption(on);
    OptionsChanged();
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
    // The bar keeps one line, so that a file with many notes does not push the windows away; the
    // first note and how many follow are on show, and the tool tip reads whole.
    const qsizetype more = text.count(QLatin1Char('\n'));
    infoLabel_->setText(
        more == 0 ? text : text.section(QLatin1Char('\n'), 0, 0) + QStringLiteral(" (+%1)").arg(more));
    infoLabel_->setToolTip(text);
}

QString TMainForm::infoText() const {
    return infoLabel_->toolTip();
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
    const std::unique_ptr<QDialog> box =
        MakeAboutBox(this, Message(msg::kAbout),
                     QString::fromStdString(messages_.ProductName() + messages_.VersionText()));
    env_.dialogs.exec(*box);
}

void TMainForm::ShowHelp() {
    // The guide in the interface's language: the built-in Russian has its own, every other
    // language is shown the English one.
    const fs::path path = HelpFilePath(env_.folders, !messages_.IsBuiltin());
    if (path.empty()) {
        const fs::path folder = env_.folders.dataDir.empty() ? env_.folders.programDir : env_.folders.dataDir;
        Ask(QMessageBox::Warning, action(QStringLiteral("help"))->text(),
            Message(msg::kCannotOpenFile) + QStringLiteral("\n") + FromPath(folder / "help"));
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(FromPath(path)));
}

} // namespace tg
