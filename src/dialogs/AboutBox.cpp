/*
 * Builds the about dialog: the product name in a bold label three points larger than the label's
 * font, a second line naming the Qt runtime version, and an OK button wired to accept. The dialog
 * is sized to its contents and returned unshown, so the caller decides how to run it.
 */
#include "dialogs/AboutBox.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace tg {

std::unique_ptr<QDialog> MakeAboutBox(QWidget* parent, const QString& title, const QString& product) {
    auto box = std::make_unique<QDialog>(parent);
    box->setObjectName(QStringLiteral("aboutBox"));
    box->setWindowTitle(title);
    auto* layout = new QVBoxLayout(box.get());
    auto* name = new QLabel(product, box.get());
    name->setObjectName(QStringLiteral("aboutTitle"));
    QFont font = name->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() + 3);
    name->setFont(font);
    name->setAlignment(Qt::AlignCenter);
    layout->addWidget(name);
    auto* lines =
        new QLabel(QStringLiteral("Nonogram workbench\nQt %1").arg(QLatin1String(qVersion())), box.get());
    lines->setAlignment(Qt::AlignCenter);
    layout->addWidget(lines);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, box.get());
    QObject::connect(buttons, &QDialogButtonBox::accepted, box.get(), &QDialog::accept);
    layout->addWidget(buttons);
    box->adjustSize();
    // Without a parent there is no screen to use, so the dialog keeps the position the window
    // system gives it.
    if (const QScreen* screen = parent ? parent->screen() : nullptr)
        box->move(screen->availableGeometry().center() - box->rect().center());
    return box;
}

} // namespace tg
