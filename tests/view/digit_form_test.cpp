/*
 * Exercises the puzzle view TDigitForm without a main window: a five-column, four-row puzzle is
 * built through the view fixture, handed to a session, and the view talks to that session through
 * a door that only records commands. Each test drives the view through its button slots, mouse
 * events on its area boxes or key presses, then checks the view's own state, the commands the door
 * collected, or pixels of the drawn image. The session must exist before the door and the view,
 * since both hold it by reference.
 */
#include "ViewFixture.h"

#include "view/TDigitForm.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <vector>

using namespace tg;
using namespace tg::test;

namespace {

// Stands for the window's door: records the commands the session routes from what the view
// sends, without applying them, and the commands of the view's own buttons.
struct RecordingDoor : PuzzleInput {
    explicit RecordingDoor(PuzzleSession& s) : session(s) {}
    // Routes the view's input through the real session so its routing is tested, but only copies
    // the first commandCount entries of the outcome and reports whether the session consumed the
    // input.
    bool Input(const SessionInput& input) override {
        const SessionOutcome out = session.Input(input);
        for (int i = 0; i < out.commandCount; ++i)
            commands.push_back(out.commands[static_cast<std::size_t>(i)]);
        return out.consumed;
    }
    // Button commands bypass the session and are recorded as they come.
    void Execute(const Command& command) override { commands.push_back(command); }
    int Count(CommandKind kind) const {
        // Counts by projecting each Command onto its kind.
        return static_cast<int>(std::ranges::count(commands, kind, &Command::kind));
    }
    PuzzleSession& session;
    std::vector<Command> commands;
};

// A view with its session and a recording door, as a window holds them.
struct Viewed {
    // Declaration order is initialisation order: the session is made first, then the door and the
    // view that both take it by reference. The session is on the heap, so its address stays fixed
    // while the Viewed exists.
    std::unique_ptr<PuzzleSession> session;
    RecordingDoor door;
    std::unique_ptr<TDigitForm> form;
    explicit Viewed(std::unique_ptr<PuzzleDocument> doc)
        : session(std::make_unique<PuzzleSession>(std::move(doc))), door(*session),
          form(std::make_unique<TDigitForm>(*session)) {
        form->setInput(&door);
        form->SetTheme(PlainTheme());
    }
    TDigitForm* operator->() const { return form.get(); }
    TDigitForm& operator*() const { return *form; }
    TDigitForm* get() const { return form.get(); }
    // With copying deleted and no move constructor, Form() and `Viewed one = Form()` compile only
    // through guaranteed copy elision of the returned prvalue.
    Viewed(const Viewed&) = delete;
    Viewed& operator=(const Viewed&) = delete;
};

Viewed Form(int mode = ModeTable, int cell = 16) {
    // Four rows and five columns, so grid hits below range up to row 3 and column 4.
    auto doc = Puzzle({"1", "2", "1 1", "3"}, {"1", "2", "1", "1 1", "1"}, {}, cell);
    doc->mode = static_cast<DocumentMode>(mode);
    return Viewed(std::move(doc));
}

// The centre of grid cell (row, column) in the grid box's own coordinates.
QPoint CellCentre(const TDigitForm& form, int row, int column) {
    const GridMetrics& m = form.layout().metrics;
    // x comes from the column and y from the row; HitResult lists them in the same order, column
    // first.
    return {CellStart(m, column) + m.cell / 2, CellStart(m, row) + m.cell / 2};
}

} // namespace

class DigitFormTest : public QObject {
    Q_OBJECT

  private slots:
    void zoomStopsAtItsLimits() {
        auto form = Form(ModeTable, 49);
        QSignalSpy sizes(form.get(), &TDigitForm::CellSizeChanged);
        form->ZoomPlusButtonClick();
        form->ZoomPlusButtonClick();
        // The second click at 50 is absorbed: the size stays and the single signal is the step
        // from 49 to 50. The drawn picture width follows the new size for five columns.
        QCOMPARE(form->cellSize(), 50);
        QCOMPARE(sizes.count(), 1);
        QCOMPARE(form->drawContext().main.width(), GridLength(form->layout().metrics, 5));
        form->setCellSize(6);
        form->ZoomMinusButtonClick();
        form->ZoomMinusButtonClick();
        // From 6, one click reaches the floor of 5 and the second changes nothing.
        QCOMPARE(form->cellSize(), 5);
    }

    void fontReductionStaysBetweenMinusOneAndHalfACell() {
        auto form = Form(ModeTable, 12);
        QSignalSpy changes(form.get(), &TDigitForm::FontReductionChanged);
        for (int i = 0; i < 10; ++i)
            form->FontMinusButtonClick();
        // With a 12-pixel cell the reduction stops at half a cell, 6; upward it stops at -1.
        QCOMPARE(form->fontReduction(), 6);
        for (int i = 0; i < 10; ++i)
            form->FontPlusButtonClick();
        QCOMPARE(form->fontReduction(), -1);
        // 13 signals fit one signal per single step starting from 0: six steps up to 6 and seven
        // down to -1, with clicks at either limit emitting nothing.
        QCOMPARE(changes.count(), 13);
    }

    void fitsTheWindowToThePictureOnlyWhenAsked() {
        auto form = Form(ModeTable, 16);
        form->resize(120, 100);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        const QSize small = form->size();
        form->ZoomPlusButtonClick(); // toggle off: the window keeps its size and scrolls
        QCOMPARE(form->size(), small);
        // A scroll range above zero shows the bigger picture overflows the unchanged 120 by 100
        // window.
        QVERIFY(form->pole()->horizontalScrollBar()->maximum() > 0);

        form->setFitToPicture(true);
        form->ZoomPlusButtonClick();
        const ViewLayout& l = form->layout();
        // Once fitting is asked for, the scroll frame takes the fitted extent of the panel, so
        // nothing is left to scroll.
        QCOMPARE(form->pole()->size(),
                 QSize(FittedClientExtent(l.panelWidth), FittedClientExtent(l.panelHeight)));
        QCOMPARE(form->pole()->horizontalScrollBar()->maximum(), 0);
        // The panel sits centred inside its frame.
        QCOMPARE(form->panel()->pos(),
                 QPoint(CentredPanelOffset(form->pole()->viewport()->width(), l.panelWidth),
                        CentredPanelOffset(form->pole()->viewport()->height(), l.panelHeight)));
    }

    void pointerPressesAreHitTestedThroughTheBoxes() {
        auto form = Form();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        // Area box 0 is the grid, 1 the row clues and 2 the column clues; each press is given in
        // that box's own coordinates.
        QTest::mousePress(form->areaBox(0), Qt::MiddleButton, {}, CellCentre(*form, 2, 3));
        QCOMPARE(form->pointer(), (HitResult{HitGrid, 3, 2, EdgeNone}));
        // A held middle button reads 2; after release the state returns to -1.
        QCOMPARE(form->buttonState(), 2);
        QTest::mouseRelease(form->areaBox(0), Qt::MiddleButton, {}, CellCentre(*form, 2, 3));
        QCOMPARE(form->buttonState(), -1);
        const GridMetrics& m = form->layout().metrics;
        QTest::mouseClick(form->areaBox(1), Qt::MiddleButton, {},
                          QPoint(ClueCellStart(m, 1) + 3, CellStart(m, 3) + 3));
        QCOMPARE(form->pointer(), (HitResult{HitRowClues, 1, 3, EdgeNone}));
        QTest::mouseClick(form->areaBox(2), Qt::MiddleButton, {},
                          QPoint(CellStart(m, 4) + 3, ClueCellStart(m, 0) + 3));
        QCOMPARE(form->pointer(), (HitResult{HitColumnClues, 4, 0, EdgeNone}));
    }

    void rightClicksOnTheGridStartAndClearTheLogicSolution() {
        auto form = Form();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        const RecordingDoor& door = form.door;
        QTest::mouseClick(form->areaBox(0), Qt::RightButton, {}, CellCentre(*form, 1, 1));
        // On an idle grid a right click asks for a logic solution; with a result shown the same
        // click asks to stop or clear it.
        QCOMPARE(door.Count(CommandKind::Logic), 1);
        form->session().SetRunState(RunState::ResultShown);
        QTest::mouseClick(form->areaBox(0), Qt::RightButton, {}, CellCentre(*form, 1, 1));
        QCOMPARE(door.Count(CommandKind::StopOrClear), 1);
        // Not over the clues, and not while the solver runs.
        QTest::mouseClick(form->areaBox(1), Qt::RightButton, {}, QPoint(3, 3));
        form->session().SetRunState(RunState::Running);
        QTest::mouseClick(form->areaBox(0), Qt::RightButton, {}, CellCentre(*form, 1, 1));
        QCOMPARE(door.Count(CommandKind::Logic), 1);
        QCOMPARE(door.Count(CommandKind::StopOrClear), 1);
    }

    void stepModeWalksWithTheButtons() {
        auto form = Form();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        form->session().SetRunState(RunState::StepMode);
        QTest::mouseClick(form->areaBox(0), Qt::LeftButton, {}, CellCentre(*form, 0, 0));
        QTest::mouseClick(form->areaBox(1), Qt::RightButton, {}, QPoint(3, 3));
        // In step mode a left grid click steps forward and a right clue click steps back; the two
        // StopStepRepeat commands come alongside those two clicks.
        QCOMPARE(form.door.Count(CommandKind::StepForward), 1);
        QCOMPARE(form.door.Count(CommandKind::StepBack), 1);
        QCOMPARE(form.door.Count(CommandKind::StopStepRepeat), 2);
    }

    void enterSolvesShiftEnterSolvesFullyAndEnterAgainClears() {
        auto form = Form();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        const std::vector<Command>& sent = form.door.commands;
        QTest::keyClick(form.get(), Qt::Key_Return);
        QTest::keyClick(form.get(), Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(sent.size(), 2u);
        QVERIFY(sent[0].kind == CommandKind::Logic);
        QVERIFY(sent[1].kind == CommandKind::Full);
        form->session().SetRunState(RunState::ResultShown);
        // Keypad Enter and Escape both clear a shown result, giving the two StopOrClear commands.
        QTest::keyClick(form.get(), Qt::Key_Enter);
        QTest::keyClick(form.get(), Qt::Key_Escape);
        QCOMPARE(form.door.Count(CommandKind::StopOrClear), 2);
        // With nothing to stop, Escape is not the window's: it goes on to the holder, which closes.
        form->session().SetRunState(RunState::Idle);
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(form.get(), &escape);
        QVERIFY(sent.back().kind == CommandKind::CloseWindow);
        // The view sends CloseWindow yet leaves the event unaccepted, so Qt passes it on to the
        // parent.
        QVERIFY(!escape.isAccepted());
    }

    void pictureModeStrokesAndEdgeZones() {
        auto form = Form(ModePicture);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        // Two pixels in from the left border of row 2 falls in the left edge zone.
        QTest::mousePress(form->areaBox(0), Qt::LeftButton, {}, QPoint(2, CellCentre(*form, 2, 0).y()));
        QCOMPARE(form->pressEdge(), static_cast<int>(EdgeLeft));
        QTest::mouseMove(form->areaBox(0), CellCentre(*form, 3, 4));
        QTest::mouseRelease(form->areaBox(0), Qt::LeftButton, {}, CellCentre(*form, 3, 4));
        std::vector<int> phases;
        HitResult named;
        for (const Command& c : form.door.commands) {
            if (c.kind == CommandKind::PictureStroke) phases.push_back(c.phase);
            // Only the last position shown is kept, which is the release cell: column 4, row 3.
            if (c.kind == CommandKind::ShowPointerPosition) named = c.hit;
        }
        // One stroke command per phase: press, move and release.
        QCOMPARE(phases, (std::vector<int>{0, 1, 2}));
        QVERIFY(form->pointerMoved());
        QCOMPARE(named, (HitResult{HitGrid, 4, 3, EdgeNone}));
    }

    void anInactiveWindowIgnoresThePointerAndFitsWhenActivated() {
        // The sessions and doors outlive the area that holds their views.
        Viewed one = Form();
        Viewed two = Form();
        QMdiArea area;
        area.resize(800, 600);
        auto* first = area.addSubWindow(one.form.release());
        auto* second = area.addSubWindow(two.form.release());
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        area.setActiveSubWindow(second);
        auto* inactive = static_cast<TDigitForm*>(first->widget());
        inactive->PanelMouseDown(QPoint(inactive->layout().grid.x + 5, inactive->layout().grid.y + 5),
                                 Qt::RightButton);
        // A right press on the grid of an inactive window sends no command and leaves no button
        // held.
        QVERIFY(one.door.commands.empty());
        QCOMPARE(inactive->buttonState(), -1);

        inactive->setFitToPicture(true);
        inactive->ZoomPlusButtonClick();
        // The fit is deferred while the window is inactive and carried out when it is activated.
        QVERIFY(inactive->fitPending());
        area.setActiveSubWindow(first);
        QTRY_VERIFY(!inactive->fitPending());
        const ViewLayout& l = inactive->layout();
        QCOMPARE(inactive->pole()->size(),
                 QSize(FittedClientExtent(l.panelWidth), FittedClientExtent(l.panelHeight)));
    }

    void aSizeThatCannotBeLaidOutKeepsThePreviousPicture() {
        auto form = Form();
        const QImage before = form->drawContext().main;
        // A width of 0 cannot be laid out, so the redraw keeps the old image and the layout keeps
        // width 5.
        form->document().width = 0;
        form->RedrawAll();
        QCOMPARE(form->drawContext().main, before);
        QCOMPARE(form->layout().width, 5);
    }

    void oneChangedCellRepaintsOnlyThatCell() {
        auto form = Form();
        // The copy from before the change lets RedrawChangedCells find the single differing cell.
        const CellGrid previous = form->document().WorkGrid;
        form->document().WorkGrid[static_cast<std::size_t>(CellIndex(1, 2))] = WorkFilled;
        form->RedrawChangedCells(previous);
        const GridMetrics& m = form->layout().metrics;
        const QImage& main = form->drawContext().main;
        // The filled cell (1, 2) reads black while its neighbour (1, 3) keeps white.
        QCOMPARE(main.pixel(CellStart(m, 2) + m.cell / 2, CellStart(m, 1) + m.cell / 2), qRgb(0, 0, 0));
        QCOMPARE(main.pixel(CellStart(m, 3) + m.cell / 2, CellStart(m, 1) + m.cell / 2), qRgb(255, 255, 255));
    }
};

// Creates the application the widgets need and runs every private slot in order.
QTEST_MAIN(DigitFormTest)
#include "digit_form_test.moc"
