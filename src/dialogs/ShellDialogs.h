#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

class QAction;
class QDialog;
class QMenu;
class QPoint;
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
    QString filter;         // Qt filter syntax, e.g. " .tsz (*.tsz)"
    QString selectedFilter; // one of `filter`'s entries, shown first; empty: the first
    QString defaultSuffix;  // without the dot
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
    // Shows a context menu at a point of the screen and returns the action chosen, or null.
    std::function<QAction*(QMenu& menu, const QPoint& at)> menu;
    // Hands a file or folder to the desktop's own program for it; false when none took it.
    std::function<bool(const QString& path)> openExternally;

    static ShellDialogs Interactive();
};

} // namespace tg
