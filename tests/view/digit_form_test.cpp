#include "ViewFixture.h"

#include "view/TDigitForm.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using namespace tg;
using namespace tg::test;

namespace {

std::unique_ptr<TDigitForm> Form(int mode = ModeTable, int cell = 16) {
    auto doc = Puzzle({"1", "2", "1 1", "3"}, {"1", "2", "1", "1 1", "1"}, {}, cell);
    doc->mode = static_cast<std::int16_t>(mode);
    auto form = std::make_unique<TDigitForm>(std::move(doc));
    form->SetTheme(PlainTheme());
    return form;
}

// The centre of grid cell (row, column) in the grid box's own coordinates.
QPoint CellCentre(const TDigitForm& form, int row, int column) {
    const GridMetrics& m = form.layout().metrics;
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
        QCOMPARE(form->cellSize(), 50);
        QCOMPARE(sizes.count(), 1);
        QCOMPARE(form->drawContext().main.width(), GridLength(form->layout().metrics, 5));
        form->setCellSize(6);
        form->ZoomMinusButtonClick();
        form->ZoomMinusButtonClick();
        QCOMPARE(form->cellSize(), 5);
    }

    void fontReductionStaysBetweenMinusOneAndHalfACell() {
        auto form = Form(ModeTable, 12);
        QSignalSpy changes(form.get(), &TDigitForm::FontReductionChanged);
        for (int i = 0; i < 10; ++i)
            form->FontMinusButtonClick();
        QCOMPARE(form->fontReduction(), 6);
        for (int i = 0; i < 10; ++i)
            form->FontPlusButtonClick();
        QCOMPARE(form->fontReduction(), -1);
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
        QVERIFY(form->pole()->horizontalScrollBar()->maximum() > 0);

        form->setFitToPicture(true);
        form->ZoomPlusButtonClick();
        const ViewLayout& l = form->layout();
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
        QTest::mousePress(form->areaBox(0), Qt::MiddleButton, {}, CellCentre(*form, 2, 3));
        QCOMPARE(form->pointer(), (HitResult{HitGrid, 3, 2, EdgeNone}));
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
        QSignalSpy logic(form.get(), &TDigitForm::LogicRequested);
        QSignalSpy stop(form.get(), &TDigitForm::StopRunRequested);
        QTest::mouseClick(form->areaBox(0), Qt::RightButton, {}, CellCentre(*form, 1, 1));
        QCOMPARE(logic.count(), 1);
        QCOMPARE(logic.at(0).at(0).toBool(), false);
        form->session().SetRunState(RunState::ResultShown);
        QTest::mouseClick(form->areaBox(0), Qt::RightButton, {}, CellCentre(*form, 1, 1));
        QCOMPARE(stop.count(), 1);
        // Not over the clues, and not while the solver runs.
        QTest::mouseClick(form->areaBox(1), Qt::RightButton, {}, QPoint(3, 3));
        form->session().SetRunState(RunState::Running);
        QTest::mouseClick(form->areaBox(0), Qt::RightButton, {}, CellCentre(*form, 1, 1));
        QCOMPARE(logic.count(), 1);
        QCOMPARE(stop.count(), 1);
    }

    void stepModeWalksWithTheButtons() {
        auto form = Form();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        form->session().SetRunState(RunState::StepMode);
        QSignalSpy forward(form.get(), &TDigitForm::StepForwardRequested);
        QSignalSpy back(form.get(), &TDigitForm::StepBackRequested);
        QSignalSpy released(form.get(), &TDigitForm::StepRepeatStopped);
        QTest::mouseClick(form->areaBox(0), Qt::LeftButton, {}, CellCentre(*form, 0, 0));
        QTest::mouseClick(form->areaBox(1), Qt::RightButton, {}, QPoint(3, 3));
        QCOMPARE(forward.count(), 1);
        QCOMPARE(back.count(), 1);
        QCOMPARE(released.count(), 2);
    }

    void enterSolvesShiftEnterSolvesFullyAndEnterAgainClears() {
        auto form = Form();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QSignalSpy logic(form.get(), &TDigitForm::LogicRequested);
        QSignalSpy stop(form.get(), &TDigitForm::StopRunRequested);
        QTest::keyClick(form.get(), Qt::Key_Return);
        QTest::keyClick(form.get(), Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(logic.count(), 2);
        QCOMPARE(logic.at(0).at(0).toBool(), false);
        QCOMPARE(logic.at(1).at(0).toBool(), true);
        form->session().SetRunState(RunState::ResultShown);
        QTest::keyClick(form.get(), Qt::Key_Enter);
        QTest::keyClick(form.get(), Qt::Key_Escape);
        QCOMPARE(stop.count(), 2);
        QVERIFY(form->isVisible());
        // With nothing to stop, Escape closes the window.
        form->session().SetRunState(RunState::Idle);
        QTest::keyClick(form.get(), Qt::Key_Escape);
        QVERIFY(!form->isVisible());
    }

    void pictureModeStrokesAndEdgeZones() {
        auto form = Form(ModePicture);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QSignalSpy strokes(form.get(), &TDigitForm::PictureStroke);
        QSignalSpy status(form.get(), &TDigitForm::StatusText);
        QTest::mousePress(form->areaBox(0), Qt::LeftButton, {}, QPoint(2, CellCentre(*form, 2, 0).y()));
        QCOMPARE(form->pressEdge(), static_cast<int>(EdgeLeft));
        QTest::mouseMove(form->areaBox(0), CellCentre(*form, 3, 4));
        QTest::mouseRelease(form->areaBox(0), Qt::LeftButton, {}, CellCentre(*form, 3, 4));
        QCOMPARE(strokes.count(), 3);
        QCOMPARE(strokes.at(0).at(0).toInt(), 0);
        QCOMPARE(strokes.at(2).at(0).toInt(), 2);
        QVERIFY(form->pointerMoved());
        QVERIFY(!status.isEmpty());
        QCOMPARE(status.last().at(0).toString(), QStringLiteral("X 5 : Y 4"));
    }

    void anInactiveWindowIgnoresThePointerAndFitsWhenActivated() {
        QMdiArea area;
        area.resize(800, 600);
        auto* first = area.addSubWindow(Form().release());
        auto* second = area.addSubWindow(Form().release());
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        area.setActiveSubWindow(second);
        auto* inactive = static_cast<TDigitForm*>(first->widget());
        QSignalSpy logic(inactive, &TDigitForm::LogicRequested);
        inactive->PanelMouseDown(QPoint(inactive->layout().grid.x + 5, inactive->layout().grid.y + 5),
                                 Qt::RightButton);
        QCOMPARE(logic.count(), 0);
        QCOMPARE(inactive->buttonState(), -1);

        inactive->setFitToPicture(true);
        inactive->ZoomPlusButtonClick();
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
        form->document().width = 0;
        form->RedrawAll();
        QCOMPARE(form->drawContext().main, before);
        QCOMPARE(form->layout().width, 5);
    }

    void oneChangedCellRepaintsOnlyThatCell() {
        auto form = Form();
        const CellGrid previous = form->document().WorkGrid;
        form->document().WorkGrid[static_cast<std::size_t>(CellIndex(1, 2))] = WorkFilled;
        form->RedrawChangedCells(previous);
        const GridMetrics& m = form->layout().metrics;
        const QImage& main = form->drawContext().main;
        QCOMPARE(main.pixel(CellStart(m, 2) + m.cell / 2, CellStart(m, 1) + m.cell / 2), qRgb(0, 0, 0));
        QCOMPARE(main.pixel(CellStart(m, 3) + m.cell / 2, CellStart(m, 1) + m.cell / 2), qRgb(255, 255, 255));
    }
};

QTEST_MAIN(DigitFormTest)
#include "digit_form_test.moc"
