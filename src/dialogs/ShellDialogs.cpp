#include "dialogs/ShellDialogs.h"

#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>

namespace tg {

ShellDialogs ShellDialogs::Interactive() {
    ShellDialogs dialogs;
    dialogs.message = [](QWidget* parent, const MessageRequest& request) {
        QMessageBox box(request.icon, request.title, request.text, request.buttons, parent);
        return static_cast<QMessageBox::StandardButton>(box.exec());
    };
    dialogs.file = [](QWidget* parent, const FileDialogRequest& request) {
        QFileDialog dialog(parent, request.title, request.folder, request.filter);
        dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        if (!request.defaultSuffix.isEmpty()) dialog.setDefaultSuffix(request.defaultSuffix);
        if (!request.fileName.isEmpty()) dialog.selectFile(request.fileName);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
        return dialog.selectedFiles().constFirst();
    };
    dialogs.text = [](QWidget* parent, const QString& title, const QString& label, const QString& text,
                      bool* ok) {
        return QInputDialog::getText(parent, title, label, QLineEdit::Normal, text, ok);
    };
    dialogs.exec = [](QDialog& dialog) { return dialog.exec(); };
    return dialogs;
}

} // namespace tg
