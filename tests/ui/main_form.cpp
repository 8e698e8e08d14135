#include "app/TMainForm.h"

#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

class MainFormTest : public QObject {
    Q_OBJECT

private slots:
    void showsTitleAndEmptyFrame() {
        tg::TMainForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.windowTitle(), QStringLiteral("Тесель 3.01"));
        QCOMPARE(form.centralWidget(), form.mdiArea());
        QVERIFY(form.mdiArea()->subWindowList().isEmpty());
    }

    void exitFromFileMenuClosesTheFrame() {
        tg::TMainForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        const QList<QAction*> menus = form.menuBar()->actions();
        QVERIFY(!menus.isEmpty());
        QCOMPARE(menus.first()->text(), QStringLiteral("&Файл"));
        QVERIFY(menus.first()->menu()->actions().contains(form.exitAction()));
        QCOMPARE(form.exitAction()->text(), QStringLiteral("Выход"));

        form.exitAction()->trigger();
        QVERIFY(!form.isVisible());
    }
};

QTEST_MAIN(MainFormTest)
#include "main_form.moc"
