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
#include <QTest>

using namespace tg;
using namespace tg::test;

namespace {

// A puzzle of the size asked for, with one clue per line and, when asked, a known picture.
std::shared_ptr<const PuzzleDocument> Puzzle(int width, int height, bool picture) {
    auto doc = std::make_shared<PuzzleDocument>();
    CreateDocument(*doc);
    doc->width = static_cast<std::int16_t>(width);
    doc->height = static_cast<std::int16_t>(height);
    for (int r = 0; r < height; ++r)
        doc->RowClues[static_cast<std::size_t>(r)][0] = 1;
    for (int c = 0; c < width; ++c)
        doc->ColumnClues[static_cast<std::size_t>(c)][0] = 1;
    doc->rowClueDepth = doc->columnClueDepth = 1;
    doc->record.hasPicture = picture;
    if (picture)
        for (int i = 0; i < std::min(width, height); ++i)
            doc->record.SolutionPicture[static_cast<std::size_t>(CellIndex(i, i))] = 1;
    return doc;
}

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

QAction* Item(TPrint1& print, const char* name) {
    return print.findChild<QAction*>(QLatin1String(name));
}

void Mouse(QWidget* widget, QEvent::Type type, QPoint at) {
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

} // namespace

class PrintingTest : public QObject {
    Q_OBJECT

  private slots:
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
            for (int i = 0; i < 40; ++i)
                plain.ZoomIn();
            QCOMPARE(plain.sheet().cell, 30);
            QVERIFY(!Item(plain, "zoomin")->isEnabled());
            for (int i = 0; i < 40; ++i)
                plain.ZoomOut();
            QCOMPARE(plain.sheet().cell, 5);
            QVERIFY(!Item(plain, "TBItem1")->isEnabled());
            plain.ZoomIn();
            const PageSize upright = plain.sheet().page;
            plain.SetLandscape(true);
            QCOMPARE(plain.sheet().page, (PageSize{upright.height, upright.width}));
            plain.SaveSettings(); // as on closing
        }
        {
            TPrint1 wider(Request(Puzzle(21, 20, true), ini, script));
            QVERIFY(Item(wider, "picture")->isVisible());
            QVERIFY(!Item(wider, "bor1")->isEnabled());
            QCOMPARE(wider.sheet().cell, kPrintDefaultCell); // its own size class: nothing stored yet
            QVERIFY(wider.sheet().page.width > wider.sheet().page.height); // landscape was kept
            Item(wider, "nopicture")->trigger(); // the clue item toggles the picture block
            QVERIFY(wider.sheet().picture);
            QVERIFY(Item(wider, "nopicture")->isChecked());
            QVERIFY(Item(wider, "bor1")->isEnabled());
            QCOMPARE(wider.sheet().front, SheetBlock::Picture);
            wider.ZoomOut();
            wider.SaveSettings();
        }
        KeyValueFile stored;
        QVERIFY(stored.Load(ini.toStdString()));
        QCOMPARE(stored.GetInt("cell20"), std::optional<int>(6));
        QCOMPARE(stored.GetInt("cell25"), std::optional<int>(kPrintDefaultCell - 1));
        QCOMPARE(stored.GetInt("album"), std::optional<int>(1));
        TPrint1 again(Request(Puzzle(20, 20, false), ini, script));
        QCOMPARE(again.sheet().cell, 6);
    }

    void dragBringsTheBlockToTheFront() {
        QTemporaryDir dir;
        auto script = std::make_shared<DialogScript>();
        TPrint1 print(Request(Puzzle(10, 10, true), dir.filePath(QStringLiteral("printer.ini")), script));
        print.ShowPicture(true);
        QCOMPARE(print.sheet().front, SheetBlock::Picture);
        auto* view = print.findChild<PrintSheetView*>();
        QVERIFY(view);
        const SheetRect before = print.sheet().puzzle;
        const QPoint grab = view->PageOrigin() + QPoint(before.left + 3, before.top + 3);
        Mouse(view, QEvent::MouseButtonPress, grab);
        QCOMPARE(print.sheet().front, SheetBlock::Puzzle);
        Mouse(view, QEvent::MouseMove, grab + QPoint(40, 25));
        Mouse(view, QEvent::MouseButtonRelease, grab + QPoint(40, 25));
        QCOMPARE(print.sheet().puzzle.left, before.left + 40);
        QCOMPARE(print.sheet().puzzle.top, before.top + 25);
        QCOMPARE(print.settings().panelLeft, std::optional<int>(before.left + 40));
    }

    void printCommandWritesThePdfOnShow() {
        ShellHome home;
        ShellEnvironment environment = home.Environment();
        const QString pdf = home.Path(QStringLiteral("house.pdf"));
        bool shown = false;
        environment.dialogs.exec = [&](QDialog& dialog) {
            auto* print = qobject_cast<TPrint1*>(&dialog);
            if (!print) return static_cast<int>(QDialog::Accepted);
            shown = true;
            [&] {
                QCOMPARE(print->windowTitle(), QStringLiteral("Print  ( WYSIWYG )"));
                QCOMPARE(print->sheet().title, QStringLiteral("01-house"));
                Item(*print, "picture")->trigger();
                QVERIFY(print->sheet().picture);
                print->findChild<QComboBox*>(QStringLiteral("copynum"))->setCurrentText(QStringLiteral("3"));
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
        QCOMPARE(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "),
                 3);
        QVERIFY(QFile::exists(home.Config(QStringLiteral("printer.ini"))));
    }
};

QTEST_MAIN(PrintingTest)
#include "printing.moc"
