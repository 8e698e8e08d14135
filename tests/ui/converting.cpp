// Converting a puzzle's clues into symbols from the workbench: the preset menus, the worker and
// its end, solving the result by logic, undoing the conversion, and the limited list of large
// puzzles.
#include "ShellFixture.h"

#include "app/TPuzzleWindow.h"
#include "app/WindowConversion.h"
#include "app/WindowRun.h"
#include "model/DocumentOps.h"
#include "view/TDigitForm.h"

#include <QAction>
#include <QMenu>
#include <QTest>

using namespace tg;
using namespace tg::test;

namespace {

bool WaitForConversion(TPuzzleWindow* window) {
    // qWaitFor processes events while it polls, for up to 60 s. A timeout returns false, so the
    // calling QVERIFY fails instead of hanging.
    return QTest::qWaitFor([window] { return !window->conversion()->Running(); }, 60000);
}

bool WaitForRun(TPuzzleWindow* window) {
    // Logic runs get 20 s before the wait gives up.
    return QTest::qWaitFor([window] { return !window->run()->Running(); }, 20000);
}

// The list the conversion submenu shows for the active window, by object name.
QStringList PresetNames(TMainForm& form) {
    QMenu* symbols = form.menu(QStringLiteral("toSymbolsMenu"));
    // Emitted by hand, as opening the menu would emit it, so the items are read for the active
    // window's puzzle.
    emit symbols->aboutToShow();
    QStringList names;
    for (const QAction* item : symbols->actions())
        if (!item->isSeparator() && item->isVisible()) names << item->objectName();
    return names;
}

QAction* Preset(TMainForm& form, const char* name) {
    // Finds a preset by object name among the form's children; returns null when no such preset
    // exists.
    return form.findChild<QAction*>(QLatin1String(name));
}

} // namespace

class ConvertingTest : public QObject {
    Q_OBJECT

  private slots:
    void convertSolveAndUndo() {
        ShellHome home;
        auto form = home.Start();
        TPuzzleWindow* window = form->Open(home.Example(QStringLiteral("01-house.tsz")));
        QVERIFY(window);
        PuzzleDocument& doc = window->document();
        // Copies of the numeric clues, used to show both that the conversion changed them and that
        // undo restores them.
        const ClueTable rows = doc.RowClues, columns = doc.ColumnClues;
        window->conversion()->setSeed(11);

        QAction* preset = Preset(*form, "convConv1"); // "X X"
        QVERIFY(preset);
        preset->trigger();
        QVERIFY(preset->isChecked());
        QVERIFY(WaitForConversion(window));
        TDigitForm* view = window->form();
        QVERIFY2(view->statusText().startsWith(QStringLiteral("Конвертировано: sm-")),
                 qPrintable(view->statusText()));
        QCOMPARE(view->statusPicture(), StatusPicture::Solved);
        QVERIFY(doc.record.symbolCount > 0);
        // At least one of the two clue tables must differ from the original numbers.
        QVERIFY(doc.RowClues != rows || doc.ColumnClues != columns);
        QVERIFY(doc.solutionKnown());

        // The symbolic clues are solved by logic alone, to the same picture.
        form->action(QStringLiteral("stopClear"))->trigger();
        form->action(QStringLiteral("logic"))->trigger();
        QVERIFY(WaitForRun(window));
        QCOMPARE(view->statusPicture(), StatusPicture::Solved);
        // Every filled work cell matches a nonzero cell of the stored solution picture, and every
        // empty one a zero cell.
        for (int r = 0; r < doc.height; ++r)
            for (int c = 0; c < doc.width; ++c)
                QCOMPARE(doc.WorkGrid[CellIndex(r, c)] == WorkFilled,
                         doc.record.SolutionPicture[CellIndex(r, c)] != 0);

        // Ctrl+Z takes the conversion back.
        form->action(QStringLiteral("stopClear"))->trigger();
        QVERIFY(form->action(QStringLiteral("undo"))->isEnabled());
        form->action(QStringLiteral("undo"))->trigger();
        QVERIFY(doc.RowClues == rows);
        QVERIFY(doc.ColumnClues == columns);

        // The checked preset is remembered for the next start.
        home.script().answers.push_back(QMessageBox::No); // the changed puzzle is not saved
        form->close();
        // QTRY_VERIFY polls until the settings file holds the entry for the checked preset.
        QTRY_VERIFY(ShellHome::ReadText(home.Config(QStringLiteral("convert/convmenu.ini")))
                        .contains(QStringLiteral("convmenu=2")));
    }

    // Back to numbers, the status no longer tells of the symbols.
    void toNumbersClearsTheConversionsStatus() {
        ShellHome home;
        auto form = home.Start();
        TPuzzleWindow* window = form->Open(home.Example(QStringLiteral("01-house.tsz")));
        QVERIFY(window);
        window->conversion()->setSeed(11);
        Preset(*form, "convConv1")->trigger();
        QVERIFY(WaitForConversion(window));
        QVERIFY(window->document().record.symbolCount > 0);
        QVERIFY(!window->form()->statusText().isEmpty());
        form->action(QStringLiteral("toNumbers"))->trigger();
        QCOMPARE(window->document().record.symbolCount, 0);
        QCOMPARE(window->form()->statusText(), QString());
    }

    void largePuzzlesGetTheLimitedList() {
        ShellHome home;
        auto form = home.Start();
        QVERIFY(form->Open(home.Example(QStringLiteral("03-mountain-lake-64x64.tsz"))));
        const QStringList large = PresetNames(*form);
        // A 64 x 64 puzzle is offered the limited list, which has no convConv4 entry.
        QVERIFY2(large.contains(QStringLiteral("convlimconvlim2")), qPrintable(large.join(' ')));
        QVERIFY(!large.contains(QStringLiteral("convConv4")));
        QVERIFY(form->Open(home.Example(QStringLiteral("01-house.tsz"))));
        const QStringList small = PresetNames(*form);
        // The small puzzle gets the full list, including the user preset.
        QVERIFY(small.contains(QStringLiteral("convConv4")));
        QVERIFY(small.contains(QStringLiteral("userPreset")));
    }

    void aStopKeepsTheCluesSolvable() {
        ShellHome home;
        auto form = home.Start();
        TPuzzleWindow* window = form->Open(home.Example(QStringLiteral("02-sailboat.tsz")));
        QVERIFY(window);
        window->conversion()->setSeed(5);
        Preset(*form, "convConv8")->trigger(); // "Unlimited"
        // Checked right after the trigger: the unlimited preset is still running, so the stop
        // below lands during the conversion.
        QVERIFY(window->conversion()->Running());
        QVERIFY(!form->action(QStringLiteral("logic"))->isEnabled());
        // While the conversion runs, logic is disabled and the stop command reads "Отмена".
        QCOMPARE(form->action(QStringLiteral("stopClear"))->text(), QStringLiteral("Отмена"));
        form->action(QStringLiteral("stopClear"))->trigger();
        QVERIFY(WaitForConversion(window));
        const QString status = window->form()->statusText();
        // The stop may land before the conversion ends or just after it, so either status is
        // accepted.
        QVERIFY2(status == QStringLiteral("Прервано...") ||
                     status.startsWith(QStringLiteral("Конвертировано")),
                 qPrintable(status));
        // Once idle, the same command turns back into "Очистить".
        QCOMPARE(form->action(QStringLiteral("stopClear"))->text(), QStringLiteral("Очистить"));

        // Whatever the stop left is still solved by logic alone.
        form->action(QStringLiteral("stopClear"))->trigger();
        form->action(QStringLiteral("logic"))->trigger();
        QVERIFY(WaitForRun(window));
        QCOMPARE(window->form()->statusPicture(), StatusPicture::Solved);
    }
};

QTEST_MAIN(ConvertingTest)
#include "converting.moc"
