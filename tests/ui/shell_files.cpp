// Puzzle windows in the frame: new, open, save, copy, close, recent files, command line.
#include "ShellFixture.h"

#include "app/CommandLine.h"
#include "app/TPuzzleWindow.h"
#include "formats/PuzzleFormats.h"
#include "model/DocumentOps.h"
#include "model/PuzzleFile.h"
#include "view/TDigitForm.h"

#include <QAction>
#include <QFileInfo>
#include <QImage>
#include <QMdiArea>
#include <QMenu>
#include <QTabBar>
#include <QTest>

#include <unistd.h>

using namespace tg;
using namespace tg::test;

namespace {

// Captions are listed in the order of form.windows(), which the tests compare against whole
// expected lists.
QStringList Captions(const TMainForm& form) {
    QStringList captions;
    for (TPuzzleWindow* window : form.windows())
        captions << window->caption();
    return captions;
}

// Both strings are matched against the script's Shown() entries, exactly or as a prefix. In
// kTooMany, the part before "|" is empty.
const QString kUnreadable = QStringLiteral("File|Не удается прочитать файл. Возможно несовместимый формат.");
const QString kTooMany = QStringLiteral("|Можно открыть не более 5 окон. Закройте лишнее и повторите снова");

} // namespace

class ShellFilesTest : public QObject {
    Q_OBJECT

  private slots:
    void openAnExampleThroughTheDialog() {
        ShellHome home;
        auto form = home.Start();
        const QString path = home.Example(QStringLiteral("02-sailboat.tsz"));
        // The scripted file dialog answers with the queued path.
        home.script().files = {path};
        TPuzzleWindow* window = form->Open();
        QVERIFY(window);

        // The first request made shows the dialog opening for reading in the Examples folder under
        // the config directory.
        const FileDialogRequest& asked = home.script().fileRequests.at(0);
        QVERIFY(!asked.save);
        QCOMPARE(asked.folder, home.Config(QStringLiteral("Examples/")));
        // Every puzzle file first, then each format; the program's own as it always was.
        QVERIFY(asked.filter.startsWith(QStringLiteral("All puzzle files (*.tsz *.xml")));
        QVERIFY(asked.filter.contains(QStringLiteral(";; .tsz (*.tsz);;")));

        const PuzzleDocument& doc = window->document();
        QCOMPARE(window->caption(), QStringLiteral("02-sailboat"));
        QCOMPARE(window->windowTitle(), QStringLiteral("02-sailboat"));
        QCOMPARE(QString::fromStdString(doc.filePath), path);
        QVERIFY(doc.fileBacked);
        QCOMPARE(doc.mode, std::int16_t{ModeTable});
        QCOMPARE(form->infoText(), QStringLiteral("Таблица. Редактор чисел и символов"));
        QVERIFY(form->action(QStringLiteral("save"))->isEnabled());
        QVERIFY(form->action(QStringLiteral("cascade"))->isEnabled());
        QCOMPARE(form->windowTabs()->count(), 1);
        QCOMPARE(form->windowTabs()->tabText(0), QStringLiteral("02-sailboat"));

        // The window holds what the file holds.
        FileSummary summary;
        PuzzleRecord record;
        QVERIFY(ReadFileSummary(path.toStdString(), summary));
        QVERIFY(ReadPuzzleFile(summary, record));
        QCOMPARE(doc.width, record.recordWidth);
        QVERIFY(doc.RowClues == record.SolutionRowClues);
        QVERIFY(doc.ColumnClues == record.SolutionColumnClues);

        // A cancelled dialog does nothing.
        QVERIFY(!form->Open());
        QCOMPARE(form->windows().size(), std::size_t{1});
        QVERIFY(home.script().messages.empty());
    }

    void openFromAnotherFolderRemembersIt() {
        ShellHome home;
        auto form = home.Start();
        QDir().mkpath(home.Path(QStringLiteral("mine")));
        const QString copy = home.Path(QStringLiteral("mine/house.tsz"));
        QVERIFY(QFile::copy(home.Example(QStringLiteral("01-house.tsz")), copy));
        home.script().files = {copy};
        QVERIFY(form->Open());
        // Only a folder chosen in the dialog becomes the puzzle folder, stored with a trailing
        // slash.
        QCOMPARE(form->puzzleDir(), home.Path(QStringLiteral("mine/")));
        // A path given directly (the command line, the recent list) leaves the folder alone.
        QVERIFY(form->Open(home.Example(QStringLiteral("01-house.tsz"))));
        QCOMPARE(form->puzzleDir(), home.Path(QStringLiteral("mine/")));
    }

    // Three tables, one picture and one opened file fill the five slots. Captions take their
    // number from the slot, whatever kind of window it is.
    void sixthWindowIsRefused() {
        ShellHome home;
        auto form = home.Start();
        for (int i = 0; i < 3; ++i)
            QVERIFY(form->NewTable());
        QVERIFY(form->NewPicture());
        QVERIFY(form->Open(home.Example(QStringLiteral("01-house.tsz"))));
        const QStringList five = {QStringLiteral("Таблица1"), QStringLiteral("Таблица2"),
                                  QStringLiteral("Таблица3"), QStringLiteral("Рисунок4"),
                                  QStringLiteral("01-house")};
        QCOMPARE(Captions(*form), five);
        QCOMPARE(form->windows()[3]->document().mode, std::int16_t{ModePicture});

        // Each of the three refused attempts shows kTooMany once. No file dialog is opened, and
        // the window list stays the same.
        QVERIFY(!form->NewTable());
        QVERIFY(!form->Open()); // refused before the dialog asks for a file
        QVERIFY(!form->CopyWindow());
        QCOMPARE(home.script().Shown(), (QStringList{kTooMany, kTooMany, kTooMany}));
        QVERIFY(home.script().fileRequests.empty());
        QCOMPARE(Captions(*form), five);
        QCOMPARE(form->mdiArea()->subWindowList().size(), 5);

        // A free slot is taken again, with its own number.
        home.script().answers = {QMessageBox::No};
        form->windows()[1]->close();
        // The freed second slot is reused, so the new table is named Таблица2, not Таблица6.
        QCOMPARE(form->NewTable()->caption(), QStringLiteral("Таблица2"));
    }

    // Every row is a byte string that the reader must reject, from empty input to malformed clues
    // and a cut-off picture.
    void damagedFileShowsMessage288AndOpensNothing_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("not a puzzle file") << QByteArray("Hello, world\n");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("clue that is no number") << QByteArray(
            "KW tesel data file. ver.3  \r\n\r\n[SIZE HORIZONTAL]=2\r\n[SIZE VERTICAL]=1\r\n \r\n"
            "[DIGIT MONO]\r\n1x\r\n \r\n1\r\n1\r\n \r\n\r\n[TYPE]=101\r\n");
        QTest::newRow("cut short in the picture") << QByteArray(
            "KW tesel data file. ver.3  \r\n\r\n[SIZE HORIZONTAL]=10\r\n[SIZE VERTICAL]=10\r\n \r\n \r\n"
            "[PICTURE MONO]\r\n3079,\t 33777,\t 65279,\t 53");
        QTest::newRow("no clues, no picture")
            << QByteArray("KW tesel data file. ver.3\r\n[SIZE HORIZONTAL]=5\r\n");
        QTest::newRow("group of 32 blocks, no typed clue") << QByteArray(
            "KW tesel data file. ver.3  \r\n\r\n[SIZE HORIZONTAL]=2\r\n[SIZE VERTICAL]=1\r\n \r\n"
            "[DIGIT MONO]\r\n536879111\r\n \r\n1\r\n1\r\n \r\n\r\n[TYPE]=101\r\n");
    }
    // Each damaged file gives exactly one warning and no window. The open-command state and the
    // puzzle folder are left as they were.
    void damagedFileShowsMessage288AndOpensNothing() {
        QFETCH(QByteArray, bytes);
        ShellHome home;
        auto form = home.Start();
        const QString path = home.Path(QStringLiteral("damaged.tsz"));
        QVERIFY(ShellHome::WriteText(path, bytes));
        home.script().files = {path};
        QVERIFY(!form->Open());
        // Message 288 first, then the file and what the reader found wrong in it.
        const QStringList shown = home.script().Shown();
        QCOMPARE(shown.size(), 1);
        // The text starts with kUnreadable, a newline and the file's path. Whatever the reader
        // reports follows after that.
        QVERIFY2(shown[0].startsWith(kUnreadable + QLatin1Char('\n') + path), qPrintable(shown[0]));
        QCOMPARE(home.script().messages[0].icon, QMessageBox::Warning);
        QVERIFY(form->windows().empty());
        QVERIFY(!form->action(QStringLiteral("save"))->isEnabled());
        QCOMPARE(form->puzzleDir(), home.Config(QStringLiteral("Examples/"))); // nothing changed
    }

    // Each row gives a game text, the note expected in the information bar, and the game text a
    // save keeps.
    void damagedSavedGameOpensThePuzzleAndSaysSo_data() {
        QTest::addColumn<QByteArray>("game");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("kept");
        QTest::newRow("runs past the grid")
            << QByteArray("-1,1,-2,5")
            << QStringLiteral("Сохранённая игра в файле выходит за край поля и обрезана по нему.")
            << QStringLiteral("-1,1,-2,1");
        QTest::newRow("bad piece")
            << QByteArray("-2,x")
            << QStringLiteral("Сохранённая игра в файле повреждена и не загружена. Задача открыта без неё.")
            << QStringLiteral("0,2");
    }
    // The puzzle has a 2 x 1 grid with a picture and a saved game, and the window is expected to
    // open in game mode.
    void damagedSavedGameOpensThePuzzleAndSaysSo() {
        QFETCH(QByteArray, game);
        QFETCH(QString, note);
        QFETCH(QString, kept);
        ShellHome home;
        auto form = home.Start();
        const QString path = home.Path(QStringLiteral("damaged-game.tsz"));
        QVERIFY(
            ShellHome::WriteText(path, "KW tesel data file. ver.3  \r\n\r\n[SIZE HORIZONTAL]=2\r\n"
                                       "[SIZE VERTICAL]=1\r\n \r\n[DIGIT MONO]\r\n2\r\n \r\n1\r\n1\r\n \r\n"
                                       "[PICTURE MONO]\r\n49152\r\n\r\n[GAME TASK]\r\n" +
                                           game + "\r\n\r\n[TYPE]=103\r\n"));
        TPuzzleWindow* window = form->Open(path);
        QVERIFY(window);
        // A damaged game opens the puzzle without a message box. Only the information bar reports
        // it.
        QVERIFY(home.script().messages.empty());
        const PuzzleDocument& doc = window->document();
        QCOMPARE(doc.mode, std::int16_t{ModeGame});
        QCOMPARE(doc.RowClues[0][0], ClueToken{2});
        QVERIFY(doc.record.hasPicture);
        // The information bar names the file and says what became of its game, and keeps saying
        // it once the window has settled.
        QTest::qWait(50);
        QVERIFY2(form->infoText().startsWith(note + QStringLiteral(" damaged-game.tsz:16: ")),
                 qPrintable(form->infoText()));

        // Saved again, the file holds only what was kept and opens without a note.
        QVERIFY(form->Save(window));
        FileSummary summary;
        PuzzleRecord record;
        QVERIFY(ReadFileSummary(path.toStdString(), summary));
        QVERIFY(ReadPuzzleFile(summary, record));
        QVERIFY(record.notes.empty());
        QCOMPARE(QString::fromStdString(record.gameText.value_or("")), kept);
    }

    void cluesTheTableCannotHoldAreToldOnOpen() {
        ShellHome home;
        auto form = home.Start();
        const QString path = home.Path(QStringLiteral("long-line.tsz"));
        // The row starts with "1" and adds ",1" 74 times, giving 75 clues. The window keeps 60 of
        // them.
        QByteArray row = "1";
        for (int i = 1; i < 75; ++i)
            row += ",1";
        QVERIFY(ShellHome::WriteText(path, "KW tesel data file. ver.3  \r\n\r\n[SIZE HORIZONTAL]=2\r\n"
                                           "[SIZE VERTICAL]=1\r\n \r\n[DIGIT MONO]\r\n" +
                                               row + "\r\n \r\n1\r\n1\r\n \r\n\r\n[TYPE]=101\r\n"));
        TPuzzleWindow* window = form->Open(path);
        QVERIFY(window);
        QVERIFY(home.script().messages.empty());
        QCOMPARE(LineTokenCount(window->document().RowClues[0]), 60);
        // Before any save the bar says which line loses what.
        QTest::qWait(50);
        QCOMPARE(form->infoText(),
                 QStringLiteral("При сохранении файл изменится. long-line.tsz:7: 75 clues on the "
                                "line; only the first 60 are kept"));

        QVERIFY(form->Save(window));
        FileSummary summary;
        PuzzleRecord record;
        QVERIFY(ReadFileSummary(path.toStdString(), summary));
        QVERIFY(ReadPuzzleFile(summary, record));
        QVERIFY(record.notes.empty());
        QCOMPARE(LineTokenCount(record.SolutionRowClues[0]), 60);
    }

    void saveUnderANewNameAndReopenEqual() {
        ShellHome home;
        auto form = home.Start();
        TPuzzleWindow* window = form->Open(home.Example(QStringLiteral("09-smiley-three-solutions.tsz")));
        QVERIFY(window);
        QDir().mkpath(home.Path(QStringLiteral("saved")));
        // A name typed without an extension is saved with ".tsz" added.
        home.script().files = {home.Path(QStringLiteral("saved/my smiley"))}; // the extension is added
        QVERIFY(form->SaveAs());

        // The save dialog proposes the window's current file path and names the puzzle in its
        // title.
        const FileDialogRequest& asked = home.script().fileRequests.at(0);
        QVERIFY(asked.save);
        QCOMPARE(asked.title, QStringLiteral("Save '09-smiley-three-solutions'"));
        QCOMPARE(asked.fileName, home.Config(QStringLiteral("Examples/09-smiley-three-solutions.tsz")));
        const QString saved = home.Path(QStringLiteral("saved/my smiley.tsz"));
        QVERIFY(QFileInfo(saved).isFile());
        // After Save As, the caption, tab, file path and puzzle folder all follow the new file.
        QCOMPARE(window->caption(), QStringLiteral("my smiley"));
        QCOMPARE(form->windowTabs()->tabText(0), QStringLiteral("my smiley"));
        QCOMPARE(QString::fromStdString(window->document().filePath), saved);
        QCOMPARE(form->puzzleDir(), home.Path(QStringLiteral("saved/")));

        TPuzzleWindow* reopened = form->Open(saved);
        QVERIFY(reopened);
        const PuzzleDocument& a = window->document();
        const PuzzleDocument& b = reopened->document();
        QCOMPARE(b.width, a.width);
        QCOMPARE(b.height, a.height);
        QVERIFY(b.RowClues == a.RowClues);
        QVERIFY(b.ColumnClues == a.ColumnClues);
        QCOMPARE(b.mode, a.mode);
        QCOMPARE(b.record.comment, a.record.comment);

        // Save of a window that has its file writes there without a dialog.
        QVERIFY(form->Save(reopened));
        QCOMPARE(home.script().fileRequests.size(), std::size_t{1});
    }

    // Save As offers every format the program writes with the puzzle's own chosen, and writes the
    // one chosen; from then on the window's file is that one, and Save keeps its format.
    void saveAsKeepsTheFormatChosen() {
        ShellHome home;
        auto form = home.Start();
        TPuzzleWindow* window = form->Open(home.Example(QStringLiteral("01-house.tsz")));
        QVERIFY(window);
        const QString non = home.Path(QStringLiteral("house.non"));
        home.script().files = {non};
        QVERIFY(form->SaveAs(window));
        const FileDialogRequest first = home.script().fileRequests.at(0);
        // The puzzle's own .tsz filter is preselected, and its label begins with a space.
        QCOMPARE(first.selectedFilter, QStringLiteral(" .tsz (*.tsz)"));
        QCOMPARE(first.defaultSuffix, QStringLiteral("tsz"));
        // A format's "(*.ext)" pattern appears in the filter exactly when that format is writable.
        for (const PuzzleFormatInfo& info : PuzzleFormats()) {
            const QString pattern = QStringLiteral("(*.") +
                                    QString::fromUtf8(info.name.data(), qsizetype(info.name.size())) +
                                    QLatin1Char(')');
            QCOMPARE(first.filter.contains(pattern), info.writable);
        }

        // When the read fails, formatOf returns Cwd, so a failed read never compares equal to Non.
        const auto formatOf = [](const QString& path) {
            PuzzleRecord record;
            PuzzleFormat format = PuzzleFormat::Tsz;
            return ReadAnyPuzzle(path.toStdString(), record, &format) ? format : PuzzleFormat::Cwd;
        };
        QCOMPARE(formatOf(non), PuzzleFormat::Non);
        QCOMPARE(QString::fromStdString(window->document().filePath), non);
        QCOMPARE(window->caption(), QStringLiteral("house.non")); // a foreign file says what it is
        QVERIFY(window->document().fileBacked);
        // The .non file is removed before Save, so the file that reappears shows Save wrote the
        // .non format again without a dialog.
        QVERIFY(QFile::remove(non));
        QVERIFY(form->Save(window)); // to the .non, as a .non, without asking
        QCOMPARE(home.script().fileRequests.size(), std::size_t{1});
        QCOMPARE(formatOf(non), PuzzleFormat::Non);

        // Opened from the .non, the puzzle is offered as a .non, and a name typed bare becomes one.
        TPuzzleWindow* reopened = form->Open(non);
        QVERIFY(reopened);
        home.script().files = {home.Path(QStringLiteral("copy"))};
        QVERIFY(form->SaveAs(reopened));
        // The second request is at index 1. It preselects .non because the window was opened from
        // a .non file, and the bare name "copy" becomes copy.non.
        const FileDialogRequest& second = home.script().fileRequests.at(1);
        QCOMPARE(second.selectedFilter, QStringLiteral("Simpson .non (*.non)"));
        QCOMPARE(second.defaultSuffix, QStringLiteral("non"));
        QCOMPARE(second.fileName, non);
        QCOMPARE(formatOf(home.Path(QStringLiteral("copy.non"))), PuzzleFormat::Non);
        QCOMPARE(reopened->caption(), QStringLiteral("copy.non"));
        QVERIFY(home.script().messages.empty());
    }

    // Each row pairs an example with a target format that cannot hold part of it. The reason
    // column is a phrase the warning must contain.
    void saveAsRefusesWhatTheFormatCannotHold_data() {
        QTest::addColumn<QString>("example");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a comment in .nin") << "01-house.tsz"
                                           << "house.nin"
                                           << "the comment";
        QTest::newRow("symbols in .g") << "06-cup-x-star.tsz"
                                       << "cup.g"
                                       << "holds the symbol";
        QTest::newRow("clues without a picture in .pbm") << "02-sailboat.tsz"
                                                         << "boat.pbm"
                                                         << "a puzzle without its picture";
    }

    // The box says that nothing was written and why; the window keeps its own file.
    void saveAsRefusesWhatTheFormatCannotHold() {
        // The refusal returns false, shows one warning naming the path and the reason, and leaves
        // no file behind. The window keeps its source file and caption.
        QFETCH(QString, example);
        QFETCH(QString, target);
        QFETCH(QString, reason);
        ShellHome home;
        auto form = home.Start();
        const QString source = home.Example(example);
        TPuzzleWindow* window = form->Open(source);
        QVERIFY(window);
        const QString caption = window->caption();
        const QString path = home.Path(target);
        home.script().files = {path};
        QVERIFY(!form->SaveAs(window));
        QCOMPARE(home.script().messages.size(), std::size_t{1});
        const MessageRequest& told = home.script().messages[0];
        QCOMPARE(told.icon, QMessageBox::Warning);
        QVERIFY2(told.text.startsWith(QStringLiteral("Этот формат файла не может сохранить задачу")),
                 qPrintable(told.text));
        QVERIFY2(told.text.contains(path) && told.text.contains(reason), qPrintable(told.text));
        QVERIFY(!QFile::exists(path));
        QCOMPARE(QString::fromStdString(window->document().filePath), source);
        QCOMPARE(window->caption(), caption);
        QVERIFY(window->document().fileBacked);
    }

    void saveOfANewPuzzleRunsSaveAs() {
        ShellHome home;
        auto form = home.Start();
        TPuzzleWindow* window = form->NewTable();
        // No file is queued, so the Save As dialog is cancelled. It proposed Таблица1 in the
        // Examples folder with no extension.
        QVERIFY(!form->Save()); // dialog cancelled: nothing written, nothing changed
        const FileDialogRequest& asked = home.script().fileRequests.at(0);
        QVERIFY(asked.save);
        QCOMPARE(asked.fileName, home.Config(QStringLiteral("Examples/Таблица1")));
        QCOMPARE(asked.title, QStringLiteral("Save 'Таблица1'"));
        QVERIFY(!window->document().fileBacked);
        QCOMPARE(window->caption(), QStringLiteral("Таблица1"));

        // Once a file is queued, Save writes it and the window becomes file-backed. The width of
        // 20 read back is the new table's width.
        home.script().files = {home.Path(QStringLiteral("blank.tsz"))};
        QVERIFY(form->Save());
        QVERIFY(window->document().fileBacked);
        QCOMPARE(window->caption(), QStringLiteral("blank"));
        FileSummary summary;
        QVERIFY(ReadFileSummary(home.Path(QStringLiteral("blank.tsz")).toStdString(), summary));
        QCOMPARE(summary.width, 20);
    }

    void failedWriteKeepsTheWindowAsItWas() {
        ShellHome home;
        auto form = home.Start();
        TPuzzleWindow* window = form->NewTable();
        // The folder does not exist, so opening the file fails. The result is one error box, and
        // the window stays unsaved under its old caption.
        home.script().files = {home.Path(QStringLiteral("no/such/folder/x.tsz"))};
        QVERIFY(!form->SaveAs());
        QCOMPARE(home.script().messages.size(), std::size_t{1});
        QCOMPARE(home.script().messages[0].title, QStringLiteral("Ошибка"));
        QVERIFY(home.script().messages[0].text.startsWith(QStringLiteral("Не удается открыть файл")));
        QVERIFY(!window->document().fileBacked);
        QCOMPARE(window->caption(), QStringLiteral("Таблица1"));
    }

    // A read-only file, or a file in a folder that takes no new file, is written only after the
    // user said Yes; either way the file keeps its mode and nothing else appears in the folder.
    void lockedTargetIsWrittenOnlyWhenAllowed_data() {
        // The first column chooses which one is locked: the folder, or the file itself.
        QTest::addColumn<bool>("lockFolder"); // else the file itself is read-only
        QTest::addColumn<bool>("allow");
        QTest::addColumn<QString>("question");
        const QString readOnly = QStringLiteral("Файл доступен только для чтения.");
        const QString inPlace = QStringLiteral("В папке файла нельзя создать новый файл");
        QTest::newRow("read-only file, No") << false << false << readOnly;
        QTest::newRow("read-only file, Yes") << false << true << readOnly;
        QTest::newRow("read-only folder, No") << true << false << inPlace;
        QTest::newRow("read-only folder, Yes") << true << true << inPlace;
    }

    void lockedTargetIsWrittenOnlyWhenAllowed() {
        QFETCH(bool, lockFolder);
        QFETCH(bool, allow);
        QFETCH(QString, question);
        // Root can create files in a folder without write permission, so that case is skipped when
        // running as root.
        if (lockFolder && geteuid() == 0) QSKIP("root creates files in any folder");
        ShellHome home;
        auto form = home.Start();
        TPuzzleWindow* window = form->NewTable();
        const QString folder = home.Path(QStringLiteral("locked"));
        QDir().mkpath(folder);
        const QString path = folder + QStringLiteral("/p.tsz");
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("kept");
        }
        const auto fileMode = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
        const auto folderMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
        // Locking the folder takes away its write bit. Locking the file makes it read-only for
        // everyone.
        QVERIFY(lockFolder ? QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner)
                           : QFile::setPermissions(path, fileMode));

        home.script().files = {path};
        home.script().answers = {allow ? QMessageBox::Yes : QMessageBox::No};
        // The answer decides the outcome: Yes saves and returns true, No returns false.
        QCOMPARE(form->SaveAs(window), allow);
        // Only the Yes/No question is shown, with no error box after it.
        QCOMPARE(home.script().messages.size(), std::size_t{1}); // the question, and no error after it
        const MessageRequest& asked = home.script().messages[0];
        QCOMPARE(asked.icon, QMessageBox::Question);
        QVERIFY2(asked.text.startsWith(path + QStringLiteral("\n") + question), qPrintable(asked.text));
        QCOMPARE(asked.buttons, QMessageBox::Yes | QMessageBox::No);

        FileSummary summary;
        // The file reads as a puzzle only when it was overwritten. Otherwise it still holds
        // "kept", which the reader rejects.
        QCOMPARE(bool(ReadFileSummary(path.toStdString(), summary)), allow);
        QCOMPARE(window->document().fileBacked, allow);
        if (!allow) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray("kept"));
        }
        // Hidden files are listed too, so the check also finds any temporary file a save might
        // leave behind.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("p.tsz")});
        if (!lockFolder) QCOMPARE(QFile::permissions(path) & 0x7077, fileMode);
        // Owner write access to the folder is given back after the read-only folder case took it
        // away.
        QFile::setPermissions(folder, folderMode);
    }

    void closeQuestion() {
        ShellHome home;
        auto form = home.Start();
        form->show();
        const QString path = home.Path(QStringLiteral("heart.tsz"));
        QVERIFY(QFile::copy(home.Example(QStringLiteral("04-heart-picture.tsz")), path));
        TPuzzleWindow* window = form->Open(path);
        QVERIFY(window);

        // Cancel keeps the window, whether the close came from the command or from Esc.
        home.script().answers = {QMessageBox::Cancel, QMessageBox::Cancel};
        QVERIFY(!window->close());
        QTest::keyClick(window->form(), Qt::Key_Escape);
        QCOMPARE(home.script().messages.size(), std::size_t{2});
        QCOMPARE(form->windows().size(), std::size_t{1});
        QCOMPARE(home.script().messages.at(0).icon, QMessageBox::Question);
        QVERIFY(!window->session().Closing());

        // Yes on a puzzle that has its file saves it there and closes.
        QFile::remove(path);
        home.script().answers = {QMessageBox::Yes};
        // The picture is copied before closing, because the window goes away with it.
        const CellGrid picture = window->document().PictureGrid;
        QVERIFY(window->close());
        FileSummary summary;
        PuzzleRecord record;
        QVERIFY(ReadFileSummary(path.toStdString(), summary));
        QVERIFY(ReadPuzzleFile(summary, record));
        QCOMPARE(record.type, std::int16_t{ModePicture});
        QVERIFY(record.hasPicture);
        QVERIFY(record.SolutionPicture == picture); // the picture survives a save unchanged
        QVERIFY(form->windows().empty());
        QCOMPARE(form->infoText(), QString()); // cleared with the last window
        QVERIFY(!form->action(QStringLiteral("save"))->isEnabled());
        // A closed file goes to the top of the recent list.
        QCOMPARE(form->recentFiles().Items().front(), path.toStdString());

        // Yes on a new puzzle whose Save As is cancelled keeps the puzzle: nothing is lost.
        TPuzzleWindow* fresh = form->NewTable();
        home.script().answers = {QMessageBox::Yes};
        QVERIFY(!fresh->close());
        QCOMPARE(form->windows().size(), std::size_t{1});
        QVERIFY(!fresh->session().Closing());
        // No closes without saving, and a puzzle without a file never enters the recent list.
        home.script().answers = {QMessageBox::No};
        // Closing with No adds nothing to the recent list, which still holds only heart.tsz.
        QVERIFY(fresh->close());
        QCOMPARE(form->recentFiles().Items().size(), std::size_t{1});
    }

    void recentFiles() {
        ShellHome home;
        auto form = home.Start();
        const QString a = home.Path(QStringLiteral("a.tsz"));
        const QString b = home.Path(QStringLiteral("b.tsz"));
        QVERIFY(QFile::copy(home.Example(QStringLiteral("01-house.tsz")), a));
        QVERIFY(QFile::copy(home.Example(QStringLiteral("02-sailboat.tsz")), b));
        // Each file is opened and then closed with No. Closing puts it into the recent list, so b,
        // closed last, comes first.
        for (const QString& path : {a, b}) {
            home.script().answers = {QMessageBox::No};
            QVERIFY(form->Open(path)->close());
        }
        QCOMPARE(form->recentMenu()->actions().size(), 2);
        QVERIFY(form->recentMenu()->actions().at(0)->text().endsWith(b)); // latest first

        // Choosing an entry opens it and takes it off the list until its window closes.
        form->recentMenu()->actions().at(1)->trigger();
        QCOMPARE(Captions(*form), QStringList{QStringLiteral("a")});
        QCOMPARE(form->recentFiles().Items(), std::vector<std::string>{b.toStdString()});
        home.script().answers = {QMessageBox::No};
        form->windows().front()->close();
        QCOMPARE(form->recentFiles().Items().front(), a.toStdString());

        // A missing file: the entry goes, nothing opens, nothing is said.
        QFile::remove(b);
        home.script().messages.clear();
        // OpenRecent on a missing file drops the entry without any message and opens no window.
        QVERIFY(!form->OpenRecent(b));
        QVERIFY(form->windows().empty());
        QCOMPARE(form->recentFiles().Items(), std::vector<std::string>{a.toStdString()});
        QVERIFY(home.script().messages.empty());
    }

    void commandLine_data() {
        QTest::addColumn<QString>("name");          // file created in the scratch folder, empty for none
        QTest::addColumn<QStringList>("arguments"); // "@" stands for the scratch folder
        QTest::addColumn<bool>("opens");
        // "@" is replaced by the scratch folder's root path. Each row states whether the arguments
        // should name a file to open.
        QTest::newRow("plain") << "x.tsz" << QStringList{"@/x.tsz"} << true;
        QTest::newRow("capital extension, quoted") << "House.TSZ" << QStringList{"\"@/House.TSZ\""} << true;
        QTest::newRow("doubly quoted, blanks")
            << "my puzzle.tsz" << QStringList{" '\"@/my puzzle.tsz\"' "} << true;
        // The launcher row expects the two pieces to be joined with a space and found as "my
        // puzzle.tsz".
        QTest::newRow("split by a launcher") << "my puzzle.tsz" << QStringList{"@/my", "puzzle.tsz"} << true;
        QTest::newRow("letter case of the name counts") << "House.tsz" << QStringList{"@/house.tsz"} << false;
        QTest::newRow("other extension") << "x.txt" << QStringList{"@/x.txt"} << false;
        QTest::newRow("another program's format") << "x.NIN" << QStringList{"@/x.NIN"} << true;
        QTest::newRow("missing") << "" << QStringList{"@/gone.tsz"} << false;
        QTest::newRow("folder") << "" << QStringList{"@"} << false;
        QTest::newRow("nothing") << "" << QStringList{} << false;
    }
    void commandLine() {
        QFETCH(QString, name);
        QFETCH(QStringList, arguments);
        QFETCH(bool, opens);
        ShellHome home;
        if (!name.isEmpty())
            QVERIFY(QFile::copy(QStringLiteral(TG_RESOURCES_DIR "/examples/01-house.tsz"), home.Path(name)));
        for (QString& argument : arguments)
            argument.replace(QLatin1Char('@'), home.Root());

        // StartFileFromArguments gives a non-empty path exactly for the rows that open.
        // OpenFromCommandLine then opens one window or none, with no message either way.
        QCOMPARE(StartFileFromArguments(arguments).isEmpty(), !opens);
        auto form = home.Start();
        form->OpenFromCommandLine(arguments);
        QCOMPARE(form->windows().size(), std::size_t{opens ? 1u : 0u});
        QVERIFY(home.script().messages.empty());
    }

    void copyOfAWindow() {
        ShellHome home;
        auto form = home.Start();
        TPuzzleWindow* source = form->Open(home.Example(QStringLiteral("01-house.tsz")));
        // A copy gets the source caption with "'1", "'2" and so on added. It shares the clues and
        // mode but has no file behind it.
        form->action(QStringLiteral("copyOriginal"))->trigger();
        QCOMPARE(Captions(*form), (QStringList{QStringLiteral("01-house"), QStringLiteral("01-house'1")}));
        TPuzzleWindow* copy = form->windows()[1];
        QVERIFY(!copy->document().fileBacked);
        QVERIFY(copy->document().RowClues == source->document().RowClues);
        QCOMPARE(copy->document().mode, source->document().mode);
        QCOMPARE(form->CopyWindow(source)->caption(), QStringLiteral("01-house'2"));
    }

    void solutionBitmap() {
        ShellHome home;
        auto form = home.Start();
        // A picture puzzle: its solution is known.
        TPuzzleWindow* window = form->Open(home.Example(QStringLiteral("01-house.tsz")));
        // The name is queued without an extension, and the file is expected as house.bmp. The
        // dialog proposes the example's name with .bmp.
        const QString bmp = home.Path(QStringLiteral("house.bmp"));
        home.script().files = {home.Path(QStringLiteral("house"))};
        QVERIFY(form->SaveSolutionBitmap(window));
        QCOMPARE(home.script().fileRequests.at(0).fileName,
                 home.Config(QStringLiteral("Examples/01-house.bmp")));
        const QImage image(bmp);
        // The bitmap has one pixel per cell. A pixel is black exactly where the solution picture
        // is filled.
        QCOMPARE(image.size(), QSize(10, 10));
        const PuzzleDocument& doc = window->document();
        for (int r = 0; r < doc.height; ++r) {
            for (int c = 0; c < doc.width; ++c) {
                const bool filled =
                    doc.record.SolutionPicture[static_cast<std::size_t>(CellIndex(r, c))] != 0;
                QCOMPARE(image.pixelColor(c, r) == Qt::black, filled);
            }
        }

        // A new puzzle has no picture yet.
        QVERIFY(!form->SaveSolutionBitmap(form->NewTable()));
        QCOMPARE(home.script().messages.size(), std::size_t{1});
        QCOMPARE(home.script().messages[0].title, QStringLiteral(" "));
        QVERIFY(home.script().messages[0].text.startsWith(QStringLiteral("Рисунок не найден.")));
    }

    void screenshotHoldsThePanel() {
        ShellHome home;
        auto form = home.Start();
        TPuzzleWindow* window = form->Open(home.Example(QStringLiteral("01-house.tsz")));
        QVERIFY(window);
        const QString path = home.Path(QStringLiteral("house.bmp"));
        home.script().files = {path};
        QVERIFY(form->SaveScreenshot());
        const QImage saved(path);
        const ViewLayout& l = window->form()->layout();
        // The screenshot is the size of the window's panel layout.
        QCOMPARE(saved.size(), QSize(l.panelWidth, l.panelHeight));
        QCOMPARE(home.script().fileRequests.at(0).fileName,
                 home.Config(QStringLiteral("Examples/01-house.bmp")));
    }

    void windowListTabsAndTiling() {
        ShellHome home;
        auto form = home.Start();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        TPuzzleWindow* first = form->NewTable();
        TPuzzleWindow* second = form->NewPicture();
        QCOMPARE(form->windowTabs()->count(), 2);
        QCOMPARE(form->activeWindow(), second);

        // The window list holds one checked item per window; choosing one activates it.
        QList<QAction*> items;
        // Only checkable items without an objectName are taken as per-window entries. Two windows
        // give exactly two such items.
        for (QAction* item : form->windowMenu()->actions()) {
            if (item->isCheckable() && item->objectName().isEmpty()) items << item;
        }
        QCOMPARE(items.size(), 2);
        QCOMPARE(items[0]->text(), QStringLiteral("Таблица1"));
        items[0]->trigger();
        QCOMPARE(form->activeWindow(), first);
        form->windowTabs()->setCurrentIndex(1);
        QCOMPARE(form->activeWindow(), second);

        // Vertical tiling puts the windows side by side with the same top edge. Horizontal tiling
        // stacks them with the same left edge.
        form->TileVertically();
        QCOMPARE(first->geometry().top(), second->geometry().top());
        QVERIFY(first->geometry().right() < second->geometry().left());
        form->TileHorizontally();
        QCOMPARE(first->geometry().left(), second->geometry().left());
        QVERIFY(first->geometry().bottom() < second->geometry().top());
    }
};

QTEST_MAIN(ShellFilesTest)
#include "shell_files.moc"
