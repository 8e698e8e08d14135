/*
 * Shows a session's puzzle document as a widget: a scroll area holds a canvas, a masked panel on
 * it and three AreaBox children showing the grid and clue bitmaps of one DrawContext, with a
 * status strip below. Drawing is lazy. RedrawAll, RedrawClues and RedrawChangedCells record
 * pending regions in toDraw_ and backToBuild_ and request updates. DrawPending later builds the
 * needed background and draws the pending pixels within a shown rectangle, under the session's
 * board lock. Cell size and font reduction are clamped, stored and trigger redraws. With
 * fit-to-picture on, the holding MDI subwindow is resized to the panel, and the resize is deferred
 * until that subwindow is active.
 */
#include "view/TDigitForm.h"

#include "model/ThemeRecord.h"
#include "view/Backgrounds.h"
#include "view/DigitFormBoxes.h"

#include <QCursor>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegion>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <mutex>
#include <vector>

namespace tg {

// theme_ is held by unique_ptr and later replaced by assignment into the same object, so
// ctx_.theme stays valid for the widget's life.
TDigitForm::TDigitForm(PuzzleSession& session, QWidget* parent)
    : QWidget(parent), session_(session), doc_(&session_.document()),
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
    // Resizes of the viewport reach eventFilter, which recentres the panel.
    pole_->viewport()->installEventFilter(this);
    canvas_ = new ViewCanvas(this);
    pole_->setWidget(canvas_);
    panel_ = new QWidget(canvas_);
    panel_->setMouseTracking(true);
    // Each box shows one of ctx_'s bitmaps by pointer, so redrawing into ctx_ needs only an update
    // on the box.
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
    const auto arrow = [this](const char* name, Qt::ArrowType type, CommandKind command) {
        auto* button = new QToolButton(variantBox_);
        button->setObjectName(QLatin1String(name));
        button->setArrowType(type);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        // A button press does nothing until an input receiver has been set.
        connect(button, &QToolButton::clicked, this, [this, command] {
            if (input_) input_->Execute(Command{command});
        });
        return button;
    };
    QToolButton* previous = arrow("previousVariant", Qt::LeftArrow, CommandKind::PreviousVariant);
    variantLabel_ = new QLabel(variantBox_);
    variantLabel_->setObjectName(QStringLiteral("variantLabel"));
    variantLabel_->setMinimumWidth(28);
    variantLabel_->setAlignment(Qt::AlignCenter);
    QToolButton* next = arrow("nextVariant", Qt::RightArrow, CommandKind::NextVariant);
    browser->addWidget(previous);
    browser->addWidget(variantLabel_);
    browser->addWidget(next);
    variantBox_->hide();
    row->addWidget(variantBox_);
    // As high with the browser as without it, so that a window fitted to its picture stays so.
    strip->setFixedHeight(std::max(strip->sizeHint().height(), next->sizeHint().height() + 2));
    layout->addWidget(strip);
    // This draws nothing yet: it lays out, marks every area pending and places the boxes.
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
    // New theme colours and pictures invalidate every background, whatever the size.
    backgroundsValid_ = false;
    RedrawAll();
}

const ThemeRecord& TDigitForm::theme() const {
    return *theme_;
}

QString TDigitForm::caption() const {
    const std::string& path = doc_->filePath.empty() ? doc_->record.name : doc_->filePath;
    // completeBaseName drops the directory and the last suffix only. For example, "dir/a.b.txt"
    // gives "a.b".
    return QFileInfo(QString::fromStdString(path)).completeBaseName();
}

QWidget* TDigitForm::areaBox(int which) const {
    // 0 is the grid, 1 the row clues, and any other value the column clues.
    return which == 0 ? static_cast<QWidget*>(gridBox_) : which == 1 ? rowBox_ : columnBox_;
}

// A size change redraws nothing at once: each area remembers what it has not drawn for the new
// size, and draws a part when the window shows it. A large puzzle zoomed in is many times the
// screen, and only the screen's worth is ever drawn.
void TDigitForm::RedrawAll() {
    if (suppressed_) return;
    if (!LayoutAreas(ctx_)) return; // a size that cannot be laid out keeps the previous picture
    const ViewLayout& l = ctx_.layout;
    // The backgrounds depend on grid size, both clue depths and cell size, so a change in any of
    // these means building them again.
    const bool sameSize = builtWidth_ == l.width && builtHeight_ == l.height &&
                          builtRowDepth_ == l.rowDepth && builtColumnDepth_ == l.columnDepth &&
                          builtCell_ == l.metrics.cell;
    if (!backgroundsValid_ || !sameSize) {
        SizeAreaBackgrounds(ctx_);
        for (ViewArea area : {ViewArea::Main, ViewArea::Rows, ViewArea::Columns})
            backToBuild_[static_cast<std::size_t>(area)] = QRegion(AreaImage(area).rect());
        if (SharedBackground(ctx_)) {
            // A shared picture cannot be built in parts, so it is painted whole now and nothing is
            // left pending.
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
    // Every pixel of every area becomes pending, and only the parts that are shown get drawn.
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
        // A shown step frame crosses into the grid, so the whole grid is pending too.
        toDraw_[static_cast<std::size_t>(ViewArea::Main)] = QRegion(ctx_.main.rect());
        gridBox_->update();
    }
    toDraw_[static_cast<std::size_t>(ViewArea::Rows)] = QRegion(ctx_.rows.rect());
    toDraw_[static_cast<std::size_t>(ViewArea::Columns)] = QRegion(ctx_.columns.rect());
    rowBox_->update();
    columnBox_->update();
}

// Only the changed cells' pixels become pending and are repainted, and nothing else of the grid is
// touched.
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
    // Rounding down to multiples of 256 widens the shown rectangle to whole tiles. For example, x
    // from 300 to 700 becomes 256 to 767.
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
    const std::unique_lock<std::mutex> board = session_.BoardLock();
    for (const QRect& part : parts) {
        // Background pixels that this part reads are built before DrawAreaPart copies from them.
        // The bounding rectangle is built and removed from the pending background region in one
        // step.
        const QRegion back = backToBuild_[i] & BackgroundReadBy(ctx_, area, part);
        if (!back.isEmpty()) {
            BuildAreaBackground(ctx_, area, back.boundingRect());
            backToBuild_[i] -= back.boundingRect();
        }
        DrawAreaPart(ctx_, area, part);
        // Drawn pixels leave the pending region, so showing the same place again draws nothing
        // new.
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
    // The mask cuts the panel to its outline, so parts outside it are neither painted nor clicked.
    panel_->setMask(QRegion(PanelOutline(l, 0)));
    CentrePanel();
}

void TDigitForm::CentrePanel() {
    if (!ctx_.laidOut) return;
    const ViewLayout& l = ctx_.layout;
    const QSize viewport = pole_->viewport()->size();
    const int framedW = l.panelWidth + 4 * kFrameBevel, framedH = l.panelHeight + 4 * kFrameBevel;
    // The canvas is at least the viewport's size, so scroll bars appear only when the panel plus
    // its frame bevels is larger than the viewport.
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
    // Sizes are clamped to the allowed range. An unchanged size returns before any redraw or
    // signal.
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
    // The reduction ranges from -1 to half the cell size, for example -1..10 at cell size 20. Only
    // the clue areas depend on it.
    reduction = std::clamp(reduction, -1, doc_->cellSize / 2);
    if (reduction == theme_->dxfont) return;
    theme_->dxfont = reduction;
    RedrawClues();
    emit FontReductionChanged(reduction);
}

void TDigitForm::setDrawingSuppressed(bool suppressed) {
    // Redraw requests made while this is set return at once and are not queued.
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
    // Fitting happens only when the option is on and a layout exists. An inactive subwindow
    // records a pending fit, and SubWindowActivated carries it out later.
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
        // A minimized holder is left alone, and a maximized one is restored first so the resize
        // can take effect.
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

void TDigitForm::setStatus(const QString& text, StatusPicture picture) {
    statusLabel_->setText(text);
    emit StatusChanged(text);
    statusPicture_ = picture;
    QStyle::StandardPixmap icon{};
    // None clears the icon and returns before any pixmap is set. Running and Search share one
    // icon.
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
    // isHidden reflects only the explicit hide, so the answer holds even before the window itself
    // is shown.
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
    // drawContext draws every pending pixel first, so the picture is complete even for parts never
    // shown on screen.
    return tg::PanelImage(drawContext(),
                          WindowBackground(*theme_, false, QSize(l.rowClues.width, l.columnClues.height)));
}

void TDigitForm::SubWindowActivated(QMdiSubWindow* window) {
    // Only the activation of this form's own holder completes a deferred fit.
    if (fitPending_ && window && window == parentWidget()) SizeToPictureButtonClick();
}

bool TDigitForm::eventFilter(QObject* watched, QEvent* event) {
    // The filter only observes events: it recentres the panel on viewport resizes and passes every
    // event on.
    if (watched == pole_->viewport() && event->type() == QEvent::Resize) CentrePanel();
    return QWidget::eventFilter(watched, event);
}

} // namespace tg
