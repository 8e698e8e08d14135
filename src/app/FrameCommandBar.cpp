// The frame's menus, toolbars and pop-up menu, built from the command table.
#include "app/TMainForm.h"

#include "app/FrameHelpers.h"
#include "app/TPuzzleWindow.h"
#include "app/ToolIcons.h"

#include <QAction>
#include <QActionGroup>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QToolBar>

#include <algorithm>

namespace tg {

using namespace frame;

// Appends a row to captions_ holding the action, the message number, which part it names, and the
// text or tooltip the action holds at this moment, so the action's built-in text must be set
// before this call.
void TMainForm::Number(QAction* target, int number, CaptionPart part) {
    captions_.push_back(
        {target, number, part == CaptionPart::Text ? target->text() : target->toolTip(), part});
}

// Turns each row of the command table into one QAction parented to the frame; its object name is
// the row name, which is how action(), Item() and the menu and toolbar item lists find it later.
void TMainForm::BuildCommands() {
    for (const CommandRow& row : CommandRows()) {
        auto* command = new QAction(QString::fromUtf8(row.builtin), this);
        command->setObjectName(QLatin1String(row.name));
        // Only the first character is tested, so an empty key string means no shortcut; the
        // pointer itself must not be null.
        if (*row.key) command->setShortcut(QKeySequence(QLatin1String(row.key)));
        if (row.icon != kNoIcon) command->setIcon(style()->standardIcon(row.icon));
        // Set after the style icon, so a drawn icon from CommandIcon, when there is one, replaces
        // the standard one.
        if (const QIcon drawn = CommandIcon(row.name); !drawn.isNull()) command->setIcon(drawn);
        command->setCheckable(row.check != Check::No);
        command->setChecked(row.check == Check::On);
        // Buttons without a picture show their text, so the hint's number names the text as well.
        if (const int text = row.number != 0 ? row.number : row.hint; text != 0) Number(command, text);
        // Example: a row with number 0 and hint 57 gets two caption entries, both numbered 57, one
        // for the text and one for the tooltip.
        if (row.hint != 0) Number(command, row.hint, CaptionPart::ToolTip);
        if (row.handler) {
            const CommandHandler handler = row.handler;
            const auto run = [this, handler](bool checked) { handler(*this, checked); };
            // toggled also fires when code calls setChecked, while triggered fires only on user
            // activation, so only followsCheck rows run their handler on programmatic check
            // changes.
            if (row.followsCheck)
                connect(command, &QAction::toggled, this, run);
            else
                connect(command, &QAction::triggered, this, run);
        } else if (row.session != CommandKind::None) {
            // A row with no handler but a session kind sends a fixed Command carrying only its
            // kind and value; a row with neither gets no connection.
            const Command sent{row.session, {}, -1, 0, row.value};
            connect(command, &QAction::triggered, this, [this, sent] { Execute(sent); });
        }
        // Keeps a pointer into the table CommandRows returns, so that table must outlive the
        // frame.
        commands_.push_back({command, &row});
    }
}

QAction* TMainForm::Item(const QString& name) const {
    // A menu wins over an action of the same name, so a menu name in an item list nests that menu
    // as a submenu.
    if (QMenu* submenu = menu(name)) return submenu->menuAction();
    return action(name);
}

void TMainForm::AddItems(QWidget* target, const char* items) const {
    // Items are names separated by spaces; "-" makes a separator owned by the target, and a name
    // that matches nothing is skipped without notice.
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
    // Second pass: every menu now exists, so Item finds submenus whatever their order in the
    // table.
    for (const auto& [built, row] : menus_)
        AddItems(built, row->items);
    AddItems(menuBar(), kMenuBar);
    languageMenu_ = menu(QStringLiteral("languageMenu"));
    recentMenu_ = menu(QStringLiteral("recentMenu"));
    windowMenu_ = menu(QStringLiteral("windowMenu"));
    toolbarsMenu_ = menu(QStringLiteral("toolbarsMenu"));
    // Exclusive: checking one action in this group unchecks the others; the group starts empty
    // here.
    windowGroup_ = new QActionGroup(this);
    windowGroup_->setExclusive(true);
}

// Needs BuildCommands and BuildMenus first: item lists look up actions by name, and each toggle
// goes into toolbarsMenu_.
void TMainForm::BuildToolbars() {
    for (const ToolbarRow& row : ToolbarRows()) {
        if (row.breakBefore) addToolBarBreak(row.area);
        auto* toolbar = new QToolBar(QString::fromUtf8(row.title), this);
        toolbar->setObjectName(QLatin1String(row.name));
        addToolBar(row.area, toolbar);
        AddItems(toolbar, row.items);
        // A row without a toggle number is built but hidden, and stays out of toolbars_, so
        // VisibleToolbars and the check-mark sync ignore it.
        if (row.toggleNumber == 0) {
            toolbar->hide();
            continue;
        }
        toolbars_.push_back(toolbar);
        auto* toggle = new QAction(toolbar->windowTitle(), this);
        // The name "<toolbar>Toggle" is how ToggleToolbar and syncMarks find this action again.
        toggle->setObjectName(QLatin1String(row.name) + QStringLiteral("Toggle"));
        toggle->setCheckable(true);
        toggle->setChecked(true);
        Number(toggle, row.toggleNumber);
        toolbarsMenu_->addAction(toggle);
        // Connected to triggered, not toggled, so setChecked calls from syncMarks and
        // ToggleToolbar do not loop back into ToggleToolbar.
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
    // Tab index and position in windows() are taken to match; -1 (no tabs) or an index past the
    // list does nothing.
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
        // The separate tasksToggle command mirrors the tasks bar as well as its own toolbar
        // toggle.
        action(QStringLiteral("tasksToggle"))->setChecked(!tasksBar_->isHidden());
    };
    connect(toolbarsMenu_, &QMenu::aboutToShow, this, syncMarks);
    connect(windowMenu_, &QMenu::aboutToShow, this, syncMarks);
}

void TMainForm::FillPopupMenu(QMenu& popup) const {
    AddItems(&popup, kPopupMenu);
    // Window items follow a separator and appear only while a puzzle window is active.
    if (activeWindow()) {
        popup.addSeparator();
        AddItems(&popup, kPopupWindowItems);
    }
}

QMenu* TMainForm::createPopupMenu() {
    auto* popup = new QMenu(this);
    // Emitting aboutToShow runs syncMarks first, so the shared toggle actions show the toolbars'
    // current state.
    emit toolbarsMenu_->aboutToShow();
    popup->addActions(toolbarsMenu_->actions());
    return popup;
}

int TMainForm::VisibleToolbars() const {
    // Counts only toolbars with a toggle, so a toolbar hidden by its table row never counts.
    return static_cast<int>(std::ranges::count_if(toolbars_, [](QToolBar* t) { return !t->isHidden(); }));
}

// Example: with one toolbar visible, hiding it gives a count of 1, under 2, so show becomes true
// and the toggle is checked again.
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
    // The setting stores 1 or 0 rather than a bool.
    settings_.scrollBar = show ? 1 : 0;
    const Qt::ScrollBarPolicy policy = show ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    mdiArea_->setHorizontalScrollBarPolicy(policy);
    mdiArea_->setVerticalScrollBarPolicy(policy);
}

QAction* TMainForm::action(const QString& name) const {
    // Direct children only: finds the actions built with the frame as parent, not those owned by
    // menus or toolbars.
    return findChild<QAction*>(name, Qt::FindDirectChildrenOnly);
}

QMenu* TMainForm::menu(const QString& name) const {
    return findChild<QMenu*>(name, Qt::FindDirectChildrenOnly);
}

} // namespace tg
