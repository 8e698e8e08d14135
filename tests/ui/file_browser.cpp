// The file browser: listing a folder of puzzles as the summaries come in, opening and saving
// through the frame, renaming, deleting, copying by drop, and following other programs' changes.
#include "ShellFixture.h"

#include "app/TPuzzleWindow.h"
#include "browse/ItemOrder.h"
#include "dialogs/FileListModel.h"
#include "dialogs/TFileForm.h"
#include "model/PuzzleDocument.h"

#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <deque>

using namespace tg;
using namespace tg::test;

namespace {

// The browser's questions answered from a script: buttons for boxes, texts for name boxes.
struct BrowserScript {
    // Every message-box request, in the order the browser made them; tests check their count and
    // text.
    std::vector<MessageRequest> messages;
    // Each box takes the front answer; once the queue is empty, every box gets Ok.
    std::deque<QMessageBox::StandardButton> answers;
    std::deque<QString> names; // typed into name boxes; an empty text cancels
    // Context menus: each one shown as its actions, "name text" with a "-" in front of a disabled
    // one; the action to choose by name (none when empty).
    std::vector<QStringList> menus;
    // One choice is popped for each menu shown; an empty queue, or a name that no action has,
    // chooses nothing.
    std::deque<QString> choices;
    QStringList opened; // handed to the desktop
    // This is what openExternally returns; false makes the hand-off to the desktop report a
    // failure.
    bool desktopOpens = true;
};

// Every hook captures the same shared script, so a test can refill its queues after the form is
// built and the hooks see the change.
ShellDialogs BrowserDialogs(const std::shared_ptr<BrowserScript>& script) {
    ShellDialogs dialogs;
    dialogs.message = [script](QWidget*, const MessageRequest& request) {
        script->messages.push_back(request);
        if (script->answers.empty()) return QMessageBox::Ok;
        const auto answer = script->answers.front();
        script->answers.pop_front();
        return answer;
    };
    // A name box takes the next queued name; an empty queue gives an empty text, so ok is false
    // and the box counts as cancelled.
    dialogs.text = [script](QWidget*, const QString&, const QString&, const QString&, bool* ok) {
        const QString name = script->names.empty() ? QString() : script->names.front();
        if (!script->names.empty()) script->names.pop_front();
        *ok = !name.isEmpty();
        return name;
    };
    dialogs.menu = [script](QMenu& menu, const QPoint&) -> QAction* {
        QStringList shown;
        QAction* chosen = nullptr;
        // The choice is popped before the actions are listed, so one queued choice serves exactly
        // one menu.
        const QString choice = script->choices.empty() ? QString() : script->choices.front();
        if (!script->choices.empty()) script->choices.pop_front();
        for (QAction* action : menu.actions()) {
            // Separators are left out, so a recorded menu holds only real actions, such as
            // "-menuRename 1015" for a disabled one.
            if (action->isSeparator()) continue;
            shown << (action->isEnabled() ? QString() : QStringLiteral("-")) + action->objectName() +
                         QLatin1Char(' ') + action->text();
            // If two actions shared a name, the later one would be chosen.
            if (action->objectName() == choice) chosen = action;
        }
        script->menus.push_back(shown);
        return chosen;
    };
    dialogs.openExternally = [script](const QString& path) {
        script->opened << path;
        return script->desktopOpens;
    };
    return dialogs;
}

// The names come in the model's current order, so comparing whole lists also checks the sorting.
QStringList Names(const FileListModel& model) {
    QStringList names;
    for (const FileItem& item : model.items())
        names << QString::fromStdString(item.name);
    return names;
}

// QFile::copy will not overwrite an existing file, so the target is removed first; this lets a
// test copy onto a name that already exists.
bool Copy(const QString& from, const QString& to) {
    QFile::remove(to);
    return QFile::copy(from, to);
}

// TG_RESOURCES_DIR is a string literal, so the folder path is joined to the file name by literal
// concatenation.
QString Example(const char* name) {
    return QStringLiteral(TG_RESOURCES_DIR "/examples/") + QLatin1String(name);
}

} // namespace

class FileBrowserTest : public QObject {
    Q_OBJECT

  private:
    // root_ is made once for the whole test object, while init runs before each test function and
    // makes a new folder under it.
    QTemporaryDir root_;
    QString folder_;
    std::shared_ptr<BrowserScript> script_;

    // Each call replaces script_, so a test must create the browser before it fills the queues.
    // The message lookup turns a number into its own digits, so captions and message texts appear
    // as numbers, such as "menuOpen 1010".
    std::unique_ptr<TFileForm> Browser(TFileForm::Mode mode = TFileForm::Mode::Open) {
        script_ = std::make_shared<BrowserScript>();
        auto form = std::make_unique<TFileForm>(
            mode, FileFormMemory{folder_, -1, {}, SortNameUp}, QStringList{},
            [](int n) { return QString::number(n); }, BrowserDialogs(script_));
        form->show();
        return form;
    }

  private slots:
    void init() {
        // The trash of this test's own: Qt puts it under the data home when it is on the same disk.
        qputenv("XDG_DATA_HOME", root_.filePath(QStringLiteral("data")).toUtf8());
        QDir(root_.path()).mkpath(QStringLiteral("data"));
        // A random suffix gives every test function its own folder, because root_ and the folders
        // of earlier tests stay in place.
        folder_ = root_.filePath(QStringLiteral("puzzles ") +
                                 QString::number(QRandomGenerator::global()->generate()));
        // These are the cases listsAFolderOfPuzzles expects: a subfolder, four real puzzles (one
        // with a Cyrillic name), a .tsz file holding GIF bytes and a png that is not a puzzle.
        QDir().mkpath(folder_ + QStringLiteral("/Старые задачи"));
        QVERIFY(Copy(Example("01-house.tsz"), folder_ + QStringLiteral("/house.tsz")));
        QVERIFY(Copy(Example("03-mountain-lake-64x64.tsz"), folder_ + QStringLiteral("/lake.tsz")));
        QVERIFY(Copy(Example("05-letter-ya-game.tsz"), folder_ + QStringLiteral("/Буква Я.tsz")));
        QVERIFY(Copy(Example("06-cup-x-star.tsz"), folder_ + QStringLiteral("/cup.tsz")));
        QVERIFY(ShellHome::WriteText(folder_ + QStringLiteral("/foreign.tsz"), "GIF89a"));
        QVERIFY(ShellHome::WriteText(folder_ + QStringLiteral("/photo.png"), "PNG"));
    }

    // The list shows at once and fills in; a foreign file is an ordinary one that cannot be opened.
    void listsAFolderOfPuzzles() {
        auto form = Browser();
        // Summaries come after the list is shown, so the checks wait until all of them are done.
        QTRY_VERIFY(form->SummariesDone());
        // The expected order puts the folder first, then the puzzles without their extension by
        // name, Latin before Cyrillic, and the unreadable file last, with its extension kept.
        QCOMPARE(
            Names(*form->model()),
            (QStringList{QStringLiteral("Старые задачи"), QStringLiteral("cup"), QStringLiteral("house"),
                         QStringLiteral("lake"), QStringLiteral("Буква Я"), QStringLiteral("foreign.tsz")}));
        QVERIFY(form->SelectName(QStringLiteral("cup")));
        QCOMPARE(form->findChild<QLabel*>(QStringLiteral("Size"))->text(), QStringLiteral("10x10"));
        QVERIFY(!form->findChild<QLabel*>(QStringLiteral("Sym"))->text().isEmpty());
        QVERIFY(form->findChild<QPushButton*>(QStringLiteral("Open"))->isEnabled());
        QVERIFY(form->SelectName(QStringLiteral("house")));
        const QImage preview = form->findChild<QLabel*>(QStringLiteral("Pic"))->pixmap().toImage();
        // The top-middle pixel of the preview must be the palette's Button colour, and the scan
        // below must find at least one pure black pixel.
        QCOMPARE(preview.pixel(preview.width() / 2, 0), form->palette().color(QPalette::Button).rgb());
        // The loops stop at the first black pixel they find.
        bool black = false;
        for (int y = 0; y < preview.height() && !black; ++y)
            for (int x = 0; x < preview.width() && !black; ++x)
                black = preview.pixel(x, y) == qRgb(0, 0, 0);
        QVERIFY(black);

        QVERIFY(form->SelectName(QStringLiteral("foreign.tsz")));
        QVERIFY(!form->findChild<QPushButton*>(QStringLiteral("Open"))->isEnabled());
        // Opening the unreadable entry leaves the browser open.
        form->OpenSelected();
        QVERIFY(form->isVisible());

        // After two presses of the size sort, the folder still comes first and lake comes next.
        form->PressSort(SortSizeUp);
        form->PressSort(SortSizeUp);
        QCOMPARE(Names(*form->model()).mid(0, 2),
                 (QStringList{QStringLiteral("Старые задачи"), QStringLiteral("lake")}));

        // The png is listed only when all files are shown, once the new summary pass has finished.
        form->SetAllFiles(true);
        QTRY_VERIFY(form->SummariesDone());
        QVERIFY(Names(*form->model()).contains(QStringLiteral("photo.png")));
    }

    // Another program creates, renames and deletes files: the list follows within a second.
    void followsChangesMadeElsewhere() {
        auto form = Browser();
        QTRY_VERIFY(form->SummariesDone());
        QVERIFY(Copy(Example("02-sailboat.tsz"), folder_ + QStringLiteral("/boat.tsz")));
        // Each change is polled for up to 1000 ms, which matches the "within a second" the test
        // promises.
        QTRY_VERIFY_WITH_TIMEOUT(Names(*form->model()).contains(QStringLiteral("boat")), 1000);
        QVERIFY(QFile::rename(folder_ + QStringLiteral("/boat.tsz"), folder_ + QStringLiteral("/ship.tsz")));
        QTRY_VERIFY_WITH_TIMEOUT(Names(*form->model()).contains(QStringLiteral("ship")) &&
                                     !Names(*form->model()).contains(QStringLiteral("boat")),
                                 1000);
        QVERIFY(QFile::remove(folder_ + QStringLiteral("/ship.tsz")));
        QTRY_VERIFY_WITH_TIMEOUT(!Names(*form->model()).contains(QStringLiteral("ship")), 1000);
    }

    // Files appearing below the shown folder list it again, new subfolders join the watch, and a
    // shown folder taken away leaves the browser in the folder above it, without a word.
    void followsChangesBelowTheShownFolder() {
        auto form = Browser();
        QTRY_VERIFY(form->SummariesDone());
        const QString sub = folder_ + QStringLiteral("/Старые задачи");
        // The subfolder is watched only after the listing, so the test waits for the watch before
        // changing anything there.
        QTRY_VERIFY(form->watchedFolders().contains(sub));
        // A model reset is taken as the sign that the list was read again.
        QSignalSpy listed(form->model(), &QAbstractItemModel::modelReset);
        QVERIFY(Copy(Example("02-sailboat.tsz"), sub + QStringLiteral("/boat.tsz")));
        QTRY_VERIFY_WITH_TIMEOUT(listed.count() > 0, 2000);

        QVERIFY(QDir().mkpath(sub + QStringLiteral("/2024")));
        QTRY_VERIFY_WITH_TIMEOUT(form->watchedFolders().contains(sub + QStringLiteral("/2024")), 2000);
        // Waiting for the summaries, and then clearing the spy, keeps any reset from listing the
        // new subfolder out of the next count.
        QTRY_VERIFY(form->SummariesDone());
        listed.clear();
        QVERIFY(Copy(Example("02-sailboat.tsz"), sub + QStringLiteral("/2024/boat.tsz")));
        QTRY_VERIFY_WITH_TIMEOUT(listed.count() > 0, 2000);

        // The shown folder itself is removed; the browser must end up in root_, its parent, and
        // raise no message.
        QVERIFY(QDir(folder_).removeRecursively());
        QTRY_COMPARE_WITH_TIMEOUT(form->folder(), root_.path(), 2000);
        QVERIFY(script_->messages.empty());
    }

    // The right button picks the entry under the pointer, or nothing on free space; the menu then
    // holds what the desktop does with that entry, or with the shown folder.
    void contextMenuActsOnTheEntryOrTheFolder() {
        auto form = Browser();
        form->resize(700, 400);
        QTRY_VERIFY(form->SummariesDone());
        QListView* list = form->list();
        // For free space the click aims 3 px inside the viewport's lower right corner; for a name
        // it aims at that entry's centre. The helper returns the last recorded menu, or "no entry"
        // when the name is not listed.
        const auto menuAt = [&](const QString& name, const QString& choice) {
            script_->choices = {choice};
            QPoint at(list->viewport()->width() - 3, list->viewport()->height() - 3);
            if (!name.isEmpty()) {
                if (!form->SelectName(name)) return QStringList{QStringLiteral("no entry")};
                at = list->visualRect(list->currentIndex()).center();
            }
            // The selection is cleared, so it is the right click that has to pick the entry; the
            // menu itself is then sent as a separate context-menu event.
            list->clearSelection();
            QTest::mouseClick(list->viewport(), Qt::RightButton, {}, at);
            QContextMenuEvent event(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
            QApplication::sendEvent(list->viewport(), &event);
            return script_->menus.empty() ? QStringList() : script_->menus.back();
        };
        // The clipboard is cleared so that the later check reads only what menuCopy put there.
        QGuiApplication::clipboard()->clear();

        // A file's menu has open, copy, copy path, rename and trash, with no paste; choosing
        // menuCopy puts the file's URL on the clipboard.
        QCOMPARE(menuAt(QStringLiteral("cup"), QStringLiteral("menuCopy")),
                 (QStringList{"menuOpen 1010", "menuCopy 1012", "menuCopyPath 1014", "menuRename 1015",
                              "menuTrash 1016"}));
        QCOMPARE(QGuiApplication::clipboard()->mimeData()->urls(),
                 QList<QUrl>{QUrl::fromLocalFile(folder_ + QStringLiteral("/cup.tsz"))});

        const QString sub = folder_ + QStringLiteral("/Старые задачи");
        // A folder entry's menu has a different open number, adds paste and drops rename; pasting
        // copies cup.tsz into the folder without any message.
        QCOMPARE(menuAt(QStringLiteral("Старые задачи"), QStringLiteral("menuPaste")),
                 (QStringList{"menuOpen 1011", "menuCopy 1012", "menuPaste 1013", "menuCopyPath 1014",
                              "menuTrash 1016"}));
        QVERIFY(QFile::exists(sub + QStringLiteral("/cup.tsz")));
        QVERIFY(script_->messages.empty());
        // Pasted again: the file there stays, and the box names the file and the folder.
        menuAt(QStringLiteral("Старые задачи"), QStringLiteral("menuPaste"));
        QCOMPARE(script_->messages.size(), std::size_t{1});
        QVERIFY(script_->messages[0].text.startsWith(
            QStringLiteral("Can't copy a file ' cup.tsz ' to folder: \n") + sub));

        // Free space: the shown folder, which is not renamed or deleted from inside itself.
        QCOMPARE(menuAt(QString(), QStringLiteral("menuCopyPath")),
                 (QStringList{"menuOpen 1011", "menuCopy 1012", "menuPaste 1013", "menuCopyPath 1014"}));
        // After a click on free space, no entry is current.
        QVERIFY(!list->currentIndex().isValid());
        QCOMPARE(QGuiApplication::clipboard()->text(), folder_);
        // With the desktop refusing, the browser shows one message made of a number and the folder
        // path.
        script_->desktopOpens = false;
        menuAt(QString(), QStringLiteral("menuOpen"));
        QCOMPARE(script_->opened, QStringList{folder_});
        QCOMPARE(script_->messages.back().text, QStringLiteral("1017\n") + folder_);

        // The menu key: the selected entry's menu.
        QVERIFY(form->SelectName(QStringLiteral("house")));
        script_->choices = {QStringLiteral("menuTrash")};
        script_->answers = {QMessageBox::Yes}; // in case this disk has no trash
        // A keyboard-reason event sent to the list itself opens the menu for the selected entry,
        // house.
        QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(1, 1), list->mapToGlobal(QPoint(1, 1)));
        QApplication::sendEvent(list, &key);
        // The rename item shows that this was a file's menu, and choosing menuTrash removed
        // house.tsz.
        QVERIFY(script_->menus.back().contains(QStringLiteral("menuRename 1015")));
        QVERIFY(!QFile::exists(folder_ + QStringLiteral("/house.tsz")));
    }

    // Files dropped onto the folder box go into the folder it shows, never over a file there.
    void dropOntoTheFolderBoxCopiesIntoItsFolder() {
        auto form = Browser();
        QTRY_VERIFY(form->SummariesDone());
        QComboBox* box = form->folderBox();
        const QString elsewhere = root_.filePath(QStringLiteral("elsewhere"));
        QDir().mkpath(elsewhere);
        QVERIFY(Copy(Example("02-sailboat.tsz"), elsewhere + QStringLiteral("/boat.tsz")));
        // cup's bytes are kept before the drop, to show afterwards that it was not overwritten.
        const QByteArray cup = ShellHome::ReadText(folder_ + QStringLiteral("/cup.tsz")).toUtf8();
        const QPoint at = box->rect().center();
        // A drop is sent only if the drag enter was accepted; the helper reports whether the drop
        // itself was accepted.
        const auto drop = [&](const QList<QUrl>& urls) {
            QMimeData data;
            data.setUrls(urls);
            QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
            QApplication::sendEvent(box, &enter);
            if (!enter.isAccepted()) return false;
            QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, {});
            QApplication::sendEvent(box, &dropped);
            return dropped.isAccepted();
        };
        // Two files are dropped together: boat from another folder is copied in, while cup,
        // already present, gives the one message and stays byte for byte the same.
        QVERIFY(drop({QUrl::fromLocalFile(elsewhere + QStringLiteral("/boat.tsz")),
                      QUrl::fromLocalFile(folder_ + QStringLiteral("/cup.tsz"))}));
        QVERIFY(QFile::exists(folder_ + QStringLiteral("/boat.tsz")));
        QCOMPARE(script_->messages.size(), std::size_t{1});
        QVERIFY(script_->messages[0].text.startsWith(
            QStringLiteral("Can't copy a file ' cup.tsz ' to folder: \n") + folder_));
        QCOMPARE(ShellHome::ReadText(folder_ + QStringLiteral("/cup.tsz")).toUtf8(), cup);
        QTRY_VERIFY_WITH_TIMEOUT(Names(*form->model()).contains(QStringLiteral("boat")), 1000);
        // A URL that is not a local file is refused.
        QVERIFY(!drop({QUrl(QStringLiteral("https://example.org/boat.tsz"))}));
    }

    // Offsets of 30 across and 20 up stay inside the slack, while 31 across or 21 down scroll; a
    // drag that did not start in the list never scrolls.
    void dragScrollsTheListToItsTop_data() {
        QTest::addColumn<QPoint>("move");
        QTest::addColumn<bool>("fromTheList");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("within the slack") << QPoint(30, -20) << true << false;
        QTest::newRow("sideways") << QPoint(-31, 0) << true << true;
        QTest::newRow("down") << QPoint(0, 21) << true << true;
        QTest::newRow("another program's drag") << QPoint(60, 60) << false << false;
    }

    void dragScrollsTheListToItsTop() {
        QFETCH(QPoint, move);
        QFETCH(bool, fromTheList);
        QFETCH(bool, scrolls);
        // The 150 extra subfolders, d000 to d149, make the list wide enough to scroll sideways.
        for (int i = 0; i < 150; ++i)
            QDir().mkpath(folder_ + QStringLiteral("/d%1").arg(i, 3, 10, QLatin1Char('0')));
        auto form = Browser();
        form->resize(500, 300);
        QTRY_VERIFY(form->SummariesDone());
        QListView* list = form->list();
        QScrollBar* bar = list->horizontalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        // The bar starts at its far end, so a jump back to its minimum can be seen.
        bar->setValue(bar->maximum());
        const QPoint start = list->viewport()->rect().center();
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, start);
        const int cup =
            form->model()->RowOfPath(QFile::encodeName(folder_ + QStringLiteral("/cup.tsz")).toStdString());
        // The model's own mime data for cup, as a drag from the list would carry; the other row
        // replaces it with a plain URL of the same file.
        std::unique_ptr<QMimeData> data(form->model()->mimeData({form->model()->index(cup)}));
        if (!fromTheList) {
            data = std::make_unique<QMimeData>();
            data->setUrls({QUrl::fromLocalFile(folder_ + QStringLiteral("/cup.tsz"))});
        }
        QDragMoveEvent moved(start + move, Qt::CopyAction, data.get(), Qt::LeftButton, {});
        // Enter is sent at the press point, then a move to the press point plus the offset.
        QDragEnterEvent entered(start, Qt::CopyAction, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(list->viewport(), &entered);
        QApplication::sendEvent(list->viewport(), &moved);
        QCOMPARE(bar->value(), scrolls ? bar->minimum() : bar->maximum());
        // Releasing the button ends the press begun above.
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, start);
    }

    void renameAsksBeforeReplacing() {
        auto form = Browser();
        QTRY_VERIFY(form->SummariesDone());
        const QByteArray cup = ShellHome::ReadText(folder_ + QStringLiteral("/cup.tsz")).toUtf8();
        QVERIFY(form->SelectName(QStringLiteral("house")));
        // Renaming house to an existing name asks first; Cancel leaves both files, and cup keeps
        // its bytes.
        script_->names = {QStringLiteral("cup.tsz")};
        script_->answers = {QMessageBox::Cancel};
        form->RenameSelected();
        QCOMPARE(script_->messages.size(), std::size_t{1});
        QVERIFY(QFile::exists(folder_ + QStringLiteral("/house.tsz")));
        QCOMPARE(ShellHome::ReadText(folder_ + QStringLiteral("/cup.tsz")).toUtf8(), cup);

        QVERIFY(form->SelectName(QStringLiteral("house")));
        // A Cyrillic name with spaces is accepted; the list shows it without the extension.
        script_->names = {QStringLiteral("дом с окном.tsz")};
        form->RenameSelected();
        QVERIFY(QFile::exists(folder_ + QStringLiteral("/дом с окном.tsz")));
        QCOMPARE(Names(*form->model()).contains(QStringLiteral("дом с окном")), true);

        // NewFolder takes its name from the same name-box queue.
        script_->names = {QStringLiteral("Новая папка")};
        form->NewFolder();
        QVERIFY(QFileInfo(folder_ + QStringLiteral("/Новая папка")).isDir());
    }

    void deletesToTheTrash() {
        auto form = Browser();
        QTRY_VERIFY(form->SummariesDone());
        QVERIFY(form->SelectName(QStringLiteral("lake")));
        // No answer is queued, so any question about deleting for good gets Ok.
        form->DeleteSelected();
        QVERIFY(!QFile::exists(folder_ + QStringLiteral("/lake.tsz")));
        QVERIFY(!Names(*form->model()).contains(QStringLiteral("lake")));
        // Either in the trash, or gone for good after the user agreed.
        const bool trashed = QFile::exists(root_.filePath(QStringLiteral("data/Trash/files/lake.tsz")));
        QVERIFY(trashed || !script_->messages.empty());
    }

    // A dropped file is copied into the folder under the drop, never over a file of its name.
    void dropCopiesWithoutReplacing() {
        auto form = Browser();
        QTRY_VERIFY(form->SummariesDone());
        FileListModel* model = form->model();
        const int sub =
            model->RowOfPath(QFile::encodeName(folder_ + QStringLiteral("/Старые задачи")).toStdString());
        // A negative row would mean that the subfolder is not listed.
        QVERIFY(sub >= 0);
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(folder_ + QStringLiteral("/cup.tsz"))});
        // A row and column of -1, with the folder's index as parent, make the drop land on that
        // folder entry.
        model->dropMimeData(&data, Qt::CopyAction, -1, -1, model->index(sub));
        QVERIFY(QFile::exists(folder_ + QStringLiteral("/Старые задачи/cup.tsz")));
        QVERIFY(script_->messages.empty());
        // The second drop finds cup.tsz already there and gives exactly one message.
        model->dropMimeData(&data, Qt::CopyAction, -1, -1, model->index(sub));
        QCOMPARE(script_->messages.size(), std::size_t{1});
        QVERIFY(script_->messages.front().text.startsWith(
            QStringLiteral("Can't copy a file ' cup.tsz ' to folder: \n")));
    }

    // Through the frame: open as a game, and save into a new folder; Cancel on an existing name
    // writes nothing and leaves the browser open.
    void opensAndSavesThroughTheFrame() {
        ShellHome home;
        ShellEnvironment environment = home.Environment();
        auto script = std::make_shared<BrowserScript>();
        const ShellDialogs answers = BrowserDialogs(script);
        // Only the message and text hooks come from BrowserScript; exec is replaced so that a file
        // form runs whatever drive is set at that moment.
        environment.dialogs.message = answers.message;
        environment.dialogs.text = answers.text;
        std::function<int(TFileForm&)> drive;
        environment.dialogs.exec = [&drive](QDialog& dialog) {
            auto* form = qobject_cast<TFileForm*>(&dialog);
            // Any other dialog, or a missing drive, is answered Rejected.
            if (!form || !drive) return static_cast<int>(QDialog::Rejected);
            form->show();
            return drive(*form);
        };
        TMainForm frame(environment);

        drive = [&](TFileForm& form) {
            form.GoTo(folder_);
            // If the summaries never finish, 0 is returned as the dialog's result.
            if (!QTest::qWaitFor([&] { return form.SummariesDone(); })) return 0;
            form.SelectName(QStringLiteral("house"));
            form.OpenSelected(ModeGame);
            return form.result();
        };
        TPuzzleWindow* window = frame.OpenBrowser();
        QVERIFY(window);
        QCOMPARE(window->document().mode, std::int16_t{ModeGame});
        // The frame remembers the browsed folder with a trailing slash.
        QCOMPARE(frame.puzzleDir(), folder_ + QLatin1Char('/'));

        const QString target = folder_ + QStringLiteral("/Новая папка/my house.tsz");
        // The typed name has no extension, yet the target ends in .tsz, so saving adds it.
        drive = [&](TFileForm& form) {
            script->names = {QStringLiteral("Новая папка")};
            form.NewFolder();
            form.GoTo(folder_ + QStringLiteral("/Новая папка"));
            form.findChild<QLineEdit*>(QStringLiteral("editname"))->setText(QStringLiteral("my house"));
            form.SaveTyped();
            return form.result();
        };
        QVERIFY(frame.SaveAsBrowser(window));
        QVERIFY(QFile::exists(target));
        // The window's caption becomes the saved name without its extension.
        QCOMPARE(window->caption(), QStringLiteral("my house"));

        const QString before = ShellHome::ReadText(target);
        bool stillOpen = false;
        // Saving again under the same name with a changed comment asks first; Cancel must keep the
        // form open, write nothing and make SaveAsBrowser report false.
        drive = [&](TFileForm& form) {
            form.GoTo(folder_ + QStringLiteral("/Новая папка"));
            form.findChild<QLineEdit*>(QStringLiteral("editname"))->setText(QStringLiteral("my house"));
            form.findChild<QPlainTextEdit*>(QStringLiteral("Coment"))
                ->setPlainText(QStringLiteral("changed"));
            script->answers = {QMessageBox::Cancel};
            form.SaveTyped();
            stillOpen = form.isVisible();
            return form.result();
        };
        QVERIFY(!frame.SaveAsBrowser(window));
        QVERIFY(stillOpen);
        QCOMPARE(ShellHome::ReadText(target), before);
    }
};

QTEST_MAIN(FileBrowserTest)
#include "file_browser.moc"
