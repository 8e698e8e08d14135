#pragma once

#include "app/TMainForm.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QStringList>
#include <QTemporaryDir>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace tg::test {

// Answers every dialog of the frame at once from a script and remembers what was asked, so that
// no test ever sits in a modal loop.
struct DialogScript {
    std::vector<MessageRequest> messages;
    std::deque<QMessageBox::StandardButton> answers; // for boxes with a choice; Ok when empty
    std::vector<FileDialogRequest> fileRequests;
    std::deque<QString> files; // paths chosen in file dialogs; empty text = cancelled
    QStringList aboutTexts;    // title and first label of each modal dialog run
    // Plays the user's part in a modal dialog and returns its result; without it, every modal
    // dialog is accepted at once.
    std::function<int(QDialog&)> onExec;

    // The texts of the boxes shown so far, joined as "title|text" for easy comparison.
    QStringList Shown() const {
        QStringList shown;
        for (const MessageRequest& m : messages)
            shown << m.title + QLatin1Char('|') + m.text;
        return shown;
    }
};

inline ShellDialogs ScriptedDialogs(const std::shared_ptr<DialogScript>& script) {
    ShellDialogs dialogs;
    dialogs.message = [script](QWidget*, const MessageRequest& request) {
        script->messages.push_back(request);
        if (script->answers.empty()) return QMessageBox::Ok;
        const QMessageBox::StandardButton answer = script->answers.front();
        script->answers.pop_front();
        return answer;
    };
    dialogs.file = [script](QWidget*, const FileDialogRequest& request) {
        script->fileRequests.push_back(request);
        if (script->files.empty()) return QString();
        const QString path = script->files.front();
        script->files.pop_front();
        return path;
    };
    dialogs.exec = [script](QDialog& dialog) {
        if (script->onExec) return script->onExec(dialog);
        const auto* title = dialog.findChild<QLabel*>(QStringLiteral("aboutTitle"));
        script->aboutTexts << dialog.windowTitle() << (title ? title->text() : QString());
        return static_cast<int>(QDialog::Accepted);
    };
    return dialogs;
}

// A user of their own: a home with an empty settings folder, the shipped files of the source tree
// (or of `dataDir`), a locale, and scripted dialogs.
class ShellHome {
  public:
    explicit ShellHome(QString locale = QStringLiteral("ru_RU"),
                       QString dataDir = QStringLiteral(TG_RESOURCES_DIR))
        : locale_(std::move(locale)), dataDir_(std::move(dataDir)),
          script_(std::make_shared<DialogScript>()) {
        QDir(root_.path()).mkpath(QStringLiteral("bin"));
        QDir(root_.path()).mkpath(QStringLiteral("home"));
    }

    ShellEnvironment Environment() const {
        FolderEnvironment folders;
        folders.programDir = Path(QStringLiteral("bin")).toStdString();
        folders.xdgConfigHome = Path(QStringLiteral("xdg")).toStdString();
        folders.home = Path(QStringLiteral("home")).toStdString();
        folders.dataDirOverride = dataDir_.toStdString();
        ShellEnvironment environment;
        environment.folders = ResolveSettingsFolders(folders);
        environment.localeName = locale_;
        environment.dialogs = ScriptedDialogs(script_);
        return environment;
    }

    std::unique_ptr<TMainForm> Start() const { return std::make_unique<TMainForm>(Environment()); }

    QString Root() const { return root_.path(); }
    QString Path(const QString& relative) const { return root_.filePath(relative); }
    QString Config(const QString& name) const { return Path(QStringLiteral("xdg/teselgrid/") + name); }
    QString Example(const QString& name) const { return Config(QStringLiteral("Examples/") + name); }
    void SetLocale(QString locale) { locale_ = std::move(locale); }
    DialogScript& script() const { return *script_; }

    static QString ReadText(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(file.readAll());
    }
    static bool WriteText(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
    }

  private:
    QTemporaryDir root_;
    QString locale_;
    QString dataDir_;
    std::shared_ptr<DialogScript> script_;
};

} // namespace tg::test
