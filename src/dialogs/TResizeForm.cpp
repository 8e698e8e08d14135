/*
 * Runs a dialog that picks the new width and height of a puzzle. Without a usable picture only the
 * two size boxes show, and the sizes are kept in tableWidth_ and tableHeight_. With a picture, a
 * PictureSizer in sizer_ holds the frame, turn angle and stretch. FieldView draws that sizer and
 * drags its edges, and the form's buttons and angle box call the same sizer. Every change ends in
 * Refresh, which rewrites the boxes from width() and height(), updates the view and scrolls the
 * frame into sight. On close, done stores the visual switch in the sizer's settings file.
 */
#include "dialogs/TResizeForm.h"
#include "dialogs/SizeBox.h"

#include "edit/TunerRules.h"
#include "model/MessageNumbers.h"
#include "model/Settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

namespace tg {

namespace {

// Pixels on either side of an edge; a press inside this band grabs that edge.
constexpr int kGrabPixels = 6;   // how near an edge a press grabs it
constexpr int kMaxZoom = 1600;   // per cent
// From the starting 1000, zoom out goes 800, 600, 400 and then stops.
constexpr int kMinZoomOut = 400; // zoom out stops once it is no longer above this
// Added or taken per click, up to kMaxZoom: from 800 zoom in goes 1000, 1200, 1400, 1600.
constexpr int kZoomStep = 200;

QPushButton* Button(QWidget* parent, const char* name, const QString& caption, const QString& hint = {}) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    if (!hint.isEmpty()) button->setToolTip(hint);
    // With auto-default off, a button that takes the focus does not become the default, so Enter
    // in a box does not press it.
    button->setAutoDefault(false);
    return button;
}

} // namespace

// The working field, zoomed, with the picture's cells, the cell grid and the frame of the new
// puzzle. Pressing near the frame grabs its edges; dragging moves them by whole cells.
class TResizeForm::FieldView : public QWidget {
  public:
    explicit FieldView(TResizeForm* form) : QWidget(form), form_(form) {
        setObjectName(QStringLiteral("field"));
        // Mouse tracking delivers moves with no button held, so the cursor can change shape over
        // the frame's edges.
        setMouseTracking(true);
    }
    QSize sizeHint() const override {
        // A square of kField cells at the form's current pixels per cell, so changing the zoom
        // changes this size.
        return {PictureSizer::kField * form_->cellPixels(), PictureSizer::kField * form_->cellPixels()};
    }
    QRect FrameRect() const {
        const PictureSizer& s = form_->sizer();
        const int cell = form_->cellPixels();
        // The sizer's frame, given in cells, converted to widget pixels.
        return {s.X() * cell, s.Y() * cell, s.Width() * cell, s.Height() * cell};
    }
    // The edges (PictureSizer::Edge) a press at `at` would grab.
    int EdgesAt(QPoint at) const {
        // Presses outside the frame grown by kGrabPixels grab nothing.
        const QRect r = FrameRect().adjusted(-kGrabPixels, -kGrabPixels, kGrabPixels, kGrabPixels);
        if (!r.contains(at)) return 0;
        const QRect f = FrameRect();
        int edges = 0;
        // Left wins when a narrow frame puts a press within reach of both sides; right+1 is the
        // pixel just past the frame, since QRect::right() is left+width-1.
        if (std::abs(at.x() - f.left()) <= kGrabPixels)
            edges |= PictureSizer::EdgeLeft;
        else if (std::abs(at.x() - (f.right() + 1)) <= kGrabPixels)
            edges |= PictureSizer::EdgeRight;
        // Top and bottom are tested separately from left and right, so a press near a corner grabs
        // two edges.
        if (std::abs(at.y() - f.top()) <= kGrabPixels)
            edges |= PictureSizer::EdgeTop;
        else if (std::abs(at.y() - (f.bottom() + 1)) <= kGrabPixels)
            edges |= PictureSizer::EdgeBottom;
        return edges;
    }

  protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter p(this);
        const QRect exposed = event->rect();
        p.fillRect(exposed, Qt::white);
        const PictureSizer& s = form_->sizer();
        const int cell = form_->cellPixels();
        // Only the cells touching the exposed rectangle are painted, clamped to the field's kField
        // by kField cells.
        const int c0 = std::max(exposed.left() / cell, 0),
                  c1 = std::min(exposed.right() / cell, PictureSizer::kField - 1);
        const int r0 = std::max(exposed.top() / cell, 0),
                  r1 = std::min(exposed.bottom() / cell, PictureSizer::kField - 1);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                if (s.FieldCell(r, c)) p.fillRect(c * cell, r * cell, cell, cell, Qt::black);
        p.setPen(QColor(0xD0, 0xD0, 0xD0));
        // Each loop runs one past the last cell to draw the closing line of the exposed area.
        for (int c = c0; c <= c1 + 1; ++c)
            p.drawLine(c * cell, r0 * cell, c * cell, (r1 + 1) * cell);
        for (int r = r0; r <= r1 + 1; ++r)
            p.drawLine(c0 * cell, r * cell, (c1 + 1) * cell, r * cell);
        // The picture's bounds are drawn dashed under the red frame, which is painted last so it
        // stays on top.
        p.setPen(QPen(QColor(0x33, 0x66, 0xCC), 1, Qt::DashLine));
        p.drawRect(s.PictureX() * cell, s.PictureY() * cell, s.PictureWidth() * cell,
                   s.PictureHeight() * cell);
        p.setPen(QPen(Qt::red, 2));
        p.drawRect(FrameRect());
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return;
        // A press away from the frame sets grabbed_ to 0, so later moves only update the cursor.
        grabbed_ = EdgesAt(event->position().toPoint());
        pressed_ = event->position().toPoint();
        movedX_ = movedY_ = 0;
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        const QPoint at = event->position().toPoint();
        if (!grabbed_) {
            ShowCursor(EdgesAt(at));
            return;
        }
        const int cell = form_->cellPixels();
        // Whole cells since the press, less those already applied: with cells of 10, a move from x
        // 100 to 125 gives 2, and a later 131 gives 1 more.
        const int dx = (at.x() - pressed_.x()) / cell - movedX_,
                  dy = (at.y() - pressed_.y()) / cell - movedY_;
        PictureSizer& s = form_->sizer();
        // Each way on its own, so that a corner that may not move one way still moves the other.
        const int across = grabbed_ & (PictureSizer::EdgeLeft | PictureSizer::EdgeRight);
        const int down = grabbed_ & (PictureSizer::EdgeTop | PictureSizer::EdgeBottom);
        bool moved = false;
        // A refused drag leaves movedX_ unchanged, so the same cells are tried again on the next
        // move.
        if (across && dx != 0 && s.Drag(across, dx, 0)) movedX_ += dx, moved = true;
        if (down && dy != 0 && s.Drag(down, 0, dy)) movedY_ += dy, moved = true;
        if (moved) form_->Refresh();
    }
    // Releasing any button ends the drag.
    void mouseReleaseEvent(QMouseEvent*) override { grabbed_ = 0; }

  private:
    void ShowCursor(int edges) {
        const bool across = edges & (PictureSizer::EdgeLeft | PictureSizer::EdgeRight);
        const bool down = edges & (PictureSizer::EdgeTop | PictureSizer::EdgeBottom);
        // Top-left or bottom-right corners take the falling diagonal cursor; the other two corners
        // take the rising one.
        const bool falling = (edges & PictureSizer::EdgeLeft && edges & PictureSizer::EdgeTop) ||
                             (edges & PictureSizer::EdgeRight && edges & PictureSizer::EdgeBottom);
        if (across && down)
            setCursor(falling ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor);
        else if (across)
            setCursor(Qt::SizeHorCursor);
        else if (down)
            setCursor(Qt::SizeVerCursor);
        else
            unsetCursor();
    }

    TResizeForm* form_;
    // Bit set of PictureSizer edges held since the press; 0 when none.
    int grabbed_ = 0;
    QPoint pressed_;
    // Cells already passed to Drag during this press, in each direction.
    int movedX_ = 0, movedY_ = 0;
};

TResizeForm::TResizeForm(ResizeSetup setup, QWidget* parent)
    : QDialog(parent), setup_(std::move(setup)), tableWidth_(setup_.width), tableHeight_(setup_.height) {
    setObjectName(QStringLiteral("TResizeForm"));
    setWindowTitle(Text(msg::kResizeTitle));

    horbox_ = SizeBox(this, "horbox", Text(msg::kSizeWidth), 10);
    verbox_ = SizeBox(this, "verbox", Text(msg::kSizeHeight), 10);
    visual_ = new QCheckBox(Text(msg::kResizeVisual), this);
    visual_->setObjectName(QStringLiteral("visual"));
    auto* sizes = new QHBoxLayout;
    sizes->addWidget(horbox_);
    sizes->addWidget(new QLabel(QStringLiteral("x"), this));
    sizes->addWidget(verbox_);
    sizes->addSpacing(12);
    sizes->addWidget(visual_);
    sizes->addStretch(1);

    tools_ = new QWidget(this);
    stretch_ = new QCheckBox(Text(msg::kResizeStretch), tools_);
    stretch_->setObjectName(QStringLiteral("stretch"));
    QPushButton* lef = Button(tools_, "lef", QStringLiteral("15'"), Text(msg::kTurnLeft));
    QPushButton* rig = Button(tools_, "rig", QStringLiteral("15'"), Text(msg::kTurnRight));
    edangle_ = new QLineEdit(QStringLiteral("0"), tools_);
    edangle_->setObjectName(QStringLiteral("edangle"));
    edangle_->setMaximumWidth(48);
    fit_ = Button(tools_, "fit", Text(msg::kFitToPicture));
    QPushButton* zoomin = Button(tools_, "zoomin", QStringLiteral("+"));
    QPushButton* zoomout = Button(tools_, "zoomout", QStringLiteral("-"));
    QPushButton* reset = Button(tools_, "reset", QStringLiteral("rs"));
    aspx_ = new QLabel(QStringLiteral("0"), tools_);
    aspx_->setObjectName(QStringLiteral("aspx"));
    aspy_ = new QLabel(QStringLiteral("0"), tools_);
    aspy_->setObjectName(QStringLiteral("aspy"));
    for (QLabel* label : {aspx_, aspy_}) {
        label->setToolTip(Text(msg::kStretchDifference));
        label->setMinimumWidth(28);
    }
    for (QPushButton* small : {lef, rig, zoomin, zoomout, reset})
        small->setMaximumWidth(36);
    auto* toolRow = new QHBoxLayout(tools_);
    toolRow->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : std::initializer_list<QWidget*>{stretch_, lef, rig, edangle_, fit_, zoomin, zoomout,
                                                      reset, aspx_, aspy_})
        toolRow->addWidget(w);
    toolRow->addStretch(1);

    area_ = new QScrollArea(this);
    area_->setMinimumSize(420, 320);

    QPushButton* ok = Button(this, "ok", QStringLiteral("Apply"));
    QPushButton* cansel = Button(this, "cansel", Text(msg::kCancel));
    QPushButton* sendnew = Button(this, "sendnew", QStringLiteral("New"), Text(msg::kSendNewHint));
    ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(sendnew);
    buttons->addWidget(ok);
    buttons->addWidget(cansel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(sizes);
    layout->addWidget(tools_);
    layout->addWidget(area_, 1);
    layout->addLayout(buttons);

    connect(horbox_->lineEdit(), &QLineEdit::editingFinished, this, &TResizeForm::WidthEntered);
    connect(verbox_->lineEdit(), &QLineEdit::editingFinished, this, &TResizeForm::HeightEntered);
    connect(horbox_, &QComboBox::activated, this, &TResizeForm::WidthEntered);
    connect(verbox_, &QComboBox::activated, this, &TResizeForm::HeightEntered);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cansel, &QPushButton::clicked, this, &QDialog::reject);

    // Without a picture or with an empty start size, the dialog keeps only the size boxes: no
    // sizer is made, and view_ and the tool slots are never set up.
    if (!setup_.picture || setup_.start.width < 1 || setup_.start.height < 1) {
        visual_->hide();
        tools_->hide();
        area_->hide();
        sendnew->hide();
        Refresh();
        return;
    }

    sizer_.emplace(setup_.start);
    // Larger puzzles, above 800 cells, start zoomed at 800 instead of 1000.
    zoom_ = setup_.width * setup_.height > 800 ? 800 : 1000;
    view_ = new FieldView(this);
    area_->setWidget(view_);
    view_->resize(view_->sizeHint());
    SettingsFile sizerIni(setup_.sizerIni);
    // The visual switch is on only when the file loads and holds it set.
    visual_->setChecked(sizerIni.Load() && ReadSizerVisual(sizerIni.Content()));

    // Connected after the stored state is set, so ShowVisual is called once by hand below.
    connect(visual_, &QCheckBox::toggled, this, &TResizeForm::ShowVisual);
    connect(stretch_, &QCheckBox::toggled, this, [this](bool on) { sizer_->SetStretch(on); });
    connect(lef, &QPushButton::clicked, this, [this] { Turn(1); });
    connect(rig, &QPushButton::clicked, this, [this] { Turn(-1); });
    connect(edangle_, &QLineEdit::editingFinished, this, &TResizeForm::AngleEntered);
    connect(fit_, &QPushButton::clicked, this, [this] {
        sizer_->Fit();
        Refresh();
    });
    connect(zoomin, &QPushButton::clicked, this, [this] { Zoom(1); });
    connect(zoomout, &QPushButton::clicked, this, [this] { Zoom(-1); });
    connect(reset, &QPushButton::clicked, this, [this] {
        sizer_->Reset();
        edangle_->setText(QStringLiteral("0"));
        Refresh();
    });
    connect(sendnew, &QPushButton::clicked, this, [this] {
        std::unique_ptr<PuzzleRecord> record = sizer_->NewRecord(setup_.caption.toStdString());
        // NewRecord returns no record when the sizes cannot form a puzzle; the user is warned and
        // nothing is sent.
        if (!record) {
            setup_.dialogs.message(this, {QMessageBox::Warning, windowTitle(),
                                          QString::fromUtf8(kSizerSizeError.data(), kSizerSizeError.size())});
            return;
        }
        if (setup_.sendNew) setup_.sendNew(std::move(record));
    });
    ShowVisual(visual_->isChecked());
    Refresh();
}

TResizeForm::~TResizeForm() {
    // The boxes lose the focus as the dialog goes, and would enter their text into it.
    for (QObject* sender :
         std::initializer_list<QObject*>{horbox_, verbox_, horbox_->lineEdit(), verbox_->lineEdit()})
        sender->disconnect(this);
    // edangle_ was built with the tools, so it is disconnected here as well.
    if (edangle_) edangle_->disconnect(this);
}

QWidget* TResizeForm::fieldView() const {
    return view_;
}

int TResizeForm::width() const {
    // In picture mode the sizer's frame is the answer, in either mode the value shown in the box.
    return sizer_ ? sizer_->Width() : tableWidth_;
}

int TResizeForm::height() const {
    return sizer_ ? sizer_->Height() : tableHeight_;
}

void TResizeForm::done(int result) {
    // Only the picture mode has the visual switch to store; done covers both accept and reject.
    if (sizer_) {
        SettingsFile sizerIni(setup_.sizerIni);
        const bool visual = visual_->isChecked();
        // The switch is a convenience: a settings folder that takes no file only forgets it.
        (void)sizerIni.Update([visual](KeyValueFile) { return WriteSizerVisual(visual); });
    }
    QDialog::done(result);
}

void TResizeForm::WidthEntered() {
    // The typed text is parsed with the current width passed along; Refresh then rewrites the box
    // from width(), so the text shown is always the size in use.
    const int typed = SizeBoxValue(horbox_->currentText().toStdString(), width());
    if (sizer_)
        sizer_->SetWidth(typed);
    else
        tableWidth_ = typed;
    Refresh();
}

void TResizeForm::HeightEntered() {
    const int typed = SizeBoxValue(verbox_->currentText().toStdString(), height());
    if (sizer_)
        sizer_->SetHeight(typed);
    else
        tableHeight_ = typed;
    Refresh();
}

void TResizeForm::AngleEntered() {
    // The sizer parses the typed angle; the box is rewritten with the angle it kept.
    sizer_->TypeAngle(edangle_->text().toStdString());
    edangle_->setText(QString::number(sizer_->Angle()));
    Refresh();
}

void TResizeForm::Turn(int step) {
    // Turn(1), from the button "lef", turns left and any other step turns right; the box then
    // shows the sizer's resulting angle.
    if (step > 0)
        sizer_->TurnLeft();
    else
        sizer_->TurnRight();
    edangle_->setText(QString::number(sizer_->Angle()));
    Refresh();
}

void TResizeForm::Zoom(int step) {
    if (step > 0 && zoom_ < kMaxZoom) zoom_ = std::min(zoom_ + kZoomStep, kMaxZoom);
    // Zoom out steps down only while zoom_ is above kMinZoomOut, so from 1000 it stops at 400.
    if (step < 0 && zoom_ > kMinZoomOut) zoom_ -= kZoomStep;
    // sizeHint depends on the zoom, so the view is resized to it before the refresh.
    view_->resize(view_->sizeHint());
    Refresh();
}

void TResizeForm::ShowVisual(bool on) {
    tools_->setVisible(on);
    area_->setVisible(on);
    // Lets the dialog shrink or grow to fit when the tools and the field are hidden or shown.
    adjustSize();
}

QString TResizeForm::Text(int number) const {
    // With no message callback, the number itself is the text.
    return setup_.message ? setup_.message(number) : QString::number(number);
}

void TResizeForm::Refresh() {
    horbox_->setEditText(QString::number(width()));
    verbox_->setEditText(QString::number(height()));
    // Without a sizer, only the boxes need updating.
    if (!sizer_) return;
    fit_->setEnabled(sizer_->FitEnabled());
    aspx_->setText(QString::number(sizer_->StretchDifferenceX()));
    aspy_->setText(QString::number(sizer_->StretchDifferenceY()));
    view_->update();
    const QRect frame = view_->FrameRect();
    // Scrolls so the frame's centre shows with half its size plus 20 pixels of margin around it.
    area_->ensureVisible(frame.center().x(), frame.center().y(), frame.width() / 2 + 20,
                         frame.height() / 2 + 20);
}

} // namespace tg
