#pragma once

#include "convert/ConversionPage.h"
#include "convert/ConversionRecord.h"

#include <QWidget>

#include <array>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;

namespace tg {

class MessageTable;

// The panel of the conversion and game pages: one drop-down list or check box per field of the
// conversion record, the order lists, and on the game page the size of a new game. What is
// enabled follows ConversionPageRules.
class ConversionPageWidget : public QWidget {
    Q_OBJECT

  public:
    explicit ConversionPageWidget(const MessageTable& messages, QWidget* parent = nullptr);

    // Shows a page's profile; the game page also shows the game size.
    void Show(SettingsPage page, const ConversionRecord& record, int gameWidth, int gameHeight);
    // What the controls hold now.
    ConversionRecord Record() const;
    // The typed game size; nothing for a list that holds no number.
    std::optional<int> GameWidth() const;
    std::optional<int> GameHeight() const;

    QComboBox* list(const char* name) const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void ApplyRules();

    const MessageTable& messages_;
    SettingsPage page_ = SettingsPage::Conversion;
    std::array<QComboBox*, 9> limits_{}; // totallimit, totaldefined, defined, prefixplace, prefixsize,
                                         // Groupdef, totalundefined, Groupundef, digitplace
    std::array<QLabel*, 9> labels_{};
    QCheckBox* sizesingle_ = nullptr;
    QCheckBox* sizedouble_ = nullptr;
    QComboBox* sortmode_ = nullptr;
    QComboBox* replacemode_ = nullptr;
    QGroupBox* gameSize_ = nullptr;
    QComboBox* phor_ = nullptr;
    QComboBox* pver_ = nullptr;
    QLabel* note_ = nullptr;
    bool filling_ = false;
};

} // namespace tg
