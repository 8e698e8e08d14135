/*
 * Runs the settings dialog on a copy of the state it is given. The appearance tab stacks an empty
 * pane, the theme's edit page and the theme list, with the preview beside them. A single
 * conversion panel moves between the game and conversion tabs. Theme edits and list choices reach
 * the preview through ThemeChanged. The panel's values are copied back into the state whenever its
 * page is left (StorePanel), and are laid over it on request (state). UpdateButtons enables the
 * theme buttons and the game tab to match the pane and page on show.
 */
#include "dialogs/TSettingForm.h"

#include "convert/ConversionPage.h"
#include "dialogs/AppearancePage.h"
#include "dialogs/ConversionPageWidget.h"
#include "dialogs/TSetChild.h"
#include "dialogs/ThemeListPanel.h"
#include "model/MessageNumbers.h"
#include "model/MessageTable.h"
#include "model/ThemeRules.h"
#include "view/Backgrounds.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tg {

TSettingForm::TSettingForm(SettingsDialogState state, const MessageTable& messages, SettingsDialogHooks hooks,
                           bool openThemeList, QWidget* parent)
    : QDialog(parent), state_(std::move(state)), messages_(messages), hooks_(std::move(hooks)) {
    // Numbered messages from the table, turned into Qt strings for the labels.
    const auto text = [&](int n) { return QString::fromStdString(messages_.Message(n)); };
    setObjectName(QStringLiteral("TSettingForm"));
    setWindowTitle(text(msg::kSettingsTitle));

    // The appearance page: the edit panel or the theme list on the left, the preview on the right.
    auto* appearanceTab = new QWidget;
    // Panes are switched with setCurrentWidget, so the order they are added in carries no meaning.
    editStack_ = new QStackedWidget(appearanceTab);
    hiddenPanel_ = new QWidget(editStack_);
    appearance_ = new AppearancePage(state_.theme, messages_, hooks_, state_.pictureDir, editStack_);
    themeList_ = new ThemeListPanel(state_.stylesDir, messages_, hooks_, editStack_);
    editStack_->addWidget(hiddenPanel_);
    editStack_->addWidget(appearance_);
    editStack_->addWidget(themeList_);
    preview_ = new TSetChild(appearanceTab);
    auto* zoomIn = new QPushButton(text(msg::kPreviewZoomIn), appearanceTab);
    auto* zoomOut = new QPushButton(text(msg::kPreviewZoomOut), appearanceTab);
    auto* zoomRow = new QHBoxLayout;
    zoomRow->addStretch();
    zoomRow->addWidget(zoomIn);
    zoomRow->addWidget(zoomOut);
    auto* previewColumn = new QVBoxLayout;
    previewColumn->addWidget(preview_, 1);
    previewColumn->addLayout(zoomRow);
    auto* appearanceLayout = new QHBoxLayout(appearanceTab);
    appearanceLayout->addWidget(editStack_, 2);
    appearanceLayout->addLayout(previewColumn, 3);

    // The panel has no parent yet; PageChanged reparents it into whichever tab it is shown on.
    conversion_ = new ConversionPageWidget(messages_);
    gameTab_ = new QWidget;
    conversionTab_ = new QWidget;
    // Each tab gets its layout now, so tab->layout() in PageChanged is never null.
    new QVBoxLayout(gameTab_);
    new QVBoxLayout(conversionTab_);

    pages_ = new QTabWidget(this);
    pages_->addTab(appearanceTab, text(msg::kAppearancePage));
    pages_->addTab(gameTab_, text(msg::kGamePage));
    pages_->addTab(conversionTab_, text(msg::kConversionPage));

    editStyle_ = new QPushButton(text(msg::kEditTheme), this);
    editStyle_->setObjectName(QStringLiteral("EditStyle"));
    open_ = new QPushButton(text(msg::kOpenTheme), this);
    open_->setObjectName(QStringLiteral("Open"));
    save_ = new QPushButton(text(msg::kSaveTheme), this);
    save_->setObjectName(QStringLiteral("Save"));
    new_ = new QPushButton(text(msg::kClearTheme), this);
    new_->setObjectName(QStringLiteral("New"));
    new_->setToolTip(text(msg::kClearTheme));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(text(51));
    auto* buttonRow = new QHBoxLayout;
    for (QPushButton* b : {editStyle_, open_, save_, new_})
        buttonRow->addWidget(b);
    buttonRow->addStretch();
    buttonRow->addWidget(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_, 1);
    layout->addLayout(buttonRow);

    connect(appearance_, &AppearancePage::themeChanged, this, &TSettingForm::ThemeChanged);
    connect(zoomIn, &QPushButton::clicked, preview_, &TSetChild::ZoomIn);
    connect(zoomOut, &QPushButton::clicked, preview_, &TSetChild::ZoomOut);
    connect(editStyle_, &QPushButton::clicked, this, &TSettingForm::EditStyleClick);
    connect(open_, &QPushButton::clicked, this, &TSettingForm::OpenClick);
    connect(save_, &QPushButton::clicked, this, &TSettingForm::SaveClick);
    connect(new_, &QPushButton::clicked, this, &TSettingForm::NewClick);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The file is read into a copy seeded with the current theme. Only a successful read replaces
    // the theme, so the preview follows each choice while the list is still open.
    connect(themeList_, &ThemeListPanel::themeChosen, this, [this](const QString& name) {
        ThemeRecord read = state_.theme;
        const std::filesystem::path path =
            state_.stylesDir / (name.toStdString() + std::string(kThemeExtension));
        if (ReadThemeFile(path.string(), state_.stylesDir.string(), read)) {
            state_.theme = read;
            ThemeChanged();
        }
    });
    connect(themeList_, &ThemeListPanel::accepted, this, [this] {
        // The favourites list is kept apart from the theme; a failed write is said, the choice stays.
        if (const Result<> written = WriteFavourites(state_.stylesDir, themeList_->favourites());
            !written && hooks_.shell.message)
            hooks_.shell.message(this, {QMessageBox::Warning,
                                        QString::fromStdString(messages_.Message(msg::kError)),
                                        QString::fromStdString(messages_.Message(msg::kThemeNotSaved))
                                            .arg(QString::fromStdString(written.error().reason))});
        // The random-themes flag is taken from the list only on its OK. Cancel brings back the
        // value saved by OpenClick.
        state_.randomThemes = themeList_->random();
        ShowThemeList(false);
    });
    connect(themeList_, &ThemeListPanel::rejected, this, [this] {
        // Both values snapshotted in OpenClick are restored, undoing every choice previewed while
        // the list was open.
        state_.theme = listSaved_;
        state_.randomThemes = randomSaved_;
        ShowThemeList(false);
        ThemeChanged();
    });
    connect(pages_, &QTabWidget::currentChanged, this, &TSettingForm::PageChanged);

    preview_->SetTheme(state_.theme);
    editStack_->setCurrentWidget(hiddenPanel_);
    // An out-of-range saved page is pulled into range; for example, 5 becomes 2 (conversion).
    const int page = std::clamp(state_.page, 0, 2);
    // Set before the tab changes so that the PageChanged it triggers finds no panel page to store
    // from.
    shownPage_ = kAppearance;
    pages_->setCurrentIndex(openThemeList ? kAppearance : page);
    // Staying on index 0 emits no currentChanged, so PageChanged is called directly to finish the
    // setup.
    if (pages_->currentIndex() == kAppearance) PageChanged(kAppearance);
    if (openThemeList) OpenClick();
    UpdateButtons();
    resize(980, 640);
}

// Once shown on a tab, the panel is deleted with that tab. If it was never shown it has no parent,
// and it is deleted here.
TSettingForm::~TSettingForm() {
    // The panel belongs to whichever tab shows it; it must not outlive its record.
    if (!conversion_->parent()) delete conversion_;
}

// Works on a copy, so state_ is left untouched. The panel's live values are laid over the profile
// of the page on show. A width or height the panel does not report keeps the stored value.
SettingsDialogState TSettingForm::state() const {
    SettingsDialogState result = state_;
    result.page = pages_->currentIndex();
    // The panel holds values only while one of its pages is on show.
    if (shownPage_ == kGame || shownPage_ == kConversion) {
        (shownPage_ == kGame ? result.gameProfile : result.userProfile) = conversion_->Record();
        if (const auto w = conversion_->GameWidth()) result.gameWidth = *w;
        if (const auto h = conversion_->GameHeight()) result.gameHeight = *h;
    }
    return result;
}

// Must run before shownPage_ changes, so that the panel's values go into the profile of the page
// they were shown for.
void TSettingForm::StorePanel() {
    if (shownPage_ == kGame) state_.gameProfile = conversion_->Record();
    if (shownPage_ == kConversion) state_.userProfile = conversion_->Record();
    if (shownPage_ == kGame || shownPage_ == kConversion) {
        if (const auto w = conversion_->GameWidth()) state_.gameWidth = *w;
        if (const auto h = conversion_->GameHeight()) state_.gameHeight = *h;
    }
}

void TSettingForm::PageChanged(int page) {
    StorePanel();
    // Choosing another page while the theme list is shown returns to the appearance page.
    if (editStack_->currentWidget() == themeList_ && page != kAppearance) {
        pages_->setCurrentIndex(kAppearance);
        return;
    }
    shownPage_ = page;
    if (page == kGame || page == kConversion) {
        QWidget* tab = page == kGame ? gameTab_ : conversionTab_;
        // Adding the panel to the new tab's layout takes it out of the tab it was on before.
        tab->layout()->addWidget(conversion_);
        conversion_->Show(page == kGame ? SettingsPage::Game : SettingsPage::Conversion,
                          page == kGame ? state_.gameProfile : state_.userProfile, state_.gameWidth,
                          state_.gameHeight);
    }
    UpdateButtons();
}

// The theme buttons work only on the appearance page and only while the theme list is closed. New
// also needs the edit page to be the pane on show.
void TSettingForm::UpdateButtons() {
    const bool appearance = pages_->currentIndex() == kAppearance;
    const bool list = editStack_->currentWidget() == themeList_;
    for (QPushButton* b : {editStyle_, open_, save_})
        b->setEnabled(appearance && !list);
    new_->setEnabled(appearance && !list && editStack_->currentWidget() == appearance_);
    pages_->setTabEnabled(kGame, !list);
}

void TSettingForm::ThemeChanged() {
    preview_->SetTheme(state_.theme);
    appearance_->Refresh();
}

void TSettingForm::EditStyleClick() {
    // Acts as a toggle: with the edit page on show it hides it behind the empty pane, otherwise it
    // shows it.
    ShowEditPanel(editStack_->currentWidget() != appearance_);
}

void TSettingForm::ShowEditPanel(bool show) {
    editStack_->setCurrentWidget(show ? appearance_ : hiddenPanel_);
    // With no item selected, the second row is selected so the edit page does not open blank.
    if (show && appearance_->currentItem() < 0) appearance_->list()->setCurrentRow(1);
    UpdateButtons();
}

void TSettingForm::ShowThemeList(bool show) {
    // Leaving the list, by its OK or its Cancel, shows the items of the theme it leaves behind:
    // the pane never goes empty under the user's eyes.
    if (!show) {
        ShowEditPanel(true);
        return;
    }
    editStack_->setCurrentWidget(themeList_);
    UpdateButtons();
}

void TSettingForm::OpenClick() {
    // Snapshot for the list's Cancel, taken before Fill so that the list's changes can be undone.
    listSaved_ = state_.theme;
    randomSaved_ = state_.randomThemes;
    themeList_->Fill(state_.theme.fileName, state_.randomThemes);
    ShowThemeList(true);
}

// Returns true only when the file was written. A missing file hook or a cancelled dialog gives an
// empty path and returns false.
bool TSettingForm::SaveClick() {
    FileDialogRequest request;
    request.save = true;
    request.title = QString::fromStdString(messages_.Message(msg::kSaveThemeTitle));
    request.folder = QString::fromStdString(state_.stylesDir.string());
    request.filter = QStringLiteral("themes (.tsm) (*.tsm)");
    request.defaultSuffix = QStringLiteral("tsm");
    QString path = hooks_.shell.file ? hooks_.shell.file(this, request) : QString();
    if (path.isEmpty()) return false;
    // For example, "mine" is saved as "mine.tsm", while a name that already has a suffix is kept
    // as typed.
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".tsm");
    const Result<> written = WriteThemeFile(state_.theme, path.toStdString(), state_.stylesDir.string());
    if (!written) {
        // The old file stays as it was: the theme is written to a new file and renamed over it.
        if (hooks_.shell.message)
            hooks_.shell.message(this, {QMessageBox::Warning,
                                        QString::fromStdString(messages_.Message(msg::kError)),
                                        QString::fromStdString(messages_.Message(msg::kThemeNotSaved))
                                            .arg(QString::fromStdString(written.error().reason))});
        return false;
    }
    // Only the file name is kept, not the folder, and only after a successful write.
    state_.theme.fileName = QFileInfo(path).fileName().toStdString();
    return true;
}

void TSettingForm::NewClick() {
    const MessageRequest ask{QMessageBox::Question,
                             QString::fromStdString(messages_.Message(msg::kClearThemeTitle)),
                             QString::fromStdString(messages_.Message(msg::kClearThemeQuestion)),
                             QMessageBox::Yes | QMessageBox::No};
    // A missing message hook counts as No, so the theme is cleared only on an explicit Yes.
    if (!hooks_.shell.message || hooks_.shell.message(this, ask) != QMessageBox::Yes) return;
    ClearThemeForNew(state_.theme);
    ThemeChanged();
}

} // namespace tg
