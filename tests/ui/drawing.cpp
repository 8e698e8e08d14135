// Drawing a puzzle in the workbench: the tools on the grid, the clues that follow the picture,
// undo and redo, the block clipboard between windows and the way back to table mode.
#include "ShellFixture.h"

#include "app/TPuzzleWindow.h"
#include "app/WindowBuild.h"
#include "app/WindowRun.h"
#include "edit/ClueLineEdit.h"
#include "model/DocumentOps.h"
#include "model/MessageNumbers.h"
#include "view/TDigitForm.h"

#include <QAction>
#include <QMdiArea>
#include <QTest>
#include <QToolBar>

#include <utility>

using namespace tg;
using namespace tg::test;

namespace {

QString RowClue(const PuzzleDocument& doc, int row) {
    return QString::fromStdString(LineBoxText(doc.RowClues[static_cast<std::size_t>(row)]))
        .remove(QLatin1Char(','))
        .simplified();
}

void Trigger(TMainForm& form, const char* name) {
    QAction* command = form.action(QLatin1String(name));
    QVERIFY2(command && command->isEnabled(), name);
    command->trigger();
}

QPoint CellCentre(const TDigitForm& view, int row, int column) {
    const ViewLayout& l = view.layout();
    const GridMetrics& m = l.metrics;
    return {l.grid.x + CellStart(m, column) + m.cell / 2, l.grid.y + CellStart(m, row) + m.cell / 2};
}

// A left-button drag from one cell to another, through the cell in between.
void Drag(TDigitForm& view, int row0, int column0, int row1, int column1) {
    view.PanelMouseDown(CellCentre(view, row0, column0), Qt::LeftButton);
    view.PanelMouseMove(CellCentre(view, (row0 + row1) / 2, (column0 + column1) / 2));
    view.PanelMouseMove(CellCentre(view, row1, column1));
    view.PanelMouseUp(CellCentre(view, row1, column1), Qt::LeftButton);
}

} // namespace

class DrawingTest : public QObject {
    Q_OBJECT

  private slots:
    void drawUndoCopyPasteAndSolve() {
        ShellHome home;
        auto form = home.Start();
        form->show();
        TPuzzleWindow* window = form->NewPicture();
        QVERIFY(window);
        PuzzleDocument& doc = window->document();
        TDigitForm& view = *window->form();
        QCOMPARE(doc.mode, std::int16_t{ModePicture});
        QVERIFY(form->findChild<QToolBar*>(QStringLiteral("toolsBar"))->isVisible());
        QVERIFY(form->action(QStringLiteral("ppen"))->isChecked());

        // A line, a filled rectangle: the clues follow at once.
        Trigger(*form, "pline");
        Drag(view, 2, 2, 2, 8);
        QCOMPARE(RowClue(doc, 2), QStringLiteral("7"));
        Trigger(*form, "pfillrect");
        Drag(view, 7, 3, 5, 1); // dragged up and to the left
        for (int row = 5; row <= 7; ++row)
            QCOMPARE(RowClue(doc, row), QStringLiteral("3"));

        // Flood fill of the white background makes everything black; undo and redo walk it.
        Trigger(*form, "pfill");
        view.PanelMouseDown(CellCentre(view, 15, 15), Qt::LeftButton);
        view.PanelMouseUp(CellCentre(view, 15, 15), Qt::LeftButton);
        QCOMPARE(RowClue(doc, 6), QStringLiteral("20"));
        Trigger(*form, "undo");
        QCOMPARE(RowClue(doc, 6), QStringLiteral("3"));
        QCOMPARE(RowClue(doc, 15), QString());
        Trigger(*form, "redo");
        QCOMPARE(RowClue(doc, 6), QStringLiteral("20"));
        Trigger(*form, "undo");

        // The rectangle, selected and copied, pastes into a second window.
        Trigger(*form, "pselect");
        Drag(view, 5, 1, 7, 3);
        QVERIFY(form->action(QStringLiteral("copy"))->isEnabled());
        Trigger(*form, "copy");
        TPuzzleWindow* second = form->NewPicture();
        QVERIFY(second);
        Trigger(*form, "paste");
        Trigger(*form, "ppen"); // choosing a tool puts the block down
        PuzzleDocument& pasted = second->document();
        for (int row = 0; row <= 2; ++row)
            QCOMPARE(RowClue(pasted, row), QStringLiteral("3"));
        QCOMPARE(RowClue(pasted, 3), QString());

        // In table mode the drawing is the puzzle, and logic solves it.
        Trigger(*form, "modeTable");
        QCOMPARE(pasted.mode, std::int16_t{ModeTable});
        QVERIFY(pasted.solutionKnown());
        QVERIFY(!form->findChild<QToolBar*>(QStringLiteral("toolsBar"))->isVisible());
        Trigger(*form, "logic");
        QTRY_VERIFY_WITH_TIMEOUT(!second->run()->Running(), 20000);
        QCOMPARE(second->form()->statusPicture(), StatusPicture::Solved);

        // Back to the picture: the solved drawing comes back without a question.
        Trigger(*form, "modePicture");
        QCOMPARE(pasted.mode, std::int16_t{ModePicture});
        QVERIFY(home.script().messages.empty());
        QCOMPARE(RowClue(pasted, 1), QStringLiteral("3"));
    }

    // With the monitor on, moving over the grid marks the cells around the pointer; a stroke
    // erases the marks, which come back for the new picture.
    void pictureMonitorMarksTheSquare() {
        ShellHome home;
        auto form = home.Start();
        form->show();
        TPuzzleWindow* window = form->Open(home.Example(QStringLiteral("04-heart-picture.tsz")));
        QVERIFY(window);
        TDigitForm& view = *window->form();
        QCOMPARE(window->document().mode, std::int16_t{ModePicture});
        Trigger(*form, "monitor3");
        QVERIFY(form->action(QStringLiteral("monitor"))->isChecked());

        view.PanelMouseMove(CellCentre(view, 4, 4));
        QTRY_COMPARE_WITH_TIMEOUT(view.pictureMarks().size(), std::size_t{9}, 20000);
        for (const PictureMarkAt& mark : view.pictureMarks())
            QVERIFY(mark.row >= 3 && mark.row <= 5 && mark.column >= 3 && mark.column <= 5);

        view.PanelMouseDown(CellCentre(view, 4, 4), Qt::LeftButton);
        view.PanelMouseUp(CellCentre(view, 4, 4), Qt::LeftButton);
        view.PanelMouseMove(CellCentre(view, 4, 5));
        QTRY_COMPARE_WITH_TIMEOUT(view.pictureMarks().size(), std::size_t{9}, 20000);

        // Switched off, the marks go.
        form->action(QStringLiteral("monitor"))->trigger();
        view.PanelMouseMove(CellCentre(view, 5, 5));
        QTRY_VERIFY_WITH_TIMEOUT(view.pictureMarks().empty(), 20000);
    }

    // Ctrl+B makes an ambiguous picture logical: the added cells wait, a right click keeps them
    // and solves, and logic solves the result.
    void buildMakesThePictureLogical() {
        ShellHome home;
        auto form = home.Start();
        form->show();
        TPuzzleWindow* window = form->NewPicture();
        QVERIFY(window);
        PuzzleDocument& doc = window->document();
        TDigitForm& view = *window->form();
        // A 2 x 2 diagonal pair: two solutions, so logic alone cannot decide it.
        for (const auto& [row, column] : {std::pair{5, 5}, std::pair{6, 6}}) {
            view.PanelMouseDown(CellCentre(view, row, column), Qt::LeftButton);
            view.PanelMouseUp(CellCentre(view, row, column), Qt::LeftButton);
        }
        const CellGrid start = doc.PictureGrid;
        Trigger(*form, "build");
        QCOMPARE(view.statusText(), QLatin1Char(' ') + form->Message(msg::kBuilding));
        QCOMPARE(form->action(QStringLiteral("stopClear"))->text(), form->Message(msg::kStopRun));
        QVERIFY(!form->action(QStringLiteral("logic"))->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(!window->build()->Running(), 60000);
        QCOMPARE(view.statusText(), form->Message(msg::kBuilt));
        QVERIFY(view.commandState().buildPending);
        // The stop command now drops what the build added: it is still "Отмена".
        QCOMPARE(form->action(QStringLiteral("stopClear"))->text(), form->Message(msg::kStopRun));
        int pending = 0;
        for (int r = 0; r < doc.height; ++r)
            for (int c = 0; c < doc.width; ++c)
                pending += doc.WorkGrid[static_cast<std::size_t>(CellIndex(r, c))] == 4;
        QVERIFY(pending > 0);

        // A right click keeps the added cells and solves by logic.
        view.PanelMouseDown(CellCentre(view, 0, 0), Qt::RightButton);
        view.PanelMouseUp(CellCentre(view, 0, 0), Qt::RightButton);
        QVERIFY(!view.commandState().buildPending);
        for (int r = 0; r < doc.height; ++r)
            for (int c = 0; c < doc.width; ++c)
                if (start[static_cast<std::size_t>(CellIndex(r, c))] != 0)
                    QVERIFY(doc.PictureGrid[static_cast<std::size_t>(CellIndex(r, c))] != 0);
        Trigger(*form, "logic");
        QTRY_VERIFY_WITH_TIMEOUT(!window->run()->Running(), 20000);
        QCOMPARE(view.statusPicture(), StatusPicture::Solved);
    }

    // A dropped build puts the picture back as it was drawn.
    void stopDropsWhatTheBuildAdded() {
        ShellHome home;
        auto form = home.Start();
        form->show();
        TPuzzleWindow* window = form->NewPicture();
        QVERIFY(window);
        PuzzleDocument& doc = window->document();
        TDigitForm& view = *window->form();
        for (const auto& [row, column] : {std::pair{2, 2}, std::pair{3, 3}}) {
            view.PanelMouseDown(CellCentre(view, row, column), Qt::LeftButton);
            view.PanelMouseUp(CellCentre(view, row, column), Qt::LeftButton);
        }
        const CellGrid start = doc.PictureGrid;
        Trigger(*form, "build");
        QTRY_VERIFY_WITH_TIMEOUT(!window->build()->Running(), 60000);
        QVERIFY(view.commandState().buildPending);
        Trigger(*form, "stopClear");
        QVERIFY(!view.commandState().buildPending);
        QVERIFY(doc.PictureGrid == start);
        QCOMPARE(form->action(QStringLiteral("size"))->text(), QStringLiteral("20 x 20"));

        // With the last window gone the size field names no size.
        home.script().answers.push_back(QMessageBox::No); // the drawing is not saved
        form->CloseActive();
        QTRY_VERIFY(form->windows().empty());
        QCOMPARE(form->action(QStringLiteral("size"))->text(), QString());
    }

    // A table whose picture is unknown asks before it becomes an empty drawing; Cancel keeps it.
    void enteringPictureModeAsksForAnUnknownPicture() {
        ShellHome home;
        auto form = home.Start();
        TPuzzleWindow* window = form->Open(home.Example(QStringLiteral("02-sailboat.tsz")));
        QVERIFY(window);
        QVERIFY(!window->document().solutionKnown());
        home.script().answers.push_back(QMessageBox::Cancel);
        Trigger(*form, "modePicture");
        QCOMPARE(home.script().messages.size(), std::size_t{1});
        QCOMPARE(home.script().messages[0].text, form->Message(msg::kPictureUnknown));
        QCOMPARE(window->document().mode, std::int16_t{ModeTable});
        QVERIFY(!form->action(QStringLiteral("modePicture"))->isChecked());

        home.script().answers.push_back(QMessageBox::Ok);
        Trigger(*form, "modePicture");
        QCOMPARE(window->document().mode, std::int16_t{ModePicture});
        QCOMPARE(RowClue(window->document(), 0), QString());
    }
};

QTEST_MAIN(DrawingTest)
#include "drawing.moc"
