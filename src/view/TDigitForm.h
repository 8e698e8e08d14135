#pragma once

#include "layout/Geometry.h"
#include "layout/ViewCommands.h"
#include "model/PuzzleDocument.h"
#include "session/PuzzleSession.h"
#include "solver/PictureMonitor.h"
#include "view/GameAidView.h"
#include "view/PuzzleInput.h"
#include "view/Renderer.h"

#include <QImage>
#include <QPoint>
#include <QRegion>
#include <QString>
#include <QWidget>

#include <array>
#include <memory>
#include <vector>

class QLabel;
class QPainter;
class QMdiSubWindow;
class QScrollArea;
class QToolButton;

namespace tg {

// A picture monitor mark over a grid cell.
struct PictureMarkAt {
    int row = 0;
    int column = 0;
    PictureMark mark = PictureMark::None;
};

struct ThemeRecord;
class AreaBox;
class ViewCanvas;

// The view of one puzzle window: shows its session (the document and its run) with its own copy of
// the theme, the three areas (row clues, column clues, grid) drawn off screen, centred and framed
// in a scroll box. Pointer presses, keys and the variant browser's buttons go to the window's
// door (`setInput`) as inputs and commands; the view itself decides nothing of what they do.
class TDigitForm : public QWidget {
    Q_OBJECT

  public:
    // The session belongs to the window and outlives the view.
    explicit TDigitForm(PuzzleSession& session, QWidget* parent = nullptr);
    ~TDigitForm() override;

    PuzzleDocument& document();
    const PuzzleDocument& document() const;
    PuzzleSession& session() { return session_; }
    const PuzzleSession& session() const { return session_; }
    // Where the user's inputs go; without one the view only shows.
    void setInput(PuzzleInput* input) { input_ = input; }

    // Takes a copy of the theme: sets the window background, loads the area pictures, lays the
    // window out and repaints it. The font reduction comes with the theme (its dxfont).
    void SetTheme(const ThemeRecord& theme);
    const ThemeRecord& theme() const;

    // Lays the areas out again and redraws all three of them (PanelRepaint).
    void RedrawAll();
    // Redraws the two clue areas only.
    void RedrawClues();
    // Redraws just the cells whose WorkGrid code differs from `previous`.
    void RedrawChangedCells(const CellGrid& previous);

    // The window title: the puzzle file's name, or the name it was given when new.
    QString caption() const;

    // --- view state ---
    int cellSize() const;
    void setCellSize(int size); // kept within 5..50; redraws
    int fontReduction() const;
    void setFontReduction(int reduction); // -1 .. cell size / 2; redraws the clues
    void setDrawingSuppressed(bool suppressed);
    bool drawingSuppressed() const { return suppressed_; }
    // The main window's "Окно по размеру рисунка" toggle.
    void setFitToPicture(bool on) { fitToPicture_ = on; }
    bool fitToPicture() const { return fitToPicture_; }
    bool fitPending() const { return fitPending_; }

    const ViewCommandState& commandState() const { return session_.commandState(); }
    const HitResult& pointer() const { return session_.pointer().hit; }
    int buttonState() const { return session_.pointer().button; }
    bool pointerMoved() const { return session_.pointer().moved; }
    void clearPointerMoved() { session_.ClearPointerMoved(); }
    int pressEdge() const { return session_.pointer().pressEdge; }
    QPoint pressPosition() const { return pressPosition_; }
    int lastKey() const { return key_; }
    Qt::KeyboardModifiers lastKeyModifiers() const { return keyModifiers_; }
    // While the picture editor moves a selection, every point is read against the grid.
    void setSelectionMoving(bool moving) { selectionMoving_ = moving; }

    // Panel coordinates to area and cell.
    HitResult HitTest(QPoint panelPosition) const;
    // The same for wherever the pointer is now (the table monitor polls it).
    HitResult HitTestCursor() const;

    // What the areas show besides the document: the step frame, the game's clue marks and the
    // clue tables to show (null: the document's own).
    void setStepFrame(const StepFrameState& frame);
    void setClueMarks(const ClueMarkView& marks);
    void setShownClueTables(const ClueTable* rows, const ClueTable* columns);
    // The clue editor's frame round its current line of the row or column clues.
    void setEditFrame(bool shown, bool isRow, int line);
    // The frame round the clue editor's line in this widget's coordinates, clipped to what the
    // scroll area shows; empty while no frame is shown or the line is scrolled out of sight.
    QRect editFrameRect() const;
    // The table monitor's flag pictures over clue cells (`cell` as hit-tested in a clue area):
    // 1 the replacement keeps the puzzle solvable by logic, 2 it does not, 3 an error. At most
    // kMaxMonitorFlags stay on show until they are erased.
    static constexpr int kMaxMonitorFlags = 120;
    void ShowMonitorFlag(const HitResult& cell, int flag);
    void EraseMonitorFlags();
    int monitorFlagCount() const { return static_cast<int>(flags_.size()); }
    int monitorFlag(int i) const { return flags_[static_cast<std::size_t>(i)].flag; }
    // The picture monitor's marks over the grid, replacing those on show.
    void setPictureMarks(std::vector<PictureMarkAt> marks);
    const std::vector<PictureMarkAt>& pictureMarks() const { return marks_; }
    // The play aids' pictures over the grid and the clue areas: added up to kMaxAidPictures on
    // show, then taken away together.
    void AddGameAids(const std::vector<AidMark>& marks);
    void ClearGameAids();
    const std::vector<AidMark>& gameAids() const { return aids_; }
    // The busy cursor over the grid while a long monitor scan runs.
    void setBusyCursor(bool busy);

    // The status strip under the areas: the status text with its picture, the step label and the
    // variant browser (its label between the previous and next buttons).
    void setStatus(const QString& text, StatusPicture picture = StatusPicture::None);
    QString statusText() const;
    StatusPicture statusPicture() const { return statusPicture_; }
    void setStepLabel(const QString& text, bool bold);
    QString stepLabel() const;
    void setVariantBrowser(bool shown, const QString& label);
    bool variantBrowserShown() const;
    QString variantLabel() const;
    // The pointer over the grid: a hand while steps are walked by clicking.
    void setStepCursor(bool on);

    // The three areas at their places in one picture (the screenshot).
    QImage PanelImage() const;
    // The three area bitmaps, drawn completely (parts the window has not shown yet are drawn now).
    const DrawContext& drawContext() const;
    // Draws what an area has not drawn yet inside `shown` (area pixels), ahead of showing it.
    void DrawPending(ViewArea area, const QRect& shown);
    const ViewLayout& layout() const { return ctx_.layout; }
    QWidget* panel() const { return panel_; }
    QScrollArea* pole() const { return pole_; }
    // The paint boxes: 0 grid, 1 row clues, 2 column clues.
    QWidget* areaBox(int which) const;

    // Mouse handlers of the paint boxes and the scroll box, in panel coordinates.
    void PanelMouseDown(QPoint at, Qt::MouseButton button);
    void PanelMouseMove(QPoint at);
    void PanelMouseUp(QPoint at, Qt::MouseButton button);

  public slots:
    void ZoomPlusButtonClick();
    void ZoomMinusButtonClick();
    void FontMinusButtonClick(); // more reduction: smaller clue fonts
    void FontPlusButtonClick();
    void SizeToPictureButtonClick();

  signals:
    // The status line below the grid shows `text` now.
    void StatusChanged(const QString& text);
    void CellSizeChanged(int size);
    void FontReductionChanged(int reduction);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

  private slots:
    void SubWindowActivated(QMdiSubWindow* window);

  private:
    friend class AreaBox;
    friend class ViewCanvas;
    bool IsActivePuzzleWindow() const;
    QWidget* BoxOf(ViewArea area) const;
    void PlaceAreas();
    void CentrePanel();
    void FitNow();
    // Sends an input to the window's door; returns whether a key was used.
    bool Send(const SessionInput& input);
    const QImage& AreaImage(ViewArea area) const;
    void DrawEverything();
    // What lies over the area bitmaps: the editor's frame and the monitor's flags.
    void PaintOverlay(ViewArea area, QPainter& painter) const;
    QRect OverlayRect(ViewArea area) const; // the editor frame's rectangle in its area

    PuzzleSession& session_;
    PuzzleDocument* doc_; // the session's
    PuzzleInput* input_ = nullptr;
    std::unique_ptr<ThemeRecord> theme_;
    DrawContext ctx_;
    QScrollArea* pole_ = nullptr;
    ViewCanvas* canvas_ = nullptr;
    QWidget* panel_ = nullptr;
    AreaBox* gridBox_ = nullptr;
    AreaBox* rowBox_ = nullptr;
    AreaBox* columnBox_ = nullptr;
    QPoint panelOffset_;
    bool backgroundsValid_ = false;
    int builtWidth_ = -1, builtHeight_ = -1, builtRowDepth_ = -1, builtColumnDepth_ = -1, builtCell_ = -1;
    // What each area (ViewArea order) has still to draw, and what of its background to paint.
    std::array<QRegion, 3> toDraw_;
    std::array<QRegion, 3> backToBuild_;

    QPoint pressPosition_;
    int key_ = 0;
    Qt::KeyboardModifiers keyModifiers_;
    bool suppressed_ = false;
    bool fitToPicture_ = false;
    bool fitPending_ = false;
    bool selectionMoving_ = false;

    QLabel* statusIcon_ = nullptr;
    QLabel* statusLabel_ = nullptr;
    QLabel* stepLabel_ = nullptr;
    QWidget* variantBox_ = nullptr;
    QLabel* variantLabel_ = nullptr;
    StatusPicture statusPicture_ = StatusPicture::None;

    struct EditFrame {
        bool shown = false;
        bool isRow = true;
        int line = 0;
    } editFrame_;
    struct MonitorFlagMark {
        ViewArea area;
        QRect rect; // in the area's pixels
        int flag;
    };
    std::vector<MonitorFlagMark> flags_;
    std::vector<PictureMarkAt> marks_;
    std::vector<AidMark> aids_;
};

} // namespace tg
