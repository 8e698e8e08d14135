#pragma once

#include <QMdiSubWindow>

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
struct PuzzleDocument;

// The frame's holder of one puzzle window in the multiple-document area: it takes a window slot,
// carries the caption shown in the title, the window list and the tabs, and routes a close
// request through the frame, which asks the close question and may refuse.
class TPuzzleWindow : public QMdiSubWindow {
    Q_OBJECT

  public:
    TPuzzleWindow(TDigitForm* form, int slot, const MessageTable& messages, QWidget* parent = nullptr);
    ~TPuzzleWindow() override;

    TDigitForm* form() const { return form_; }
    WindowRun* run() const { return run_; }
    WindowEditor* editor() const { return editor_; }
    WindowMonitor* monitor() const { return monitor_; }
    WindowPictureMonitor* pictureMonitor() const { return pictureMonitor_; }
    WindowBuild* build() const { return build_; }
    WindowConversion* conversion() const { return conversion_; }
    WindowGame* game() const { return game_; }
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
    TDigitForm* form_;
    WindowRun* run_;
    WindowEditor* editor_;
    WindowMonitor* monitor_;
    WindowPictureMonitor* pictureMonitor_;
    WindowBuild* build_;
    WindowConversion* conversion_;
    WindowGame* game_;
    int slot_;
};

} // namespace tg
