// The command table: the menus, toolbars and pop-up menu it builds, and how its commands follow
// the language and the active window.
#include "ShellFixture.h"

#include "app/Commands.h"
#include "app/TPuzzleWindow.h"

#include <QAction>
#include <QActionGroup>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTest>
#include <QToolBar>
#include <QWidgetAction>

using namespace tg;
using namespace tg::test;

namespace {

// Splits a space-separated list from the command tables, dropping empty pieces, so "a  b" gives
// two names.
QStringList Names(const char* items) {
    return QString::fromLatin1(items).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The object names of a menu's items; a submenu's item is named after its menu.
QStringList ItemNames(const QMenu& menu) {
    QStringList names;
    for (const QAction* item : menu.actions()) {
        // Separators carry no name and are left out of the list.
        if (!item->isSeparator()) names << item->objectName();
    }
    return names;
}

} // namespace

// A QtTest class: QTEST_MAIN runs each private slot as one test against a fresh ShellHome.
class CommandsTest : public QObject {
    Q_OBJECT

  private slots:
    void everyItemIsOneNamedActionOfTheTable() {
        ShellHome home;
        auto form = home.Start();

        QSet<QString> names;
        for (const CommandRow& row : CommandRows()) {
            // Commands and menus share one set of names, so a menu may not reuse a command's name
            // or its own.
            QVERIFY2(!names.contains(QLatin1String(row.name)), row.name);
            names.insert(QLatin1String(row.name));
            // Exactly one QAction of the form carries the row's name.
            QCOMPARE(form->findChildren<QAction*>(QLatin1String(row.name)).size(), 1);
        }
        for (const MenuRow& row : MenuRows()) {
            QVERIFY2(!names.contains(QLatin1String(row.name)), row.name);
            names.insert(QLatin1String(row.name));
        }
        // Every name a menu, a toolbar or the pop-up lists is a command or a menu.
        QStringList listed = Names(kMenuBar) + Names(kPopupMenu) + Names(kPopupWindowItems);
        for (const MenuRow& row : MenuRows())
            listed += Names(row.items);
        for (const ToolbarRow& row : ToolbarRows())
            listed += Names(row.items);
        // "-" marks a separator in the item lists; every other name must belong to a command or a
        // menu.
        for (const QString& name : listed)
            QVERIFY2(name == QLatin1String("-") || names.contains(name), qPrintable(name));

        // What the menus and toolbars show is the table's own actions, not copies.
        const auto fromTable = [&](const QAction* item) {
            // Items whose names end in "Toggle" are let through. A submenu item passes when its
            // menu is the form's menu of that name.
            return item->isSeparator() || item->objectName().endsWith(QLatin1String("Toggle")) ||
                   form->action(item->objectName()) == item ||
                   (item->menu() && form->menu(item->objectName()) == item->menu());
        };
        // Walks the whole menu tree with an explicit stack, starting from the menus on the menu
        // bar.
        std::vector<const QMenu*> pending;
        for (const QAction* item : form->menuBar()->actions())
            pending.push_back(item->menu());
        while (!pending.empty()) {
            const QMenu* menu = pending.back();
            pending.pop_back();
            // These two menus are filled with generated items, which are not rows of the table.
            if (menu == form->recentMenu() || menu == form->languageMenu()) continue; // lists of files
            for (const QAction* item : menu->actions()) {
                QVERIFY2(fromTable(item), qPrintable(menu->objectName() + QLatin1Char('/') + item->text()));
                if (item->menu()) pending.push_back(item->menu());
            }
        }
        for (const QToolBar* toolbar : form->findChildren<QToolBar*>()) {
            for (const QAction* item : toolbar->actions()) {
                // Widget actions in toolbars are skipped by this check.
                if (!qobject_cast<const QWidgetAction*>(item))
                    QVERIFY2(fromTable(item),
                             qPrintable(toolbar->objectName() + QLatin1Char('/') + item->text()));
            }
        }
    }

    void zoomItemsFollowTheLanguage() {
        ShellHome home;
        auto form = home.Start();
        const QStringList names = {"zoomIn", "zoomOut", "fontUp", "fontDown", "fitWindow"};
        const auto texts = [&] {
            QStringList shown;
            for (const QString& name : names)
                shown << form->action(name)->text();
            return shown;
        };
        // After ChooseLanguage(-1) the texts are Russian, matching the home's ru_RU locale, so the
        // same actions are retranslated both ways.
        form->ChooseLanguage(0); // English
        QCOMPARE(texts(), (QStringList{"Zoom in", "Zoom out", "Larger font", "Smaller font",
                                       "Fit window to picture"}));
        form->ChooseLanguage(-1);
        QCOMPARE(texts(), (QStringList{"Увеличить масштаб", "Уменьшить масштаб", "Шрифт крупнее",
                                       "Шрифт мельче", "Окно по размеру рисунка"}));
    }

    void popupMenuOffersTheWindowsCommands() {
        ShellHome home;
        auto form = home.Start();
        QMenu bare;
        form->FillPopupMenu(bare);
        // With no puzzle window open, the pop-up offers only the three general menus.
        QCOMPARE(ItemNames(bare), (QStringList{"fileMenu", "optionsMenu", "windowMenu"}));

        QVERIFY(form->NewTable());
        QMenu popup;
        form->FillPopupMenu(popup);
        QCOMPARE(ItemNames(popup),
                 (QStringList{"fileMenu", "optionsMenu", "windowMenu", "editMenu", "modesMenu",
                              "solutionMenu", "conversionMenu", "build", "hint", "closeFromMode"}));
        // The close item names the active window, here the first new table.
        QCOMPARE(form->action(QStringLiteral("closeFromMode"))->text(), QStringLiteral("Закрыть 'Таблица1'"));
        QVERIFY(form->menu(QStringLiteral("solutionMenu"))->menuAction()->isEnabled());
        QVERIFY(form->action(QStringLiteral("logic"))->isEnabled());
    }

    void modeShowsItsSolveCommands() {
        ShellHome home;
        auto form = home.Start();
        QAction* steps = form->action(QStringLiteral("stepByStep"));
        TPuzzleWindow* table = form->NewTable();
        // The step-by-step command is visible for a table and hidden for a picture, and it follows
        // whichever window is active.
        QVERIFY(steps->isVisible());
        QVERIFY(form->NewPicture());
        QVERIFY(!steps->isVisible());
        QVERIFY(form->action(QStringLiteral("logic"))->isVisible());
        QVERIFY(form->action(QStringLiteral("full"))->isVisible());
        form->mdiArea()->setActiveSubWindow(table);
        QVERIFY(steps->isVisible());
    }

    void windowsShowTheProgramsIcon() {
        ShellHome home;
        auto form = home.Start();
        TPuzzleWindow* window = form->NewTable();
        QVERIFY(window);
        // The window icon must have a 16-pixel image and the same icon name as the main form.
        QVERIFY(!window->windowIcon().pixmap(16).isNull());
        QCOMPARE(window->windowIcon().name(), form->windowIcon().name());
        QVERIFY(!form->windowIcon().pixmap(32).isNull());
    }

    void missingGuideIsNamed() {
        QTemporaryDir emptyData;
        // An empty data folder means there is no guide, so help shows exactly one message, whose
        // text ends with the missing "/help" path.
        ShellHome home(QStringLiteral("ru_RU"), emptyData.path());
        auto form = home.Start();
        form->action(QStringLiteral("help"))->trigger();
        QCOMPARE(home.script().messages.size(), std::size_t{1});
        QCOMPARE(home.script().messages[0].title, QStringLiteral("Вызов справки"));
        QVERIFY2(home.script().messages[0].text.endsWith(QStringLiteral("/help")),
                 qPrintable(home.script().messages[0].text));
    }
};

// Builds the application object and runs every slot. The moc include is needed because the
// Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(CommandsTest)
#include "commands.moc"
