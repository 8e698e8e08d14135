// The frame's theme: the start theme read at start and written at exit, the theme each new
// window gets, the main window's background, and the settings dialog with what its OK applies.
#include "app/FrameHelpers.h"
#include "app/TMainForm.h"
#include "app/TPuzzleWindow.h"
#include "convert/ConversionProfile.h"
#include "dialogs/TSettingForm.h"
#include "layout/ThemeItems.h"
#include "layout/ThemeWords.h"
#include "model/MessageNumbers.h"
#include "view/Backgrounds.h"
#include "view/PictureFile.h"
#include "view/TDigitForm.h"

#include <QAction>
#include <QEvent>
#include <QFileInfo>
#include <QMdiArea>
#include <QMessageBox>
#include <QRandomGenerator>

namespace tg {

using namespace frame;

WindowThemeRule TMainForm::ThemeRule() const {
    return {settings_.randomstyle != 0, settings_.mainFon == 2, settings_.dxfont, env_.folders.stylesDir};
}

void TMainForm::ReadProgramTheme(QStringList& problems) {
    // A missing start theme on the very first start is no problem: the built-in default is used.
    const bool exists = std::filesystem::exists(env_.folders.configDir / kStartThemeFile);
    const Result<> read = ReadStartTheme(programTheme_, env_.folders.configDir, ThemeRule(),
                                         QRandomGenerator::global()->generate());
    if (!read && exists) problems << QString::fromStdString(read.error().reason);
    // The first start has no start theme yet: the shipped default theme stands in for it.
    if (!read && !exists) {
        ThemeRecord shipped = DefaultTheme();
        const std::filesystem::path path = env_.folders.stylesDir / "default.tsm";
        if (ReadThemeFile(path.string(), env_.folders.stylesDir.string(), shipped)) {
            programTheme_.theme = shipped;
            programTheme_.read = true;
        }
    }
    // The favourite the program starts with becomes the start theme; a start theme that cannot be
    // written is written again, and its failure reported, when the program closes.
    if (read && settings_.randomstyle != 0)
        static_cast<void>(WriteThemeFile(programTheme_.theme,
                                         (env_.folders.configDir / kStartThemeFile).string(),
                                         env_.folders.stylesDir.string()));
    ApplyMainBackground();
}

Result<> TMainForm::WriteProgramTheme() {
    return WriteStartTheme(programTheme_.theme, env_.folders.configDir, env_.folders.stylesDir);
}

void TMainForm::ThemeNewWindow(TDigitForm* form) {
    const WindowTheme chosen = ThemeForWindow(programTheme_, ThemeRule());
    if (!chosen.problem.empty()) ShowInfo(QString::fromStdString(chosen.problem));
    if (!chosen.keep) form->SetTheme(chosen.theme);
    if (chosen.programChanged) ApplyMainBackground();
}

// The area behind the puzzle windows takes the program theme's main background; its picture only
// while "Фоновый рисунок" is on (a colour or a gradient shows either way). Painted for the area's
// size, and again when it changes.
bool TMainForm::MainBackgroundShown() const {
    const int style = programTheme_.theme.mainstyle & 0xFF;
    return style != StyleButtonFace && (style != StylePicture || settings_.mainFon == 2);
}

void TMainForm::ApplyMainBackground() {
    if (!mdiArea_) return;
    const QSize size = mdiArea_->viewport()->size().expandedTo(QSize(64, 64));
    if (!MainBackgroundShown()) {
        mdiArea_->setBackground(palette().brush(QPalette::Dark));
        return;
    }
    mdiArea_->setBackground(QBrush(WindowBackground(programTheme_.theme, true, size)));
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    if (mdiArea_ && watched == mdiArea_->viewport() && event->type() == QEvent::Resize &&
        MainBackgroundShown())
        ApplyMainBackground();
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::SetMainBackground(bool on) {
    QAction* item = action(QStringLiteral("background"));
    const auto refuse = [&] {
        const QSignalBlocker quiet(item);
        item->setChecked(settings_.mainFon == 2);
    };
    if (!on) {
        settings_.mainFon = 0;
        ApplyMainBackground();
        return;
    }
    // A theme whose frame shows nothing of its own gets the picture chosen now.
    ThemeRecord theme = programTheme_.theme;
    const bool choose = MainBackgroundPlain(theme);
    std::string path = theme.picture;
    if (choose) {
        FileDialogRequest request;
        request.title = item->text();
        request.folder = pictureDir_;
        request.filter = ImageFilter();
        const QString chosen = env_.dialogs.file(this, request);
        if (chosen.isEmpty()) return refuse();
        path = chosen.toStdString();
    }
    if ((theme.mainstyle & 0xFF) == StylePicture || choose) {
        if (const Result<QImage> picture = ReadPictureFile(path, kMaxThemePictureBytes); !picture) {
            Ask(QMessageBox::Warning, Message(msg::kError),
                Message(msg::kBackgroundNotShown)
                    .arg(QString::fromStdString(path + ": " + picture.error().reason)));
            return refuse();
        }
    }
    if (choose) {
        pictureDir_ = WithSlash(QFileInfo(QString::fromStdString(path)).absolutePath());
        SetMainPicture(theme, path);
        programTheme_.theme = theme;
        // The start theme keeps its own copy of the picture, as the settings dialog's OK does.
        if (const Result<> written = WriteProgramTheme(); !written) {
            ShowInfo(QString::fromStdString(messages_.Message(msg::kThemeNotSaved))
                         .arg(QString::fromStdString(written.error().reason)));
        } else {
            ThemeRecord back = programTheme_.theme;
            if (ReadThemeFile((env_.folders.configDir / kStartThemeFile).string(),
                              env_.folders.stylesDir.string(), back))
                programTheme_.theme = back;
        }
    }
    settings_.mainFon = 2;
    ApplyMainBackground();
}

void TMainForm::setSettingsHooks(SettingsDialogHooks hooks) {
    settingsHooks_ = std::make_unique<SettingsDialogHooks>(std::move(hooks));
}

void TMainForm::SettingsClick(int page) {
    OpenSettings(page < 0 ? settings_.pageSet : page, false);
}

void TMainForm::ChooseThemeClick() {
    OpenSettings(TSettingForm::kAppearance, true);
}

void TMainForm::OpenSettings(int page, bool themeList) {
    SettingsDialogHooks hooks;
    if (settingsHooks_) {
        hooks = *settingsHooks_;
    } else {
        hooks = SettingsDialogHooks::Interactive(messages_);
        hooks.shell = env_.dialogs;
    }
    SettingsDialogState state;
    TPuzzleWindow* active = activeWindow();
    state.theme = active ? active->form()->theme() : programTheme_.theme;
    state.randomThemes = settings_.randomstyle != 0;
    // A profile that cannot be read shows its defaults, as the presets menus take them.
    state.userProfile = ProfileDefaults();
    state.gameProfile = ProfileDefaults();
    static_cast<void>(ReadConversionProfile(env_.folders.convertDir, kUserProfile, state.userProfile));
    static_cast<void>(ReadConversionProfile(env_.folders.convertDir, kGameProfile, state.gameProfile));
    state.gameWidth = settings_.playsizehor;
    state.gameHeight = settings_.playsizever;
    state.page = page;
    state.pictureDir = pictureDir_;
    state.stylesDir = env_.folders.stylesDir;

    TSettingForm dialog(std::move(state), messages_, hooks, themeList, this);
    const bool accepted = (hooks.shell.exec ? hooks.shell.exec(dialog) : dialog.exec()) == QDialog::Accepted;
    const SettingsDialogState result = dialog.state();
    settings_.pageSet = result.page;
    if (!accepted) return;

    QStringList failures;
    const auto note = [&failures](const Result<>& r) {
        if (!r) failures << QString::fromStdString(r.error().reason);
    };
    settings_.randomstyle = result.randomThemes ? 1 : 0;
    pictureDir_ = result.pictureDir;
    programTheme_.theme = result.theme;
    programTheme_.theme.dxfont = settings_.dxfont;
    const Result<> written = WriteProgramTheme();
    note(written);
    if (written) {
        ThemeRecord back = programTheme_.theme;
        if (ReadThemeFile((env_.folders.configDir / kStartThemeFile).string(),
                          env_.folders.stylesDir.string(), back))
            programTheme_.theme = back;
        programTheme_.read = true;
    }
    ApplyMainBackground();
    note(WriteConversionProfile(env_.folders.convertDir, kUserProfile, result.userProfile));
    note(WriteConversionProfile(env_.folders.convertDir, kGameProfile, result.gameProfile));
    settings_.playsizehor = result.gameWidth;
    settings_.playsizever = result.gameHeight;
    OptionsChanged();

    // The windows take the new theme: only the active one while random themes are on, since
    // the others keep the favourites they were given.
    if (programTheme_.read) {
        std::vector<TPuzzleWindow*> targets = windows();
        WindowThemeRule rule = ThemeRule();
        if (rule.randomThemes && active) {
            targets = {active};
            rule.randomThemes = false;
        }
        for (TPuzzleWindow* window : targets) {
            const WindowTheme chosen = ThemeForWindow(programTheme_, rule);
            if (!chosen.keep) window->form()->SetTheme(chosen.theme);
        }
    }
    if (!failures.isEmpty())
        Ask(QMessageBox::Warning, Message(msg::kError),
            QString::fromStdString(messages_.Message(msg::kThemeNotSaved))
                .arg(failures.join(QLatin1Char('\n'))));
}

} // namespace tg
