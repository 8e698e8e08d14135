#pragma once

#include <QWidget>

#include <filesystem>
#include <string>
#include <vector>

class QCheckBox;
class QListWidget;

namespace tg {

class MessageTable;
struct SettingsDialogHooks;

// The theme list of the settings dialog: every theme of the styles folder, the favourites
// checked (greyed while random themes are off), the random switch and deleting a theme.
class ThemeListPanel : public QWidget {
    Q_OBJECT

  public:
    ThemeListPanel(std::filesystem::path stylesDir, const MessageTable& messages,
                   const SettingsDialogHooks& hooks, QWidget* parent = nullptr);

    // Fills the list, selects `current` and sets the switch.
    void Fill(const std::string& current, bool random);
    bool random() const;
    // The checked (or greyed) names.
    std::vector<std::string> favourites() const;
    void DeleteSelected();
    QListWidget* list() const { return list_; }
    QCheckBox* randomBox() const { return random_; }

  signals:
    void themeChosen(const QString& name);
    void accepted();
    void rejected();

  private:
    void ShowChecks();

    std::filesystem::path stylesDir_;
    const MessageTable& messages_;
    const SettingsDialogHooks& hooks_;
    QListWidget* list_ = nullptr;
    QCheckBox* random_ = nullptr;
};

} // namespace tg
