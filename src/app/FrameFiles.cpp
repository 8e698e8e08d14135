// The frame's puzzle files: open, save, save as, copies and the bitmaps.
#include "app/TMainForm.h"

#include "app/CommandLine.h"
#include "app/FrameHelpers.h"
#include "app/ProgramIcon.h"
#include "app/TPuzzleWindow.h"
#include "app/WindowEditor.h"
#include "app/WindowRun.h"
#include "dialogs/AboutBox.h"
#include "formats/PuzzleFormats.h"
#include "model/DocumentOps.h"
#include "model/HelpFile.h"
#include "model/InputErrorText.h"
#include "model/MessageNumbers.h"
#include "model/PuzzleFile.h"
#include "view/TDigitForm.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QStyle>
#include <QTabBar>
#include <QToolBar>
#include <QTranslator>
#include <QUrl>

#include <algorithm>
#include <filesystem>
#include <mutex>

namespace tg {

using namespace frame;
namespace fs = std::filesystem;

TPuzzleWindow* TMainForm::Open(const QString& givenPath, int mode) {
    // Checked first, so that nobody picks a file only to be told that it cannot be shown.
    if (FreeSlot() < 0) {
        Ask(QMessageBox::Warning, QString(), Message(msg::kTooManyWindows));
        return nullptr;
    }
    QString path = givenPath;
    const bool fromDialog = path.isEmpty();
    if (fromDialog) {
        FileDialogRequest request;
        request.title = action(QStringLiteral("open"))->text();
        request.folder = FolderExists(puzzleDir_) ? puzzleDir_ : QString();
        request.filter = PuzzleFormatFilter(false);
        request.defaultSuffix = QStringLiteral("tsz");
        path = env_.dialogs.file(this, request);
        if (path.isEmpty()) return nullptr;
    }

    auto record = std::make_unique<PuzzleRecord>();
    PuzzleFormat format = PuzzleFormat::Tsz;
    const Result<> read = ReadAnyPuzzle(path.toStdString(), *record, &format);
    if (!read) {
        Ask(QMessageBox::Warning, QStringLiteral("File"),
            QString::fromStdString(UnreadableFileText(messages_, path.toStdString(), read.error())));
        return nullptr;
    }
    if (fromDialog) puzzleDir_ = WithSlash(QFileInfo(path).absolutePath());

    auto doc = std::make_unique<PuzzleDocument>();
    record->name = QFileInfo(path).absoluteFilePath().toStdString();
    if (mode == ModeTable || mode == ModePicture || mode == ModeGame)
        record->type = static_cast<std::int16_t>(mode);
    LoadRecord(*doc, *record, PreferredCellSize(settings_, record->recordWidth, record->recordHeight));
    // A puzzle keeps the format it came in for Save; one whose name does not say its format, or
    // of a format the program does not write, asks where to go instead.
    doc->fileBacked = SavesInPlace(record->name, format);
    // A picture's drawing starts from the stored picture: the session enters picture mode so.
    TPuzzleWindow* window = CreatePuzzleWindow(std::move(doc));
    // The puzzle opened, but not all of it as it stands in the file (a saved game cut or dropped,
    // clues the table cannot hold): the user should know before a save writes it so.
    if (window && !record->notes.empty())
        ShowInfo(QString::fromStdString(
            FileNotesText(messages_, QFileInfo(path).fileName().toStdString(), record->notes)));
    return window;
}

TPuzzleWindow* TMainForm::OpenRecent(const QString& path) {
    if (FreeSlot() < 0) {
        // Refused before anything happened, so the entry stays for a later try.
        Ask(QMessageBox::Warning, QString(), Message(msg::kTooManyWindows));
        return nullptr;
    }
    recent_.Remove(path.toStdString());
    RebuildRecentMenu();
    if (!QFileInfo(path).isFile()) return nullptr;
    return Open(path);
}

void TMainForm::OpenFromCommandLine(const QStringList& arguments) {
    const QString path = StartFileFromArguments(arguments);
    if (path.isEmpty()) return;
    Open(path);
    // The window's own text took the bar; what went wrong at start must not vanish unread.
    if (!startProblems_.isEmpty()) ShowInfo(startProblems_ + QLatin1Char('\n') + infoText());
}

bool TMainForm::WriteTo(TPuzzleWindow* window, const QString& path) {
    // A read-only file and a folder that takes no new file are the user's to overrule: each is
    // asked once, and a No is a decision, not an error.
    SaveConsent consent;
    for (;;) {
        Result<> written;
        {
            // A running game's worker may be putting a hint on the board.
            PuzzleSession& session = window->session();
            const std::unique_lock<std::mutex> board = session.BoardLock();
            written = WriteDocumentAs(window->document(), path.toStdString(), consent);
        }
        if (written) return true;
        const int question = written.error().message;
        bool* allowed = question == msg::kWriteReadOnlyFile ? &consent.readOnly
                        : question == msg::kWriteInPlace    ? &consent.inPlace
                                                            : nullptr;
        if (question == msg::kFormatCannotHold) {
            Ask(QMessageBox::Warning, QStringLiteral("File"),
                Message(question) + QStringLiteral("\n") + path + QStringLiteral("\n") +
                    QString::fromStdString(written.error().reason));
            return false;
        }
        if (allowed && !*allowed) {
            if (Ask(QMessageBox::Question, QStringLiteral("File"),
                    path + QStringLiteral("\n") + Message(question),
                    QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
                return false;
            *allowed = true;
            continue;
        }
        Ask(QMessageBox::Warning, Message(msg::kError),
            Message(msg::kCannotOpenFile) + QStringLiteral("\n") + path + QStringLiteral("\n") +
                QString::fromStdString(written.error().reason));
        return false;
    }
}

TPuzzleWindow* TMainForm::PreparedForSave(TPuzzleWindow* given) {
    TPuzzleWindow* window = Target(given);
    if (!window || RefuseWhileComputing(window)) return nullptr;
    // A line still in the clue editor's box is part of the puzzle; one that does not go in stops
    // the save with its message.
    if (!window->editor()->CommitPending()) return nullptr;
    PrepareRecord(window->document(), puzzleDir_.toStdString());
    return window;
}

bool TMainForm::Save(TPuzzleWindow* given) {
    TPuzzleWindow* window = PreparedForSave(given);
    if (!window) return false;
    PuzzleDocument& doc = window->document();
    if (!IsAbsolute(doc.record.name) || !IsAbsolute(doc.filePath) || !doc.fileBacked) return SaveAs(window);
    return WriteTo(window, QString::fromStdString(doc.filePath));
}

bool TMainForm::SaveAs(TPuzzleWindow* given) {
    TPuzzleWindow* window = PreparedForSave(given);
    if (!window) return false;
    const PuzzleDocument& doc = window->document();

    const QString caption = window->caption();
    // A puzzle is offered in the format it came in (Save keeps that one too); a new one, or one
    // of a format the program only reads, in the program's own.
    const bool ownFile = IsAbsolute(doc.filePath) && doc.fileBacked;
    const PuzzleFormat format = ownFile ? SaveFormatOf(doc.filePath) : PuzzleFormat::Tsz;
    FileDialogRequest request;
    request.save = true;
    request.title = QStringLiteral("Save '") + caption + QStringLiteral("'");
    request.filter = PuzzleFormatFilter(true);
    request.selectedFilter = PuzzleFormatFilterOf(format);
    request.defaultSuffix = FormatSuffix(format);
    if (!ownFile) {
        request.folder = puzzleDir_;
        request.fileName = puzzleDir_ + caption;
    } else {
        const QFileInfo file(QString::fromStdString(doc.filePath));
        request.folder = WithSlash(file.absolutePath());
        request.fileName =
            request.folder + file.completeBaseName() + QStringLiteral(".") + request.defaultSuffix;
    }
    if (!FolderExists(request.folder)) request.fileName.clear();

    QString path = env_.dialogs.file(this, request);
    if (path.isEmpty()) return false;
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".") + request.defaultSuffix;
    return WriteAs(window, QFileInfo(path).absoluteFilePath());
}

bool TMainForm::WriteAs(TPuzzleWindow* window, const QString& path) {
    if (!WriteTo(window, path)) return false;
    PuzzleDocument& doc = window->document();
    doc.filePath = path.toStdString();
    doc.record.name = doc.filePath;
    doc.fileBacked = true;
    window->UpdateCaption();
    puzzleDir_ = WithSlash(QFileInfo(path).absolutePath());
    return true;
}

TPuzzleWindow* TMainForm::CopyWindow(TPuzzleWindow* given, bool variant) {
    TPuzzleWindow* source = Target(given);
    if (!source || RefuseWhileComputing(source)) return nullptr;
    if (FreeSlot() < 0) {
        Ask(QMessageBox::Warning, QString(), Message(msg::kTooManyWindows));
        return nullptr;
    }
    auto doc = std::make_unique<PuzzleDocument>();
    PuzzleDocument& original = source->document();
    if (variant) {
        const WindowRun* run = source->run();
        if (!run->variantStore() || !CopyVariant(*doc, original, *run->variantStore(), run->variantBrowser()))
            return nullptr;
    } else {
        CopyDocument(*doc, original, false);
    }
    const DocumentMode mode = original.mode;
    doc->mode = mode == ModePicture || mode == ModeGame ? mode : ModeTable;
    return CreatePuzzleWindow(std::move(doc));
}

QString TMainForm::SaveBitmap(const QImage& image, const QString& caption) {
    FileDialogRequest request;
    request.save = true;
    request.title = QStringLiteral("Save '") + caption + QStringLiteral("'");
    request.folder = FolderExists(puzzleDir_) ? puzzleDir_ : QString();
    request.fileName = request.folder.isEmpty() ? caption + QStringLiteral(".bmp")
                                                : request.folder + caption + QStringLiteral(".bmp");
    request.filter = kBitmapFilter;
    request.defaultSuffix = QStringLiteral("bmp");
    QString path = env_.dialogs.file(this, request);
    if (path.isEmpty()) return {};
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".bmp");
    if (!image.save(path, "BMP")) {
        Ask(QMessageBox::Warning, Message(msg::kError),
            Message(msg::kCannotOpenFile) + QStringLiteral("\n") + path);
        return {};
    }
    return path;
}

bool TMainForm::SaveSolutionBitmap(TPuzzleWindow* given) {
    TPuzzleWindow* window = Target(given);
    if (!window || RefuseWhileComputing(window)) return false;
    PuzzleDocument& doc = window->document();
    PrepareRecord(doc, puzzleDir_.toStdString());
    if (!doc.record.hasPicture) {
        Ask(QMessageBox::Warning, QStringLiteral(" "), Message(msg::kNoPicture));
        return false;
    }
    QImage image(doc.width, doc.height, QImage::Format_Mono);
    image.setColorCount(2);
    image.setColor(0, qRgb(255, 255, 255));
    image.setColor(1, qRgb(0, 0, 0));
    image.fill(0);
    for (int r = 0; r < doc.height; ++r) {
        for (int c = 0; c < doc.width; ++c) {
            if (doc.record.SolutionPicture[static_cast<std::size_t>(CellIndex(r, c))] != 0)
                image.setPixel(c, r, 1);
        }
    }
    return !SaveBitmap(image, window->caption()).isEmpty();
}

bool TMainForm::SaveScreenshot(TPuzzleWindow* given) {
    TPuzzleWindow* window = Target(given);
    if (!window) return false;
    // The three areas at their places, without the window's frame and scroll bars.
    const QImage image = window->form()->PanelImage();
    return !SaveBitmap(image, window->caption()).isEmpty();
}

} // namespace tg
