#pragma once

#include "edit/EditorKeys.h"

#include <QFrame>
#include <QPoint>
#include <QRect>

class QLabel;
class QLineEdit;
class QToolButton;

namespace tg {

// The clue editor's small floating panel ("EditPanel"): a caption ("SumDigLabel") with the line
// number and the sums, a close button and the one-line box the tokens are typed into. It floats
// over its parent, can be dragged by its caption and kept inside the parent, and widens with the
// text. It decides nothing: its keys go out as BoxKeyPress values and the owner answers.
class ClueEditorPanel : public QFrame {
    Q_OBJECT

  public:
    static constexpr int kMinWidth = 125;
    static constexpr int kSizingMinWidth = 133; // the narrowest the edges can make it

    explicit ClueEditorPanel(QWidget* parent);

    QLineEdit* box() const { return box_; }
    QString caption() const;
    void setCaption(const QString& text);
    // The box shows `text` with the caret at `caret` (characters).
    void setText(const QString& text, int caret);
    void select(int start, int length);
    // Moves by a step of the keys, and keeps the whole panel inside the parent.
    void moveBy(int dx, int dy);
    void KeepInside();
    // Shows the panel in front with the box focused.
    void Enter();

  signals:
    // A key-down in the box; the owner sets `consumed` for a key the box must not handle.
    void KeyDown(const tg::BoxKeyPress& press, bool& consumed);
    // The user changed the box's text (typing, pasting, deleting).
    void TextEdited(const QString& text);
    void CloseRequested();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    static constexpr int kEdge = 4; // the band of either side edge that sizes the panel
    void GrowToText();
    int EdgeAt(int x) const; // -1 left edge, 1 right edge, 0 elsewhere

    QLabel* caption_ = nullptr;
    QLineEdit* box_ = nullptr;
    QToolButton* close_ = nullptr;
    TypedFilter filter_;
    QPoint dragFrom_;
    QRect startGeometry_;
    int edge_ = 0;
    bool dragging_ = false;
};

// The box's special keys as the editor reads them: the arrows and the paging keys, Tab, Enter,
// Escape and Space, the X key (also where a Russian layout has "Х" or "Ч"), "*" and the top letter
// row (also in a Russian layout). `key` is a Qt::Key, `text` what the key types.
BoxKey BoxKeyOf(int key, Qt::KeyboardModifiers modifiers, const QString& text);

} // namespace tg
