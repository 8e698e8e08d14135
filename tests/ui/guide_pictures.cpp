// The screenshots of the user guide, made by driving the workbench as a user would: each scene
// opens a shipped example or a dialog, brings it to the state the guide describes and checks that
// it got there. With TG_GUIDE_PICTURES set to a folder, every scene also writes its picture there,
// as <folder>/<language>/<scene>.png, once with the English and once with the Russian interface
// (scripts/guide-screenshots.sh does this); without it the scenes run in English only, so that a
// change that breaks a scene shows up as a failing test rather than as a stale picture.
#include "ShellFixture.h"

#include "app/TPuzzleWindow.h"
#include "app/WindowGame.h"
#include "app/WindowRun.h"
#include "dialogs/ClueEditorPanel.h"
#include "dialogs/TResizeForm.h"
#include "dialogs/TTunerForm.h"
#include "model/PuzzleDocument.h"
#include "view/TDigitForm.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPoint>
#include <QPointer>
#include <QPolygon>
#include <QPushButton>
#include <QScrollArea>
#include <QString>
#include <QTest>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>

using namespace tg;
using namespace tg::test;

namespace {

// Where the pictures go, or an empty text when they are not wanted.
QString PictureFolder() {
    return qEnvironmentVariable("TG_GUIDE_PICTURES");
}

// Lets queued paints and the workers' reports through before a widget is grabbed.
void Settle() {
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
        QTest::qWait(20);
    }
}

// Grabs the widget (only its top `height` pixels when that is above 0). The guide's pictures stay
// small: a palette of at most 256 colours, which the program's flat colours fit without visible
// loss.
void Keep(QWidget& widget, const QString& language, const QString& scene, int height = 0) {
    Settle();
    QImage image = widget.grab().toImage();
    if (height > 0) image = image.copy(0, 0, image.width(), std::min(height, image.height()));
    image = image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    QVERIFY2(!image.isNull(), qPrintable(scene));
    const QString folder = PictureFolder();
    if (folder.isEmpty()) return;
    QVERIFY(QDir().mkpath(folder + QLatin1Char('/') + language));
    const QString path =
        folder + QLatin1Char('/') + language + QLatin1Char('/') + scene + QStringLiteral(".png");
    QVERIFY2(image.save(path, "PNG", 9), qPrintable(path));
}

void Trigger(TMainForm& form, const char* name) {
    QAction* command = form.action(QLatin1String(name));
    QVERIFY2(command && command->isEnabled(), name);
    command->trigger();
}

bool WaitForRun(TPuzzleWindow* window) {
    return QTest::qWaitFor([window] { return !window->run()->Running(); }, 30000);
}

// A user's home with the shipped files, and the main window at a size the pictures can show whole.
struct Scene {
    explicit Scene(const QString& locale) : home(locale) {
        form = home.Start();
        form->resize(900, 640);
        form->show();
    }
    TPuzzleWindow* Example(const char* name) const { return form->Open(home.Example(QLatin1String(name))); }
    ShellHome home;
    std::unique_ptr<TMainForm> form;
};

// A drawing to import: a sailing boat on waves, in a few flat colours as a scanned sketch has.
QImage Drawing() {
    QImage image(240, 180, QImage::Format_RGB32);
    image.fill(QColor(235, 240, 250));
    QPainter p(&image);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 60, 140));
    p.drawRect(0, 140, 240, 40);
    p.setBrush(QColor(120, 70, 30));
    p.drawPolygon(QPolygon({{50, 120}, {190, 120}, {170, 145}, {70, 145}}));
    p.setBrush(QColor(200, 40, 40));
    p.drawPolygon(QPolygon({{120, 20}, {120, 112}, {60, 112}}));
    p.setBrush(QColor(250, 200, 40));
    p.drawEllipse(QPoint(195, 40), 22, 22);
    p.setBrush(Qt::black);
    p.drawRect(122, 15, 5, 105);
    return image;
}

} // namespace

class GuidePicturesTest : public QObject {
    Q_OBJECT

  private slots:
    void scenes_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("locale");
        QTest::newRow("en") << QStringLiteral("en") << QStringLiteral("en_US");
        if (!PictureFolder().isEmpty())
            QTest::newRow("ru") << QStringLiteral("ru") << QStringLiteral("ru_RU");
    }

    void scenes() {
        QFETCH(QString, language);
        QFETCH(QString, locale);

        { // The main window with the house solved by logic.
            Scene s(locale);
            TPuzzleWindow* window = s.Example("01-house.tsz");
            QVERIFY(window);
            Trigger(*s.form, "logic");
            QVERIFY(WaitForRun(window));
            QCOMPARE(window->document().mode, std::int16_t{ModeTable});
            Keep(*s.form, language, QStringLiteral("main-window"));
        }
        { // A new table with three rows typed into the clue editor.
            Scene s(locale);
            TPuzzleWindow* window = s.form->NewTable();
            QVERIFY(window);
            auto* panel = window->findChild<ClueEditorPanel*>(QStringLiteral("EditPanel"));
            QVERIFY(panel && panel->isVisible());
            for (const char* line : {"3 4", "1 X 2", "2.4 <3"}) {
                QTest::keyClicks(panel->box(), QLatin1String(line));
                QTest::keyClick(panel->box(), Qt::Key_Down);
            }
            QTest::keyClicks(panel->box(), QStringLiteral("1 1"));
            QVERIFY(window->document().RowClues[2][0] != 0);
            Keep(*window, language, QStringLiteral("clue-editor"));
        }
        { // Three solutions, the second on show.
            Scene s(locale);
            TPuzzleWindow* window = s.Example("09-smiley-three-solutions.tsz");
            QVERIFY(window);
            Trigger(*s.form, "full");
            QVERIFY(WaitForRun(window));
            Trigger(*s.form, "nextVariant");
            Keep(*window, language, QStringLiteral("variants"));
        }
        { // Step by step, a few steps in.
            Scene s(locale);
            TPuzzleWindow* window = s.Example("01-house.tsz");
            QVERIFY(window);
            Trigger(*s.form, "stepByStep");
            QVERIFY(QTest::qWaitFor([window] { return window->run()->StepsWalkable(); }, 30000));
            QVERIFY(WaitForRun(window));
            for (int step = 0; step < 4; ++step)
                Trigger(*s.form, "stepForward");
            Keep(*window, language, QStringLiteral("steps"));
        }
        { // Picture mode with its tools.
            Scene s(locale);
            TPuzzleWindow* window = s.Example("04-heart-picture.tsz");
            QVERIFY(window);
            QCOMPARE(window->document().mode, std::int16_t{ModePicture});
            Keep(*s.form, language, QStringLiteral("picture-mode"));
        }
        { // A game in progress.
            Scene s(locale);
            TPuzzleWindow* window = s.Example("05-letter-ya-game.tsz");
            QVERIFY(window);
            QCOMPARE(window->document().mode, std::int16_t{ModeGame});
            QVERIFY(QTest::qWaitFor([window] { return !window->game()->Busy(); }, 30000));
            Keep(*window, language, QStringLiteral("game"));
        }
        { // The tuner with a drawing, made into a 30 x 20 picture.
            Scene s(locale);
            const QString path = s.home.Path(QStringLiteral("boat.png"));
            QVERIFY(Drawing().save(path));
            s.home.script().files.push_back(path);
            Trigger(*s.form, "openImage");
            QPointer<TTunerForm> tuner = s.form->tuner();
            QVERIFY(tuner);
            QVERIFY(QTest::qWaitFor([&tuner] { return !tuner || !tuner->Loading(); }, 30000));
            QVERIFY(tuner);
            auto* width = tuner->findChild<QComboBox*>(QStringLiteral("hsidebox"));
            QVERIFY(width);
            width->lineEdit()->setText(QStringLiteral("30"));
            width->lineEdit()->setModified(true);
            emit width->lineEdit()->editingFinished();
            QCOMPARE(tuner->tuner().Width(), 30);
            tuner->resize(820, 520);
            tuner->show();
            Keep(*tuner, language, QStringLiteral("tuner"));
        }
        // The dialogs: each is grabbed as it comes up and then closed.
        using Prepare = std::function<void(QDialog&)>;
        const auto grabDialog = [&](Scene& s, const char* command, const QString& scene,
                                    const Prepare& prepare, int height) {
            bool shown = false;
            s.home.script().onExec = [&](QDialog& dialog) {
                dialog.show();
                if (prepare) prepare(dialog);
                Keep(dialog, language, scene, height);
                shown = true;
                return static_cast<int>(QDialog::Rejected);
            };
            Trigger(*s.form, command);
            s.home.script().onExec = nullptr;
            QVERIFY2(shown, command);
        };
        {
            Scene s(locale);
            QVERIFY(s.Example("04-heart-picture.tsz"));
            // With the picture's own tools shown.
            grabDialog(
                s, "size", QStringLiteral("size-dialog"),
                [](QDialog& dialog) {
                    dialog.findChild<QCheckBox*>(QStringLiteral("visual"))->setChecked(true);
                    Settle();
                    // The picture's frame in the middle of the field.
                    auto& sizer = static_cast<TResizeForm&>(dialog);
                    const int cell = sizer.cellPixels();
                    auto* area = dialog.findChild<QScrollArea*>();
                    QVERIFY(area);
                    area->ensureVisible(sizer.sizer().X() * cell + 5 * cell,
                                        sizer.sizer().Y() * cell + 5 * cell, area->viewport()->width() / 2,
                                        area->viewport()->height() / 2);
                },
                0);
        }
        {
            Scene s(locale);
            QVERIFY(s.Example("01-house.tsz"));
            // With the theme's items listed.
            grabDialog(
                s, "settings", QStringLiteral("settings"),
                [](QDialog& dialog) { dialog.findChild<QPushButton*>(QStringLiteral("EditStyle"))->click(); },
                0);
        }
        {
            Scene s(locale);
            QVERIFY(s.Example("01-house.tsz"));
            // The top of the sheet, where the puzzle is.
            grabDialog(s, "print", QStringLiteral("print"), {}, 430);
        }
        {
            Scene s(locale);
            // The cup with its symbols selected.
            grabDialog(
                s, "openBrowser", QStringLiteral("file-browser"),
                [](QDialog& dialog) {
                    auto* list = dialog.findChild<QListView*>(QStringLiteral("list"));
                    Settle();
                    list->setCurrentIndex(list->model()->index(5, 0));
                },
                0);
        }
    }
};

QTEST_MAIN(GuidePicturesTest)
#include "guide_pictures.moc"
