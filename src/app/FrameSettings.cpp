// The frame's start-up and exit: the settings files, the language and the Qt dialogs' texts.
#include "app/TMainForm.h"

#include "app/CommandLine.h"
#include "app/FrameHelpers.h"
#include "app/ProgramIcon.h"
#include "app/TPuzzleWindow.h"
#include "app/WindowRun.h"
#include "dialogs/AboutBox.h"
#include "layout/ScreenPlace.h"
#include "model/DocumentOps.h"
#include "model/HelpFile.h"
#include "model/InputErrorText.h"
#include "model/MessageNumbers.h"
#include "model/PuzzleFile.h"
#include "view/PictureFile.h"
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
#include <QGuiApplication>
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
#include <QScreen>
#include <QStyle>
#include <QTabBar>
#include <QToolBar>
#include <QTranslator>
#include <QUrl>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <vector>

namespace tg {

using namespace frame;
namespace fs = std::filesystem;

ShellEnvironment ShellEnvironment::FromProcess() {
    FolderEnvironment folders;
    folders.programDir = QCoreApplication::applicationDirPath().toStdString();
    folders.xdgConfigHome = qEnvironmentVariable("XDG_CONFIG_HOME").toStdString();
    folders.home = QDir::homePath().toStdString();
    folders.dataDirOverride = qEnvironmentVariable(kDataDirVariable).toStdString();
#ifdef TG_BUILD_DATA_DIR
    folders.buildDataDir = TG_BUILD_DATA_DIR;
#endif
    ShellEnvironment environment;
    environment.folders = ResolveSettingsFolders(folders);
    environment.localeName = QLocale::system().name();
    environment.dialogs = ShellDialogs::Interactive();
    return environment;
}

// ---------------------------------------------------------------------------------------------
// Start-up, language and exit

void TMainForm::Start() {
    QStringList problems;
    if (Result<> created = CreateSettingsFolders(env_.folders); !created)
        problems << QString::fromStdString(created.error().reason);
    const ShippedFilesResult shipped = InstallShippedFiles(env_.folders);
    for (const std::string& failure : shipped.failures)
        problems << QString::fromStdString(failure);

    // A settings file that is there but cannot be read is said so now, and left as it is at exit.
    const auto load = [this, &problems](SettingsFile& file, const char* name) {
        file = SettingsFile(env_.folders.File(name).string());
        if (const Result<> loaded = file.Load(); !loaded)
            problems << QString::fromStdString(loaded.error().reason);
    };
    load(mainFile_, "main.ini");
    ReadSettings();

    // First show: toolbar layout, recent files, folders.
    load(toolbarFile_, "toolbar.ini");
    if (const std::optional<ToolbarLayout> layout = ReadToolbarLayout(toolbarFile_.Content());
        layout && layout->version == kToolbarStateVersion)
        restoreState(QByteArray::fromBase64(QByteArray::fromStdString(layout->state)), kToolbarStateVersion);
    toolsBar_->hide();

    if (const Result<> memory = ReadPresetMemory(); !memory)
        problems << QString::fromStdString(memory.error().reason);

    load(mruFile_, "mru.ini");
    recent_ = RecentFiles::Read(mruFile_.Content());
    RebuildRecentMenu();

    load(fileDirFile_, "filedir.ini");
    const std::optional<std::string> fileDir = ReadFileDir(fileDirFile_.Content());
    if (fileDir && FolderExists(QString::fromStdString(*fileDir)))
        puzzleDir_ = WithSlash(QString::fromStdString(*fileDir));
    else if (FolderExists(FromPath(env_.folders.examplesDir)))
        puzzleDir_ = WithSlash(FromPath(env_.folders.examplesDir));
    else
        puzzleDir_ = WithSlash(QDir::homePath());

    pictureDir_ = WithSlash(FromPath(env_.folders.stylesDir));
    SettingsFile tunerIni; // the tuner writes it, the frame only reads it
    load(tunerIni, "tuner.ini");
    // One picture folder: where the tuner last found an image is where picture dialogs start.
    if (const std::optional<std::string> dir = ReadTunerSettings(tunerIni.Content()).dir;
        dir && FolderExists(QString::fromStdString(*dir)))
        pictureDir_ = WithSlash(QString::fromStdString(*dir));

    ReadProgramTheme(problems);
    UpdateCommands();
    started_ = true;
    // Not a box: nothing is lost, and a box before the frame shows would only confuse.
    startProblems_ = problems.join(QLatin1Char('\n'));
    if (!startProblems_.isEmpty()) ShowInfo(startProblems_);
}

void TMainForm::ReadSettings() {
    settings_ = savedSettings_ = ReadMainSettings(mainFile_.Content());
    ApplyFrameGeometry();
    action(QStringLiteral("scrollBars"))->setChecked(settings_.scrollBar != 0);
    {
        // The check mark only: the background is painted once the theme is read.
        const QSignalBlocker quiet(action(QStringLiteral("background")));
        action(QStringLiteral("background"))->setChecked(settings_.mainFon == 2);
    }
    {
        // The check mark only: windows take the option as they open.
        const QSignalBlocker quiet(action(QStringLiteral("clueMonitor")));
        action(QStringLiteral("clueMonitor"))->setChecked(settings_.digmonitor != 0);
    }
    ShowPictureMonitorChoice();
    ShowAidChoices();
    // toggled() does not fire for an unchanged state, so apply the policy once by hand.
    ShowScrollBars(settings_.scrollBar != 0);
    childMaximized_ = settings_.winStyle != 0;

    const std::string wanted = StartLanguageName(settings_.language, env_.localeName.left(2).toStdString());
    BuildLanguageMenu();
    ChooseLanguage(FindLanguage(messages_.LanguageFiles(), wanted));
}

void TMainForm::ApplyFrameGeometry() {
    const bool sized = settings_.width && settings_.height; // a height comes only with a real width
    const bool placed = settings_.left && settings_.top;
    if (settings_.FrameMaximized()) setWindowState(Qt::WindowMaximized);
    if (settings_.FrameMinimized()) setWindowState(Qt::WindowMinimized);
    if (!sized && !placed) return;

    // A damaged size must not give a frame too small to find or too large to handle, and a
    // stored place (from another screen layout, or typed by hand) must not leave it out of sight.
    PixelRect wanted{x(), y(), width(), height()};
    if (sized) {
        wanted.width = std::clamp(*settings_.width, 320, 16384);
        wanted.height = std::clamp(*settings_.height, 240, 16384);
    }
    if (placed) {
        wanted.x = *settings_.left;
        wanted.y = *settings_.top;
    }
    std::vector<PixelRect> screens;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->availableGeometry();
        screens.push_back({area.x(), area.y(), area.width(), area.height()});
    }
    const PixelRect shown = PlaceOnScreens(wanted, screens);
    if (sized) resize(shown.width, shown.height);
    if (placed) move(shown.x, shown.y);
}

void TMainForm::BuildLanguageMenu() {
    languageMenu_->clear();
    delete languageGroup_;
    languageGroup_ = new QActionGroup(this);
    languageGroup_->setExclusive(true);

    std::vector<LanguageFile> files = ScanLanguageFolder(env_.folders.languageDir);
    messages_.SetLanguageFiles(files);
    const std::string current = messages_.LanguageName();

    QAction* russian = languageMenu_->addAction(QStringLiteral("Russian"));
    russian->setObjectName(QStringLiteral("language-1"));
    russian->setCheckable(true);
    russian->setChecked(true);
    russian->setActionGroup(languageGroup_);
    connect(russian, &QAction::triggered, this, [this] { ChooseLanguage(kBuiltinLanguage); });

    for (std::size_t i = 0; i < files.size(); ++i) {
        const int index = static_cast<int>(i);
        auto* item = new QAction(QString::fromStdString(files[i].mainMenuName), languageMenu_);
        item->setObjectName(QStringLiteral("language%1").arg(index));
        item->setCheckable(true);
        item->setActionGroup(languageGroup_);
        // Each file goes on top, so the last file comes first.
        languageMenu_->insertAction(languageMenu_->actions().value(0), item);
        if (!current.empty() && files[i].mainMenuName == current) item->setChecked(true);
        // A flag is a small picture; anything larger is not one.
        if (const Result<QImage> flag = ReadPictureFile(files[i].FlagPath().string(), 1u << 20))
            item->setIcon(QIcon(QPixmap::fromImage(
                flag.value().scaled(16, 11, Qt::IgnoreAspectRatio, Qt::SmoothTransformation))));
        connect(item, &QAction::triggered, this, [this, index] { ChooseLanguage(index); });
    }
}

void TMainForm::ChooseLanguage(int index) {
    const Result<> result = messages_.ChooseLanguage(index);
    // 288: the file reads but is no language any more, and Russian took its place.
    const bool notALanguage = !result && result.error().message == msg::kUnreadableFile;
    if (!result && !notALanguage) {
        // Nothing changed: the file went away or cannot be read. The menu shows the truth again.
        ShowInfo(QString::fromStdString(result.error().reason));
        BuildLanguageMenu();
        return;
    }
    if (notALanguage) {
        ShowInfo(QString::fromStdString(result.error().reason));
        BuildLanguageMenu(); // the file is no language any more
    }
    settings_.language = messages_.LanguageName();
    settings_.helpFile = messages_.HelpFile();
    ApplyCaptions();
    const int checked = messages_.IsBuiltin() ? kBuiltinLanguage : index;
    if (QAction* item = languageMenu_->findChild<QAction*>(QStringLiteral("language%1").arg(checked)))
        item->setChecked(true);
}

void TMainForm::TranslateQtDialogs() {
    // Qt's own dialogs and buttons (the file dialogs, Yes / No / Cancel) speak the chosen
    // language too, as far as Qt has a translation for it.
    QString code = QStringLiteral("ru");
    if (!messages_.IsBuiltin()) {
        code.clear();
        const QString name = QString::fromStdString(messages_.LanguageName());
        for (int l = QLocale::C + 1; l <= QLocale::LastLanguage; ++l) {
            const auto language = static_cast<QLocale::Language>(l);
            if (QLocale::languageToString(language).compare(name, Qt::CaseInsensitive) == 0) {
                code = QLocale(language).name().section(QLatin1Char('_'), 0, 0);
                break;
            }
        }
    }
    if (code == qtLanguage_) return;
    qtLanguage_ = code;
    if (qtTranslator_) {
        QCoreApplication::removeTranslator(qtTranslator_);
        delete qtTranslator_;
        qtTranslator_ = nullptr;
    }
    if (code.isEmpty()) return;
    auto* translator = new QTranslator(this);
    if (translator->load(QStringLiteral("qtbase_") + code,
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(translator))
        qtTranslator_ = translator;
    else
        delete translator;
}

void TMainForm::ApplyCaptions() {
    TranslateQtDialogs();
    const bool builtin = messages_.IsBuiltin();
    for (const NumberedCaption& caption : captions_) {
        QAction* target = caption.target.data();
        if (!target) continue;
        // A language file without a number leaves the built-in caption, not "???-".
        const QString text =
            !builtin && messages_.Has(caption.number) ? Message(caption.number) : caption.builtin;
        if (caption.part == CaptionPart::Text)
            target->setText(text);
        else
            target->setToolTip(text);
    }
    setWindowTitle(QString::fromStdString(messages_.Title()));
    if (infoLabel_ && !windows().empty()) {
        if (TPuzzleWindow* window = activeWindow()) ShowModeText(window->document());
    }
    for (TPuzzleWindow* window : windows())
        window->run()->RefreshTexts();
    UpdateCommands();
}

QString TMainForm::Message(int number) const {
    return QString::fromStdString(messages_.Message(number));
}

void TMainForm::closeEvent(QCloseEvent* event) {
    closingAll_ = true;
    const std::vector<TPuzzleWindow*> open = windows();
    if (!open.empty()) {
        // One window at a time: each asks its question, and when it has closed it asks the frame
        // to close again. A Cancel anywhere ends the whole close.
        TPuzzleWindow* next = open.front();
        if (!next->session().Closing())
            QMetaObject::invokeMethod(
                next, [next] { next->close(); }, Qt::QueuedConnection);
        event->ignore();
        return;
    }
    WriteAllSettings();
    closingAll_ = false;
    event->accept();
}

void TMainForm::WriteAllSettings() {
    QStringList failures;
    const auto note = [&failures](const Result<>& result) {
        if (!result) failures << QString::fromStdString(result.error().reason);
    };
    // A file found unreadable at start was reported then, and is left as it is.
    const auto store = [&note](SettingsFile& file, const std::function<KeyValueFile(KeyValueFile)>& change) {
        if (!file.Kept()) note(file.Update(change));
    };
    note(CreateSettingsFolders(env_.folders));

    if (isMaximized()) {
        settings_.width = settings_.height = -1;
    } else if (isMinimized()) {
        settings_.width = settings_.height = -2;
    } else {
        settings_.width = width();
        settings_.height = height();
    }
    settings_.left = pos().x();
    settings_.top = pos().y();
    settings_.winStyle = childMaximized_ ? 1 : 0;
    if (settings_.showNew > 0) --settings_.showNew;
    note(WriteProgramTheme());
    if (!mainFile_.Kept()) note(SaveMainSettings());

    store(fileDirFile_, [this](KeyValueFile current) {
        KeyValueFile ours = fileDirFile_.Content();
        WriteFileDir(puzzleDir_.toStdString(), ours);
        return MergeKeyValues(fileDirFile_.Content(), ours, std::move(current));
    });
    note(WritePresetMemory());
    store(mruFile_, [this](KeyValueFile current) {
        recent_ = recent_.MergedInto(RecentFiles::Read(current));
        return recent_.Write();
    });
    const QByteArray state = saveState(kToolbarStateVersion).toBase64();
    store(toolbarFile_, [&state](KeyValueFile) {
        return WriteToolbarLayout({kToolbarStateVersion, state.toStdString()});
    });

    if (!failures.isEmpty())
        Ask(QMessageBox::Warning, Message(msg::kError), failures.join(QLatin1Char('\n')));
}

// An option of the play aids, the monitors, the clue font or new games changed: main.ini takes it at
// once, so that a crash loses no choice. A write that fails here is tried again, and reported, when
// the program closes.
void TMainForm::OptionsChanged() {
    if (!mainFile_.Kept()) static_cast<void>(SaveMainSettings());
}

Result<> TMainForm::SaveMainSettings() {
    const Result<> saved = mainFile_.Update([this](KeyValueFile current) {
        WriteMainSettingsChanges(savedSettings_, settings_, current);
        return current;
    });
    if (saved) savedSettings_ = settings_;
    return saved;
}

} // namespace tg
