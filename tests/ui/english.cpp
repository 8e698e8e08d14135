// An English-speaking user meets no Russian: the frame's commands and menus, the picture tools,
// the size dialog and the tuner all speak the language chosen at start.
#include "ShellFixture.h"

#include "app/TPuzzleWindow.h"
#include "dialogs/TTunerForm.h"

#include <QAbstractButton>
#include <QAction>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <QToolBar>

using namespace tg;
using namespace tg::test;

namespace {

bool IsRussian(const QString& text) {
    static const QRegularExpression kCyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
    return text.contains(kCyrillic);
}

// The Russian among the captions, hints and titles of `root` and everything it holds, each as
// "object: text".
QStringList RussianShown(const QObject* root) {
    QStringList found;
    // Each hit is stored as the object's name, a colon and the text, so a failing comparison shows
    // where the Russian sits; an object with no name shows only ": " and the text.
    const auto check = [&found](const QObject* o, const QString& text) {
        if (IsRussian(text)) found << o->objectName() + QStringLiteral(": ") + text;
    };
    // The root is checked as well as every descendant, since findChildren searches recursively but
    // leaves out the object it is called on.
    QList<const QObject*> all{root};
    for (const QObject* child : root->findChildren<QObject*>())
        all << child;
    // One object can match several casts, such as a QPushButton that is both a QWidget and a
    // QAbstractButton, so both its tooltip and its caption are checked.
    for (const QObject* o : all) {
        if (const auto* action = qobject_cast<const QAction*>(o)) {
            check(o, action->text());
            check(o, action->toolTip());
        }
        if (const auto* widget = qobject_cast<const QWidget*>(o)) {
            check(o, widget->toolTip());
            // Only top-level widgets show a window title, so child widgets' titles are skipped.
            if (widget->isWindow()) check(o, widget->windowTitle());
        }
        if (const auto* menu = qobject_cast<const QMenu*>(o)) check(o, menu->title());
        if (const auto* button = qobject_cast<const QAbstractButton*>(o)) check(o, button->text());
        if (const auto* label = qobject_cast<const QLabel*>(o)) check(o, label->text());
    }
    return found;
}

} // namespace

class EnglishTest : public QObject {
    Q_OBJECT

  private slots:
    void theFrameAndThePictureToolsSpeakEnglish() {
        ShellHome home(QStringLiteral("en_US"));
        auto form = home.Start();
        form->show();
        QCOMPARE(form->windowTitle(), QStringLiteral("Teselgrid 3.01"));
        // The two tooltips are compared word for word first; then RussianShown sweeps the whole
        // frame for any Russian that is left.
        TPuzzleWindow* window = form->NewPicture();
        QVERIFY(window);
        QCOMPARE(form->action(QStringLiteral("ppen"))->toolTip(), QStringLiteral("Points"));
        QCOMPARE(form->action(QStringLiteral("newGame"))->toolTip(), QStringLiteral("New game (Play)"));
        QCOMPARE(RussianShown(form.get()), QStringList());
    }

    void theSizeDialogSpeaksEnglish() {
        ShellHome home(QStringLiteral("en_US"));
        auto form = home.Start();
        form->show();
        QVERIFY(form->NewPicture());
        // The marker makes the final comparison fail if onExec never runs, for example when the
        // size action opens no dialog.
        QStringList shown{QStringLiteral("the dialog did not open")};
        home.script().onExec = [&shown](QDialog& dialog) {
            shown = RussianShown(&dialog);
            // The texts are collected while the dialog is open, and answering Rejected then ends
            // the scripted exec.
            return static_cast<int>(QDialog::Rejected);
        };
        form->action(QStringLiteral("size"))->trigger();
        QCOMPARE(shown, QStringList());
    }

    void theTunerSpeaksEnglish() {
        ShellHome home(QStringLiteral("en_US"));
        auto form = home.Start();
        form->show();
        const QString path = home.Path(QStringLiteral("dots.png"));
        // A small white picture with one black pixel gives openImage a real file to load.
        QImage image(12, 8, QImage::Format_RGB32);
        image.fill(Qt::white);
        image.setPixel(3, 3, qRgb(0, 0, 0));
        QVERIFY(image.save(path));
        // The queued path answers the file request that openImage makes.
        home.script().files.push_back(path);
        form->action(QStringLiteral("openImage"))->trigger();
        // QPointer turns null if the tuner is deleted, so the checks below never go through a
        // dangling pointer.
        QPointer<TTunerForm> tuner = form->tuner();
        QVERIFY(tuner);
        // The tuner is inspected only after Loading turns false, which QTRY_VERIFY polls for.
        QTRY_VERIFY(!tuner->Loading());
        QCOMPARE(RussianShown(tuner), QStringList());

        // The same did-not-open marker as in the size test, this time for the dialog behind the
        // tuner's "more" action.
        QStringList adjusting{QStringLiteral("the dialog did not open")};
        home.script().onExec = [&adjusting](QDialog& dialog) {
            adjusting = RussianShown(&dialog);
            return static_cast<int>(QDialog::Rejected);
        };
        tuner->findChild<QAction*>(QStringLiteral("more"))->trigger();
        QCOMPARE(adjusting, QStringList());
    }
};

QTEST_MAIN(EnglishTest)
#include "english.moc"
