#pragma once

#include "dialogs/ShellDialogs.h"

#include <QColor>
#include <QFont>
#include <QImage>

#include <cstdint>
#include <functional>
#include <optional>

class QWidget;

namespace tg {

class MessageTable;

// How the settings dialog waits for the user in its smaller dialogs. The interactive set shows
// the platform's colour and font dialogs; tests answer at once.
struct SettingsDialogHooks {
    // A colour, starting on `current`; nothing when cancelled.
    std::function<std::optional<QColor>(QWidget* parent, QColor current)> pickColour;
    // A font and its colour, starting on the item's; nothing when cancelled.
    struct FontChoice {
        QFont font;
        QColor colour;
    };
    std::function<std::optional<FontChoice>(QWidget* parent, const FontChoice& current)> pickFont;
    // The hue, saturation and value dialog of the size and colour dialogs, run on a picture with
    // its packed adjustment word; the new word, or nothing when cancelled. Left empty until that
    // dialog exists: the page then shows its button disabled.
    std::function<std::optional<std::int32_t>(QWidget* parent, const QImage& picture,
                                              std::int32_t adjustment)>
        adjustPicture;
    // File dialogs, message boxes and the modal gradient dialog.
    ShellDialogs shell;

    static SettingsDialogHooks Interactive(const MessageTable& messages);
};

} // namespace tg
