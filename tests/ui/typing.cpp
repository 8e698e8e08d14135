// Typing a puzzle in the workbench: the clue editor's panel, undo and redo of the clue tables,
// and the table monitor's flags and replacements.
#include "ShellFixture.h"

#include "app/TPuzzleWindow.h"
#include "app/WindowMonitor.h"
#include "app/WindowRun.h"
#include "dialogs/ClueEditorPanel.h"
#include "edit/ClueLineEdit.h"
#include "model/DocumentOps.h"
#include "model/MessageNumbers.h"
#include "solver/TableMonitor.h"
#include "view/TDigitForm.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QTest>

#include <memory>
#include <vector>

using namespace tg;
using namespace tg::test;

namespace {

// Both clue tables as the editor's box would show each line.
struct Tables {
    QStringList rows, columns;
    bool operator==(const Tables&) const = default;
};

Tables TablesOf(const PuzzleDocument& doc) {
    Tables t;
    for (int r = 0; r < doc.height; ++r)
        t.rows << QString::fromStdString(LineBoxText(doc.RowClues[static_cast<std::size_t>(r)])).simplified();
    for (int c = 0; c < doc.width; ++c)
        t.columns
            << QString::fromStdString(LineBoxText(doc.ColumnClues[static_cast<std::size_t>(c)])).simplified();
    return t;
}

void Trigger(TMainForm& form, const char* name) {
    QAction* command = form.action(QLatin1String(name));
    QVERIFY2(command->isEnabled(), name);
    command->trigger();
}

// What a user types for a line: the numbers with a blank after each (the blank at the end of the
// box brings its own comma).
QString Typed(const QString& line) {
    QString keys;
    for (const QString& number : line.split(QStringLiteral(", "), Qt::SkipEmptyParts))
        keys += number.trimmed() + QLatin1Char(' ');
    return keys;
}

QLineEdit* Box(TPuzzleWindow* window) {
    return window->findChild<ClueEditorPanel*>(QStringLiteral("EditPanel"))->box();
}

// The middle of a clue cell in panel coordinates.
QPoint ClueCellCentre(const TDigitForm& view, bool rows, int line, int position) {
    const ViewLayout& l = view.layout();
    const GridMetrics& m = l.metrics;
    const int half = m.cell / 2;
    return rows ? QPoint(l.rowClues.x + ClueCellStart(m, position) + half,
                         l.rowClues.y + CellStart(m, line) + half)
                : QPoint(l.columnClues.x + CellStart(m, line) + half,
                         l.columnClues.y + ClueCellStart(m, position) + half);
}

} // namespace

class TypingTest : public QObject {
    Q_OBJECT

  private slots:
    // From an empty table to a solved and saved puzzle with the keyboard alone; the history
    // walks back through every line and forward again.
    void typeSolveSaveReopenAndWalkTheHistory() {
        ShellHome home;
        auto form = home.Start();
        form->show();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));

        // The house of the examples, as its clues read.
        TPuzzleWindow* example = form->Open(home.Example(QStringLiteral("01-house.tsz")));
        QVERIFY(example);
        const Tables house = TablesOf(example->document());
        home.script().answers.push_back(QMessageBox::No); // do not save the example
        example->close();
        QTRY_COMPARE(form->windows().size(), std::size_t{0});
        home.script().messages.clear();

        QTest::keyClick(form.get(), Qt::Key_N); // "Таблица"
        QCOMPARE(form->windows().size(), std::size_t{1});
        TPuzzleWindow* window = form->activeWindow();
        PuzzleDocument& doc = window->document();
        // An empty table comes with the editor up on its first row.
        QLineEdit* box = Box(window);
        QTRY_VERIFY(box->isVisible());
        QVERIFY(form->action(QStringLiteral("clueEditor"))->isChecked());
        QVERIFY(!form->action(QStringLiteral("undo"))->isEnabled());

        // A new table is 20 x 20: the house goes into its top left corner, the other lines stay
        // empty. Down walks the rows and then the columns.
        std::vector<Tables> history{TablesOf(doc)};
        const auto typeLines = [&](const QStringList& lines, int count) {
            for (int i = 0; i < count; ++i) {
                const QString line = i < lines.size() ? lines[i] : QString();
                QTest::keyClicks(box, Typed(line));
                QTest::keyClick(box, Qt::Key_Down);
                if (!line.isEmpty()) history.push_back(TablesOf(doc));
            }
        };
        typeLines(house.rows, doc.height);
        QCOMPARE(window->form()->session().editState().editIsRow, false);
        typeLines(house.columns, doc.width);
        QCOMPARE(home.script().Shown(), QStringList{});
        const Tables typed = TablesOf(doc);
        QCOMPARE(typed.rows.mid(0, 10), house.rows);
        QCOMPARE(typed.columns.mid(0, 10), house.columns);
        QCOMPARE(
            window->findChild<QLabel*>(QStringLiteral("SumDigLabel"))->text().section(QLatin1Char(')'), 1),
            QStringLiteral(". %1=%1").arg(doc.rowSum));

        // Undo walks back through every committed line, redo forward again.
        for (int i = static_cast<int>(history.size()) - 2; i >= 0; --i) {
            QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(TablesOf(doc), history[static_cast<std::size_t>(i)]);
        }
        QVERIFY(!form->action(QStringLiteral("undo"))->isEnabled());
        for (std::size_t i = 1; i < history.size(); ++i) {
            QTest::keyClick(box, Qt::Key_Y, Qt::ControlModifier);
            QCOMPARE(TablesOf(doc), history[i]);
        }
        QVERIFY(!form->action(QStringLiteral("redo"))->isEnabled());
        QVERIFY(form->action(QStringLiteral("undo"))->isEnabled());

        // F5 from the box solves; the editor gives way to the run.
        QTest::keyClick(box, Qt::Key_F5);
        QTRY_VERIFY_WITH_TIMEOUT(!window->run()->Running(), 20000);
        QCOMPARE(window->form()->statusPicture(), StatusPicture::Solved);
        QVERIFY(!box->isVisible());

        // Saved and opened again, the clues are those typed.
        const QString path = home.Path(QStringLiteral("typed-house.tsz"));
        home.script().files.push_back(path);
        QVERIFY(form->SaveAs(window));
        TPuzzleWindow* reopened = form->Open(path);
        QVERIFY(reopened);
        QCOMPARE(TablesOf(reopened->document()), typed);
        // The solution found before the save came with it.
        QVERIFY(reopened->document().record.hasPicture);
        QVERIFY(reopened->document().record.SolutionPicture == doc.record.SolutionPicture);
        home.script().answers.push_back(QMessageBox::No);
        reopened->close();
        QTRY_COMPARE(form->windows().size(), std::size_t{1});

        // Undo after the run clears its result and takes the last line back.
        form->mdiArea()->setActiveSubWindow(window);
        Trigger(*form, "undo");
        QVERIFY(!window->run()->ResultShown());
        QCOMPARE(TablesOf(doc), history[history.size() - 2]);
    }

    // A piece that is not a clue, or a line longer than its row, is refused with its message;
    // the table keeps the line and the box keeps the text.
    void refusedLinesKeepTheirText() {
        ShellHome home;
        auto form = home.Start();
        TPuzzleWindow* window = form->NewTable();
        QVERIFY(window);
        QLineEdit* box = Box(window);
        PuzzleDocument& doc = window->document();

        struct Case {
            QString typed;
            QString shown; // title|text
        };
        const std::vector<Case> cases{
            {QStringLiteral("3 0&7"), QStringLiteral("Ошибка ввода символа|Неверная запись: 0&7")},
            {QStringLiteral("10 10"),
             QStringLiteral("Превышение длины ряда|Сумма чисел и символов превышает длину ряда")},
        };
        for (const Case& c : cases) {
            box->clear();
            window->form()->session().SetEditText({});
            home.script().messages.clear();
            QTest::keyClicks(box, c.typed);
            const QString text = box->text();
            QTest::keyClick(box, Qt::Key_Down);
            QCOMPARE(home.script().Shown().join(QLatin1Char('\n')), c.shown);
            QCOMPARE(box->text(), text);
            QCOMPARE(window->form()->session().editState().editLine, 0);
            QCOMPARE(LineTokenCount(doc.RowClues[0]), 0);
            QVERIFY(!form->action(QStringLiteral("undo"))->isEnabled());
        }
        // Letters never reach the box; X comes as a quick key.
        box->clear();
        window->form()->session().SetEditText({});
        QTest::keyClicks(box, QStringLiteral("2ab"));
        QTest::keyClick(box, Qt::Key_X);
        QCOMPARE(box->text(), QStringLiteral("2 X, "));
    }

    // A number that can become "X" shows flag 1, and a right press turns it into "X"; pointing
    // at that "X" shows flag 1 with the number's length, and a right press turns it back.
    void monitorFlagsAndReplaces() {
        ShellHome home;
        auto form = home.Start();
        form->show();
        TPuzzleWindow* window = form->Open(home.Example(QStringLiteral("01-house.tsz")));
        QVERIFY(window);
        PuzzleDocument& doc = window->document();
        TDigitForm* view = window->form();
        form->action(QStringLiteral("clueMonitor"))->trigger();
        QVERIFY(window->monitor()->Checking());

        // A row token the check admits, found by the core check.
        int line = -1, index = -1;
        MonitorCheck check;
        for (int r = 0; r < doc.height && line < 0; ++r)
            for (int i = 0; i < LineTokenCount(doc.RowClues[static_cast<std::size_t>(r)]) && line < 0; ++i)
                if (check.Run(doc, HitRowClues, r, i).flag == MonitorFlag::Admissible) {
                    line = r;
                    index = i;
                }
        QVERIFY(line >= 0);
        const ClueToken number =
            doc.RowClues[static_cast<std::size_t>(line)][static_cast<std::size_t>(index)];
        const int position =
            index + doc.rowClueDepth - LineTokenCount(doc.RowClues[static_cast<std::size_t>(line)]);
        const QPoint at = ClueCellCentre(*view, true, line, position);

        const auto flagFor = [&](ClueToken expected) {
            // Away and back, so that the flag waited for is the new check's.
            view->PanelMouseMove(QPoint(-50, -50));
            QTRY_COMPARE(view->monitorFlagCount(), 0);
            view->PanelMouseMove(at);
            QTRY_VERIFY_WITH_TIMEOUT(view->monitorFlagCount() > 0, 10000);
            QCOMPARE(view->monitorFlag(view->monitorFlagCount() - 1), 1);
            view->PanelMouseDown(at, Qt::RightButton);
            QTRY_COMPARE_WITH_TIMEOUT(
                doc.RowClues[static_cast<std::size_t>(line)][static_cast<std::size_t>(index)], expected,
                10000);
            view->PanelMouseUp(at, Qt::RightButton);
        };
        flagFor(TokenX);
        QVERIFY(form->action(QStringLiteral("undo"))->isEnabled());
        // The replaced token is checked afresh: an "X" of a solvable puzzle has its length.
        flagFor(number);

        // Moving away erases the flags; undo takes the replacements back one by one.
        view->PanelMouseMove(QPoint(-50, -50));
        Trigger(*form, "undo");
        QCOMPARE(doc.RowClues[static_cast<std::size_t>(line)][static_cast<std::size_t>(index)], TokenX);
        Trigger(*form, "undo");
        QCOMPARE(doc.RowClues[static_cast<std::size_t>(line)][static_cast<std::size_t>(index)], number);

        // With the option off the monitor is held.
        form->action(QStringLiteral("clueMonitor"))->trigger();
        QVERIFY(!window->monitor()->Checking());
    }

    // A click on a clue cell takes that line into the editor with the clicked token selected.
    // On a small puzzle the panel moves off every line it edits, the last rows included.
    void panelKeepsOffTheLineItEdits() {
        ShellHome home;
        auto form = home.Start();
        form->show();
        TPuzzleWindow* window = form->Open(QStringLiteral(TG_TEST_DATA "/ui/two-solutions.tsz"));
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        TDigitForm* view = window->form();
        auto* panel = window->findChild<ClueEditorPanel*>(QStringLiteral("EditPanel"));
        for (const bool rows : {true, false})
            for (int line = 0; line < 5; ++line) {
                const QPoint at = ClueCellCentre(*view, rows, line, 0);
                view->PanelMouseDown(at, Qt::LeftButton);
                view->PanelMouseUp(at, Qt::LeftButton);
                QTRY_VERIFY(panel->isVisible());
                QCOMPARE(view->session().editState().editLine, line);
                const QRect band = view->editFrameRect();
                QVERIFY(!band.isEmpty());
                const QRect p = panel->geometry();
                // A row is kept clear across the window; this window is too narrow for the panel
                // to pass a column, so it keeps off the column's clues.
                const bool clear =
                    rows ? p.bottom() < band.top() || p.top() > band.bottom() : !p.intersects(band);
                QVERIFY2(clear, qPrintable(QStringLiteral("%1 %2: panel %3,%4 %5x%6 band %7,%8 %9x%10")
                                               .arg(rows ? "row" : "column")
                                               .arg(line + 1)
                                               .arg(p.x())
                                               .arg(p.y())
                                               .arg(p.width())
                                               .arg(p.height())
                                               .arg(band.x())
                                               .arg(band.y())
                                               .arg(band.width())
                                               .arg(band.height())));
            }
    }

    void clueClickPicksTheLineAndToken() {
        ShellHome home;
        auto form = home.Start();
        form->show();
        TPuzzleWindow* window = form->Open(home.Example(QStringLiteral("01-house.tsz")));
        QVERIFY(window);
        PuzzleDocument& doc = window->document();
        TDigitForm* view = window->form();
        QLineEdit* box = Box(window);
        QVERIFY(!box->isVisible());

        const int column = 2;
        const auto& clue = doc.ColumnClues[static_cast<std::size_t>(column)];
        const int count = LineTokenCount(clue);
        QVERIFY(count >= 1);
        const int position = doc.columnClueDepth - count; // the first token
        const ClueToken first = clue[0];
        view->PanelMouseDown(ClueCellCentre(*view, false, column, position), Qt::LeftButton);
        view->PanelMouseUp(ClueCellCentre(*view, false, column, position), Qt::LeftButton);
        QTRY_VERIFY(box->isVisible());
        QCOMPARE(view->session().editState().editIsRow, false);
        QCOMPARE(view->session().editState().editLine, column);
        QCOMPARE(box->selectedText().trimmed(), QString::number(first));
        QVERIFY(form->action(QStringLiteral("clueEditor"))->isChecked());

        // Alt with an arrow moves the panel; it never leaves the window.
        auto* panel = window->findChild<ClueEditorPanel*>(QStringLiteral("EditPanel"));
        panel->moveBy(-5000, -5000);
        QCOMPARE(panel->pos(), QPoint(0, 0));
        QTest::keyClick(box, Qt::Key_Right, Qt::AltModifier);
        QCOMPARE(panel->pos(), QPoint(kPanelStep, 0));
        panel->moveBy(5000, 5000);
        QVERIFY(view->rect().contains(panel->geometry()));

        // Escape puts the line back and closes the panel.
        QTest::keyClick(box, Qt::Key_Escape);
        QVERIFY(!box->isVisible());
        QCOMPARE(LineTokenCount(doc.ColumnClues[static_cast<std::size_t>(column)]), count);
        QVERIFY(!form->action(QStringLiteral("clueEditor"))->isChecked());
    }
};

QTEST_MAIN(TypingTest)
#include "typing.moc"
