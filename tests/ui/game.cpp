// Playing a puzzle in the workbench: entering game mode, strokes judged by the game worker, undo,
// the aids after the pointer rests, a hint, the solved board, and a saved game taken up again.
#include "ShellFixture.h"

#include "app/TPuzzleWindow.h"
#include "app/WindowGame.h"
#include "app/WindowRun.h"
#include "model/MessageNumbers.h"
#include "view/TDigitForm.h"

#include <QAction>
#include <QTest>

using namespace tg;
using namespace tg::test;

namespace {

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

// A stroke starts only while the worker is idle, as it would for a player who waits for it.
void WaitIdle(TPuzzleWindow& window) {
    QTRY_VERIFY(!window.game()->Busy());
}

void Click(TPuzzleWindow& window, int row, int column, Qt::MouseButton button) {
    WaitIdle(window);
    TDigitForm& view = *window.form();
    view.PanelMouseDown(CellCentre(view, row, column), button);
    view.PanelMouseUp(CellCentre(view, row, column), button);
}

std::uint8_t Cell(const PuzzleDocument& doc, int row, int column) {
    return doc.WorkGrid[static_cast<std::size_t>(CellIndex(row, column))];
}

bool Solution(const PuzzleDocument& doc, int row, int column) {
    return doc.record.SolutionPicture[static_cast<std::size_t>(CellIndex(row, column))] != 0;
}

// The house: 10 x 10, with a known solution.
TPuzzleWindow* OpenHouse(TMainForm& form) {
    return form.Open(QStringLiteral(TG_RESOURCES_DIR "/examples/01-house.tsz"));
}

} // namespace

class GameTest : public QObject {
    Q_OBJECT

  private slots:
    void strokesErrorsUndoAndSolved() {
        ShellHome home;
        auto form = home.Start();
        form->show();
        TPuzzleWindow* window = OpenHouse(*form);
        QVERIFY(window);
        PuzzleDocument& doc = window->document();
        TDigitForm& view = *window->form();
        Trigger(*form, "modeGame");
        QCOMPARE(doc.mode, std::int16_t{ModeGame});
        QVERIFY(window->game()->Running());
        QVERIFY(form->action(QStringLiteral("modeGame"))->isChecked());

        // A whole first row filled is wrong: the row is named.
        WaitIdle(*window);
        view.PanelMouseDown(CellCentre(view, 0, 0), Qt::LeftButton);
        for (int c = 1; c < doc.width; ++c)
            view.PanelMouseMove(CellCentre(view, 0, c));
        view.PanelMouseUp(CellCentre(view, 0, doc.width - 1), Qt::LeftButton);
        for (int c = 0; c < doc.width; ++c)
            QCOMPARE(Cell(doc, 0, c), std::uint8_t{WorkFilled});
        QTRY_COMPARE(view.statusPicture(), StatusPicture::Error);
        QVERIFY2(view.statusText().endsWith(QStringLiteral("1")), qPrintable(view.statusText()));

        // Undo takes the stroke back and the error goes.
        QTRY_VERIFY(form->action(QStringLiteral("undo"))->isEnabled());
        Trigger(*form, "undo");
        QCOMPARE(Cell(doc, 0, 0), std::uint8_t{WorkUnknown});
        QTRY_VERIFY(view.statusPicture() != StatusPicture::Error);

        // Left on a filled cell clears it; right marks empty.
        Click(*window, 5, 5, Qt::LeftButton);
        QCOMPARE(Cell(doc, 5, 5), std::uint8_t{WorkFilled});
        Click(*window, 5, 5, Qt::LeftButton);
        QCOMPARE(Cell(doc, 5, 5), std::uint8_t{WorkUnknown});

        // Every filled cell right is not yet solved: the empty ones must be marked too.
        for (int r = 0; r < doc.height; ++r)
            for (int c = 0; c < doc.width; ++c)
                if (Solution(doc, r, c)) Click(*window, r, c, Qt::LeftButton);
        QTest::qWait(300);
        QVERIFY(view.statusPicture() != StatusPicture::Solved);
        for (int r = 0; r < doc.height; ++r)
            for (int c = 0; c < doc.width; ++c)
                if (!Solution(doc, r, c)) Click(*window, r, c, Qt::RightButton);
        QTRY_COMPARE(view.statusPicture(), StatusPicture::Solved);
        QCOMPARE(form->infoText(), form->Message(msg::kSolvedOk));
        for (int r = 0; r < doc.height; ++r)
            for (int c = 0; c < doc.width; ++c)
                QCOMPARE(doc.PictureGrid[static_cast<std::size_t>(CellIndex(r, c))] != 0,
                         Solution(doc, r, c));

        // Leaving keeps the board; coming back with the same clues continues it.
        Trigger(*form, "modeTable");
        QCOMPARE(doc.mode, std::int16_t{ModeTable});
        QVERIFY(!window->game()->Running());
        Trigger(*form, "modeGame");
        QVERIFY(window->game()->Running());
        QCOMPARE(Cell(doc, 0, 0), Solution(doc, 0, 0) ? std::uint8_t{WorkFilled} : std::uint8_t{WorkEmpty});
    }

    void aidsHintAndClear() {
        ShellHome home;
        auto form = home.Start();
        form->show();
        TPuzzleWindow* window = OpenHouse(*form);
        QVERIFY(window);
        PuzzleDocument& doc = window->document();
        TDigitForm& view = *window->form();
        Trigger(*form, "modeGame");

        // Resting on a row's last clue shows the flags over the row's cells.
        const ViewLayout& l = view.layout();
        const QPoint clue(l.rowClues.x + ClueCellStart(l.metrics, l.rowDepth - 1) + l.metrics.cell / 2,
                          l.rowClues.y + CellStart(l.metrics, 2) + l.metrics.cell / 2);
        view.PanelMouseMove(clue);
        QTRY_VERIFY(!view.gameAids().empty());
        for (const AidMark& mark : view.gameAids())
            QVERIFY(mark.area != ViewArea::Main || mark.line == 2);
        // Moving away takes them off.
        view.PanelMouseMove(CellCentre(view, 9, 9));
        QTRY_VERIFY(view.gameAids().empty() || view.gameAids().front().area != ViewArea::Main ||
                    view.gameAids().front().line != 2);

        // F8 reveals cells the clues decide, drawn as the hint's own codes.
        Trigger(*form, "hint");
        const auto revealed = [&doc] {
            for (int r = 0; r < doc.height; ++r)
                for (int c = 0; c < doc.width; ++c)
                    if (Cell(doc, r, c) == 3 || Cell(doc, r, c) == 4) return true;
            return false;
        };
        QTRY_VERIFY(revealed());
        QTRY_COMPARE(view.statusText(), form->Message(msg::kLogicalCell));

        // "Очистить" empties the board.
        Trigger(*form, "stopClear");
        QVERIFY(!revealed());
        QCOMPARE(Cell(doc, 0, 0), std::uint8_t{WorkUnknown});
    }

    void savedGameOpensWhereItWasLeft() {
        ShellHome home;
        auto form = home.Start();
        form->show();
        TPuzzleWindow* window = OpenHouse(*form);
        QVERIFY(window);
        Trigger(*form, "modeGame");
        Click(*window, 0, 3, Qt::LeftButton);
        Click(*window, 1, 0, Qt::RightButton);
        const QString path = home.Path(QStringLiteral("home/house-game.tsz"));
        home.script().files.push_back(path);
        Trigger(*form, "saveAs");
        QVERIFY(QFile::exists(path));

        TPuzzleWindow* again = form->Open(path);
        QVERIFY(again && again != window);
        QCOMPARE(again->document().mode, std::int16_t{ModeGame});
        QVERIFY(again->game()->Running());
        QCOMPARE(Cell(again->document(), 0, 3), std::uint8_t{WorkFilled});
        QCOMPARE(Cell(again->document(), 1, 0), std::uint8_t{WorkEmpty});
        QCOMPARE(Cell(again->document(), 5, 5), std::uint8_t{WorkUnknown});
    }

    void newGamesFromThePlayMenu() {
        ShellHome home;
        auto form = home.Start();
        form->show();
        // A plain game of the stored size: the window plays it once it is made.
        auto* classic = form->findChild<QAction*>(QStringLiteral("gameGameClassic"));
        QVERIFY(classic);
        classic->trigger();
        TPuzzleWindow* window = form->activeWindow();
        QVERIFY(window);
        QTRY_VERIFY_WITH_TIMEOUT(window->game()->Running(), 30000);
        const PuzzleDocument& doc = window->document();
        QCOMPARE(doc.mode, std::int16_t{ModeGame});
        QCOMPARE(doc.width, std::int16_t{20});
        QCOMPARE(doc.height, std::int16_t{20});
        QVERIFY(const_cast<PuzzleDocument&>(doc).solutionKnown());
        QCOMPARE(Cell(doc, 0, 0), std::uint8_t{WorkUnknown});
        QVERIFY(window->caption().startsWith(form->Message(msg::kGameName)));

        // "Отмена" while a game is being made closes its window.
        auto* unlimited = form->findChild<QAction*>(QStringLiteral("gameGame8"));
        QVERIFY(unlimited);
        unlimited->trigger();
        TPuzzleWindow* making = form->activeWindow();
        QVERIFY(making && making != window);
        QCOMPARE(making->document().mode, std::int16_t{ModeBusy});
        Trigger(*form, "stopClear");
        QTRY_COMPARE_WITH_TIMEOUT(form->windows().size(), std::size_t{1}, 30000);
    }

    // While a game is made its window's status counts its cells.
    void aGameBeingMadeShowsItsProgress() {
        ShellHome home;
        auto form = home.Start();
        form->show();
        TPuzzleWindow* window = form->NewTable();
        QVERIFY(window);
        QStringList shown;
        connect(window->form(), &TDigitForm::StatusChanged, [&shown](const QString& text) { shown << text; });
        window->game()->NewGame(ConversionRecord{}, false, GameSize{20, 20}, GameLevel(0), 7);
        QCOMPARE(window->document().mode, std::int16_t{ModeBusy});
        QTRY_VERIFY_WITH_TIMEOUT(window->game()->Running(), 30000);
        const QString progress = form->Message(msg::kNewGameBuilding) + QStringLiteral(": ");
        QVERIFY2(!shown.filter(progress).isEmpty(), qPrintable(shown.join(QStringLiteral(" | "))));
    }

    void unequalSumsAreRefused() {
        ShellHome home;
        auto form = home.Start();
        form->show();
        TPuzzleWindow* window = form->NewTable();
        QVERIFY(window);
        Trigger(*form, "modeGame");
        QCOMPARE(window->document().mode, std::int16_t{ModeTable});
        QVERIFY(!window->game()->Running());
        QCOMPARE(home.script().messages.size(), std::size_t{1});
        QCOMPARE(home.script().messages.back().text, form->Message(msg::kEmptyTable));
    }
};

QTEST_MAIN(GameTest)
#include "game.moc"
