/*
 * Builds the frame around its MDI area at construction, then turns the view, mode, monitor and
 * clipboard commands into calls on the active puzzle window. Most commands look up activeWindow,
 * do nothing without one, and end with UpdateCommands so that menus and toolbars follow any change
 * of mode. Settings changes go into settings_, are pushed to every open window and are saved
 * through OptionsChanged. The information bar shows the mode of the active window or the text a
 * command passes to ShowInfo, and the help and about commands go through the shell environment.
 */
#include "app/TMainForm.h"

#include "app/FrameHelpers.h"
#include "app/ProgramIcon.h"
#include "app/TPuzzleWindow.h"
#include "app/WindowMonitor.h"
#include "app/WindowPictureMonitor.h"
#include "app/WindowRun.h"
#include "dialogs/AboutBox.h"
#include "model/DocumentOps.h"
#include "model/HelpFile.h"
#include "model/MessageNumbers.h"
#include "view/TDigitForm.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QStyle>
#include <QTabBar>
#include <QToolBar>
#include <QUrl>

#include <filesystem>

namespace tg {

using namespace frame;
namespace fs = std::filesystem;

// Start runs last, once every command, menu, toolbar and preset menu exists.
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
    // The pop-up is built afresh for each request and lives only while it is shown.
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

// Disconnecting here keeps the windows, the area and the tab bar from reaching a frame whose
// members are being destroyed.
TMainForm::~TMainForm() {
    // The puzzle windows die with the area after this body has run; none may call back then.
    for (TPuzzleWindow* window : mdiArea_->findChildren<TPuzzleWindow*>())
        window->disconnect(this);
    // The area announces its windows' going as it takes them down, after this frame is gone.
    mdiArea_->disconnect(this);
    windowTabs_->disconnect(this);
}

namespace {
TDigitForm* FormOf(TPuzzleWindow* window) {
    return window ? window->form() : nullptr;
}
} // namespace

// Only when the active window's run is showing its variant browser; the copy then takes the
// variant on show.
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

// The fit setting goes to every window, but only the active one is resized to its picture, and
// only when fitting was turned on.
void TMainForm::FitToPicture() {
    const bool on = action(QStringLiteral("fitWindow"))->isChecked();
    for (TPuzzleWindow* window : windows())
        window->form()->setFitToPicture(on);
    if (TDigitForm* form = FormOf(activeWindow()); form && on) form->SizeToPictureButtonClick();
}

// Refused silently while a run is computing; the mode text changes only when the window really
// entered table mode.
void TMainForm::ToTableClick() {
    TPuzzleWindow* window = activeWindow();
    if (!window || window->run()->Running()) return;
    const bool wasTable = window->document().mode == ModeTable;
    window->run()->Execute(CommandKind::ToTable);
    if (!wasTable && window->document().mode == ModeTable) ShowModeText(window->document());
    UpdateCommands();
}

// Already in picture mode, computing or no window: only the command states are refreshed.
void TMainForm::ToPictureClick() {
    TPuzzleWindow* window = activeWindow();
    if (!window || window->run()->Running() || window->document().mode == ModePicture) {
        UpdateCommands();
        return;
    }
    // Set only for an unknown picture, and passed as the command's last value: 1 for an empty
    // start, 0 otherwise.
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

void TMainForm::Execute(const Command& command) {
    if (TPuzzleWindow* window = activeWindow()) window->run()->Execute(command);
    UpdateCommands();
}

void TMainForm::ClipboardClick(PuzzleSession::ClipboardOp op) {
    if (TPuzzleWindow* window = activeWindow())
        window->run()->Carry(window->session().PictureClipboard(op, clipboard_));
    UpdateCommands();
}

void TMainForm::SetPictureMonitor(bool on) {
    settings_.picmonitor = on ? 1 : 0;
    ShowPictureMonitorChoice();
    OptionsChanged();
}

// Choosing any size also turns the monitor on.
void TMainForm::SetPictureMonitorSize(int size) {
    settings_.picmonwid = size;
    settings_.picmonitor = 1;
    ShowPictureMonitorChoice();
    OptionsChanged();
}

// The check marks of the monitor's commands, and every window's monitor, follow the settings.
void TMainForm::ShowPictureMonitorChoice() {
    // Each size command's object name with its square size; the whole grid has its own value.
    static constexpr std::array<std::pair<const char*, int>, 5> kSizes{
        {{"monitor3", 3},
         {"monitor7", 7},
         {"monitor11", 11},
         {"monitor21", 21},
         {"monitorFull", kPictureMonitorWholeGrid}}};
    for (const auto& [name, size] : kSizes)
        action(QLatin1String(name))->setChecked(settings_.picmonwid == size);
    {
        // Blocking the action's signals stops this check mark change from reaching anything
        // connected to its toggling.
        const QSignalBlocker quiet(action(QStringLiteral("monitor")));
        action(QStringLiteral("monitor"))->setChecked(settings_.picmonitor != 0);
    }
    for (TPuzzleWindow* window : windows())
        window->pictureMonitor()->setOption(settings_.picmonitor != 0, settings_.picmonwid);
}

void TMainForm::SetClueMonitor(bool on) {
    settings_.digmonitor = on ? 1 : 0;
    for (TPuzzleWindow* window : windows())
        window->monitor()->setOption(on);
    OptionsChanged();
}

// Any other mode leaves the bar as it was.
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

// E.g. "a\nb\nc" shows "a (+2)", with all three lines in the tool tip.
void TMainForm::ShowInfo(const QString& text) {
    // The bar keeps one line, so that a file with many notes does not push the windows away; the
    // first note and how many follow are on show, and the tool tip reads whole.
    const qsizetype more = text.count(QLatin1Char('\n'));
    infoLabel_->setText(
        more == 0 ? text : text.section(QLatin1Char('\n'), 0, 0) + QStringLiteral(" (+%1)").arg(more));
    infoLabel_->setToolTip(text);
}

// The label may hold only the first line, so the whole text is read back from the tool tip.
QString TMainForm::infoText() const {
    return infoLabel_->toolTip();
}

void TMainForm::ShowAbout() {
    const std::unique_ptr<QDialog> box =
        MakeAboutBox(this, Message(msg::kAbout),
                     QString::fromStdString(messages_.ProductName() + messages_.VersionText()));
    env_.dialogs.exec(*box);
}

// An empty path means no guide was found; the message then names the help folder under the data
// folder, or under the program folder when no data folder is set.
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
