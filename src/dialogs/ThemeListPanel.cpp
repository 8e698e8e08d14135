/*
 * Lists the theme files of a styles folder with a check box per theme for favourites, and lets the
 * user pick, delete and switch random themes on or off. Fill rebuilds the list from ListThemes and
 * ReadFavourites with signals blocked, so filling never announces a theme. ShowChecks then sets
 * each favourite to full or partial check from the random switch, and favourites() reads both
 * states back. DeleteSelected asks through the hooks' message box, removes the file and rebuilds
 * the list, keeping the checks the user had set. A new selection is announced as themeChosen, and
 * OK and Cancel are passed on as accepted and rejected.
 */
#include "dialogs/ThemeListPanel.h"

#include "dialogs/SettingsDialogHooks.h"
#include "model/MessageNumbers.h"
#include "model/MessageTable.h"
#include "model/ThemeRules.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tg {

ThemeListPanel::ThemeListPanel(std::filesystem::path stylesDir, const MessageTable& messages,
                               const SettingsDialogHooks& hooks, QWidget* parent)
    : QWidget(parent), stylesDir_(std::move(stylesDir)), messages_(messages), hooks_(hooks) {
    // Reads the member messages_, so it is only valid while this object lives; it is used only
    // inside the constructor.
    const auto text = [&](int n) { return QString::fromStdString(messages_.Message(n)); };
    setObjectName(QStringLiteral("themeList"));
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("themes"));
    random_ = new QCheckBox(text(msg::kRandomThemes), this);
    random_->setObjectName(QStringLiteral("randomThemes"));
    auto* deleteload = new QPushButton(text(msg::kDeleteTheme), this);
    deleteload->setObjectName(QStringLiteral("deleteload"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("themeListButtons"));
    auto* row = new QHBoxLayout;
    row->addWidget(deleteload);
    row->addStretch();
    row->addWidget(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list_, 1);
    layout->addWidget(random_);
    layout->addLayout(row);

    connect(list_, &QListWidget::currentTextChanged, this, [this](const QString& name) {
        // An empty text, as when the list loses its current item, is not passed on as a theme.
        if (!name.isEmpty()) emit themeChosen(name);
    });
    // Toggling the switch only moves favourites between full and partial checks; unchecked items
    // stay as they are.
    connect(random_, &QCheckBox::toggled, this, [this] { ShowChecks(); });
    connect(deleteload, &QPushButton::clicked, this, &ThemeListPanel::DeleteSelected);
    connect(buttons, &QDialogButtonBox::accepted, this, &ThemeListPanel::accepted);
    connect(buttons, &QDialogButtonBox::rejected, this, &ThemeListPanel::rejected);
}

void ThemeListPanel::Fill(const std::string& current, bool random) {
    std::vector<std::string> favourites;
    // No readable list: nothing is marked a favourite.
    static_cast<void>(ReadFavourites(stylesDir_, favourites));
    // Blocked so that clear() and setCurrentItem() emit no currentTextChanged, and so no
    // themeChosen, while filling.
    const QSignalBlocker quiet(list_);
    list_->clear();
    for (const std::string& name : ListThemes(stylesDir_)) {
        auto* item = new QListWidgetItem(QString::fromStdString(name), list_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        const bool favourite = std::ranges::find(favourites, name) != favourites.end();
        item->setData(Qt::UserRole, favourite);
        // Favourites start fully checked; ShowChecks below greys them when random themes are off.
        item->setCheckState(favourite ? Qt::Checked : Qt::Unchecked);
        // The current theme may be named with or without the extension, so "Ocean" is selected for
        // either "Ocean" or "Ocean" plus kThemeExtension; if several match, the last one stays
        // selected.
        if (name + std::string(kThemeExtension) == current || name == current) list_->setCurrentItem(item);
    }
    {
        // Blocked so that toggled does not run ShowChecks here; it runs once, explicitly, after
        // the switch is set.
        const QSignalBlocker quietBox(random_);
        random_->setChecked(random);
    }
    ShowChecks();
}

void ThemeListPanel::ShowChecks() {
    // While random themes are off the favourites show greyed: still kept, not in use.
    for (int i = 0; i < list_->count(); ++i) {
        QListWidgetItem* item = list_->item(i);
        if (item->checkState() == Qt::Unchecked) continue;
        item->setCheckState(random_->isChecked() ? Qt::Checked : Qt::PartiallyChecked);
    }
}

bool ThemeListPanel::random() const {
    return random_->isChecked();
}

// Partial checks count too, so switching random themes off and on again never loses a favourite.
std::vector<std::string> ThemeListPanel::favourites() const {
    std::vector<std::string> names;
    for (int i = 0; i < list_->count(); ++i)
        if (list_->item(i)->checkState() != Qt::Unchecked)
            names.push_back(list_->item(i)->text().toStdString());
    return names;
}

void ThemeListPanel::DeleteSelected() {
    QListWidgetItem* item = list_->currentItem();
    if (!item) return;
    const QString name = item->text();
    const MessageRequest ask{QMessageBox::Question,
                             QString::fromStdString(messages_.Message(msg::kErasingTheme)),
                             QString::fromStdString(messages_.Message(msg::kEraseTheme)).arg(name),
                             QMessageBox::Ok | QMessageBox::Cancel};
    // Without a message hook the user cannot be asked, and nothing is deleted; any answer but OK
    // also leaves the theme.
    if (!hooks_.shell.message || hooks_.shell.message(this, ask) != QMessageBox::Ok) return;
    const int row = list_->row(item);
    // Taken before the list is cleared, because the items hold the only record of checks the user
    // has not saved yet.
    const std::vector<std::string> keep = favourites();
    std::error_code ec;
    // The error_code form throws nothing; if removal fails, the rebuild below lists the theme
    // again because the file is still there.
    std::filesystem::remove(stylesDir_ / (name.toStdString() + std::string(kThemeExtension)), ec);
    const QSignalBlocker quiet(list_);
    list_->clear();
    for (const std::string& theme : ListThemes(stylesDir_)) {
        auto* entry = new QListWidgetItem(QString::fromStdString(theme), list_);
        entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
        entry->setCheckState(std::ranges::find(keep, theme) != keep.end() ? Qt::Checked : Qt::Unchecked);
    }
    ShowChecks();
    // Selects the row above the deleted one, or row 0: deleting row 3 selects row 2, deleting row
    // 0 selects the new row 0. The signal blocker is still in scope, so this emits no themeChosen.
    if (list_->count() > 0) list_->setCurrentRow(std::max(row - 1, 0));
}

} // namespace tg
