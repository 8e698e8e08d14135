/*
 * Fills a ShellDialogs with lambdas that open real Qt dialogs: message boxes, open and save file
 * dialogs, a one-line text prompt, a modal exec, context menus and the desktop opener. In a save
 * dialog, picking a filter also sets the default suffix and can swap the extension of the name
 * already entered; SuffixOfFilter extracts that extension from the filter text.
 */
#include "dialogs/ShellDialogs.h"

#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QUrl>

namespace tg {

namespace {

// The extension a filter entry such as "Simpson .non (*.non)" stands for, or an empty text when
// it names none or several.
QString SuffixOfFilter(const QString& filter) {
    // Matches one "(*.ext)" group at the end of the entry, where ext has no space, parenthesis or
    // star. "Simpson .non (*.non)" gives "non"; "(*.non *.tsz)" fails on the space and "(*.*)"
    // fails on the star.
    static const QRegularExpression single(QStringLiteral("\\(\\*\\.([^ ()*]+)\\)\\s*$"));
    const QRegularExpressionMatch match = single.match(filter);
    return match.hasMatch() ? match.captured(1) : QString();
}

} // namespace

ShellDialogs ShellDialogs::Interactive() {
    ShellDialogs dialogs;
    dialogs.message = [](QWidget* parent, const MessageRequest& request) {
        QMessageBox box(request.icon, request.title, request.text, request.buttons, parent);
        // exec returns the clicked standard button as an int.
        return static_cast<QMessageBox::StandardButton>(box.exec());
    };
    dialogs.file = [](QWidget* parent, const FileDialogRequest& request) {
        QFileDialog dialog(parent, request.title, request.folder, request.filter);
        dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        // Saving accepts any name; opening accepts only an existing file.
        dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        if (!request.defaultSuffix.isEmpty()) dialog.setDefaultSuffix(request.defaultSuffix);
        if (!request.selectedFilter.isEmpty()) dialog.selectNameFilter(request.selectedFilter);
        if (!request.fileName.isEmpty()) dialog.selectFile(request.fileName);
        if (request.save) {
            // Choosing a format is choosing its extension: for a name typed without one, and for
            // the name already there when it carries another format's.
            QObject::connect(
                &dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
                    const QString suffix = SuffixOfFilter(filter);
                    // A filter without a single extension leaves both the suffix and the name
                    // alone.
                    if (suffix.isEmpty()) return;
                    dialog.setDefaultSuffix(suffix);
                    const QStringList chosen = dialog.selectedFiles();
                    if (chosen.size() != 1) return;
                    const QFileInfo file(chosen.front());
                    // A name without an extension is left to the default suffix, and a directory
                    // is never renamed.
                    if (file.suffix().isEmpty() || file.isDir()) return;
                    bool known = false;
                    // The extension is swapped only when it belongs to one of this dialog's own
                    // filters. With .non and .tsz filters, choosing .tsz turns "a.non" into
                    // "a.tsz" but leaves "a.bak" as it is. completeBaseName strips only the last
                    // suffix.
                    for (const QString& entry : dialog.nameFilters())
                        known =
                            known || SuffixOfFilter(entry).compare(file.suffix(), Qt::CaseInsensitive) == 0;
                    if (known) dialog.selectFile(file.completeBaseName() + QLatin1Char('.') + suffix);
                });
        }
        // Cancelling, or accepting with nothing selected, gives an empty text.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
        return dialog.selectedFiles().constFirst();
    };
    dialogs.text = [](QWidget* parent, const QString& title, const QString& label, const QString& text,
                      bool* ok) {
        return QInputDialog::getText(parent, title, label, QLineEdit::Normal, text, ok);
    };
    dialogs.exec = [](QDialog& dialog) { return dialog.exec(); };
    dialogs.menu = [](QMenu& menu, const QPoint& at) { return menu.exec(at); };
    dialogs.openExternally = [](const QString& path) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    };
    return dialogs;
}

} // namespace tg
