#include "view/TDigitForm.h"

#include "model/ThemeRecord.h"
#include "view/Backgrounds.h"
#include "view/ThemeColour.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <mutex>

namespace tg {
namespace {

int ButtonIndex(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return 0;
    case Qt::RightButton:
        return 1;
    case Qt::MiddleButton:
        return 2;
    default:
        return -1;
    }
}

// The panel's outline: the three areas without the corner above the row clues, whose inner
// corner is cut by a short diagonal. `grow` widens it evenly (the frame around it).
QPolygon PanelOutline(const ViewLayout& l, int grow) {
    const int rw = l.rowClues.width, ch = l.columnClues.height, w = l.panelWidth, h = l.panelHeight;
    constexpr int kCut = 3;
    QPolygon outline;
    outline << QPoint(rw - grow, -grow) << QPoint(w + grow, -grow) << QPoint(w + grow, h + grow)
            << QPoint(-grow, h + grow) << QPoint(-grow, ch - grow) << QPoint(rw - kCut - grow, ch - grow)
            << QPoint(rw - grow, ch - kCut - grow);
    return outline;
}

} // namespace

// One paint box: shows its area's bitmap and hands the pointer to the window in panel
// coordinates.
class AreaBox : public QWidget {
  public:
    AreaBox(TDigitForm* form, ViewArea area, const QImage* image, QWidget* parent)
        : QWidget(parent), form_(form), area_(area), image_(image) {
        setMouseTracking(true);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::NoFocus);
    }

  protected:
    void paintEvent(QPaintEvent* event) override {
        form_->DrawPending(area_, event->rect());
        QPainter p(this);
        p.drawImage(event->rect(), *image_, event->rect());
        form_->PaintOverlay(area_, p);
    }
    void mousePressEvent(QMouseEvent* e) override { form_->PanelMouseDown(ToPanel(e), e->button()); }
    void mouseMoveEvent(QMouseEvent* e) override { form_->PanelMouseMove(ToPanel(e)); }
    void mouseReleaseEvent(QMouseEvent* e) override { form_->PanelMouseUp(ToPanel(e), e->button()); }
    // The areas take their own clicks: a right click is the session's (it solves, clears or steps
    // back), so the frame's pop-up menu must not open over it and take the keys that follow.
    void contextMenuEvent(QContextMenuEvent* e) override { e->accept(); }

  private:
    QPoint ToPanel(QMouseEvent* e) const { return mapTo(form_->panel(), e->position().toPoint()); }
    TDigitForm* form_;
    ViewArea area_;
    const QImage* image_;
};

// The scroll box's content: the puzzle window's background with the frame, and the panel
// centred on it. Presses outside the panel still reach the window.
class ViewCanvas : public QWidget {
  public:
    explicit ViewCanvas(TDigitForm* form) : form_(form) {
        setMouseTracking(true);
        setFocusPolicy(Qt::NoFocus);
    }
    void SetTheme(const ThemeRecord& theme) {
        theme_ = &theme;
        picture_ = QImage();
        if (StyleWord::Unpack(theme.childstyle).style == StylePicture)
            LoadThemePicture(picture_, theme.childpicture, theme.childHSV);
        background_ = QImage();
        update();
    }

  protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter p(this);
        if (background_.size() != size() && theme_) {
            // As large as the whole scroll box content, which grows with the puzzle: painted only
            // where it is shown.
            background_ = QImage(size(), QImage::Format_RGB32);
            unpainted_ = QRegion(background_.rect());
        }
        if (const QRegion todo = unpainted_ & event->rect(); !todo.isEmpty()) {
            PaintBackground(background_, Spec(), todo.boundingRect());
            unpainted_ -= todo.boundingRect();
        }
        p.drawImage(event->rect(), background_, event->rect());
        const ViewLayout& l = form_->layout();
        if (!form_->ctx_.laidOut) return;
        // The frame: a bevelled band round the panel, rounded at its outer corners.
        const QPoint at = form_->panelOffset_;
        const int b = kFrameBevel;
        QPainterPath band;
        band.addPolygon(PanelOutline(l, 2 * b).translated(at));
        band.closeSubpath();
        QPainterPath round;
        round.addRoundedRect(
            QRectF(at.x() - 2 * b, at.y() - 2 * b, l.panelWidth + 4 * b, l.panelHeight + 4 * b), 14, 14);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(band.intersected(round), ButtonFace());
        p.setPen(QPen(QColor(255, 255, 255), 1));
        p.drawPath(band.intersected(round));
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(QColor(128, 128, 128), b - 1));
        p.drawPolygon(PanelOutline(l, 1).translated(at));
    }
    void resizeEvent(QResizeEvent*) override { background_ = QImage(); }
    void mousePressEvent(QMouseEvent* e) override { form_->PanelMouseDown(ToPanel(e), e->button()); }
    void mouseMoveEvent(QMouseEvent* e) override { form_->PanelMouseMove(ToPanel(e)); }
    void mouseReleaseEvent(QMouseEvent* e) override { form_->PanelMouseUp(ToPanel(e), e->button()); }

  private:
    // The window's background: a picture is opaque whatever byte 2 says (nothing of the window
    // lies behind it), and one that could not be read leaves the plain face.
    BackgroundSpec Spec() const {
        BackgroundSpec spec{theme_->childstyle & 0xFFFF,
                            theme_->childcolor,
                            theme_->childcolfrom,
                            theme_->childcolto,
                            picture_.isNull() ? nullptr : &picture_,
                            0};
        if (!spec.picture && StyleWord::Unpack(spec.styleWord).style == StylePicture)
            spec.styleWord = StyleButtonFace;
        return spec;
    }
    QPoint ToPanel(QMouseEvent* e) const { return e->position().toPoint() - form_->panelOffset_; }

    TDigitForm* form_;
    const ThemeRecord* theme_ = nullptr;
    QImage picture_;
    QImage background_;
    QRegion unpainted_;
};

TDigitForm::TDigitForm(std::unique_ptr<PuzzleDocument> doc, QWidget* parent)
    : QWidget(parent), session_(std::move(doc)), doc_(&session_.document()),
      theme_(std::make_unique<ThemeRecord>(DefaultTheme())) {
    // A stored preference may hold any size the settings accept; the window draws only its own span.
    doc_->cellSize = static_cast<std::int16_t>(std::clamp<int>(doc_->cellSize, kMinCellSize, kMaxCellSize));
    ctx_.theme = theme_.get();
    ctx_.doc = doc_;
    setFocusPolicy(Qt::StrongFocus);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pole_ = new QScrollArea(this);
    layout->addWidget(pole_);
    pole_->setFrameShape(QFrame::NoFrame);
    pole_->setWidgetResizable(false);
    pole_->setFocusPolicy(Qt::NoFocus);
    pole_->viewport()->installEventFilter(this);
    canvas_ = new ViewCanvas(this);
    pole_->setWidget(canvas_);
    panel_ = new QWidget(canvas_);
    panel_->setMouseTracking(true);
    gridBox_ = new AreaBox(this, ViewArea::Main, &ctx_.main, panel_);
    rowBox_ = new AreaBox(this, ViewArea::Rows, &ctx_.rows, panel_);
    columnBox_ = new AreaBox(this, ViewArea::Columns, &ctx_.columns, panel_);
    canvas_->SetTheme(*theme_);

    auto* strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("statusStrip"));
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(4, 1, 4, 1);
    row->setSpacing(6);
    statusIcon_ = new QLabel(strip);
    statusIcon_->setFixedSize(16, 16);
    row->addWidget(statusIcon_);
    statusLabel_ = new QLabel(strip);
    statusLabel_->setObjectName(QStringLiteral("statusText"));
    statusLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(statusLabel_, 1);
    stepLabel_ = new QLabel(strip);
    stepLabel_->setObjectName(QStringLiteral("stepLabel"));
    row->addWidget(stepLabel_);
    variantBox_ = new QWidget(strip);
    auto* browser = new QHBoxLayout(variantBox_);
    browser->setContentsMargins(0, 0, 0, 0);
    browser->setSpacing(2);
    const auto arrow = [this](const char* name, Qt::ArrowType type, void (TDigitForm::*pressed)()) {
        auto* button = new QToolButton(variantBox_);
        button->setObjectName(QLatin1String(name));
        button->setArrowType(type);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QToolButton::clicked, this, pressed);
        return button;
    };
    QToolButton* previous = arrow("previousVariant", Qt::LeftArrow, &TDigitForm::PreviousVariantRequested);
    variantLabel_ = new QLabel(variantBox_);
    variantLabel_->setObjectName(QStringLiteral("variantLabel"));
    variantLabel_->setMinimumWidth(28);
    variantLabel_->setAlignment(Qt::AlignCenter);
    QToolButton* next = arrow("nextVariant", Qt::RightArrow, &TDigitForm::NextVariantRequested);
    browser->addWidget(previous);
    browser->addWidget(variantLabel_);
    browser->addWidget(next);
    variantBox_->hide();
    row->addWidget(variantBox_);
    // As high with the browser as without it, so that a window fitted to its picture stays so.
    strip->setFixedHeight(std::max(strip->sizeHint().height(), next->sizeHint().height() + 2));
    layout->addWidget(strip);
    RedrawAll();
}

TDigitForm::~TDigitForm() = default;

PuzzleDocument& TDigitForm::document() {
    return *doc_;
}
const PuzzleDocument& TDigitForm::document() const {
    return *doc_;
}

void TDigitForm::SetTheme(const ThemeRecord& theme) {
    *theme_ = theme;
    canvas_->SetTheme(*theme_);
    LoadAreaPictures(ctx_);
    backgroundsValid_ = false;
    RedrawAll();
}

const ThemeRecord& TDigitForm::theme() const {
    return *theme_;
}

QString TDigitForm::caption() const {
    const std::string& path = doc_->filePath.empty() ? doc_->record.name : doc_->filePath;
    return QFileInfo(QString::fromStdString(path)).completeBaseName();
}

QWidget* TDigitForm::areaBox(int which) const {
    return which == 0 ? static_cast<QWidget*>(gridBox_) : which == 1 ? rowBox_ : columnBox_;
}

// A size change redraws nothing at once: each area remembers what it has not drawn for the new
// size, and draws a part when the window shows it. A large puzzle zoomed in is many times the
// screen, and only the screen's worth is ever drawn.
void TDigitForm::RedrawAll() {
    if (suppressed_) return;
    if (!LayoutAreas(ctx_)) return; // a size that cannot be laid out keeps the previous picture
    const ViewLayout& l = ctx_.layout;
    const bool sameSize = builtWidth_ == l.width && builtHeight_ == l.height &&
                          builtRowDepth_ == l.rowDepth && builtColumnDepth_ == l.columnDepth &&
                          builtCell_ == l.metrics.cell;
    if (!backgroundsValid_ || !sameSize) {
        SizeAreaBackgrounds(ctx_);
        for (ViewArea area : {ViewArea::Main, ViewArea::Rows, ViewArea::Columns})
            backToBuild_[static_cast<std::size_t>(area)] = QRegion(AreaImage(area).rect());
        if (SharedBackground(ctx_)) {
            BuildAreaBackgrounds(ctx_);
            backToBuild_.fill(QRegion());
        }
        backgroundsValid_ = true;
        builtWidth_ = l.width;
        builtHeight_ = l.height;
        builtRowDepth_ = l.rowDepth;
        builtColumnDepth_ = l.columnDepth;
        builtCell_ = l.metrics.cell;
    }
    BuildCellImages(ctx_.cells, *theme_, l.metrics.cell);
    for (ViewArea area : {ViewArea::Main, ViewArea::Rows, ViewArea::Columns})
        toDraw_[static_cast<std::size_t>(area)] = QRegion(AreaImage(area).rect());
    PlaceAreas();
    gridBox_->update();
    rowBox_->update();
    columnBox_->update();
    SizeToPictureButtonClick();
}

void TDigitForm::RedrawClues() {
    if (suppressed_ || !ctx_.laidOut) return;
    // The step frame lies across the clues and the grid: both go together.
    if (ctx_.step.shown) {
        toDraw_[static_cast<std::size_t>(ViewArea::Main)] = QRegion(ctx_.main.rect());
        gridBox_->update();
    }
    toDraw_[static_cast<std::size_t>(ViewArea::Rows)] = QRegion(ctx_.rows.rect());
    toDraw_[static_cast<std::size_t>(ViewArea::Columns)] = QRegion(ctx_.columns.rect());
    rowBox_->update();
    columnBox_->update();
}

void TDigitForm::RedrawChangedCells(const CellGrid& previous) {
    if (suppressed_ || !ctx_.laidOut) return;
    const QRegion changed = ChangedCells(ctx_, previous);
    if (changed.isEmpty()) return;
    toDraw_[static_cast<std::size_t>(ViewArea::Main)] += changed;
    gridBox_->update(changed);
}

const QImage& TDigitForm::AreaImage(ViewArea area) const {
    return area == ViewArea::Main ? ctx_.main : area == ViewArea::Rows ? ctx_.rows : ctx_.columns;
}

void TDigitForm::DrawPending(ViewArea area, const QRect& shown) {
    // Whole tiles, so that scrolling a few pixels at a time does not draw thin strips.
    constexpr int kTile = 256;
    const auto tileFloor = [](int v) { return v / kTile * kTile; };
    const QRect tiles =
        QRect(QPoint(tileFloor(shown.left()), tileFloor(shown.top())),
              QPoint(tileFloor(shown.right()) + kTile - 1, tileFloor(shown.bottom()) + kTile - 1));
    const auto i = static_cast<std::size_t>(area);
    const QRegion todo = toDraw_[i] & tiles;
    if (todo.isEmpty()) return;
    // A handful of changed cells are drawn one by one, anything more as one rectangle.
    const std::vector<QRect> parts = todo.rectCount() <= 8 ? std::vector<QRect>(todo.begin(), todo.end())
                                                           : std::vector<QRect>{todo.boundingRect()};
    // A game's worker publishes the board and the marks under the game's lock; they are read under
    // it too.
    std::unique_lock<std::mutex> board;
    if (session_.gameLive()) board = std::unique_lock(session_.game().mutex);
    for (const QRect& part : parts) {
        const QRegion back = backToBuild_[i] & BackgroundReadBy(ctx_, area, part);
        if (!back.isEmpty()) {
            BuildAreaBackground(ctx_, area, back.boundingRect());
            backToBuild_[i] -= back.boundingRect();
        }
        DrawAreaPart(ctx_, area, part);
        toDraw_[i] -= part;
    }
}

void TDigitForm::DrawEverything() {
    for (ViewArea area : {ViewArea::Main, ViewArea::Rows, ViewArea::Columns})
        DrawPending(area, AreaImage(area).rect());
}

const DrawContext& TDigitForm::drawContext() const {
    // Whoever reads the bitmaps gets them whole, shown on screen or not.
    const_cast<TDigitForm*>(this)->DrawEverything();
    return ctx_;
}

void TDigitForm::PlaceAreas() {
    const ViewLayout& l = ctx_.layout;
    gridBox_->setGeometry(l.grid.x, l.grid.y, l.grid.width, l.grid.height);
    rowBox_->setGeometry(l.rowClues.x, l.rowClues.y, l.rowClues.width, l.rowClues.height);
    columnBox_->setGeometry(l.columnClues.x, l.columnClues.y, l.columnClues.width, l.columnClues.height);
    panel_->resize(l.panelWidth, l.panelHeight);
    panel_->setMask(QRegion(PanelOutline(l, 0)));
    CentrePanel();
}

void TDigitForm::CentrePanel() {
    if (!ctx_.laidOut) return;
    const ViewLayout& l = ctx_.layout;
    const QSize viewport = pole_->viewport()->size();
    const int framedW = l.panelWidth + 4 * kFrameBevel, framedH = l.panelHeight + 4 * kFrameBevel;
    canvas_->resize(std::max(viewport.width(), framedW), std::max(viewport.height(), framedH));
    panelOffset_ = QPoint(CentredPanelOffset(canvas_->width(), l.panelWidth),
                          CentredPanelOffset(canvas_->height(), l.panelHeight));
    panel_->move(panelOffset_);
    canvas_->update();
}

int TDigitForm::cellSize() const {
    return doc_->cellSize;
}

void TDigitForm::setCellSize(int size) {
    size = std::clamp(size, kMinCellSize, kMaxCellSize);
    if (size == doc_->cellSize) return;
    doc_->cellSize = static_cast<std::int16_t>(size);
    RedrawAll();
    emit CellSizeChanged(size);
}

int TDigitForm::fontReduction() const {
    return theme_->dxfont;
}

void TDigitForm::setFontReduction(int reduction) {
    reduction = std::clamp(reduction, -1, doc_->cellSize / 2);
    if (reduction == theme_->dxfont) return;
    theme_->dxfont = reduction;
    RedrawClues();
    emit FontReductionChanged(reduction);
}

void TDigitForm::setDrawingSuppressed(bool suppressed) {
    suppressed_ = suppressed;
}

void TDigitForm::ZoomPlusButtonClick() {
    if (doc_->cellSize < kMaxCellSize) setCellSize(ZoomedIn(doc_->cellSize));
}

void TDigitForm::ZoomMinusButtonClick() {
    if (doc_->cellSize >= kMinCellSize + 1) setCellSize(ZoomedOut(doc_->cellSize));
}

void TDigitForm::FontMinusButtonClick() {
    setFontReduction(FontReducedMore(theme_->dxfont, doc_->cellSize));
}

void TDigitForm::FontPlusButtonClick() {
    setFontReduction(FontReducedLess(theme_->dxfont));
}

void TDigitForm::SizeToPictureButtonClick() {
    if (!fitToPicture_ || !ctx_.laidOut) return;
    if (!IsActivePuzzleWindow()) {
        fitPending_ = true;
        return;
    }
    fitPending_ = false;
    FitNow();
}

void TDigitForm::FitNow() {
    const ViewLayout& l = ctx_.layout;
    // The client is the scroll box; the status strip below it comes on top.
    const QSize want =
        QSize(FittedClientExtent(l.panelWidth), FittedClientExtent(l.panelHeight)) + (size() - pole_->size());
    if (auto* holder = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        if (holder->isMinimized()) return;
        if (holder->isMaximized()) holder->showNormal();
        QSize framed = want + (holder->size() - size());
        // A picture larger than the work area gets a window as large as the area: the scroll
        // box scrolls the rest, and the title, the frame and the status stay in sight.
        if (QMdiArea* area = holder->mdiArea(); area && area->viewport()->width() > 100) {
            const QSize room = area->viewport()->size();
            framed = framed.boundedTo(room);
            QPoint at = holder->pos();
            at.setX(std::clamp(at.x(), 0, std::max(0, room.width() - framed.width())));
            at.setY(std::clamp(at.y(), 0, std::max(0, room.height() - framed.height())));
            holder->move(at);
        }
        holder->resize(framed);
    } else if (isWindow()) {
        resize(want);
    }
}

bool TDigitForm::IsActivePuzzleWindow() const {
    auto* holder = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (!holder || !holder->mdiArea()) return true; // a window of its own (a preview, a test)
    return holder->mdiArea()->activeSubWindow() == holder;
}

HitResult TDigitForm::HitTest(QPoint at) const {
    if (!ctx_.laidOut) return {};
    // A drawing drag follows the pointer off the picture to the nearest cell of its edge.
    const bool drawing = doc_->mode == ModePicture && session_.pointer().button == 0;
    return tg::HitTest(ctx_.layout, at.x(), at.y(), selectionMoving_ || drawing);
}

HitResult TDigitForm::HitTestCursor() const {
    return HitTest(panel_->mapFromGlobal(QCursor::pos()));
}

void TDigitForm::setStepFrame(const StepFrameState& frame) {
    ctx_.step = frame;
}
void TDigitForm::setClueMarks(const ClueMarkView& marks) {
    ctx_.marks = marks;
}
void TDigitForm::setShownClueTables(const ClueTable* rows, const ClueTable* columns) {
    ctx_.rowTable = rows;
    ctx_.columnTable = columns;
}

void TDigitForm::setEditFrame(bool shown, bool isRow, int line) {
    const EditFrame next{shown, isRow, line};
    if (next.shown == editFrame_.shown && next.isRow == editFrame_.isRow && next.line == editFrame_.line)
        return;
    editFrame_ = next;
    rowBox_->update();
    columnBox_->update();
}

QRect TDigitForm::editFrameRect() const {
    const ViewArea area = editFrame_.isRow ? ViewArea::Rows : ViewArea::Columns;
    const QRect frame = OverlayRect(area);
    if (frame.isEmpty()) return {};
    const QWidget* box = BoxOf(area);
    const QRect shown(pole_->viewport()->mapTo(this, QPoint(0, 0)), pole_->viewport()->size());
    return QRect(box->mapTo(this, frame.topLeft()), frame.size()).intersected(shown);
}

QRect TDigitForm::OverlayRect(ViewArea area) const {
    const ViewLayout& l = ctx_.layout;
    const GridMetrics& m = l.metrics;
    if (!ctx_.laidOut || !editFrame_.shown) return {};
    if (editFrame_.isRow != (area == ViewArea::Rows) || area == ViewArea::Main) return {};
    const int count = editFrame_.isRow ? l.height : l.width;
    if (editFrame_.line < 0 || editFrame_.line >= count) return {};
    // Across the whole area, one cell deep, reaching over the lines on either side.
    const int start = CellStart(m, editFrame_.line) - 2;
    const int extent = m.cell + 3;
    return editFrame_.isRow ? QRect(0, start, l.rowClues.width, extent)
                            : QRect(start, 0, extent, l.columnClues.height);
}

void TDigitForm::ShowMonitorFlag(const HitResult& cell, int flag) {
    if (!ctx_.laidOut || (cell.area != HitRowClues && cell.area != HitColumnClues) || flag < 1 || flag > 3)
        return;
    if (flags_.size() >= static_cast<std::size_t>(kMaxMonitorFlags)) return;
    const GridMetrics& m = ctx_.layout.metrics;
    const bool rows = cell.area == HitRowClues;
    const int x = rows ? ClueCellStart(m, cell.column) : CellStart(m, cell.column);
    const int y = rows ? CellStart(m, cell.row) : ClueCellStart(m, cell.row);
    // A square a little larger than the cell, moved up and to the left.
    const QRect square(x - 3, y - 3, m.cell + 5, m.cell + 5);
    const ViewArea area = rows ? ViewArea::Rows : ViewArea::Columns;
    flags_.push_back({area, square, flag});
    (rows ? rowBox_ : columnBox_)->update(square);
}

void TDigitForm::EraseMonitorFlags() {
    for (const MonitorFlagMark& f : flags_)
        (f.area == ViewArea::Rows ? rowBox_ : columnBox_)->update(f.rect);
    flags_.clear();
}

void TDigitForm::setPictureMarks(std::vector<PictureMarkAt> marks) {
    if (marks.empty() && marks_.empty()) return;
    const GridMetrics& m = ctx_.layout.metrics;
    QRegion touched;
    for (const std::vector<PictureMarkAt>* list : {&marks_, &marks})
        for (const PictureMarkAt& at : *list)
            touched += QRect(CellStart(m, at.column), CellStart(m, at.row), m.cell, m.cell);
    marks_ = std::move(marks);
    gridBox_->update(touched);
}

QWidget* TDigitForm::BoxOf(ViewArea area) const {
    return area == ViewArea::Main ? gridBox_ : area == ViewArea::Rows ? rowBox_ : columnBox_;
}

void TDigitForm::AddGameAids(const std::vector<AidMark>& marks) {
    if (!ctx_.laidOut) return;
    const GridMetrics& m = ctx_.layout.metrics;
    for (const AidMark& mark : marks) {
        if (aids_.size() >= static_cast<std::size_t>(kMaxAidPictures)) break;
        aids_.push_back(mark);
        BoxOf(mark.area)->update(AidRect(m, mark).adjusted(-2, -2, 2, 2));
    }
}

void TDigitForm::ClearGameAids() {
    if (aids_.empty()) return;
    const GridMetrics& m = ctx_.layout.metrics;
    for (const AidMark& mark : aids_)
        BoxOf(mark.area)->update(AidRect(m, mark).adjusted(-2, -2, 2, 2));
    aids_.clear();
}

void TDigitForm::setBusyCursor(bool busy) {
    if (busy)
        gridBox_->setCursor(Qt::BusyCursor);
    else
        gridBox_->unsetCursor();
}

void TDigitForm::PaintOverlay(ViewArea area, QPainter& p) const {
    if (area == ViewArea::Main && !marks_.empty() && ctx_.laidOut) {
        // A disc when the picture as drawn is solved by logic, a bar when it is not; green where the
        // change keeps it solved, yellow where it does not.
        const GridMetrics& m = ctx_.layout.metrics;
        const int a = m.cell / 2, e = m.cell >= 13 ? 1 : 0;
        p.setRenderHint(QPainter::Antialiasing);
        for (const PictureMarkAt& at : marks_) {
            const bool logic = at.mark == PictureMark::LogicDisc || at.mark == PictureMark::LogicBar;
            const bool disc = at.mark == PictureMark::LogicDisc || at.mark == PictureMark::NotDisc;
            p.setPen(QPen(logic ? QColor(0, 128, 0) : QColor(128, 0, 0), 1));
            p.setBrush(logic ? QColor(0, 255, 0) : QColor(255, 255, 0));
            const QPoint cell(CellStart(m, at.column), CellStart(m, at.row));
            if (disc)
                p.drawEllipse(QRect(cell + QPoint(a - 2, a - 2), cell + QPoint(a + 1 + e, a + 1 + e)));
            else
                p.drawRect(QRect(cell + QPoint(a - 3, a - 1), cell + QPoint(a + 3, a + 1)));
        }
        p.setRenderHint(QPainter::Antialiasing, false);
    }
    if (const QRect frame = OverlayRect(area); !frame.isNull()) {
        p.setPen(QPen(QColor(220, 30, 30), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(frame.adjusted(1, 1, -1, -1));
    }
    if (ctx_.laidOut)
        for (const AidMark& mark : aids_)
            if (mark.area == area) PaintAid(p, ctx_.layout.metrics, mark);
    for (const MonitorFlagMark& f : flags_) {
        if (f.area != area) continue;
        // A pennant on a pole in the square's upper right part: green, red or grey.
        const QColor colour = f.flag == 1   ? QColor(30, 160, 60)
                              : f.flag == 2 ? QColor(215, 50, 40)
                                            : QColor(120, 120, 120);
        const QRect r = f.rect;
        const int size = std::max(5, r.width() / 2);
        const int poleX = r.right() - size;
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(40, 40, 40), 1));
        p.drawLine(poleX, r.top(), poleX, r.top() + size + size / 2);
        QPolygon pennant;
        pennant << QPoint(poleX + 1, r.top()) << QPoint(r.right(), r.top() + size / 3)
                << QPoint(poleX + 1, r.top() + 2 * size / 3);
        p.setBrush(colour);
        p.drawPolygon(pennant);
        p.setRenderHint(QPainter::Antialiasing, false);
    }
}

void TDigitForm::setStatus(const QString& text, StatusPicture picture) {
    statusLabel_->setText(text);
    emit StatusChanged(text);
    statusPicture_ = picture;
    QStyle::StandardPixmap icon{};
    switch (picture) {
    case StatusPicture::None:
        statusIcon_->clear();
        return;
    case StatusPicture::Running:
    case StatusPicture::Search:
        icon = QStyle::SP_BrowserReload;
        break;
    case StatusPicture::Solved:
        icon = QStyle::SP_DialogApplyButton;
        break;
    case StatusPicture::Unsolved:
        icon = QStyle::SP_MessageBoxWarning;
        break;
    case StatusPicture::Error:
        icon = QStyle::SP_MessageBoxCritical;
        break;
    case StatusPicture::Stopped:
        icon = QStyle::SP_BrowserStop;
        break;
    case StatusPicture::Step:
        icon = QStyle::SP_MediaSeekForward;
        break;
    }
    statusIcon_->setPixmap(style()->standardIcon(icon).pixmap(16, 16));
}

QString TDigitForm::statusText() const {
    return statusLabel_->text();
}

void TDigitForm::setStepLabel(const QString& text, bool bold) {
    stepLabel_->setText(text);
    QFont font = stepLabel_->font();
    font.setBold(bold);
    stepLabel_->setFont(font);
}

QString TDigitForm::stepLabel() const {
    return stepLabel_->text();
}

void TDigitForm::setVariantBrowser(bool shown, const QString& label) {
    variantLabel_->setText(label);
    variantBox_->setVisible(shown);
}

bool TDigitForm::variantBrowserShown() const {
    return !variantBox_->isHidden();
}

QString TDigitForm::variantLabel() const {
    return variantLabel_->text();
}

void TDigitForm::setStepCursor(bool on) {
    if (on)
        gridBox_->setCursor(Qt::PointingHandCursor);
    else
        gridBox_->unsetCursor();
}

QImage TDigitForm::PanelImage() const {
    const ViewLayout& l = ctx_.layout;
    return tg::PanelImage(drawContext(),
                          WindowBackground(*theme_, false, QSize(l.rowClues.width, l.columnClues.height)));
}

void TDigitForm::PanelMouseMove(QPoint at) {
    if (!IsActivePuzzleWindow()) return;
    Forward(session_.Input(SessionInput::Move(HitTest(at))));
}

void TDigitForm::PanelMouseDown(QPoint at, Qt::MouseButton button) {
    if (!IsActivePuzzleWindow()) return;
    const int index = ButtonIndex(button);
    int edge = EdgeNone;
    if (index == 0) {
        pressPosition_ = at;
        edge = tg::EdgeZoneAt(ctx_.layout, at.x(), at.y());
    }
    Forward(session_.Input(SessionInput::Press(HitTest(at), index, edge)));
}

void TDigitForm::PanelMouseUp(QPoint at, Qt::MouseButton) {
    if (!IsActivePuzzleWindow()) return;
    Forward(session_.Input(SessionInput::Release(HitTest(at), session_.pointer().button)));
}

void TDigitForm::keyPressEvent(QKeyEvent* event) {
    key_ = event->key();
    keyModifiers_ = event->modifiers();
    const SessionInput::Key key = event->key() == Qt::Key_Escape ? SessionInput::Key::Escape
                                  : event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter
                                      ? SessionInput::Key::Enter
                                      : SessionInput::Key::Other;
    const SessionOutcome out =
        session_.Input(SessionInput::KeyPress(key, event->modifiers().testFlag(Qt::ShiftModifier)));
    if (out.commandCount > 0 && out.commands[0].kind == CommandKind::CloseWindow) {
        CloseWindow();
        if (qobject_cast<QMdiSubWindow*>(parentWidget())) event->ignore(); // the holder closes the window
        return;
    }
    Forward(out);
    if (out.consumed) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TDigitForm::Forward(const SessionOutcome& out) {
    for (int i = 0; i < out.commandCount; ++i) {
        const Command& c = out.commands[static_cast<std::size_t>(i)];
        switch (c.kind) {
        case CommandKind::Logic:
            emit LogicRequested(false);
            break;
        case CommandKind::Full:
            emit LogicRequested(true);
            break;
        case CommandKind::StopOrClear:
            emit StopRunRequested();
            break;
        case CommandKind::StepForward:
            emit StepForwardRequested();
            break;
        case CommandKind::StepBack:
            emit StepBackRequested();
            break;
        case CommandKind::StopStepRepeat:
            emit StepRepeatStopped();
            break;
        case CommandKind::NextVariant:
            emit NextVariantRequested();
            break;
        case CommandKind::PreviousVariant:
            emit PreviousVariantRequested();
            break;
        case CommandKind::KeepBuildResult:
            emit BuildResultKept();
            break;
        case CommandKind::PictureStroke:
            emit PictureStroke(c.phase, c.hit, c.button);
            break;
        case CommandKind::GamePress:
            emit GamePress(c.hit, c.button);
            break;
        case CommandKind::GameMove:
            emit GameMove(c.hit);
            break;
        case CommandKind::GameRelease:
            emit GameRelease();
            break;
        case CommandKind::WakeTableMonitor:
            emit TableMonitorWake();
            break;
        case CommandKind::WakePictureMonitor:
            emit PictureMonitorWake();
            break;
        case CommandKind::WakeGameWorker:
            emit GameWorkerWake();
            break;
        case CommandKind::ShowPointerPosition: {
            const QString where = QStringLiteral("X %1 : Y %2").arg(c.hit.column + 1).arg(c.hit.row + 1);
            setStatus(where);
            emit StatusText(where);
            break;
        }
        case CommandKind::CloseWindow:
            CloseWindow();
            break;
        case CommandKind::ClueClick:
            emit ClueClicked(c.hit);
            break;
        case CommandKind::None:
        case CommandKind::ShowEditor:
        case CommandKind::CloseEditor:
        case CommandKind::Undo:
        case CommandKind::Redo:
        case CommandKind::ToTable:
        case CommandKind::ToPicture:
        case CommandKind::PictureTool:
        case CommandKind::PicturePen:
        case CommandKind::PictureTurn:
        case CommandKind::PictureMirrorLeftRight:
        case CommandKind::PictureMirrorTopDown:
        case CommandKind::PictureNegative:
        case CommandKind::PictureClear:
        case CommandKind::Build:
        case CommandKind::ToNumbers:
        case CommandKind::ToGame:
        case CommandKind::Steps:
        case CommandKind::RepeatStep:
            break;
        }
    }
}

void TDigitForm::keyReleaseEvent(QKeyEvent* event) {
    key_ = 0;
    keyModifiers_ = Qt::NoModifier;
    QWidget::keyReleaseEvent(event);
}

void TDigitForm::CloseWindow() {
    // Inside the frame the holder asks the close question when the key reaches it.
    if (!qobject_cast<QMdiSubWindow*>(parentWidget())) close();
}

bool TDigitForm::event(QEvent* event) {
    // A pointer that leaves the window is over no clue any more.
    if (event->type() == QEvent::Leave && IsActivePuzzleWindow())
        Forward(session_.Input(SessionInput::Move({})));
    if (event->type() == QEvent::Show) {
        // An inactive window remembers a fit until the frame activates it.
        auto* holder = qobject_cast<QMdiSubWindow*>(parentWidget());
        if (holder && holder->mdiArea())
            connect(holder->mdiArea(), &QMdiArea::subWindowActivated, this, &TDigitForm::SubWindowActivated,
                    Qt::UniqueConnection);
    }
    return QWidget::event(event);
}

void TDigitForm::SubWindowActivated(QMdiSubWindow* window) {
    if (fitPending_ && window && window == parentWidget()) SizeToPictureButtonClick();
}

bool TDigitForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == pole_->viewport() && event->type() == QEvent::Resize) CentrePanel();
    return QWidget::eventFilter(watched, event);
}

} // namespace tg
