// Solving from the workbench: the run commands, their results, variants and steps.
#include "ShellFixture.h"

#include "app/TPuzzleWindow.h"
#include "app/WindowRun.h"
#include "solver/Step.h"
#include "view/TDigitForm.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMdiArea>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

using namespace tg;
using namespace tg::test;

namespace {

// Folder of the test puzzles, taken from the TG_TEST_DATA macro at build time; the tests append
// file names to it directly, so it must end with a slash.
const QString kData = QStringLiteral(TG_TEST_DATA "/ui/");

// WorkGrid as rows of '#' (filled), '.' (empty), '?' (unknown) and the step codes as digits.
QStringList Shown(const PuzzleDocument& doc) {
    // Rows run over the height and columns over the width, and each cell is read through
    // CellIndex(r, c). A code that is none of the three markers prints as '0' + code, so a step
    // code of 3 reads as '3'. The tests join the rows into one string to search or count
    // characters across the whole grid.
    QStringList rows;
    for (int r = 0; r < doc.height; ++r) {
        QString row;
        for (int c = 0; c < doc.width; ++c) {
            const int code = doc.WorkGrid[static_cast<std::size_t>(CellIndex(r, c))];
            row += code == WorkUnknown  ? QLatin1Char('?')
                   : code == WorkEmpty  ? QLatin1Char('.')
                   : code == WorkFilled ? QLatin1Char('#')
                                        : QChar(QLatin1Char('0' + code));
        }
        rows << row;
    }
    return rows;
}

// Processes events while it polls, so the worker's results can reach the window. It gives up after
// 20000 ms and returns false, which the callers wrap in QVERIFY.
bool WaitForEnd(TPuzzleWindow* window) {
    return QTest::qWaitFor([window] { return !window->run()->Running(); }, 20000);
}

// Fires a named action of the main form as a menu click would. If the action is disabled, the
// failure is reported with its name and the action is not triggered.
void Trigger(TMainForm& form, const char* name) {
    QAction* command = form.action(QLatin1String(name));
    QVERIFY2(command->isEnabled(), name);
    command->trigger();
}

} // namespace

// Each slot builds its own ShellHome and main form, so no state passes from one test to the next.
// Puzzles come either from the shipped examples through home.Example or from the kData folder.
class SolvingTest : public QObject {
    Q_OBJECT

  private slots:
    // A logic run on the house example must report its level, show the Solved picture, leave no
    // unknown cell, make the solution known and relabel the stop/clear command as the clear
    // command.
    void logicSolutionShowsLevelAndClears() {
        ShellHome home;
        auto form = home.Start();
        TPuzzleWindow* window = form->Open(home.Example(QStringLiteral("01-house.tsz")));
        QVERIFY(window);
        Trigger(*form, "logic");
        QVERIFY(WaitForEnd(window));

        TDigitForm* view = window->form();
        QVERIFY(view->statusText().startsWith(QStringLiteral("Логический.st-")));
        QVERIFY(view->statusText().contains(QStringLiteral(" , уровень- ")));
        QCOMPARE(view->statusPicture(), StatusPicture::Solved);
        // With no '?' left in the joined rows, the logic run decided every cell.
        QVERIFY(!Shown(window->document()).join(QString()).contains(QLatin1Char('?')));
        QVERIFY(window->document().solutionKnown());
        QCOMPARE(form->action(QStringLiteral("stopClear"))->text(), QStringLiteral("Очистить"));

        // The result on show follows the language.
        const QString russian = view->statusText();
        // The tests treat the first entry of the language menu as English and the last as the
        // built-in Russian. Switching back must give exactly the earlier text.
        form->languageMenu()->actions().first()->trigger(); // English
        QVERIFY(view->statusText().startsWith(QStringLiteral("Logical.st-")));
        QVERIFY(view->statusText().contains(QStringLiteral(" , level- ")));
        form->languageMenu()->actions().last()->trigger(); // the built-in Russian
        QCOMPARE(view->statusText(), russian);

        // The same command clears what the run showed.
        Trigger(*form, "stopClear");
        QCOMPARE(view->statusText(), QString());
        // After the clear, the count of '?' must equal width × height (25 for a 5×5 grid), so
        // every cell is unknown again. The command is then disabled because nothing is left to
        // clear.
        QVERIFY(Shown(window->document()).join(QString()).count(QLatin1Char('?')) ==
                window->document().width * window->document().height);
        QVERIFY(!form->action(QStringLiteral("stopClear"))->isEnabled());
    }

    // A right click on the grid must start a solve and must not open the grid's context menu.
    void rightClickOnTheGridSolvesWithoutThePopUpMenu() {
        ShellHome home;
        auto form = home.Start();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        TPuzzleWindow* window = form->Open(home.Example(QStringLiteral("01-house.tsz")));
        QVERIFY(window);
        TDigitForm* view = window->form();
        // A menu that opened would wait in its own loop: a timer notes it and closes it.
        bool menuShown = false;
        // The timer checks for an active popup every 10 ms. Closing the popup keeps the test from
        // hanging in the menu's event loop, and menuShown records that a popup appeared.
        QTimer watch;
        connect(&watch, &QTimer::timeout, [&menuShown] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                menuShown = true;
                popup->close();
            }
        });
        watch.start(10);
        // A right press brings its context-menu event along, as the window system sends it.
        QWidget* grid = view->areaBox(0);
        QTest::mousePress(grid, Qt::RightButton, {}, QPoint(5, 5));
        // QTest's mouse events do not produce a context-menu event, so one is built here with the
        // local and global forms of the same point and sent between the press and the release.
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(5, 5), grid->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(grid, &menuEvent);
        QTest::mouseRelease(grid, Qt::RightButton, {}, QPoint(5, 5));
        // The solve runs in the background, so the Solved picture can only be checked once the run
        // has ended.
        QVERIFY(WaitForEnd(window));
        QCOMPARE(view->statusPicture(), StatusPicture::Solved);
        QVERIFY(!menuShown);
        // Both checks are needed: the timer never saw a popup, and no popup is open now.
        QVERIFY(!QApplication::activePopupWidget());
    }

    // The two-solutions puzzle cannot be decided by logic. Return runs the default solve, which
    // advises a full solution. A second Return clears that result, and Shift+Return runs the full
    // search, which counts 2 variants.
    void enterRunsAndClearsAndShiftEnterSolvesFully() {
        ShellHome home;
        auto form = home.Start();
        TPuzzleWindow* window = form->Open(kData + QStringLiteral("two-solutions.tsz"));
        QVERIFY(window);
        TDigitForm* view = window->form();
        QTest::keyClick(view, Qt::Key_Return);
        QVERIFY(WaitForEnd(window));
        QCOMPARE(view->statusText(), QStringLiteral("Используйте \"Полное решение\""));
        QCOMPARE(view->statusPicture(), StatusPicture::Unsolved);
        QTest::keyClick(view, Qt::Key_Return);
        // The clear takes effect at once, so the text is compared without waiting for a run.
        QCOMPARE(view->statusText(), QString());
        QTest::keyClick(view, Qt::Key_Return, Qt::ShiftModifier);
        QVERIFY(WaitForEnd(window));
        QCOMPARE(view->statusText(), QStringLiteral("Всего вариантов 2"));
    }

    void fullSolutionPagesBetweenTwoVariantsAndCopiesOne() {
        ShellHome home;
        auto form = home.Start();
        // Shown and active, so that the keys go the way a user's do: through the shortcuts.
        form->show();
        // The window must be active and not merely exposed, or the key presses do not reach the
        // actions' shortcuts.
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        TPuzzleWindow* window = form->Open(kData + QStringLiteral("two-solutions.tsz"));
        QVERIFY(window);
        // Focus goes to the digit form so that the key clicks land in the puzzle view.
        window->form()->setFocus();
        // The variant commands stay disabled until a full solution has found variants.
        QVERIFY(!form->action(QStringLiteral("nextVariant"))->isEnabled());
        Trigger(*form, "full");
        QVERIFY(WaitForEnd(window));

        TDigitForm* view = window->form();
        const PuzzleDocument& doc = window->document();
        QCOMPARE(view->statusText(), QStringLiteral("Всего вариантов 2"));
        QVERIFY(view->variantBrowserShown());
        QCOMPARE(view->variantLabel(), QStringLiteral("1"));
        // The first variant must be complete, with no unknown cell.
        const QStringList first = Shown(doc);
        QVERIFY(!first.join(QString()).contains(QLatin1Char('?')));

        // Page Down at the first variant and Page Up at the last change nothing.
        QTest::keyClick(view, Qt::Key_PageDown);
        QCOMPARE(view->variantLabel(), QStringLiteral("1"));
        QTest::keyClick(view, Qt::Key_PageUp);
        // Page Up moves to the higher variant number, so the label goes from 1 to 2 and the grid
        // changes.
        QCOMPARE(view->variantLabel(), QStringLiteral("2"));
        const QStringList second = Shown(doc);
        QVERIFY(second != first);
        // The two 5×5 solutions differ only in their last two rows. The order in which the search
        // finds them is not fixed, so either order is accepted.
        const QStringList a{".###.", ".###.", "##.#.", "...##", "#.##."};
        const QStringList b{".###.", ".###.", "##.#.", "..##.", "#..##"};
        QVERIFY((first == a && second == b) || (first == b && second == a));
        QTest::keyClick(view, Qt::Key_PageUp);
        QCOMPARE(view->variantLabel(), QStringLiteral("2"));
        QTest::keyClick(view, Qt::Key_PageDown);
        // Page Down from variant 2 brings back exactly the rows of variant 1.
        QCOMPARE(Shown(doc), first);

        // A copy of the variant on show carries it as its solution.
        QTest::keyClick(view, Qt::Key_PageUp);
        // Taken from variant 2, the copy opens as a second window. Its SolutionPicture must be
        // nonzero exactly where variant 2 shows '#'.
        Trigger(*form, "copyVariant");
        QCOMPARE(form->windows().size(), std::size_t{2});
        const PuzzleDocument& copy = form->windows().back()->document();
        QVERIFY(copy.solutionKnown());
        // The copy is read with the original's width and height, so it is expected to have the
        // same size.
        for (int r = 0; r < doc.height; ++r)
            for (int c = 0; c < doc.width; ++c)
                QCOMPARE(copy.record.SolutionPicture[static_cast<std::size_t>(CellIndex(r, c))] != 0,
                         second[r][c] == QLatin1Char('#'));
    }

    void stepsWalkForwardAndBack() {
        ShellHome home;
        auto form = home.Start();
        TPuzzleWindow* window = form->Open(home.Example(QStringLiteral("01-house.tsz")));
        QVERIFY(window);
        // Step-by-step mode first prepares its steps in a run. After that run the step label reads
        // 0, and logic stays disabled while step mode lasts.
        Trigger(*form, "stepByStep");
        QVERIFY(WaitForEnd(window));
        TDigitForm* view = window->form();
        const PuzzleDocument& doc = window->document();
        QCOMPARE(view->statusText(), QStringLiteral("Пошаговое решение..."));
        QCOMPARE(view->stepLabel(), QStringLiteral("0"));
        QVERIFY(!form->action(QStringLiteral("logic"))->isEnabled());
        // This snapshot of the grid before any step is drawn is the baseline for the comparisons
        // below.
        const QStringList nothing = Shown(doc);

        // The first press names the step, the second draws its cells.
        Trigger(*form, "stepForward");
        QCOMPARE(view->stepLabel(), QStringLiteral("1"));
        QCOMPARE(Shown(doc), nothing);
        Trigger(*form, "stepForward");
        const QStringList drawn = Shown(doc);
        QVERIFY(drawn != nothing);
        // The drawn step's cells appear as the digits 3 or 4, which are step codes and not the
        // plain filled or empty markers.
        QVERIFY(drawn.join(QString()).contains(QRegularExpression(QStringLiteral("[34]"))));

        // The marker sits beside the step's line while it is shown.
        QVERIFY(view->drawContext().step.shown);
        QVERIFY(view->drawContext().step.applied);

        // Back on the first step clears it and stays there.
        Trigger(*form, "stepBack");
        QCOMPARE(Shown(doc), nothing);
        QCOMPARE(view->stepLabel(), QStringLiteral("1"));

        // Walking to the end shows every cell, then "END".
        for (int n = 0; n < 2 * kMaxSteps && view->stepLabel() != QStringLiteral("END"); ++n)
            form->Execute(Command{CommandKind::StepForward});
        QCOMPARE(view->stepLabel(), QStringLiteral("END"));
        QVERIFY(!Shown(doc).join(QString()).contains(QLatin1Char('?')));

        // Clearing leaves step mode and gives the solve commands back.
        Trigger(*form, "stopClear");
        // The label is empty once step mode is left.
        QCOMPARE(view->stepLabel(), QString());
        QVERIFY(!window->run()->StepMode());
        QVERIFY(form->action(QStringLiteral("logic"))->isEnabled());
    }

    void holdingTheLeftButtonRepeatsSteps() {
        ShellHome home;
        auto form = home.Start();
        TPuzzleWindow* window = form->Open(home.Example(QStringLiteral("02-sailboat.tsz")));
        QVERIFY(window);
        Trigger(*form, "stepByStep");
        QVERIFY(WaitForEnd(window));
        TDigitForm* view = window->form();
        QWidget* grid = view->areaBox(0);
        // handTimer is the run's timer that repeats a step while a mouse button is held.
        QTimer* repeat = window->run()->handTimer();

        QTest::mousePress(grid, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(view->stepLabel(), QStringLiteral("1"));
        // The press acts at once, naming step 1, and starts the repeat with a first delay of 600
        // ms. Once repeating, the interval drops to 300 ms, and a later tick names step 2.
        QVERIFY(repeat->isActive());
        QCOMPARE(repeat->interval(), 600);
        QTRY_COMPARE(view->stepLabel(), QStringLiteral("1")); // the second press draws step 1
        QTRY_VERIFY(repeat->interval() == 300);
        QTRY_COMPARE(view->stepLabel(), QStringLiteral("2"));
        QTest::mouseRelease(grid, Qt::LeftButton, {}, QPoint(5, 5));
        // Releasing the button stops the repeat timer.
        QVERIFY(!repeat->isActive());

        // A right press goes back.
        QTest::mousePress(grid, Qt::RightButton, {}, QPoint(5, 5));
        QTest::mouseRelease(grid, Qt::RightButton, {}, QPoint(5, 5));
        // One right click takes the label from 2 back to 1.
        QCOMPARE(view->stepLabel(), QStringLiteral("1"));
    }

    void pictureWindowSolvesAndSwitchesToTable() {
        ShellHome home;
        auto form = home.Start();
        TPuzzleWindow* window = form->Open(home.Example(QStringLiteral("04-heart-picture.tsz")));
        QVERIFY(window);
        PuzzleDocument& doc = window->document();
        // This example opens in picture mode.
        QCOMPARE(doc.mode, std::int16_t{ModePicture});
        // In picture mode the grid holds the drawing, so this snapshot is what clearing must
        // restore.
        const QStringList picture = Shown(doc);
        Trigger(*form, "logic");
        QVERIFY(WaitForEnd(window));
        QCOMPARE(window->form()->statusPicture(), StatusPicture::Solved);
        // With empty cells dropped from the solved grid and unknown cells dropped from the
        // drawing, the filled cells must match in order. For example, a solved row ".##." and a
        // drawn row "?##?" both reduce to "##".
        QCOMPARE(Shown(doc).join(QString()).remove(QLatin1Char('.')),
                 picture.join(QString()).remove(QLatin1Char('?')));
        // Clearing in picture mode gives the drawing back.
        Trigger(*form, "stopClear");
        QCOMPARE(Shown(doc), picture);

        Trigger(*form, "modeTable");
        // Table mode changes both the document's mode and the record's type, and no cell stays
        // filled.
        QCOMPARE(doc.mode, std::int16_t{ModeTable});
        QCOMPARE(doc.record.type, std::int16_t{ModeTable});
        QVERIFY(!Shown(doc).join(QString()).contains(QLatin1Char('#')));
        QCOMPARE(form->infoText(), QStringLiteral("Таблица. Редактор чисел и символов"));
        QVERIFY(form->action(QStringLiteral("modeTable"))->isChecked());
    }

    void refusedRunsShowTheirMessage() {
        ShellHome home;
        auto form = home.Start();
        // A new table is empty, so the logic command is refused and no run starts.
        TPuzzleWindow* window = form->NewTable();
        Trigger(*form, "logic");
        QVERIFY(!window->run()->Running());
        // The script records each message as one string, with '|' between its two parts.
        QCOMPARE(home.script().Shown(), QStringList{QStringLiteral("Таблица пустая|Заполните таблицу")});
        QCOMPARE(window->form()->statusText(), QString());
    }

    void longSearchKeepsTheWindowAliveAndStops() {
        ShellHome home;
        auto form = home.Start();
        TPuzzleWindow* window = form->Open(kData + QStringLiteral("long-search-60x60.tsz"));
        QVERIFY(window);
        Trigger(*form, "full");
        // No wait here: right after the trigger the 60×60 search is still running, the stop/clear
        // command reads as cancel, and logic is disabled.
        QVERIFY(window->run()->Running());
        QCOMPARE(form->action(QStringLiteral("stopClear"))->text(), QStringLiteral("Отмена"));
        QVERIFY(!form->action(QStringLiteral("logic"))->isEnabled());

        // The interface thread keeps turning: a timer fires again and again during the search.
        int ticks = 0;
        QTimer pulse;
        connect(&pulse, &QTimer::timeout, [&ticks] { ++ticks; });
        // Ticking every 10 ms for 500 ms gives about 50 ticks. Requiring only 5 allows for a
        // loaded machine and still proves that the interface thread is not blocked by the search.
        pulse.start(10);
        QTest::qWait(500);
        QVERIFY(window->run()->Running());
        QVERIFY2(ticks >= 5, qPrintable(QString::number(ticks))); // 50 on an idle machine

        // Saving now is refused: the worker owns the grids.
        QVERIFY(!form->Save(window));
        // The refusal is reported as the last message the script saw.
        QCOMPARE(home.script().Shown().last(),
                 QStringLiteral("Действие отменено|Идет решение задачи. Повторите позже..."));

        QTest::keyClick(window->form(), Qt::Key_Escape); // stops, does not close
        QVERIFY(WaitForEnd(window));
        // Escape leaves the window open, so one window remains.
        QCOMPARE(form->windows().size(), std::size_t{1});
        QVERIFY(window->form()->statusText().startsWith(QStringLiteral("Прервано...")));
        QCOMPARE(window->form()->statusPicture(), StatusPicture::Stopped);
        // After the stop, the status reads as interrupted with the Stopped picture, and logic is
        // enabled again.
        QVERIFY(form->action(QStringLiteral("logic"))->isEnabled());
    }

    void closingDuringARunWaitsForTheWorker() {
        ShellHome home;
        auto form = home.Start();
        TPuzzleWindow* window = form->Open(kData + QStringLiteral("long-search-60x60.tsz"));
        QVERIFY(window);
        Trigger(*form, "full");
        QTest::qWait(50);
        // The single question the close asks is answered No.
        home.script().answers = {QMessageBox::No};
        window->close();
        // The window only goes away once the worker has ended, so the count is polled for up to 20
        // s.
        QTRY_COMPARE_WITH_TIMEOUT(form->windows().size(), std::size_t{0}, 20000);
        QCOMPARE(home.script().messages.size(), std::size_t{1}); // asked once
    }

    // Closing the main form during a run must stop the run, close every puzzle window and write
    // main.ini into the configuration folder.
    void exitDuringARunStopsItAndWritesTheSettings() {
        ShellHome home;
        auto form = home.Start();
        form->show();
        TPuzzleWindow* window = form->Open(kData + QStringLiteral("long-search-60x60.tsz"));
        QVERIFY(window);
        Trigger(*form, "full");
        home.script().answers = {QMessageBox::No};
        form->close();
        // The form hides only after the worker has ended, so the check is polled for up to 20 s.
        QTRY_VERIFY_WITH_TIMEOUT(!form->isVisible(), 20000);
        QVERIFY(form->windows().empty());
        QVERIFY(QFileInfo(home.Config(QStringLiteral("main.ini"))).isFile());
    }
};

QTEST_MAIN(SolvingTest)
#include "solving.moc"
