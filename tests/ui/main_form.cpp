// The frame itself: start-up, settings files, language, toolbars, exit.
#include "ShellFixture.h"

#include "app/TPuzzleWindow.h"
#include "model/Settings.h"
#include "view/TDigitForm.h"

#include <QAction>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTabBar>
#include <QTest>
#include <QToolBar>

#include <unistd.h>

using namespace tg;
using namespace tg::test;

namespace {

// Collects each top-level menu title in menu-bar order, keeping the & mnemonic marker, so one
// comparison checks both the words and where the accelerator sits.
QStringList MenuTitles(const QMenuBar* bar) {
    QStringList titles;
    for (const QAction* item : bar->actions())
        titles << item->text();
    return titles;
}

// Lists the language menu entries in menu order and marks the checked one with a trailing "*". For
// example, {"English", "Russian*"} means both languages are offered and Russian is the current
// one.
QStringList LanguageItems(const TMainForm& form) {
    QStringList items;
    for (const QAction* item : form.languageMenu()->actions())
        items << item->text() + (item->isChecked() ? QStringLiteral("*") : QString());
    return items;
}

// Returns the whole file, or an empty array when the file cannot be opened, so a file that cannot
// be read and an empty file give the same result here.
QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Closes a frame whose windows have no changes, answering No to each close question.
void CloseFrame(TMainForm& form, DialogScript& script) {
    // The answer list is sized to the window count just before closing. A frame with three windows
    // gets {No, No, No}, and a frame with no windows gets an empty list.
    script.answers.assign(form.windows().size(), QMessageBox::No);
    form.close();
    // Closing finishes only after the events that follow close() have run, so the check polls
    // while the event loop runs instead of testing visibility at once.
    QTRY_VERIFY(!form.isVisible());
}

// Parses a settings file so a test can read keys back after a frame has exited or changed an
// option.
KeyValueFile ReadIni(const QString& path) {
    KeyValueFile file;
    static_cast<void>(file.Load(path.toStdString())); // a missing file reads as empty
    return file;
}

} // namespace

// Each slot builds its own ShellHome, which supplies the settings and example paths, starts frames
// and holds a DialogScript. The script carries canned message-box answers and file choices, and it
// records every message and about-box text, which the tests then compare.
class MainFormTest : public QObject {
    Q_OBJECT

  private slots:
    // A first start with no settings creates the styles, convert and language folders, copies the
    // English language file and the examples, and comes up in Russian.
    void firstStartSetsUpTheSettingsFolder() {
        ShellHome home;
        auto form = home.Start();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));

        QCOMPARE(form->windowTitle(), QStringLiteral("Тесель 3.01"));
        QCOMPARE(MenuTitles(form->menuBar()),
                 (QStringList{QStringLiteral("&Файл"), QStringLiteral("&Правка"), QStringLiteral("&Режим"),
                              QStringLiteral("&Опции"), QStringLiteral("О&кно")}));
        // The folder name is the failure message, so a missing folder is named in the test output.
        for (const char* folder : {"styles", "convert", "language"})
            QVERIFY2(QFileInfo(home.Config(QLatin1String(folder))).isDir(), folder);
        QVERIFY(QFileInfo(home.Config(QStringLiteral("language/English.txt"))).isFile());
        QVERIFY(QFileInfo(home.Example(QStringLiteral("01-house.tsz"))).isFile());
        // Both folders are expected with a trailing slash inside the settings folder.
        QCOMPARE(form->puzzleDir(), home.Config(QStringLiteral("Examples/")));
        QCOMPARE(form->pictureDir(), home.Config(QStringLiteral("styles/")));
        QCOMPARE(LanguageItems(*form), (QStringList{QStringLiteral("English"), QStringLiteral("Russian*")}));

        // Without a puzzle window the puzzle commands are off; commands of later parts stay off.
        QVERIFY(form->action(QStringLiteral("newTable"))->isEnabled());
        QVERIFY(form->action(QStringLiteral("open"))->isEnabled());
        // These commands need an open puzzle window or are not enabled yet; the name of each one
        // is printed on failure.
        for (const char* name :
             {"save", "saveAs", "bmpSolution", "copyOriginal", "cascade", "close", "logic", "print"})
            QVERIFY2(!form->action(QLatin1String(name))->isEnabled(), name);
        // A first start has no recent files.
        QVERIFY(form->recentFiles().Items().empty());
    }

    // The language at start: the stored one, else English for a locale that is not Russian.
    void startLanguage_data() {
        // An empty mainIni means main.ini is not written at all. When shipLanguages is false, the
        // data folder is empty, so no English language file can be copied.
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QByteArray>("mainIni");
        QTest::addColumn<bool>("shipLanguages");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("fileMenu");
        QTest::newRow("russian locale") << "ru_RU" << QByteArray() << true << "Тесель 3.01"
                                        << "&Файл";
        QTest::newRow("english locale") << "en_GB" << QByteArray() << true << "Teselgrid 3.01"
                                        << "&File";
        QTest::newRow("C locale") << "C" << QByteArray() << true << "Teselgrid 3.01"
                                  << "&File";
        // A stored language beats the locale, so under a Russian locale the frame still starts in
        // English.
        QTest::newRow("stored wins over locale")
            << "ru_RU" << QByteArray("Language=English\n") << true << "Teselgrid 3.01"
            << "&File";
        // A stored language whose file does not exist falls back to Russian, not to the locale's
        // English.
        QTest::newRow("stored language gone")
            << "en_US" << QByteArray("Language=Deutsch\n") << true << "Тесель 3.01"
            << "&Файл";
        // Without an English file to load, even an English locale stays in Russian.
        QTest::newRow("no English file") << "en_US" << QByteArray() << false << "Тесель 3.01"
                                         << "&Файл";
    }
    void startLanguage() {
        QFETCH(QString, locale);
        QFETCH(QByteArray, mainIni);
        QFETCH(bool, shipLanguages);
        QFETCH(QString, title);
        QFETCH(QString, fileMenu);
        QTemporaryDir emptyData;
        // The second argument chooses where the shipped data comes from: the real resources, or an
        // empty temporary folder.
        ShellHome home(locale, shipLanguages ? QStringLiteral(TG_RESOURCES_DIR) : emptyData.path());
        // The settings folder must exist before main.ini can be written into it by hand.
        QDir().mkpath(home.Config(QString()));
        if (!mainIni.isEmpty())
            QVERIFY(ShellHome::WriteText(home.Config(QStringLiteral("main.ini")), mainIni));
        auto form = home.Start();
        QCOMPARE(form->windowTitle(), title);
        QCOMPARE(form->menuBar()->actions().first()->text(), fileMenu);
    }

    void languageSwitchesLiveAndBack() {
        ShellHome home;
        auto form = home.Start();
        // A table window gives the info text a value to translate and is the first numbered
        // window.
        TPuzzleWindow* window = form->NewTable();
        QVERIFY(window);
        QCOMPARE(form->infoText(), QStringLiteral("Таблица. Редактор чисел и символов"));
        QAction* open = form->action(QStringLiteral("open"));
        QCOMPARE(open->text(), QStringLiteral("Открыть"));

        // Qt's own buttons and dialogs follow the language when Qt has a translation for it.
        const auto yes = [] { return QCoreApplication::translate("QPlatformTheme", "&Yes"); };
        // Qt's own strings change only when its Russian catalogue is installed, so the check is
        // skipped on systems without it.
        if (QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) +
                              QStringLiteral("/qtbase_ru.qm")))
            QCOMPARE(yes(), QStringLiteral("&Да"));

        // The first entry is English, since the menu lists English before Russian.
        form->languageMenu()->actions().first()->trigger(); // English
        QCOMPARE(form->windowTitle(), QStringLiteral("Teselgrid 3.01"));
        QCOMPARE(yes(), QStringLiteral("&Yes"));
        // The English titles of Edit and Mode have no mnemonic, and the test pins that exactly.
        QCOMPARE(MenuTitles(form->menuBar()),
                 (QStringList{QStringLiteral("&File"), QStringLiteral("Edit"), QStringLiteral("Mode"),
                              QStringLiteral("&Options"), QStringLiteral("&Window")}));
        QCOMPARE(open->text(), QStringLiteral("Open"));
        QCOMPARE(open->toolTip(), QStringLiteral("Open"));
        QCOMPARE(form->action(QStringLiteral("saveAs"))->text(), QStringLiteral("Save as..."));
        QCOMPARE(form->action(QStringLiteral("logic"))->text(), QStringLiteral("Logic solution"));
        QCOMPARE(form->action(QStringLiteral("stepBack"))->toolTip(), QStringLiteral("Step back"));
        QCOMPARE(form->action(QStringLiteral("stepBack"))->text(), QStringLiteral("Step back"));
        QCOMPARE(form->action(QStringLiteral("close"))->text(), QStringLiteral("Close"));
        QCOMPARE(form->action(QStringLiteral("fileBarToggle"))->text(), QStringLiteral("File and Play"));
        QCOMPARE(form->infoText(), QStringLiteral("Table. Editor of numbers and symbols"));
        QCOMPARE(LanguageItems(*form), (QStringList{QStringLiteral("English*"), QStringLiteral("Russian")}));
        // After the table window, a new picture gets number 2 and an English caption.
        QCOMPARE(form->NewPicture()->caption(), QStringLiteral("Picture2"));
        // Choosing English stores both the language name and the English help file in the
        // settings.
        QCOMPARE(form->settings().language, std::string("English"));
        QCOMPARE(form->settings().helpFile, std::string("help_eng.chm"));

        form->languageMenu()->actions().last()->trigger(); // Russian
        QCOMPARE(form->windowTitle(), QStringLiteral("Тесель 3.01"));
        QCOMPARE(open->text(), QStringLiteral("Открыть"));
        QCOMPARE(form->action(QStringLiteral("saveAs"))->text(), QStringLiteral("Сохранить как..."));
        QCOMPARE(form->action(QStringLiteral("stepBack"))->toolTip(), QStringLiteral("Ход назад"));
        QCOMPARE(form->menuBar()->actions().first()->text(), QStringLiteral("&Файл"));
        // Choosing Russian stores an empty language name, meaning the built-in one, while the help
        // file switches to the Russian one.
        QCOMPARE(form->settings().language, std::string());
        QCOMPARE(form->settings().helpFile, std::string("help_rus.chm"));
        QCOMPARE(LanguageItems(*form), (QStringList{QStringLiteral("English"), QStringLiteral("Russian*")}));
    }

    // A language file needs only a MainMenuName line; numbered keys may be indented and may cover
    // only some captions.
    void languageFileWithoutANumberKeepsTheBuiltinCaption() {
        ShellHome home;
        QDir().mkpath(home.Config(QStringLiteral("language")));
        QVERIFY(ShellHome::WriteText(home.Config(QStringLiteral("language/Partial.txt")),
                                     "MainMenuName=Partial\n  28=Ouvrir\n"));
        auto form = home.Start();
        // A language file found in the folder is listed before the shipped ones, with Russian
        // still checked.
        QCOMPARE(LanguageItems(*form), (QStringList{QStringLiteral("Partial"), QStringLiteral("English"),
                                                    QStringLiteral("Russian*")}));
        form->languageMenu()->actions().first()->trigger();
        QCOMPARE(form->action(QStringLiteral("open"))->text(),
                 QStringLiteral("Ouvrir")); // indented line found
        // The file has no key for save, so its built-in Russian caption stays, even though the
        // title turns English.
        QCOMPARE(form->action(QStringLiteral("save"))->text(), QStringLiteral("Сохранить"));
        QCOMPARE(form->windowTitle(), QStringLiteral("Teselgrid 3.01"));

        // A file that stopped being a language falls back to the built-in Russian.
        QVERIFY(ShellHome::WriteText(home.Config(QStringLiteral("language/Partial.txt")), "28=Ouvrir\n"));
        // Choosing a language again must not keep the old Partial captions; the result is the
        // built-in Russian, and Partial drops out of the menu.
        form->ChooseLanguage(1);
        QCOMPARE(form->windowTitle(), QStringLiteral("Тесель 3.01"));
        QCOMPARE(form->action(QStringLiteral("open"))->text(), QStringLiteral("Открыть"));
        QCOMPARE(LanguageItems(*form), (QStringList{QStringLiteral("English"), QStringLiteral("Russian*")}));
    }

    void exitWritesEverySettingsFileAndTheNextStartReadsThem() {
        ShellHome home;
        QDir().mkpath(home.Config(QString()));
        // This file holds a comment line, a key the program does not know, and two known keys, so
        // the test can see which lines survive a rewrite.
        QVERIFY(ShellHome::WriteText(home.Config(QStringLiteral("main.ini")),
                                     "; a note of the user\nfuturekey=7\nShowNew=3\nhintflag=0\n"));
        {
            auto form = home.Start();
            form->show();
            QVERIFY(QTest::qWaitForWindowExposed(form.get()));
            // The stored hintflag=0 overrides the default that the unreadable-file test shows to
            // be 1.
            QCOMPARE(form->settings().hintflag, 0);
            form->languageMenu()->actions().first()->trigger(); // English
            // The hidden bar and the scroll-bar choice must both come back on the next start.
            form->findChild<QToolBar*>(QStringLiteral("undoBar"))->hide();
            form->action(QStringLiteral("scrollBars"))->setChecked(true);

            // The open dialog will return this file, and opening it also sets the recent list and
            // the stored folder.
            home.script().files = {home.Example(QStringLiteral("02-sailboat.tsz"))};
            TPuzzleWindow* window = form->Open();
            QVERIFY(window);
            // There is one window, so one No answers its save question.
            home.script().answers = {QMessageBox::No};
            // The first close is refused while the frame closes its windows; it then hides by
            // itself, which the next line waits for.
            QVERIFY(form->close() == false); // the frame first closes its windows
            QTRY_VERIFY(!form->isVisible());
            QCOMPARE(home.script().messages.size(), std::size_t{1}); // the one close question
        }
        const KeyValueFile mainIni = ReadIni(home.Config(QStringLiteral("main.ini")));
        // The user's comment line stays first, and the unknown key keeps its value.
        QCOMPARE(mainIni.Lines().at(0), std::string("; a note of the user"));
        QCOMPARE(mainIni.Get("futurekey"), std::optional<std::string>("7"));
        // The stored 3 is written back as 2, so ShowNew is not copied verbatim.
        QCOMPARE(mainIni.GetInt("ShowNew"), std::optional<int>(2));
        QCOMPARE(mainIni.Get("Language"), std::optional<std::string>("English"));
        QCOMPARE(mainIni.Get("HelpFile"), std::optional<std::string>("help_eng.chm"));
        QCOMPARE(mainIni.GetInt("ScrollBar"), std::optional<int>(1));
        QVERIFY(mainIni.GetInt("Width"));
        QVERIFY(mainIni.GetInt("Cel20")); // the closed window's cell size
        // Every main settings key must be present, except the Cel keys other than Cel20, which
        // belongs to the window that was closed; HelpFile is excused here because it is checked
        // above.
        for (std::string_view key : MainSettingsKeys()) {
            if (!key.starts_with("Cel") || key == "Cel20")
                QVERIFY2(mainIni.Get(key) || key == "HelpFile", key.data());
        }
        // Each settings file holds its own part: the last puzzle folder, the recent list and the
        // toolbar layout.
        QCOMPARE(ReadIni(home.Config(QStringLiteral("filedir.ini"))).Get("FileDir"),
                 std::optional<std::string>(home.Config(QStringLiteral("Examples/")).toStdString()));
        QCOMPARE(ReadIni(home.Config(QStringLiteral("mru.ini"))).Get("MRU1"),
                 std::optional<std::string>(home.Example(QStringLiteral("02-sailboat.tsz")).toStdString()));
        QVERIFY(ReadIni(home.Config(QStringLiteral("toolbar.ini"))).Get("State"));

        // The second start must read back everything the first one wrote.
        auto again = home.Start();
        QCOMPARE(again->windowTitle(), QStringLiteral("Teselgrid 3.01"));
        QVERIFY(again->findChild<QToolBar*>(QStringLiteral("undoBar"))->isHidden());
        QVERIFY(!again->findChild<QToolBar*>(QStringLiteral("runBar"))->isHidden());
        // toolsBar was never touched, yet it is hidden after a restart, while runBar stays shown.
        QVERIFY(again->findChild<QToolBar*>(QStringLiteral("toolsBar"))->isHidden());
        QVERIFY(again->action(QStringLiteral("scrollBars"))->isChecked());
        // With scroll bars switched on, the MDI area shows them as needed.
        QCOMPARE(again->mdiArea()->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
        QCOMPARE(again->recentFiles().Items().size(), std::size_t{1});
        // The one recent file also appears as one entry in the recent menu.
        QCOMPARE(again->recentMenu()->actions().size(), 1);
        QCOMPARE(again->puzzleDir(), home.Config(QStringLiteral("Examples/")));
    }

    void storedCellSizeAndFontReductionReachNewWindowsAndGoBack() {
        ShellHome home;
        QDir().mkpath(home.Config(QString()));
        // A cell size the settings accept but no window can draw, and a font reduction.
        QVERIFY(ShellHome::WriteText(home.Config(QStringLiteral("main.ini")), "Cel20=74\ndxfont=3\n"));
        {
            auto form = home.Start();
            form->show();
            QVERIFY(QTest::qWaitForWindowExposed(form.get()));
            TPuzzleWindow* window = form->NewTable();
            QVERIFY(window);
            TDigitForm* view = window->form();
            // The stored 74 is brought down to 50 when a window is made, and the view is still
            // laid out.
            QCOMPARE(view->cellSize(), 50);
            QVERIFY(view->drawContext().laidOut);
            QCOMPARE(view->fontReduction(), 3);
            // One click on font-plus lowers the reduction from 3 to 2 and updates the frame's
            // settings.
            view->FontPlusButtonClick();
            QCOMPARE(form->settings().dxfont, 2);
            home.script().answers = {QMessageBox::No, QMessageBox::No};
            form->close();
            QTRY_VERIFY(!form->isVisible());
        }
        const KeyValueFile mainIni = ReadIni(home.Config(QStringLiteral("main.ini")));
        QCOMPARE(mainIni.GetInt("dxfont"), std::optional<int>(2));
        // Exit writes the size the window actually used, 50, not the stored 74.
        QCOMPARE(mainIni.GetInt("Cel20"), std::optional<int>(50));
    }

    // Options are in main.ini as soon as they change (a crash loses none); the next window opens
    // maximized when the last one was.
    void optionsAreWrittenAtOnceAndWindowsReopenMaximized() {
        ShellHome home;
        {
            auto form = home.Start();
            form->show();
            QVERIFY(QTest::qWaitForWindowExposed(form.get()));
            // Hint flags are on by default; triggering the action turns them off and must write
            // hintflag=0 at once.
            QVERIFY(form->action(QStringLiteral("flags"))->isChecked());
            form->action(QStringLiteral("flags"))->trigger();
            QCOMPARE(ReadIni(home.Config(QStringLiteral("main.ini"))).GetInt("hintflag"),
                     std::optional<int>(0));
            TPuzzleWindow* window = form->NewTable();
            QVERIFY(window);
            window->form()->FontPlusButtonClick();
            // The font change from the window reaches main.ini before exit, with the same value
            // the frame holds.
            QCOMPARE(ReadIni(home.Config(QStringLiteral("main.ini"))).GetInt("dxfont"),
                     std::optional<int>(form->settings().dxfont));
            // The last window is left maximized, so exit stores WinStyle=1.
            window->showMaximized();
            home.script().answers = {QMessageBox::No};
            form->close();
            QTRY_VERIFY(!form->isVisible());
        }
        QCOMPARE(ReadIni(home.Config(QStringLiteral("main.ini"))).GetInt("WinStyle"), std::optional<int>(1));
        auto again = home.Start();
        again->show();
        // A window fitted to its picture is restored to normal size: fitting is switched off.
        again->action(QStringLiteral("fitWindow"))->trigger();
        // Once fitting to the picture is off, the new window can open maximized, as WinStyle asks.
        QVERIFY(!again->action(QStringLiteral("fitWindow"))->isChecked());
        TPuzzleWindow* window = again->NewTable();
        QVERIFY(window);
        QVERIFY(window->isMaximized());
    }

    void storedFolderThatIsGoneFallsBackToTheExamples() {
        ShellHome home;
        QDir().mkpath(home.Config(QString()));
        QVERIFY(
            ShellHome::WriteText(home.Config(QStringLiteral("filedir.ini")), "FileDir=/no/such/folder/\n"));
        // A width and height of -1 make the frame start maximized.
        QVERIFY(ShellHome::WriteText(home.Config(QStringLiteral("main.ini")), "Width=-1\nHeight=-1\n"));
        auto form = home.Start();
        QCOMPARE(form->puzzleDir(), home.Config(QStringLiteral("Examples/")));
        QVERIFY(form->windowState() & Qt::WindowMaximized);
    }

    // A settings file that is there but cannot be read is named at start with the reason, and
    // after start and exit it holds every byte it held; the other files are written as usual.
    void unreadableSettingsFileIsReportedAndKept_data() {
        // kind chooses how the file is made unreadable: too large, a folder in its place, or no
        // permissions. reason is the text expected after the path in the info bar.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        for (const char* name : {"main.ini", "mru.ini", "filedir.ini", "toolbar.ini", "tuner.ini"})
            QTest::newRow(name) << QString::fromLatin1(name) << QStringLiteral("large")
                                << QStringLiteral("larger than 1 MB");
        QTest::newRow("main.ini a folder")
            << QStringLiteral("main.ini") << QStringLiteral("folder") << QStringLiteral("not a regular file");
        QTest::newRow("main.ini no permission")
            << QStringLiteral("main.ini") << QStringLiteral("chmod") << QStringLiteral("Permission denied");
    }

    void unreadableSettingsFileIsReportedAndKept() {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        // A process with effective user id 0 can read a file without permissions, so that row
        // cannot fail the read.
        if (kind == QLatin1String("chmod") && geteuid() == 0) QSKIP("root reads a file without permission");
        ShellHome home;
        QDir().mkpath(home.Config(QString()));
        const QString path = home.Config(name);
        // 1.1 MB of lines that would all read as settings, were the file taken.
        QByteArray bytes = "Width=640\nhintflag=0\n";
        // Comment lines are added until the file reaches 1100 × 1024 = 1126400 bytes, which is
        // past the 1 MB limit.
        if (kind == QLatin1String("large")) {
            while (bytes.size() < 1100 * 1024)
                bytes += "; a line the user keeps in here\n";
        }
        // A folder has no bytes to compare; only its continued existence is checked afterwards.
        if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(path));
            bytes.clear();
        } else {
            QVERIFY(ShellHome::WriteText(path, bytes));
        }
        // An empty permission set removes all read and write rights.
        if (kind == QLatin1String("chmod")) QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
        {
            auto form = home.Start();
            form->show();
            QVERIFY(QTest::qWaitForWindowExposed(form.get()));
            // The message reads "path: reason". On failure, the whole info text is printed.
            QVERIFY2(form->infoText().contains(path + QStringLiteral(": ") + reason),
                     qPrintable(form->infoText()));
            // For main.ini, the file's hintflag=0 is ignored, so the default of 1 shows that the
            // file was not taken.
            QCOMPARE(form->settings().hintflag, 1); // the defaults, not the file's
            // A puzzle named on the command line takes the bar; the problem must stay on show.
            const QString puzzle = home.Config(QStringLiteral("Examples/01-house.tsz"));
            QVERIFY(QFileInfo(puzzle).isFile());
            // Opening a puzzle from the command line would normally set its own info text; the
            // settings problem must stay at the start of it.
            form->OpenFromCommandLine({puzzle});
            QCOMPARE(form->windows().size(), std::size_t{1});
            QVERIFY2(form->infoText().startsWith(path + QStringLiteral(": ") + reason),
                     qPrintable(form->infoText()));
            CloseFrame(*form, home.script());
        }
        // The puzzle window's own question on closing, and no second word about the settings.
        QCOMPARE(home.script().messages.size(), std::size_t{1});
        // Owner read and write rights are restored so the bytes can be read back below.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (kind == QLatin1String("folder")) {
            QVERIFY(QFileInfo(path).isDir());
        } else {
            // The frame must not have rewritten the file on exit; every byte written before start
            // must still be there.
            QVERIFY(ReadBytes(path) == bytes);
        }
        // tuner.ini is not in this list; the four files that are must exist unless they are the
        // file under test.
        for (const char* other : {"main.ini", "mru.ini", "filedir.ini", "toolbar.ini"}) {
            if (name != QLatin1String(other))
                QVERIFY2(QFileInfo(home.Config(QLatin1String(other))).isFile(), other);
        }
    }

    // Two workbenches share one settings folder: each keeps the other's recent files and settings.
    void twoWorkbenchesKeepEachOthersSettings() {
        // Both frames use the same settings folder and the same DialogScript.
        ShellHome home;
        auto a = home.Start();
        auto b = home.Start();
        a->show();
        b->show();
        QVERIFY(QTest::qWaitForWindowExposed(b.get()));

        home.script().files = {home.Example(QStringLiteral("02-sailboat.tsz"))};
        // b opens the sailboat, turns on scroll bars and exits first, so its settings are on disk
        // before a exits.
        QVERIFY(b->Open());
        b->action(QStringLiteral("scrollBars"))->setChecked(true);
        CloseFrame(*b, home.script());

        home.script().files = {home.Example(QStringLiteral("01-house.tsz"))};
        QVERIFY(a->Open());
        CloseFrame(*a, home.script());

        // The file a opened comes first, and b's file is kept after it instead of being
        // overwritten by a's own list.
        const RecentFiles recent = RecentFiles::Read(ReadIni(home.Config(QStringLiteral("mru.ini"))));
        QCOMPARE(recent.Items(),
                 (std::vector<std::string>{home.Example(QStringLiteral("01-house.tsz")).toStdString(),
                                           home.Example(QStringLiteral("02-sailboat.tsz")).toStdString()}));
        // a never touched scroll bars, yet b's ScrollBar=1 survives a's exit.
        QCOMPARE(ReadIni(home.Config(QStringLiteral("main.ini"))).GetInt("ScrollBar"), std::optional<int>(1));
    }

    // A place typed by hand (or left from another screen) far off every screen.
    void storedPlaceOffScreenIsBroughtBack() {
        ShellHome home;
        QDir().mkpath(home.Config(QString()));
        // Left and Top are far outside any screen, one in each direction.
        QVERIFY(ShellHome::WriteText(home.Config(QStringLiteral("main.ini")),
                                     "Width=500\nHeight=400\nLeft=99999999\nTop=-99999999\n"));
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        {
            auto form = home.Start();
            form->show();
            QVERIFY(QTest::qWaitForWindowExposed(form.get()));
            // The top-left corner must lie on the primary screen's available area; on failure, the
            // x coordinate is printed.
            QVERIFY2(screen.contains(form->geometry().topLeft()), qPrintable(QString::number(form->x())));
            CloseFrame(*form, home.script());
        }
        const KeyValueFile mainIni = ReadIni(home.Config(QStringLiteral("main.ini")));
        // Exit writes the corrected place, not the stored one.
        QVERIFY(mainIni.GetInt("Left") && mainIni.GetInt("Top"));
        QVERIFY(screen.contains(QPoint(*mainIni.GetInt("Left"), *mainIni.GetInt("Top"))));
    }

    void closingTheFrameWithCancelOnTheSecondWindow() {
        ShellHome home;
        auto form = home.Start();
        form->show();
        // Three tables are made, so there are three windows that could ask a question.
        for (int i = 0; i < 3; ++i)
            QVERIFY(form->NewTable());
        // The first window gets No and closes; the second gets Cancel, which must stop the whole
        // close.
        home.script().answers = {QMessageBox::No, QMessageBox::Cancel};
        form->close();
        QTRY_COMPARE(home.script().messages.size(), std::size_t{2});
        // The short wait gives a third question time to appear if the close went on after Cancel.
        QTest::qWait(50); // nothing more may happen after the Cancel
        QCOMPARE(home.script().messages.size(), std::size_t{2});
        // The exact text is pinned, including the two spaces and the space before the closing
        // quote.
        QCOMPARE(home.script().messages[0].text, QStringLiteral("Сохранить задачу  'Таблица1 ' ?"));
        QCOMPARE(home.script().messages[0].title, QStringLiteral("Завершение  'Таблица1'"));
        QCOMPARE(home.script().messages[0].buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QCOMPARE(home.script().messages[1].text, QStringLiteral("Сохранить задачу  'Таблица2 ' ?"));
        QVERIFY(form->isVisible());
        // After Cancel, the frame is no longer in its close-all state.
        QVERIFY(!form->closingAll());
        QStringList left;
        for (TPuzzleWindow* window : form->windows())
            left << window->caption();
        // Only Таблица1 closed; the other two windows remain, in order.
        QCOMPARE(left, (QStringList{QStringLiteral("Таблица2"), QStringLiteral("Таблица3")}));
        // Settings files are written only when the frame actually finishes closing.
        QVERIFY(!QFileInfo(home.Config(QStringLiteral("mru.ini"))).exists()); // settings not written yet
    }

    void toolbarsCannotAllBeHidden() {
        ShellHome home;
        auto form = home.Start();
        const QStringList names = {"fileBar",    "settingsBar", "modesBar", "runBar",
                                   "convertBar", "infoBar",     "undoBar",  "tasksBar"};
        // The toggles run in list order, so tasksBar is the last bar still shown when its toggle
        // fires.
        for (const QString& name : names)
            form->action(name + QStringLiteral("Toggle"))->trigger();
        // The last one stays, its mark still on.
        QVERIFY(!form->findChild<QToolBar*>(QStringLiteral("tasksBar"))->isHidden());
        QVERIFY(form->action(QStringLiteral("tasksBarToggle"))->isChecked());
        // undoBar, hidden earlier in the loop, stays hidden and its mark is off.
        QVERIFY(form->findChild<QToolBar*>(QStringLiteral("undoBar"))->isHidden());
        QVERIFY(!form->action(QStringLiteral("undoBarToggle"))->isChecked());
        // Showing a bar again through its toggle still works after the refusal.
        form->action(QStringLiteral("undoBarToggle"))->trigger();
        QVERIFY(!form->findChild<QToolBar*>(QStringLiteral("undoBar"))->isHidden());
    }

    void aboutBox() {
        ShellHome home;
        auto form = home.Start();
        // The about box records its title and then the program name, here in Russian.
        form->action(QStringLiteral("about"))->trigger();
        QCOMPARE(home.script().aboutTexts,
                 (QStringList{QStringLiteral("О программе"), QStringLiteral("Тесель 3.01")}));
        // Choosing index 0 switches to English, and ShowAbout is called directly rather than
        // through the action.
        form->ChooseLanguage(0);
        form->ShowAbout();
        // aboutTexts keeps every call's texts, so mid(2) skips the Russian pair from the first
        // call.
        QCOMPARE(home.script().aboutTexts.mid(2),
                 (QStringList{QStringLiteral("About"), QStringLiteral("Teselgrid 3.01")}));
    }
};

// QTEST_MAIN builds the application and runs each private slot, feeding a slot's rows from its
// _data slot; the moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(MainFormTest)
#include "main_form.moc"
