// The print window: the sheet it shows, its limits, dragging, printer.ini, and a PDF written
// through it from the frame's "Печать".
#include "ShellFixture.h"

#include "app/TPuzzleWindow.h"
#include "dialogs/PrintSheetView.h"
#include "dialogs/TPrint1.h"
#include "model/DocumentOps.h"
#include "model/Settings.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

using namespace tg;
using namespace tg::test;

namespace {

// A puzzle of the size asked for, with one clue per line and, when asked, a known picture.
std::shared_ptr<const PuzzleDocument> Puzzle(int width, int height, bool picture) {
    // CreateDocument fills in the defaults, and only then are width and height overwritten. Every
    // later loop runs over the new size, so each row and each column gets exactly one clue token
    // of 1.
    auto doc = std::make_shared<PuzzleDocument>();
    CreateDocument(*doc);
    doc->width = static_cast<std::int16_t>(width);
    doc->height = static_cast<std::int16_t>(height);
    for (int r = 0; r < height; ++r)
        doc->RowClues[static_cast<std::size_t>(r)][0] = 1;
    for (int c = 0; c < width; ++c)
        doc->ColumnClues[static_cast<std::size_t>(c)][0] = 1;
    // Both clue depths are set to 1 to match the single token written per line. SheetInk depends
    // on this, because it walks rowDepth clue cells per row.
    doc->rowClueDepth = doc->columnClueDepth = 1;
    doc->record.hasPicture = picture;
    // The known picture marks only the diagonal cells (i, i), up to the shorter side. A 21 x 20
    // puzzle therefore gets 20 filled cells and leaves column 20 empty.
    if (picture)
        for (int i = 0; i < std::min(width, height); ++i)
            doc->record.SolutionPicture[static_cast<std::size_t>(CellIndex(i, i))] = 1;
    return doc;
}

// Every window built from this request shares the same DialogScript. A test can queue files and
// answers on the script before or after the window exists. The caption and the default theme are
// fixed, so only the document, the ini path and the script vary between tests.
PrintRequest Request(std::shared_ptr<const PuzzleDocument> doc, const QString& ini,
                     const std::shared_ptr<DialogScript>& script) {
    PrintRequest request;
    request.doc = std::move(doc);
    request.windowTheme = DefaultTheme();
    request.caption = QStringLiteral("Задача");
    request.settingsFile = ini.toStdString();
    request.dialogs = ScriptedDialogs(script);
    return request;
}

// The action is looked up by its objectName. The tests dereference the result at once, so each
// name they pass must exist on the window.
QAction* Item(TPrint1& print, const char* name) {
    return print.findChild<QAction*>(QLatin1String(name));
}

// The darkest ink inside the row-clue cells of the puzzle block (inset from their lines) and at
// the centres of the picture block's filled cells, on the sheet drawn as it prints.
struct Ink {
    // Both fields start at 255, which is white for qGray. If the layout fails or nothing is
    // sampled, the result reads as no ink at all.
    int clues = 255;
    int cells = 255;
};
// The sheet is rendered into a white image the size of the page. The painter lives in its own
// scope, so drawing is finished before any pixel is read.
Ink SheetInk(const PrintSheet& sheet) {
    QImage image(sheet.page.width, sheet.page.height, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        DrawSheet(painter, sheet);
    }
    ViewLayout l;
    // A failed layout returns the default Ink, so both values are 255 and any "dark" check on them
    // fails.
    if (!LayoutBlock(sheet.shape, sheet.cell, l)) return {};
    const GridMetrics& m = l.metrics;
    Ink ink;
    // Each clue cell is sampled 2 pixels in from every edge so the grid lines are never counted.
    // With a 10-pixel cell, offsets 2 to 7 are read. Each point is shifted by the puzzle block's
    // place on the sheet plus the row-clue area's origin.
    for (int r = 0; r < l.height; ++r)
        for (int k = 0; k < l.rowDepth; ++k)
            for (int y = CellStart(m, r) + 2; y < CellStart(m, r) + m.cell - 2; ++y)
                for (int x = ClueCellStart(m, k) + 2; x < ClueCellStart(m, k) + m.cell - 2; ++x)
                    ink.clues = std::min(ink.clues, qGray(image.pixel(sheet.puzzle.left + l.rowClues.x + x,
                                                                      sheet.puzzle.top + l.rowClues.y + y)));
    // Picture cells are read only when a picture block exists. Only the centre pixel of each
    // filled solution cell is sampled, so `cells` stays 255 when the block is hidden.
    if (sheet.picture)
        for (int r = 0; r < l.height; ++r)
            for (int c = 0; c < l.width; ++c)
                if (sheet.doc->record.SolutionPicture[static_cast<std::size_t>(CellIndex(r, c))] != 0)
                    ink.cells = std::min(
                        ink.cells,
                        qGray(image.pixel(sheet.picture->left + l.grid.x + CellStart(m, c) + m.cell / 2,
                                          sheet.picture->top + l.grid.y + CellStart(m, r) + m.cell / 2)));
    return ink;
}

// The page boxes of a PDF file, "width x height" in points.
QStringList MediaBoxes(const QString& path) {
    // A file that cannot be opened gives an empty list, which fails any comparison against a size.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    // Only MediaBox arrays that start at 0 0 are matched. The text must be readable in the raw
    // bytes, which are taken as Latin-1 so no byte is lost.
    static const QRegularExpression box(
        QStringLiteral(R"(/MediaBox\s*\[\s*0\s+0\s+([\d.]+)\s+([\d.]+)\s*\])"));
    QStringList sizes;
    for (auto it = box.globalMatch(QString::fromLatin1(file.readAll())); it.hasNext();) {
        const auto m = it.next();
        // Sizes are rounded to whole points. For example, an A4 box of 595.276 x 841.89 becomes
        // "595 x 842".
        sizes << QStringLiteral("%1 x %2")
                     .arg(std::lround(m.captured(1).toDouble()))
                     .arg(std::lround(m.captured(2).toDouble()));
    }
    return sizes;
}

// The event is always sent with the left button. A release reports no buttons held, while a press
// or move reports the left one. sendEvent delivers it synchronously, so the sheet can be checked
// right after the call.
void Mouse(QWidget* widget, QEvent::Type type, QPoint at) {
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

} // namespace

class PrintingTest : public QObject {
    Q_OBJECT

  private slots:
    // Two windows are opened one after the other on the same printer.ini. The first stores
    // settings on close, and the second and third show which of them carry over.
    void limitsPictureBlockAndPaper() {
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("printer.ini"));
        auto script = std::make_shared<DialogScript>();
        {
            TPrint1 plain(Request(Puzzle(20, 20, false), ini, script));
            // Without a known picture there is nothing to show in a picture block.
            for (const char* name : {"picture", "bor1", "bor0"})
                QVERIFY2(!Item(plain, name)->isVisible(), name);
            plain.ShowPicture(true);
            QVERIFY(!plain.sheet().picture);
            // Forty steps go well past the range, so the zoom clamps at 30 and the zoom-in item is
            // disabled.
            for (int i = 0; i < 40; ++i)
                plain.ZoomIn();
            QCOMPARE(plain.sheet().cell, 30);
            QVERIFY(!Item(plain, "zoomin")->isEnabled());
            // At the lower limit of 5, the item named TBItem1 is expected to be disabled.
            for (int i = 0; i < 40; ++i)
                plain.ZoomOut();
            QCOMPARE(plain.sheet().cell, 5);
            QVERIFY(!Item(plain, "TBItem1")->isEnabled());
            // One step up from 5 gives 6. That is the value later found under cell20.
            plain.ZoomIn();
            const PageSize upright = plain.sheet().page;
            // Turning to landscape swaps the page's width and height exactly.
            plain.SetLandscape(true);
            QCOMPARE(plain.sheet().page, (PageSize{upright.height, upright.width}));
            plain.SaveSettings(); // as on closing
        }
        {
            // A 21-wide puzzle falls into another stored size class than the 20-wide one. It
            // therefore starts at the default cell size, while landscape, which is not per class,
            // is read back.
            TPrint1 wider(Request(Puzzle(21, 20, true), ini, script));
            QVERIFY(Item(wider, "picture")->isVisible());
            // bor1 stays disabled until the picture block is shown.
            QVERIFY(!Item(wider, "bor1")->isEnabled());
            QCOMPARE(wider.sheet().cell, kPrintDefaultCell); // its own size class: nothing stored yet
            QVERIFY(wider.sheet().page.width > wider.sheet().page.height); // landscape was kept
            // Triggering "nopicture" shows the picture block, checks the item, enables bor1 and
            // brings the picture to the front.
            Item(wider, "nopicture")->trigger(); // the clue item toggles the picture block
            QVERIFY(wider.sheet().picture);
            QVERIFY(Item(wider, "nopicture")->isChecked());
            QVERIFY(Item(wider, "bor1")->isEnabled());
            QCOMPARE(wider.sheet().front, SheetBlock::Picture);
            // One step down from kPrintDefaultCell is stored under cell25, as the later check
            // shows.
            wider.ZoomOut();
            wider.SaveSettings();
        }
        // The file is reread directly to check the keys. cell20 holds the 20 x 20 window's 6,
        // cell25 holds the 21 x 20 window's value, and album=1 records landscape.
        KeyValueFile stored;
        QVERIFY(stored.Load(ini.toStdString()));
        QCOMPARE(stored.GetInt("cell20"), std::optional<int>(6));
        QCOMPARE(stored.GetInt("cell25"), std::optional<int>(kPrintDefaultCell - 1));
        QCOMPARE(stored.GetInt("album"), std::optional<int>(1));
        // A fresh 20 x 20 window picks up the stored 6 instead of the default.
        TPrint1 again(Request(Puzzle(20, 20, false), ini, script));
        QCOMPARE(again.sheet().cell, 6);
    }

    // Pressing inside the puzzle block brings it to the front before any movement. Moving and
    // releasing shifts the block by the same number of sheet pixels, and the new left edge is
    // saved in the settings.
    void dragBringsTheBlockToTheFront() {
        QTemporaryDir dir;
        auto script = std::make_shared<DialogScript>();
        TPrint1 print(Request(Puzzle(10, 10, true), dir.filePath(QStringLiteral("printer.ini")), script));
        print.ShowPicture(true);
        QCOMPARE(print.sheet().front, SheetBlock::Picture);
        auto* view = print.findChild<PrintSheetView*>();
        QVERIFY(view);
        const SheetRect before = print.sheet().puzzle;
        // PageOrigin turns sheet coordinates into view coordinates. The +3 offset lands the press
        // inside the puzzle block instead of on its edge.
        const QPoint grab = view->PageOrigin() + QPoint(before.left + 3, before.top + 3);
        Mouse(view, QEvent::MouseButtonPress, grab);
        QCOMPARE(print.sheet().front, SheetBlock::Puzzle);
        Mouse(view, QEvent::MouseMove, grab + QPoint(40, 25));
        Mouse(view, QEvent::MouseButtonRelease, grab + QPoint(40, 25));
        QCOMPARE(print.sheet().puzzle.left, before.left + 40);
        QCOMPARE(print.sheet().puzzle.top, before.top + 25);
        QCOMPARE(print.settings().panelLeft, std::optional<int>(before.left + 40));
    }

    // Paper is white: a dark theme's light clues and cells print in black unless its colours are
    // asked for, and the choice is remembered.
    void darkThemePrintsInBlackInkByDefault() {
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("printer.ini"));
        auto script = std::make_shared<DialogScript>();
        PrintRequest request = Request(Puzzle(10, 10, true), ini, script);
        // The theme's cell and clue colours are set to light values, which would barely show on
        // white paper.
        request.windowTheme.busyin = 0xE6E0D8;
        request.windowTheme.fonthorcolor = request.windowTheme.fontvercolor = 0xF0EAE6;
        {
            TPrint1 print(request);
            print.ShowPicture(true);
            QVERIFY(Item(print, "themeColours"));
            QVERIFY(!Item(print, "themeColours")->isChecked());
            // A qGray below 80 for clues and below 40 for cells counts as black ink. After the
            // toggle, values above 150 and 200 count as the theme's light colours.
            const Ink black = SheetInk(print.sheet());
            QVERIFY2(black.clues < 80, qPrintable(QString::number(black.clues)));
            QVERIFY2(black.cells < 40, qPrintable(QString::number(black.cells)));
            Item(print, "themeColours")->trigger();
            const Ink theme = SheetInk(print.sheet());
            QVERIFY2(theme.clues > 150, qPrintable(QString::number(theme.clues)));
            QVERIFY2(theme.cells > 200, qPrintable(QString::number(theme.cells)));
            // Saving stores the theme choice. The same request is then reused, so the next window
            // reads back the same ini.
            print.SaveSettings();
        }
        TPrint1 again(request);
        QVERIFY(Item(again, "themeColours")->isChecked());
        QVERIFY(again.settings().themeColours);
    }

    // The PDF's page is the whole paper, whatever margins the printer keeps; the sheet lies inside
    // them.
    void pdfPageIsTheWholePaper() {
        QTemporaryDir dir;
        auto script = std::make_shared<DialogScript>();
        TPrint1 print(Request(Puzzle(10, 10, false), dir.filePath(QStringLiteral("printer.ini")), script));
        // A4 with 10 mm margins on every side. WritePdf is expected to keep the full paper as the
        // PDF page size.
        print.printer().setPageSize(QPageSize(QPageSize::A4));
        print.printer().setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
        const QString upright = dir.filePath(QStringLiteral("upright.pdf"));
        const QString turned = dir.filePath(QStringLiteral("turned.pdf"));
        QVERIFY(print.WritePdf(upright));
        print.SetLandscape(true);
        QVERIFY(print.WritePdf(turned));
        // In points, A4 is 595 x 842 upright. Landscape swaps the two figures.
        QCOMPARE(MediaBoxes(upright), QStringList{QStringLiteral("595 x 842")});
        QCOMPARE(MediaBoxes(turned), QStringList{QStringLiteral("842 x 595")});
        // The sheet is laid out in the area inside the margins: 190 x 277 mm turned.
        QCOMPARE(print.sheet().page, PagePixels(190, 277, print.pixelsPerMm(), true));
        const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
        // The check against pdfinfo runs only when that tool is installed. Otherwise the test ends
        // after the MediaBox checks.
        if (pdfinfo.isEmpty()) return;
        QProcess info;
        info.start(pdfinfo, {upright});
        QVERIFY(info.waitForFinished(30000));
        const QString text = QString::fromUtf8(info.readAllStandardOutput());
        // Either 841 or 842 is accepted, with an optional fraction, since tools round A4's height
        // differently.
        QVERIFY2(text.contains(QRegularExpression(
                     QStringLiteral("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts \\(A4\\)"))),
                 qPrintable(text));
    }

    void printCommandWritesThePdfOnShow() {
        ShellHome home;
        ShellEnvironment environment = home.Environment();
        const QString pdf = home.Path(QStringLiteral("house.pdf"));
        bool shown = false;
        // The exec hook replaces every modal dialog the frame opens. Dialogs other than the print
        // window are accepted without being touched.
        environment.dialogs.exec = [&](QDialog& dialog) {
            auto* print = qobject_cast<TPrint1*>(&dialog);
            if (!print) return static_cast<int>(QDialog::Accepted);
            shown = true;
            // The checks run in an immediately invoked void lambda because QCOMPARE and QVERIFY
            // return from the enclosing function on failure. The exec hook itself must return an
            // int.
            [&] {
                QCOMPARE(print->windowTitle(), QStringLiteral("Print  ( WYSIWYG )"));
                QCOMPARE(print->sheet().title, QStringLiteral("01-house"));
                Item(*print, "picture")->trigger();
                QVERIFY(print->sheet().picture);
                // Three copies are chosen, so the PDF is expected to hold three pages.
                print->findChild<QComboBox*>(QStringLiteral("copynum"))->setCurrentText(QStringLiteral("3"));
                // Queuing the file here means the save dialog opened by the "pdf" action returns
                // this path.
                home.script().files = {pdf};
                Item(*print, "pdf")->trigger();
            }();
            return static_cast<int>(QDialog::Accepted);
        };
        TMainForm form(environment);
        QVERIFY(form.Open(home.Example(QStringLiteral("01-house.tsz"))));
        QAction* print = form.action(QStringLiteral("print"));
        QVERIFY(print->isEnabled());
        QCOMPARE(print->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
        print->trigger();
        QVERIFY(shown);
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith("%PDF-"));
        // "/Type /Page" is counted only when followed by a newline, a carriage return or a space.
        // This leaves out "/Type /Pages", so the sum is the page count, 3.
        QCOMPARE(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "),
                 3);
        // The printer's own paper with its margins inside, not the area within the margins.
        QCOMPARE(MediaBoxes(pdf), QStringList(3, QStringLiteral("595 x 842")));
        // The print window leaves its printer.ini in the config folder after the command.
        QVERIFY(QFile::exists(home.Config(QStringLiteral("printer.ini"))));
    }
};

QTEST_MAIN(PrintingTest)
#include "printing.moc"
