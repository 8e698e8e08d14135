/*
 * Builds the interactive hook set for the settings dialog: the shell dialogs from
 * ShellDialogs::Interactive, Qt's colour and font dialogs, and the Thsv dialog for picture
 * adjustments. Every hook returns an empty optional when its dialog is cancelled.
 */
#include "dialogs/SettingsDialogHooks.h"

#include "dialogs/Thsv.h"
#include "model/MessageTable.h"

#include <QColorDialog>
#include <QFontDialog>

namespace tg {

SettingsDialogHooks SettingsDialogHooks::Interactive(const MessageTable&) {
    SettingsDialogHooks hooks;
    hooks.shell = ShellDialogs::Interactive();
    hooks.pickColour = [](QWidget* parent, QColor current) -> std::optional<QColor> {
        const QColor chosen = QColorDialog::getColor(current, parent);
        // QColorDialog returns an invalid colour on cancel.
        if (!chosen.isValid()) return std::nullopt;
        return chosen;
    };
    hooks.pickFont = [](QWidget* parent, const FontChoice& current) -> std::optional<FontChoice> {
        bool ok = false;
        const QFont font = QFontDialog::getFont(&ok, current.font, parent);
        // Cancelling the font dialog abandons the whole choice. Cancelling the colour dialog after
        // it keeps the new font with the old colour.
        if (!ok) return std::nullopt;
        // Qt's font dialog has no colour of its own; the colour dialog follows it.
        const QColor colour = QColorDialog::getColor(current.colour, parent);
        return FontChoice{font, colour.isValid() ? colour : current.colour};
    };
    hooks.adjustPicture = [](QWidget* parent, const QImage& picture,
                             std::int32_t adjustment) -> std::optional<std::int32_t> {
        Thsv dialog(picture, adjustment, parent);
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        // The adjustment word is read only from an accepted dialog.
        return dialog.word();
    };
    return hooks;
}

} // namespace tg
