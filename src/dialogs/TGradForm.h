#pragma once

#include "dialogs/SettingsDialogHooks.h"
#include "layout/ThemeItems.h"

#include <QDialog>

#include <optional>

class QPushButton;
class QRadioButton;
class QLabel;

namespace tg {

// The gradient dialog: two colours, their direction and a live sample. Cancel gives nothing,
// which the caller takes as no change.
class TGradForm : public QDialog {
    Q_OBJECT

  public:
    TGradForm(const Gradient& start, const MessageTable& messages, SettingsDialogHooks hooks,
              QWidget* parent = nullptr);
    Gradient gradient() const { return gradient_; }

    // Runs the dialog through the hooks' modal runner.
    static std::optional<Gradient> Ask(QWidget* parent, const Gradient& start, const MessageTable& messages,
                                       const SettingsDialogHooks& hooks);

    void PickFrom();
    void PickTo();
    void Swap();

  private:
    void Show();

    Gradient gradient_;
    SettingsDialogHooks hooks_;
    QPushButton* butfrom_ = nullptr;
    QPushButton* butto_ = nullptr;
    QRadioButton* horizontal_ = nullptr;
    QRadioButton* vertical_ = nullptr;
    QLabel* sample_ = nullptr;
};

} // namespace tg
