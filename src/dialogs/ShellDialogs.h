#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

class QDialog;
class QWidget;

namespace tg {

// A message box as the frame asks for it: numbered texts already looked up.
struct MessageRequest {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
};

// A file dialog as the frame asks for it. `fileName` is the proposed name with its folder, or
// empty; `folder` is where the dialog starts when there is no proposed name.
struct FileDialogRequest {
    bool save = false;
    QString title;
    QString folder;
    QString fileName;
    QString filter;        // Qt filter syntax, e.g. " .tsz (*.tsz)"
    QString defaultSuffix; // without the dot
};

// Everything by which the frame waits for the user. The interactive set shows real dialogs; tests
// put in functions that answer at once, so that no test blocks on a modal loop.
struct ShellDialogs {
    // Shows the box and returns the button chosen (Cancel or Escape when the box was dismissed).
    std::function<QMessageBox::StandardButton(QWidget* parent, const MessageRequest&)> message;
    // Returns the chosen path, or an empty text when the dialog was cancelled.
    std::function<QString(QWidget* parent, const FileDialogRequest&)> file;
    // Asks for a line of text (a new name); sets `ok` false when the box was cancelled.
    std::function<QString(QWidget* parent, const QString& title, const QString& label, const QString& text,
                          bool* ok)>
        text;
    // Runs a modal dialog (the about box) and returns its result.
    std::function<int(QDialog& dialog)> exec;

    static ShellDialogs Interactive();
};

} // namespace tg
