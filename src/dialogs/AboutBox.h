#pragma once

#include <QString>

#include <memory>

class QDialog;
class QWidget;

namespace tg {

// The about box: `product` (name and version in the current language) in bold, three points
// larger than the dialog's font, the toolkit's version and an OK button; centred on the screen of
// `parent`. The caller runs it, so that tests can answer it without a modal loop.
std::unique_ptr<QDialog> MakeAboutBox(QWidget* parent, const QString& title, const QString& product);

} // namespace tg
