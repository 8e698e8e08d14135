/*
 * Edits a copy of the starting gradient through two colour buttons, a swap button, a pair of
 * direction radio buttons and a fixed-size sample label. Each edit changes gradient_ first and
 * then calls Show, which redraws the button swatches, their hex texts and the sample from
 * gradient_ alone. Ask builds the dialog on the stack and returns the edited gradient only when
 * the dialog was accepted.
 */
#include "dialogs/TGradForm.h"

#include "dialogs/ThemeColours.h"
#include "model/MessageNumbers.h"
#include "model/MessageTable.h"
#include "view/Backgrounds.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tg {
namespace {

// The icon is a plain 24x16 block of the colour, set beside the colour's hex text on each colour
// button.
QIcon Swatch(ThemeColour colour) {
    QPixmap pixmap(24, 16);
    pixmap.fill(ToQColor(colour));
    return QIcon(pixmap);
}

} // namespace

TGradForm::TGradForm(const Gradient& start, const MessageTable& messages, SettingsDialogHooks hooks,
                     QWidget* parent)
    : QDialog(parent), gradient_(start), hooks_(std::move(hooks)) {
    const auto text = [&](int n) { return QString::fromStdString(messages.Message(n)); };
    setWindowTitle(text(msg::kGradientTitle));
    setObjectName(QStringLiteral("TGradForm"));
    butfrom_ = new QPushButton(this);
    butfrom_->setObjectName(QStringLiteral("butfrom"));
    butto_ = new QPushButton(this);
    butto_->setObjectName(QStringLiteral("butto"));
    auto* swap = new QPushButton(text(msg::kGradientSwap), this);
    swap->setObjectName(QStringLiteral("swap"));
    horizontal_ = new QRadioButton(text(msg::kGradientHorizontal), this);
    vertical_ = new QRadioButton(text(msg::kGradientVertical), this);
    (start.vertical ? vertical_ : horizontal_)->setChecked(true);
    sample_ = new QLabel(this);
    sample_->setFixedSize(160, 90);
    sample_->setFrameShape(QFrame::Box);

    auto* colours = new QHBoxLayout;
    colours->addWidget(butfrom_);
    colours->addWidget(swap);
    colours->addWidget(butto_);
    auto* direction = new QHBoxLayout;
    direction->addWidget(horizontal_);
    direction->addWidget(vertical_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(colours);
    layout->addLayout(direction);
    layout->addWidget(sample_, 0, Qt::AlignHCenter);
    layout->addWidget(buttons);

    connect(butfrom_, &QPushButton::clicked, this, &TGradForm::PickFrom);
    connect(butto_, &QPushButton::clicked, this, &TGradForm::PickTo);
    connect(swap, &QPushButton::clicked, this, &TGradForm::Swap);
    // Only vertical_ is connected: the two radio buttons share a parent, so checking horizontal_
    // unchecks vertical_ and this still fires with false.
    connect(vertical_, &QRadioButton::toggled, this, [this](bool on) {
        gradient_.vertical = on;
        Show();
    });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The initial setChecked ran before this connect, so this call is what first fills the buttons
    // and the sample.
    Show();
}

std::optional<Gradient> TGradForm::Ask(QWidget* parent, const Gradient& start, const MessageTable& messages,
                                       const SettingsDialogHooks& hooks) {
    TGradForm form(start, messages, hooks, parent);
    // A runner in the hooks takes over the modal loop; without one the dialog's own exec runs.
    const int result = hooks.shell.exec ? hooks.shell.exec(form) : form.exec();
    if (result != QDialog::Accepted) return std::nullopt;
    return form.gradient();
}

void TGradForm::PickFrom() {
    // With no pickColour hook the button does nothing, not even a redraw.
    if (!hooks_.pickColour) return;
    // A cancelled pick gives an empty optional, which keeps the old colour; Show still runs.
    if (const auto colour = hooks_.pickColour(this, ToQColor(gradient_.from)))
        gradient_.from = ToThemeColour(*colour);
    Show();
}

void TGradForm::PickTo() {
    if (!hooks_.pickColour) return;
    if (const auto colour = hooks_.pickColour(this, ToQColor(gradient_.to)))
        gradient_.to = ToThemeColour(*colour);
    Show();
}

void TGradForm::Swap() {
    std::swap(gradient_.from, gradient_.to);
    Show();
}

void TGradForm::Show() {
    butfrom_->setIcon(Swatch(gradient_.from));
    butfrom_->setText(ColourHex(gradient_.from));
    butto_->setIcon(Swatch(gradient_.to));
    butto_->setText(ColourHex(gradient_.to));
    // The pixmap takes the label's fixed 160x90 size, so the sample fills the frame exactly.
    QPixmap sample(sample_->size());
    QPainter painter(&sample);
    // The direction argument is 0 for vertical and 1 for horizontal.
    FillGradient(painter, sample.width(), sample.height(), gradient_.from, gradient_.to,
                 gradient_.vertical ? 0 : 1);
    painter.end();
    sample_->setPixmap(sample);
}

} // namespace tg
