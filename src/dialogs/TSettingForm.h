#pragma once

#include "convert/ConversionRecord.h"
#include "dialogs/SettingsDialogHooks.h"
#include "model/ThemeRecord.h"

#include <QDialog>

#include <filesystem>

class QPushButton;
class QStackedWidget;
class QTabWidget;

namespace tg {

class AppearancePage;
class ConversionPageWidget;
class MessageTable;
class TSetChild;
class ThemeListPanel;

// What the settings dialog edits. The frame fills it, runs the dialog and, after OK, applies
// and stores what came back.
struct SettingsDialogState {
    ThemeRecord theme;
    bool randomThemes = false;
    ConversionRecord userProfile; // the conversion page
    ConversionRecord gameProfile; // the game page
    int gameWidth = 20, gameHeight = 20;
    int page = 0; // kAppearance, kGame or kConversion
    QString pictureDir;
    std::filesystem::path stylesDir;
};

// The settings dialog: the appearance page with the theme's items, the theme list and the
// preview, and the game and conversion pages. It works on a copy; the caller takes state() after
// OK. Escape closes it like Cancel.
class TSettingForm : public QDialog {
    Q_OBJECT

  public:
    enum Page { kAppearance = 0, kGame = 1, kConversion = 2 };

    TSettingForm(SettingsDialogState state, const MessageTable& messages, SettingsDialogHooks hooks,
                 bool openThemeList, QWidget* parent = nullptr);
    ~TSettingForm() override;

    // The edited state, the controls of the page on show stored back.
    SettingsDialogState state() const;

    // The theme buttons.
    void EditStyleClick();
    void OpenClick();
    bool SaveClick();
    void NewClick();

    AppearancePage* appearance() const { return appearance_; }
    ThemeListPanel* themeList() const { return themeList_; }
    TSetChild* preview() const { return preview_; }
    ConversionPageWidget* conversionPanel() const { return conversion_; }
    QTabWidget* pages() const { return pages_; }

  private:
    void ThemeChanged();
    void PageChanged(int page);
    void ShowThemeList(bool show);
    void ShowEditPanel(bool show);
    void UpdateButtons();
    void StorePanel();

    SettingsDialogState state_;
    const MessageTable& messages_;
    SettingsDialogHooks hooks_;
    ThemeRecord listSaved_; // the theme before the list was opened, for its Cancel
    bool randomSaved_ = false;
    int shownPage_ = kAppearance;

    QTabWidget* pages_ = nullptr;
    QStackedWidget* editStack_ = nullptr;
    AppearancePage* appearance_ = nullptr;
    ThemeListPanel* themeList_ = nullptr;
    QWidget* hiddenPanel_ = nullptr;
    TSetChild* preview_ = nullptr;
    ConversionPageWidget* conversion_ = nullptr;
    QWidget* gameTab_ = nullptr;
    QWidget* conversionTab_ = nullptr;
    QPushButton* editStyle_ = nullptr;
    QPushButton* open_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* new_ = nullptr;
};

} // namespace tg
