// The puzzle windows in the frame: creating, closing, activating, listing and tiling them.
#include "app/TMainForm.h"

#include "app/FrameHelpers.h"
#include "app/TPuzzleWindow.h"
#include "app/WindowEditor.h"
#include "app/WindowGame.h"
#include "app/WindowMonitor.h"
#include "app/WindowPictureMonitor.h"
#include "app/WindowRun.h"
#include "model/DocumentOps.h"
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

#include <algorithm>

namespace tg {

using namespace frame;

// Prefers the area's current sub-window, but only when it sits in one of the frame's slots;
// otherwise the last live window in slot order stands in, so a window already released from its
// slot is never treated as active, and null means no puzzle window is open.
TPuzzleWindow* TMainForm::activeWindow() const {
    auto* window = qobject_cast<TPuzzleWindow*>(mdiArea_->currentSubWindow());
    if (window && HoldsWindow(window)) return window;
    const std::vector<TPuzzleWindow*> open = windows();
    return open.empty() ? nullptr : open.back();
}

// Each QPointer slot turns null by itself when its window is destroyed, so windows already gone
// are skipped here without any bookkeeping, and the result keeps slot order.
std::vector<TPuzzleWindow*> TMainForm::windows() const {
    std::vector<TPuzzleWindow*> open;
    for (const QPointer<TPuzzleWindow>& slot : slots_) {
        if (slot) open.push_back(slot.data());
    }
    return open;
}

// A null argument would match any emptied slot, so the callers test for null before asking.
bool TMainForm::HoldsWindow(const TPuzzleWindow* window) const {
    return std::ranges::any_of(
        slots_, [window](const QPointer<TPuzzleWindow>& slot) { return slot.data() == window; });
}

// The lowest empty slot wins, so after closing slot 1 of three the next window takes slot 1 again;
// -1 once all kMaxWindows slots hold live windows.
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

// A null window is never refused; the warning box is shown before true is returned, so callers
// only have to stop.
bool TMainForm::RefuseWhileComputing(TPuzzleWindow* window) {
    // A running worker owns the grids: nothing may read or copy them until it has ended.
    const bool computing = window && window->run()->Running();
    if (computing) Ask(QMessageBox::Warning, Message(msg::kActionCancelled), Message(msg::kSolvingTryLater));
    return computing;
}

// Refuses with a warning and returns null when every slot is taken, dropping the document.
// Otherwise the window is themed, wired to the frame and stored in its slot before it joins the
// area, so HoldsWindow already accepts it when the area activates it.
TPuzzleWindow* TMainForm::CreatePuzzleWindow(std::unique_ptr<PuzzleDocument> doc) {
    const int slot = FreeSlot();
    if (slot < 0) {
        Ask(QMessageBox::Warning, QString(), Message(msg::kTooManyWindows));
        return nullptr;
    }
    // The slot number travels with the window; OnCloseRequested uses it to empty the same slot.
    auto* window = new TPuzzleWindow(std::make_unique<PuzzleSession>(std::move(doc)), slot, messages_);
    TDigitForm* form = window->form();
    ThemeNewWindow(form);
    form->setFitToPicture(action(QStringLiteral("fitWindow"))->isChecked());
    // The clue font reduction is the program's: every window starts with it, D and F change it.
    form->setFontReduction(settings_.dxfont);
    connect(form, &TDigitForm::FontReductionChanged, this, [this](int reduction) {
        settings_.dxfont = reduction;
        OptionsChanged();
    });
    slots_[static_cast<std::size_t>(slot)] = window;
    WindowRun* run = window->run();
    connect(run, &WindowRun::Refused, this,
            [this](int title, int text) { Ask(QMessageBox::Warning, Message(title), Message(text)); });
    // Text and command changes from windows in the background are dropped: only the active window
    // drives the information bar and the command states.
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
    // The new window copies whether the last activated or closed window was maximized.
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

// The free slot is checked here first because its number names the document:
// Message(captionNumber) followed by slot + 1, e.g. slot 2 gives the caption's text plus "3".
// CreatePuzzleWindow then takes the same lowest free slot.
TPuzzleWindow* TMainForm::NewDocument(DocumentMode mode, int captionNumber) {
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
    // A preferred cell size of zero or less keeps the one CreateDocument chose.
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

// Clearing `accept` keeps the window open. The save question is asked once per close; a close that
// is waiting for a run to end comes back here with the step chosen the first time.
void TMainForm::OnCloseRequested(TPuzzleWindow* window, bool& accept) {
    PuzzleSession& session = window->session();
    const PuzzleDocument& doc = window->document();
    const QString caption = window->caption();
    // Asked once: a close that waits for a run to end comes back with its answer.
    CloseStep step = session.Closing() ? session.closeStep() : CloseStep::Discard;
    // A busy document is closed without a question, as a discard.
    if (!session.Closing() && doc.mode != ModeBusy) {
        const QMessageBox::StandardButton answer =
            Ask(QMessageBox::Question,
                Message(msg::kClosing) + QStringLiteral(" '") + caption + QStringLiteral("'"),
                Message(msg::kSavePuzzle) + QStringLiteral(" '") + caption + QStringLiteral(" ' ?"),
                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // Any answer but Yes or No, such as Cancel or closing the box, keeps the window and ends a
        // close-all of the frame.
        if (answer != QMessageBox::Yes && answer != QMessageBox::No) {
            accept = false;
            closingAll_ = false;
            return;
        }
        step = answer == QMessageBox::Yes ? CloseStep::Save : CloseStep::Discard;
    }
    session.BeginClose(step);
    // The step is remembered by BeginClose before the run is stopped, so the repeated close below
    // finds session.Closing() true and skips the question.
    if (window->run()->Running()) {
        // The worker ends at its next stop check; the close is asked again once it has, and
        // then goes through without a second question.
        window->run()->Execute(CommandKind::StopOrClear);
        // The window may be destroyed before the run ends; the guarded pointer then makes the
        // queued close do nothing.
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

    if (step == CloseStep::Save && !Save(window)) {
        // The user asked for the puzzle to be kept: a save that did not happen (dialog cancelled,
        // disk full) must not throw it away. The window stays, and so does the frame.
        session.CancelClose();
        accept = false;
        closingAll_ = false;
        return;
    }

    // Only a puzzle with a real file joins the recent list; a new window's caption-made path is
    // not absolute and is left out.
    if (doc.fileBacked && IsAbsolute(doc.filePath)) {
        recent_.Add(doc.filePath);
        RebuildRecentMenu();
    }
    StoreCellSize(settings_, doc.width, doc.height, doc.cellSize);
    // The next window opens as this one was: maximized or not.
    childMaximized_ = window->isMaximized();
    settings_.winStyle = childMaximized_ ? 1 : 0;
    OptionsChanged();

    // The slot is emptied now, before the window is destroyed, so the list and command rebuild
    // below no longer see it.
    slots_[static_cast<std::size_t>(window->slot())] = nullptr;
    RebuildWindowList();
    UpdateCommands();
    // During a close-all the frame's own close is asked again once this close event has finished,
    // rather than inside it.
    if (closingAll_)
        QMetaObject::invokeMethod(
            this, [this] { close(); }, Qt::QueuedConnection);
}

// Windows not held in a slot, such as one already released by its close, are ignored.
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

// The old window items are deleted, not just removed, since the group owns them; tab signals are
// blocked for the whole rebuild so that removing and adding tabs cannot switch the active window.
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
        // A menu item outlived by its window then does nothing when chosen.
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
        // The accelerator counts in base 36: entries 1 to 9 get digits, the tenth gets "&a", the
        // eleventh "&b".
        QAction* item = recentMenu_->addAction(QStringLiteral("&%1 %2").arg(++n, 0, 36).arg(path));
        item->setData(path);
        connect(item, &QAction::triggered, this, [this, path] { OpenRecent(path); });
    }
    recentMenu_->setEnabled(!recent_.Items().empty());
}

// A command row without an enabled or visible test stays enabled and visible; checked and refresh
// apply only when the row gives them.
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
    // The toolbar is shown or hidden only when picture mode starts or ends, so a toolbar the user
    // hid or showed by hand keeps that state while the mode lasts.
    if (drawing != toolsForPicture_) {
        toolsForPicture_ = drawing;
        toolsBar_->setVisible(drawing);
    }
    // With no window open the information bar is cleared, but not during start-up.
    if (!context.state && started_) ShowInfo(QString());
}

void TMainForm::CloseActive() {
    if (TPuzzleWindow* window = activeWindow()) window->close();
}

// E.g. three windows in a 600-pixel-high viewport get 200 pixels each at y = 0, 200 and 400; a
// height that does not divide evenly leaves the remainder unused at the bottom. showNormal comes
// first because a maximized window would ignore the geometry, and new windows then open
// unmaximized.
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

// Same as TileHorizontally, side by side: the width is shared and never drops below one pixel.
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

} // namespace tg
