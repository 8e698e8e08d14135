#pragma once

#include <QMdiSubWindow>

#include <memory>

namespace tg {

class MessageTable;
class TDigitForm;
class WindowBuild;
class WindowConversion;
class WindowEditor;
class WindowGame;
class WindowMonitor;
class WindowPictureMonitor;
class WindowRun;
class PuzzleSession;
struct PuzzleDocument;

// One puzzle window in the frame's multiple-document area. It owns the window's session (the
// document and its run), the view that shows it, and the door (`run`) through which every input
// and command reaches the session, with the owners of the window's workers. It takes a window
// slot, carries the caption shown in the title, the window list and the tabs, and routes a close
// request through the frame, which asks the close question and may refuse.
class TPuzzleWindow : public QMdiSubWindow {
    Q_OBJECT

  public:
    TPuzzleWindow(std::unique_ptr<PuzzleSession> session, int slot, const MessageTable& messages,
                  QWidget* parent = nullptr);
    ~TPuzzleWindow() override;

    PuzzleSession& session() const { return *session_; }
    TDigitForm* form() const { return form_.get(); }
    WindowRun* run() const { return run_.get(); }
    WindowEditor* editor() const { return editor_.get(); }
    WindowMonitor* monitor() const { return monitor_.get(); }
    WindowPictureMonitor* pictureMonitor() const { return pictureMonitor_.get(); }
    WindowBuild* build() const { return build_.get(); }
    WindowConversion* conversion() const { return conversion_.get(); }
    WindowGame* game() const { return game_.get(); }
    PuzzleDocument& document() const;
    int slot() const { return slot_; }

    // The caption: the file name without ".tsz", or the name a new puzzle or a copy was given.
    QString caption() const;
    // Follows the document's path after a save under a new name.
    void UpdateCaption();

  signals:
    // Sent before the window closes; a handler that sets `accept` to false keeps it open.
    void closeRequested(tg::TPuzzleWindow* window, bool& accept);
    void captionChanged(tg::TPuzzleWindow* window);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    // In the order they depend on each other: each part goes before those declared above it, so
    // the workers end while the view and the session they use are still there.
    std::unique_ptr<PuzzleSession> session_;
    std::unique_ptr<TDigitForm> form_;
    std::unique_ptr<WindowRun> run_;
    std::unique_ptr<WindowEditor> editor_;
    std::unique_ptr<WindowMonitor> monitor_;
    std::unique_ptr<WindowPictureMonitor> pictureMonitor_;
    std::unique_ptr<WindowBuild> build_;
    std::unique_ptr<WindowConversion> conversion_;
    std::unique_ptr<WindowGame> game_;
    int slot_;
};

} // namespace tg
