// Pictures from images and pictures resized: the tuner opened on an image file and applied, the
// size dialog on a picture and on a table, bad image files, and the colour dialog.
#include "ShellFixture.h"

#include "app/TPuzzleWindow.h"
#include "dialogs/TResizeForm.h"
#include "dialogs/TTunerForm.h"
#include "dialogs/Thsv.h"
#include "edit/TunerRules.h"
#include "model/MessageNumbers.h"
#include "model/Settings.h"
#include "view/TDigitForm.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>

using namespace tg;
using namespace tg::test;

namespace {

// A picture of cells as rows of '#' and '.'.
using Cells = std::vector<const char*>;

// The picture drawn as an image of `scale` x `scale` pixels per cell: its answer is the picture.
QImage DrawCells(const Cells& cells, int scale) {
    // The width comes from the first row and the height from the row count, so every row must be
    // as long as cells[0] and cells must not be empty. kPicture at scale 4 gives a 40 x 20 image.
    const int w = static_cast<int>(std::strlen(cells[0])), h = static_cast<int>(cells.size());
    QImage image(w * scale, h * scale, QImage::Format_RGB32);
    // The background is white, so only '#' cells come out black. The cell at row r, column c fills
    // the square starting at (c*scale, r*scale): at scale 4, row 1, column 6 covers pixels 24..27
    // across and 4..7 down.
    image.fill(Qt::white);
    QPainter p(&image);
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c)
            if (cells[static_cast<std::size_t>(r)][c] == '#')
                p.fillRect(c * scale, r * scale, scale, scale, Qt::black);
    return image;
}

// Builds one string per document row, with '#' where the grid's cell is nonzero and '.' elsewhere,
// and returns pointers into those strings, so the result can be compared with kPicture through
// Rows.
Cells PictureOf(const PuzzleDocument& doc, const CellGrid& grid) {
    // The strings are static so that the returned const char* pointers outlive the call. The next
    // call reassigns them, so each result must be used, as Rows does, before PictureOf runs again.
    static std::vector<std::string> rows;
    // assign empties any strings left from an earlier call, so each row is built up by += to
    // exactly doc.width characters.
    rows.assign(static_cast<std::size_t>(doc.height), std::string());
    Cells out;
    for (int r = 0; r < doc.height; ++r) {
        for (int c = 0; c < doc.width; ++c)
            rows[static_cast<std::size_t>(r)] +=
                grid[static_cast<std::size_t>(CellIndex(r, c))] != 0 ? '#' : '.';
        // The pointer is taken only once the row is complete, because appending to a string may
        // move its buffer. Later rows are separate strings and leave it untouched.
        out.push_back(rows[static_cast<std::size_t>(r)].c_str());
    }
    return out;
}

// The result of Load is thrown away, and the file is returned either way. Callers then decide only
// by whether the key they ask for has a value.
KeyValueFile ReadIni(const QString& path) {
    KeyValueFile file;
    static_cast<void>(file.Load(path.toStdString())); // a missing file reads as empty
    return file;
}

// Turns Cells into a QStringList so that two pictures can be compared with QCOMPARE.
QStringList Rows(const Cells& cells) {
    QStringList rows;
    for (const char* row : cells)
        rows << QLatin1String(row);
    return rows;
}

// The picture is 10 cells wide and 5 high. Drawn at 4 pixels per cell it is a 40 x 20 image, and
// typing a width of 10 into the tuner must give back a height of 5 and exactly these cells.
const Cells kPicture = {
    "##........", "##....###.", "......###.", ".#........", ".#####....",
};

// Queues the path as the next file the scripted open dialog hands out, then triggers openImage and
// waits up to 20000 ms, in 20 ms steps, while the tuner is still loading.
TTunerForm* OpenInTuner(TMainForm& form, ShellHome& home, const QString& path) {
    home.script().files.push_back(path);
    form.action(QStringLiteral("openImage"))->trigger();
    // The image is read on a thread of its own; a tuner made for an image it cannot use goes.
    QPointer<TTunerForm> tuner = form.tuner();
    // The QPointer becomes null if the tuner is destroyed while loading, which ends the loop. The
    // caller then gets null; otherwise it gets the tuner, even one still loading after the limit.
    for (int waited = 0; tuner && tuner->Loading() && waited < 20000; waited += 20)
        QTest::qWait(20);
    return tuner;
}

// As the user types into the box and presses Enter.
void Type(QComboBox* box, const QString& text) {
    // setModified(true) marks the text as edited, as real typing would. editingFinished is then
    // emitted by hand, because no key is pressed.
    box->lineEdit()->setText(text);
    box->lineEdit()->setModified(true);
    emit box->lineEdit()->editingFinished();
}

// Finds a child by object name at any depth and returns null when there is none.
template <class T> T* Child(QObject* parent, const char* name) {
    return parent->findChild<T*>(QLatin1String(name));
}

} // namespace

// Each test builds its own ShellHome and frame, so the only state the tests share is the static
// row storage in PictureOf.
class ImageWindowsTest : public QObject {
    Q_OBJECT

  private slots:
    // The picture of an image whose blocks are whole cells comes back exactly; a typed width sets
    // the height by the proportion; a colour clicked twice comes back; Apply twice counts up.
    void imageBecomesThePuzzleItShows() {
        ShellHome home;
        auto form = home.Start();
        const QString path = home.Path(QStringLiteral("shapes.png"));
        QVERIFY(DrawCells(kPicture, 4).save(path));

        // Before any size is typed, the tuner's size equals the image's pixel size: 40 x 20 for
        // kPicture at 4 pixels per cell.
        TTunerForm* tuner = OpenInTuner(*form, home, path);
        QVERIFY(tuner && tuner->isVisible());
        QCOMPARE(tuner->tuner().Width(), 40);
        QCOMPARE(tuner->tuner().Height(), 20);
        // Opening an image records its folder under "dir" in tuner.ini at once. The "Width" key is
        // checked only after the tuner closes.
        QVERIFY(ReadIni(home.Config(QStringLiteral("tuner.ini"))).Get("dir").has_value());
        QAction* entry = form->action(QStringLiteral("tunerWindow"));
        QVERIFY(entry->isVisible());
        QCOMPARE(entry->text(), QStringLiteral("Рисунок из : shapes.png"));

        // With the image's 40:20 proportion, a width of 10 gives a height of 10 * 20 / 40 = 5.
        Type(Child<QComboBox>(tuner, "hsidebox"), QStringLiteral("10"));
        QCOMPARE(Child<QComboBox>(tuner, "vdownbox")->currentText(), QStringLiteral("5"));
        const QImage before = tuner->tuner().ResultImage();
        // Clicking the first white colour changes the result image, and a second click on the same
        // colour must restore it exactly, so a colour click undoes itself.
        const QRgb white = tuner->tuner().WhiteColours().front();
        QVERIFY(tuner->ColourClick(white));
        QVERIFY(tuner->tuner().ResultImage() != before);
        QVERIFY(tuner->ColourClick(white));
        QCOMPARE(tuner->tuner().ResultImage(), before);

        // Applying twice makes two windows. The second window's caption gets "_1" after the
        // image's base name.
        Child<QAction>(tuner, "accept")->trigger();
        Child<QAction>(tuner, "accept")->trigger();
        const std::vector<TPuzzleWindow*> made = form->windows();
        QCOMPARE(made.size(), std::size_t{2});
        QCOMPARE(made[0]->caption(), QStringLiteral("shapes"));
        QCOMPARE(made[1]->caption(), QStringLiteral("shapes_1"));
        const PuzzleDocument& doc = made[0]->document();
        QCOMPARE(doc.mode, std::int16_t{ModePicture});
        // At 10 x 5, each cell is one whole 4 x 4 pixel block of the image, so the picture must
        // equal kPicture cell for cell.
        QCOMPARE(Rows(PictureOf(doc, doc.PictureGrid)), Rows(kPicture));

        tuner->close();
        // QTRY waits, because the tuner need not be gone when close() returns.
        QTRY_VERIFY(!form->tuner());
        QTRY_VERIFY(!entry->isVisible());
        QVERIFY(ReadIni(home.Config(QStringLiteral("tuner.ini"))).GetInt("Width").has_value());
    }

    // 30 x 20 fits within 120 on both sides. 200 x 100 is wider than 120, so Apply must start
    // disabled.
    void applyNeedsBothSidesWithin120_data() {
        QTest::addColumn<QSize>("image");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("30 x 20") << QSize(30, 20) << true;
        QTest::newRow("200 x 100") << QSize(200, 100) << false;
    }
    void applyNeedsBothSidesWithin120() {
        QFETCH(QSize, image);
        QFETCH(bool, enabled);
        ShellHome home;
        auto form = home.Start();
        QImage picture(image, QImage::Format_RGB32);
        picture.fill(Qt::white);
        const QString path = home.Path(QStringLiteral("plain.png"));
        QVERIFY(picture.save(path));
        TTunerForm* tuner = OpenInTuner(*form, home, path);
        QVERIFY(tuner);
        QAction* apply = Child<QAction>(tuner, "accept");
        QCOMPARE(apply->isEnabled(), enabled);
        if (enabled) return;
        QCOMPARE(apply->toolTip(), form->Message(msg::kTunerApplyTooLarge));
        // A colour move is refused with its reason; a smaller region makes Apply possible.
        QVERIFY(!tuner->CellClick(0, 0));
        QVERIFY(home.script().Shown().constLast().contains(QStringLiteral("must be less 120")));
        // Selecting a 60 x 30 region at (10, 10) brings both sides under 120. The width box then
        // shows the region's own width, 60.
        tuner->SelectRegion({10, 10, 60, 30});
        QCOMPARE(Child<QComboBox>(tuner, "hsidebox")->currentText(), QStringLiteral("60"));
        QVERIFY(apply->isEnabled());
        QVERIFY(apply->toolTip() != form->Message(msg::kTunerApplyTooLarge));

        // A typed width fixes the size; "1:1" goes back to the region's own size, and the focus
        // leaving the width box afterwards does not fix it again.
        QComboBox* width = Child<QComboBox>(tuner, "hsidebox");
        Type(width, QStringLiteral("20"));
        QVERIFY(Child<QAction>(tuner, "m_fix")->isChecked());
        Child<QAction>(tuner, "m_copy")->trigger();
        // This extra editingFinished stands for the focus leaving the width box. m_copy must stay
        // checked, so the typed 20 is not applied again.
        emit width->lineEdit()->editingFinished();
        QVERIFY(Child<QAction>(tuner, "m_copy")->isChecked());
        // With 1:1 in force, both boxes follow a new region: 50 x 40.
        tuner->SelectRegion({0, 0, 50, 40});
        QCOMPARE(width->currentText(), QStringLiteral("50"));
        QCOMPARE(Child<QComboBox>(tuner, "vdownbox")->currentText(), QStringLiteral("40"));
        QVERIFY(apply->isEnabled());
    }

    // Each bad file is named with its reason; no tuner and no puzzle window is left.
    void badImageIsNamedAndOpensNothing_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        QByteArray png;
        {
            // Writes the PNG of kPicture at 8 pixels per cell into memory, as the base for the
            // truncated file and the oversized chunk.
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            DrawCells(kPicture, 8).save(&buffer, "PNG");
        }
        QTest::newRow("text named .png") << QByteArray("just some words\n") << QStringLiteral("not an image");
        QTest::newRow("truncated") << png.left(png.size() / 2) << QString();
        QTest::newRow("empty") << QByteArray() << QStringLiteral("empty");
        // A text chunk that claims 2 GB: refused before a decoder allocates it.
        QByteArray bomb = png.left(33);
        // The first 33 bytes are the 8-byte PNG signature plus the 25-byte IHDR chunk (4 length, 4
        // type, 13 data, 4 CRC). The bytes added after them start a new chunk with its length and
        // type.
        bomb += QByteArray::fromHex("7fffffff") + "tEXt" + QByteArray(100, 'x');
        QTest::newRow("chunk claiming 2 GB") << bomb << QStringLiteral("tEXt chunk states");
        QTest::newRow("GIF cut to a third")
            << QByteArray("GIF89a\x10\x00\x10\x00\x80\x00\x00", 13) << QStringLiteral("cut short");
    }
    void badImageIsNamedAndOpensNothing() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        ShellHome home;
        auto form = home.Start();
        const QString path = home.Path(QStringLiteral("broken.png"));
        QVERIFY(ShellHome::WriteText(path, bytes));
        QPointer<TTunerForm> tuner = OpenInTuner(*form, home, path);
        // A refused image gives exactly one message. Its first line is fixed, and the text must
        // also carry the path and the reason from the data row.
        QCOMPARE(home.script().messages.size(), std::size_t{1});
        QVERIFY(home.script().messages[0].text.startsWith(
            QStringLiteral("Не удается прочитать файл. Возможно несовместимый формат.\n")));
        QVERIFY(home.script().messages[0].text.contains(path));
        QVERIFY(home.script().messages[0].text.contains(reason));
        // The tuner goes away by itself, possibly after OpenInTuner has returned, so QTRY waits
        // for it.
        QTRY_VERIFY(!tuner);
        QVERIFY(form->windows().empty());
        // A refused file must not record its folder: tuner.ini is either absent or has no "dir".
        QVERIFY(!QFile::exists(home.Config(QStringLiteral("tuner.ini"))) ||
                !ReadIni(home.Config(QStringLiteral("tuner.ini"))).Get("dir"));
    }

    // A drawing whose image is a named pipe would hold the loader thread for ever, and closing the
    // workbench with it: it is refused before anything opens the pipe, and the frame closes.
    void drawingThatNamesAPipeIsRefused() {
        ShellHome home;
        auto form = home.Start();
        const QString pipe = home.Path(QStringLiteral("pipe"));
        // mkfifo makes a named pipe. Opening it for reading blocks until some process opens it for
        // writing.
        QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        const QString path = home.Path(QStringLiteral("reaching.svg"));
        // The SVG's image element refers to the pipe by its local path.
        QVERIFY(
            ShellHome::WriteText(path, "<svg xmlns='http://www.w3.org/2000/svg' "
                                       "xmlns:xlink='http://www.w3.org/1999/xlink' width='40' height='40'>"
                                       "<image xlink:href='" +
                                           QFile::encodeName(pipe) + "' width='40' height='40'/></svg>"));
        QPointer<TTunerForm> tuner = OpenInTuner(*form, home, path);
        QCOMPARE(home.script().messages.size(), std::size_t{1});
        QVERIFY(home.script().messages[0].text.contains(path));
        QVERIFY(home.script().messages[0].text.contains(QStringLiteral("refers to")));
        QTRY_VERIFY(!tuner);
        // Destroying the frame here, inside the test, means a shutdown held up by the loader shows
        // up in this test.
        form.reset();
    }

    // Picture mode: the frame's left edge dragged three cells out adds white columns before the
    // picture; a quarter turn and "fit" swap the sides; each is one undo step.
    void sizeDialogExtendsAndTurnsThePicture() {
        ShellHome home;
        auto form = home.Start();
        form->show();
        // Flattens kPicture row by row into 0/1 values, 10 x 5 = 50 of them, for a 10 x 5 imported
        // record.
        std::vector<std::uint8_t> black;
        for (const char* row : kPicture)
            for (const char* c = row; *c; ++c)
                black.push_back(*c == '#' ? 1 : 0);
        TPuzzleWindow* window = form->OpenImported(ImportedRecord(10, 5, black, "drawn"));
        QVERIFY(window);
        PuzzleDocument& doc = window->document();

        // The scripted dialog turns on the visual frame and presses on the frame's left edge, two
        // cells below its top. It drags 3.5 cells to the left, then accepts only if the width has
        // become 13.
        home.script().onExec = [](QDialog& dialog) {
            auto& sizer = static_cast<TResizeForm&>(dialog);
            Child<QCheckBox>(&dialog, "visual")->setChecked(true);
            dialog.show();
            QWidget* field = sizer.fieldView();
            const int cell = sizer.cellPixels();
            // x is the frame's left edge in field pixels. y is two cells down, so the press lands
            // inside the 5-row frame.
            const QPoint edge(sizer.sizer().X() * cell, (sizer.sizer().Y() + 2) * cell);
            QTest::mousePress(field, Qt::LeftButton, {}, edge);
            QTest::mouseMove(field, edge - QPoint(3 * cell + cell / 2, 0));
            QTest::mouseRelease(field, Qt::LeftButton, {}, edge - QPoint(3 * cell + cell / 2, 0));
            sizer.done(sizer.width() == 13 ? QDialog::Accepted : QDialog::Rejected);
            return sizer.result();
        };
        form->action(QStringLiteral("size"))->trigger();
        QCOMPARE(doc.width, std::int16_t{13});
        // The three added columns are white and come before the picture, so every row gains "..."
        // at its start.
        QCOMPARE(Rows(PictureOf(doc, doc.PictureGrid)),
                 Rows({"...##........", "...##....###.", ".........###.", "....#........", "....#####...."}));
        // The size action's text shows the new size as width x height.
        QCOMPARE(form->action(QStringLiteral("size"))->text(), QStringLiteral("13 x 5"));

        // An angle of 90 followed by "fit" turns 13 x 5 into 5 x 13.
        home.script().onExec = [](QDialog& dialog) {
            Child<QLineEdit>(&dialog, "edangle")->setText(QStringLiteral("90"));
            emit Child<QLineEdit>(&dialog, "edangle")->editingFinished();
            Child<QPushButton>(&dialog, "fit")->click();
            Child<QPushButton>(&dialog, "ok")->click();
            return dialog.result();
        };
        form->action(QStringLiteral("size"))->trigger();
        QCOMPARE(std::pair(doc.width, doc.height), std::pair(std::int16_t{5}, std::int16_t{13}));

        // The first undo takes back the turn (13 wide again). The second takes back the extension,
        // leaving kPicture.
        form->action(QStringLiteral("undo"))->trigger();
        QCOMPARE(doc.width, std::int16_t{13});
        form->action(QStringLiteral("undo"))->trigger();
        QCOMPARE(Rows(PictureOf(doc, doc.PictureGrid)), Rows(kPicture));
        // The visual checkbox's state is kept in sizer.ini as 1.
        QCOMPARE(ReadIni(home.Config(QStringLiteral("sizer.ini"))).GetInt("visual"), std::optional<int>(1));
    }

    // Table mode: two numbers; 3 and 130 are refused back to the current size; undo restores.
    void sizeDialogResizesATable() {
        ShellHome home;
        auto form = home.Start();
        TPuzzleWindow* window = form->NewTable();
        QVERIFY(window);
        // Returns Rejected if the visual checkbox shows for a table, or if 3 and 130 were not both
        // put back to the current 20. Either way the size stays 20 x 20 and the check below fails.
        home.script().onExec = [](QDialog& dialog) -> int {
            auto* hor = Child<QComboBox>(&dialog, "horbox");
            auto* ver = Child<QComboBox>(&dialog, "verbox");
            if (Child<QCheckBox>(&dialog, "visual")->isVisibleTo(&dialog)) return QDialog::Rejected;
            Type(hor, QStringLiteral("3"));
            Type(ver, QStringLiteral("130"));
            if (hor->currentText() != QLatin1String("20") || ver->currentText() != QLatin1String("20"))
                return QDialog::Rejected;
            Type(hor, QStringLiteral("25"));
            // Typed key by key as a user does: the list's "50" must not complete a typed "5".
            dialog.show();
            QApplication::setActiveWindow(&dialog);
            ver->lineEdit()->setFocus();
            // Selecting all first makes the typed "5" replace the 20 rather than add to it.
            ver->lineEdit()->selectAll();
            QTest::keyClicks(ver->lineEdit(), QStringLiteral("5"));
            QTest::keyClick(ver->lineEdit(), Qt::Key_Tab);
            emit ver->lineEdit()->editingFinished();
            return QDialog::Accepted;
        };
        form->action(QStringLiteral("size"))->trigger();
        const PuzzleDocument& doc = window->document();
        // A height of 5, not 50, shows that the typed "5" was not completed from the list.
        QCOMPARE(std::pair(doc.width, doc.height), std::pair(std::int16_t{25}, std::int16_t{5}));
        QVERIFY(form->action(QStringLiteral("undo"))->isEnabled());
        form->action(QStringLiteral("undo"))->trigger();
        QCOMPARE(std::pair(doc.width, doc.height), std::pair(std::int16_t{20}, std::int16_t{20}));
    }

    void colourDialogTurnsAndReturnsItsWord() {
        // The source is 4 x 2. The dialog starts at a rotation of 270, so its size label reads
        // 2x4.
        QImage source(4, 2, QImage::Format_RGB32);
        source.fill(qRgb(200, 40, 40));
        Thsv dialog(source, HsvChoice{0, 0, 0, 270}.Word());
        QCOMPARE(Child<QLabel>(&dialog, "size")->text(), QStringLiteral("2x4"));
        auto* turn = Child<QPushButton>(&dialog, "turn");
        // One turn goes from 270 to 0, and the result has the source's own 4 x 2 size. Four more
        // turns return to 0.
        turn->click();
        QCOMPARE(dialog.choice().rotation, 0);
        QCOMPARE(dialog.result().size(), QSize(4, 2));
        for (int i = 0; i < 4; ++i)
            turn->click();
        QCOMPARE(dialog.choice().rotation, 0);
        // The slider and its label use different scales: a value of 127 shows as 180.
        Child<QSlider>(&dialog, "h")->setValue(127);
        Child<QSlider>(&dialog, "v")->setValue(-20);
        QCOMPARE(Child<QLabel>(&dialog, "hlabel")->text(), QStringLiteral("180"));
        QVERIFY(dialog.result().pixel(0, 0) != source.pixel(0, 0));
        // The word carries the chosen value: reading it back with FromWord gives -20.
        QCOMPARE(HsvChoice::FromWord(dialog.word()).value, -20);
        // "ref" resets every choice, so the word becomes 0.
        Child<QPushButton>(&dialog, "ref")->click();
        QCOMPARE(dialog.word(), 0);
    }
};

// QTEST_MAIN makes the application and runs the private slots as tests. The .moc include is needed
// because a Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(ImageWindowsTest)
#include "image_windows.moc"
