// Files made to break the reader: opened through the frame and listed by the file browser, each is
// either read as a puzzle or refused with message 288, and the workbench stays up either way.
#include "ShellFixture.h"

#include "app/TPuzzleWindow.h"
#include "browse/ItemOrder.h"
#include "dialogs/FileListModel.h"
#include "dialogs/TFileForm.h"
#include "model/PuzzleDocument.h"

#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace tg;
using namespace tg::test;

namespace {

struct Hostile {
    const char* name;
    QByteArray bytes;
    bool opens; // read as a puzzle (a harmless form of the attack), else refused
};

std::vector<Hostile> HostileFiles() {
    const QByteArray deep = QByteArray("{\"rows\": [[") + QByteArray(70000, '[') + QByteArray(70000, ']') +
                            QByteArray("]], \"columns\": [[1]]}");
    QByteArray utf16("\xFF\xFE", 2);
    for (const char c : QByteArray("<puzzle><clues type=\"rows\"><line><count>1</count></line></clues>"
                                   "<clues type=\"columns\"><line><count>1</count></line></clues></puzzle>"))
        utf16.append(c).append('\0');
    return {
        {"overflow.json", "{\"rows\": [[1e400]], \"columns\": [[1]]}", false},
        {"short-overflow.json", "{\"rows\": 1E414E", false},
        {"deep.json", deep, false},
        {"unsigned.json", "{\"rows\": [[18446744073709551615]], \"columns\": [[1]]}", false},
        {"nul-comment.json", "{\"rows\": [[1]], \"columns\": [[1]], \"comment\": \"a\\u0000\\u001b[2Jb\"}",
         true},
        {"goal-mismatch.non", "width 2\nheight 1\nrows\n1\ncolumns\n1\n0\ngoal 01\n", false},
        {"utf16.xml", utf16, true},
    };
}

} // namespace

class HostileFilesTest : public QObject {
    Q_OBJECT

  private slots:
    void openThroughTheFrame() {
        ShellHome home;
        auto form = home.Start();
        for (const Hostile& file : HostileFiles()) {
            const QString path = home.Path(QString::fromLatin1(file.name));
            QVERIFY(ShellHome::WriteText(path, file.bytes));
            home.script().messages.clear();
            home.script().files = {path};
            TPuzzleWindow* window = form->Open();
            QVERIFY2((window != nullptr) == file.opens, file.name);
            if (window) {
                const auto& comment = window->document().record.comment;
                if (comment) QVERIFY2(comment->find('\0') == std::string::npos, file.name);
                home.script().answers = {QMessageBox::No}; // if it asks to save: no
                QVERIFY(window->close());
            } else {
                const QStringList shown = home.script().Shown();
                QCOMPARE(shown.size(), 1);
                QVERIFY2(shown[0].contains(path), qPrintable(shown[0]));
            }
        }
        QTRY_VERIFY(form->windows().empty());
    }

    // The browser reads every file's summary on its worker; none of them may take it down, and a
    // link in a loop and a named pipe are listed or left out without a hang.
    void listedByTheBrowser() {
        QTemporaryDir root;
        const QString folder = root.path();
        for (const Hostile& file : HostileFiles())
            QVERIFY(
                ShellHome::WriteText(folder + QLatin1Char('/') + QString::fromLatin1(file.name), file.bytes));
        QVERIFY(::symlink("loop.tsz", (folder + QStringLiteral("/loop.tsz")).toLocal8Bit().constData()) == 0);
        QVERIFY(::mkfifo((folder + QStringLiteral("/pipe.tsz")).toLocal8Bit().constData(), 0600) == 0);

        TFileForm form(
            TFileForm::Mode::Open, FileFormMemory{folder, -1, {}, SortNameUp}, QStringList{},
            [](int n) { return QString::number(n); }, ScriptedDialogs(std::make_shared<DialogScript>()));
        form.show();
        QTRY_VERIFY(form.SummariesDone());
        QStringList names;
        for (const FileItem& item : form.model()->items())
            names << QString::fromStdString(item.name);
        for (const Hostile& file : HostileFiles()) {
            const QString name = QString::fromLatin1(file.name);
            QVERIFY2(names.contains(name) || names.contains(name.section(QLatin1Char('.'), 0, 0)),
                     qPrintable(name + QStringLiteral(" not in ") + names.join(QLatin1Char(','))));
        }
    }
};

QTEST_MAIN(HostileFilesTest)
#include "hostile_files.moc"
