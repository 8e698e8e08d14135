// The file browser: listing a folder of puzzles as the summaries come in, opening and saving
// through the frame, renaming, deleting, copying by drop, and following other programs' changes.
#include "ShellFixture.h"

#include "app/TPuzzleWindow.h"
#include "browse/ItemOrder.h"
#include "dialogs/FileListModel.h"
#include "dialogs/TFileForm.h"
#include "model/PuzzleDocument.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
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
    std::vector<MessageRequest> messages;
    std::deque<QMessageBox::StandardButton> answers;
    std::deque<QString> names; // typed into name boxes; an empty text cancels
};

ShellDialogs BrowserDialogs(const std::shared_ptr<BrowserScript>& script) {
    ShellDialogs dialogs;
    dialogs.message = [script](QWidget*, const MessageRequest& request) {
        script->messages.push_back(request);
        if (script->answers.empty()) return QMessageBox::Ok;
        const auto answer = script->answers.front();
        script->answers.pop_front();
        return answer;
    };
    dialogs.text = [script](QWidget*, const QString&, const QString&, const QString&, bool* ok) {
        const QString name = script->names.empty() ? QString() : script->names.front();
        if (!script->names.empty()) script->names.pop_front();
        *ok = !name.isEmpty();
        return name;
    };
    return dialogs;
}

QStringList Names(const FileListModel& model) {
    QStringList names;
    for (const FileItem& item : model.items())
        names << QString::fromStdString(item.name);
    return names;
}

bool Copy(const QString& from, const QString& to) {
    QFile::remove(to);
    return QFile::copy(from, to);
}

QString Example(const char* name) {
    return QStringLiteral(TG_RESOURCES_DIR "/examples/") + QLatin1String(name);
}

} // namespace

class FileBrowserTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir root_;
    QString folder_;
    std::shared_ptr<BrowserScript> script_;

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
        folder_ = root_.filePath(QStringLiteral("puzzles ") +
                                 QString::number(QRandomGenerator::global()->generate()));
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
        QTRY_VERIFY(form->SummariesDone());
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
        QCOMPARE(preview.pixel(preview.width() / 2, 0), form->palette().color(QPalette::Button).rgb());
        bool black = false;
        for (int y = 0; y < preview.height() && !black; ++y)
            for (int x = 0; x < preview.width() && !black; ++x)
                black = preview.pixel(x, y) == qRgb(0, 0, 0);
        QVERIFY(black);

        QVERIFY(form->SelectName(QStringLiteral("foreign.tsz")));
        QVERIFY(!form->findChild<QPushButton*>(QStringLiteral("Open"))->isEnabled());
        form->OpenSelected();
        QVERIFY(form->isVisible());

        form->PressSort(SortSizeUp);
        form->PressSort(SortSizeUp);
        QCOMPARE(Names(*form->model()).mid(0, 2),
                 (QStringList{QStringLiteral("Старые задачи"), QStringLiteral("lake")}));

        form->SetAllFiles(true);
        QTRY_VERIFY(form->SummariesDone());
        QVERIFY(Names(*form->model()).contains(QStringLiteral("photo.png")));
    }

    // Another program creates, renames and deletes files: the list follows within a second.
    void followsChangesMadeElsewhere() {
        auto form = Browser();
        QTRY_VERIFY(form->SummariesDone());
        QVERIFY(Copy(Example("02-sailboat.tsz"), folder_ + QStringLiteral("/boat.tsz")));
        QTRY_VERIFY_WITH_TIMEOUT(Names(*form->model()).contains(QStringLiteral("boat")), 1000);
        QVERIFY(QFile::rename(folder_ + QStringLiteral("/boat.tsz"), folder_ + QStringLiteral("/ship.tsz")));
        QTRY_VERIFY_WITH_TIMEOUT(Names(*form->model()).contains(QStringLiteral("ship")) &&
                                     !Names(*form->model()).contains(QStringLiteral("boat")),
                                 1000);
        QVERIFY(QFile::remove(folder_ + QStringLiteral("/ship.tsz")));
        QTRY_VERIFY_WITH_TIMEOUT(!Names(*form->model()).contains(QStringLiteral("ship")), 1000);
    }

    void renameAsksBeforeReplacing() {
        auto form = Browser();
        QTRY_VERIFY(form->SummariesDone());
        const QByteArray cup = ShellHome::ReadText(folder_ + QStringLiteral("/cup.tsz")).toUtf8();
        QVERIFY(form->SelectName(QStringLiteral("house")));
        script_->names = {QStringLiteral("cup.tsz")};
        script_->answers = {QMessageBox::Cancel};
        form->RenameSelected();
        QCOMPARE(script_->messages.size(), std::size_t{1});
        QVERIFY(QFile::exists(folder_ + QStringLiteral("/house.tsz")));
        QCOMPARE(ShellHome::ReadText(folder_ + QStringLiteral("/cup.tsz")).toUtf8(), cup);

        QVERIFY(form->SelectName(QStringLiteral("house")));
        script_->names = {QStringLiteral("дом с окном.tsz")};
        form->RenameSelected();
        QVERIFY(QFile::exists(folder_ + QStringLiteral("/дом с окном.tsz")));
        QCOMPARE(Names(*form->model()).contains(QStringLiteral("дом с окном")), true);

        script_->names = {QStringLiteral("Новая папка")};
        form->NewFolder();
        QVERIFY(QFileInfo(folder_ + QStringLiteral("/Новая папка")).isDir());
    }

    void deletesToTheTrash() {
        auto form = Browser();
        QTRY_VERIFY(form->SummariesDone());
        QVERIFY(form->SelectName(QStringLiteral("lake")));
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
        QVERIFY(sub >= 0);
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(folder_ + QStringLiteral("/cup.tsz"))});
        model->dropMimeData(&data, Qt::CopyAction, -1, -1, model->index(sub));
        QVERIFY(QFile::exists(folder_ + QStringLiteral("/Старые задачи/cup.tsz")));
        QVERIFY(script_->messages.empty());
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
        environment.dialogs.message = answers.message;
        environment.dialogs.text = answers.text;
        std::function<int(TFileForm&)> drive;
        environment.dialogs.exec = [&drive](QDialog& dialog) {
            auto* form = qobject_cast<TFileForm*>(&dialog);
            if (!form || !drive) return static_cast<int>(QDialog::Rejected);
            form->show();
            return drive(*form);
        };
        TMainForm frame(environment);

        drive = [&](TFileForm& form) {
            form.GoTo(folder_);
            if (!QTest::qWaitFor([&] { return form.SummariesDone(); })) return 0;
            form.SelectName(QStringLiteral("house"));
            form.OpenSelected(ModeGame);
            return form.result();
        };
        TPuzzleWindow* window = frame.OpenBrowser();
        QVERIFY(window);
        QCOMPARE(window->document().mode, std::int16_t{ModeGame});
        QCOMPARE(frame.puzzleDir(), folder_ + QLatin1Char('/'));

        const QString target = folder_ + QStringLiteral("/Новая папка/my house.tsz");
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
        QCOMPARE(window->caption(), QStringLiteral("my house"));

        const QString before = ShellHome::ReadText(target);
        bool stillOpen = false;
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
