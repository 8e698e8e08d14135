#pragma once

#include "model/ThemeRecord.h"

#include <QWidget>

#include <memory>

namespace tg {

class PuzzleSession;
class TDigitForm;

// The preview of the settings dialog: the sample puzzle drawn with the edited theme in a small
// puzzle window of its own ("SetUp"), on a panel that shows the main window's background.
class TSetChild : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kStartCell = 16;
    static constexpr int kMinCell = 5;
    static constexpr int kMaxCell = 30;

    explicit TSetChild(QWidget* parent = nullptr);
    ~TSetChild() override;

    void SetTheme(const ThemeRecord& theme);
    void ZoomIn();
    void ZoomOut();
    int cellSize() const;
    TDigitForm* form() const { return form_.get(); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void SetCell(int size);

    // The form shows the session: declared after it, it goes first.
    std::unique_ptr<PuzzleSession> session_;
    std::unique_ptr<TDigitForm> form_;
    ThemeRecord theme_;
};

} // namespace tg
