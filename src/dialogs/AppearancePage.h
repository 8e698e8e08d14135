#pragma once

#include "dialogs/SettingsDialogHooks.h"
#include "layout/ThemeItems.h"
#include "model/ThemeRecord.h"

#include <QWidget>

#include <map>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QStackedWidget;

namespace tg {

class MessageTable;

// The appearance page's list of 46 items and, under it, the controls of the item shown. Every
// change of the theme is announced by themeChanged, so that the preview follows.
class AppearancePage : public QWidget {
    Q_OBJECT

  public:
    AppearancePage(ThemeRecord& theme, const MessageTable& messages, const SettingsDialogHooks& hooks,
                   QString& pictureDir, QWidget* parent = nullptr);

    // Shows the controls of an item (a single click).
    void ShowItem(int item);
    // Edits an item (a double click, Enter, or a click on the picture label): the colour dialog,
    // the gradient dialog, the picture or the font dialog.
    void EditItem(int item);
    int currentItem() const { return item_; }
    // The theme was replaced (a theme chosen from the list, New): the controls show it again.
    void Refresh();

    // The colour panel's choices for the item shown.
    void ChoosePalette(int index);
    void ChooseMore();
    void ChooseTransparent();
    // Picture panel: the transparency candidates of the item's picture.
    void NextCandidate(int step);
    int candidateCount() const { return static_cast<int>(candidates_.size()); }

    QListWidget* list() const { return list_; }

  signals:
    void themeChanged();

  private:
    void Changed();
    void ShowColour();
    void ShowPicture();
    void LoadCandidates();
    void ShowCandidate();
    void ChoosePicture();
    void ChooseFont();
    void ShowLineSizes();
    void ShowFigures();
    void ChooseFigure(bool busy, int code);
    void StoreFigureFrame();
    void AdjustPicture(std::int32_t ThemeRecord::*adjustment, const std::string& file);

    ThemeRecord& theme_;
    const MessageTable& messages_;
    const SettingsDialogHooks& hooks_;
    QString& pictureDir_;
    int item_ = -1;
    bool filling_ = false;

    // The picture last chosen in this dialog, and what was set for it.
    struct KeptPicture {
        std::int32_t style = 0, adjustment = 0, transparency = 0;
    };
    QString lastPicture_;
    std::map<QString, KeptPicture> kept_;
    std::vector<TransparencyCandidate> candidates_;
    int candidate_ = 0;

    QListWidget* list_ = nullptr;
    QStackedWidget* panels_ = nullptr;
    QWidget* emptyPanel_ = nullptr;
    // Colour panel.
    QWidget* colourPanel_ = nullptr;
    QPushButton* more_ = nullptr;
    QPushButton* transparent_ = nullptr;
    QLabel* currentColour_ = nullptr;
    // Gradient panel.
    QWidget* gradientPanel_ = nullptr;
    QLabel* gradientSample_ = nullptr;
    // Picture panel.
    QWidget* picturePanel_ = nullptr;
    QLabel* pictureName_ = nullptr;
    QButtonGroup* picplace_ = nullptr;
    QButtonGroup* picfon_ = nullptr;
    QWidget* fonBox_ = nullptr;
    QWidget* transparencyBox_ = nullptr;
    QLabel* candidateText_ = nullptr;
    QLabel* candidateSample_ = nullptr;
    QPushButton* pictureAdjust_ = nullptr;
    // Font panel.
    QWidget* fontPanel_ = nullptr;
    QLabel* fontSample_ = nullptr;
    QRadioButton* plateTransparent_ = nullptr;
    QRadioButton* plateFixed_ = nullptr;
    // Line sizes.
    QWidget* linePanel_ = nullptr;
    QSpinBox* linewid_ = nullptr;
    QSpinBox* sepwid_ = nullptr;
    QSpinBox* sepstep_ = nullptr;
    // Figures.
    QWidget* figurePanel_ = nullptr;
    QComboBox* figbusy_ = nullptr;
    QComboBox* figempty_ = nullptr;
    QRadioButton* frameBusy_ = nullptr;
    QSpinBox* frameWidth_ = nullptr;
    QSlider* contrastTopLeft_ = nullptr;
    QSlider* contrastBottomRight_ = nullptr;
    QPushButton* figureAdjust_ = nullptr;
};

} // namespace tg
