#include "dialogs/TTunerForm.h"

#include "imaging/ImageColours.h"
#include "imaging/ImageFile.h"
#include "model/AtomicFile.h"
#include "model/MessageNumbers.h"
#include "model/Settings.h"

#include <QAction>
#include <QActionGroup>
#include <QBuffer>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QSlider>
#include <QSplitter>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tg {

namespace {

constexpr int kSelectedText = 525; // "selected:"
constexpr int kMinZoom = 25, kMaxZoom = 700;
constexpr int kButtonWidth = 16, kButtonHeight = 14, kPanelMargin = 12;
constexpr int kFlashTicks = 14; // seven times on and off
const char* const kTooLargeForColours = "For adding or deleting color, width and height must be less 120";

int NextZoom(int zoom, int direction) {
    if (direction > 0) return std::min(zoom < 100 ? zoom + 25 : zoom + 50, kMaxZoom);
    return std::max(zoom <= 100 ? zoom - 25 : zoom - 50, kMinZoom);
}

QComboBox* SideBox(QWidget* parent, const char* name, const QString& hint) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setToolTip(hint);
    box->setEditable(true);
    box->setCompleter(nullptr); // "5" stays 5: the list's "50" is not completed into the box
    box->setInsertPolicy(QComboBox::NoInsert);
    for (int side = 15; side <= 60; side += 5)
        box->addItem(QString::number(side));
    box->setMinimumContentsLength(4);
    return box;
}

struct LoadJob {
    QString path;
    QImage reduced;
    std::string why;
};

} // namespace

// The working image, zoomed, with the selection on it. A drag selects a new region; the frame of
// the selection runs like ants while the pointer is elsewhere.
class TTunerForm::SourceView : public QWidget {
  public:
    explicit SourceView(TTunerForm* form) : QWidget(form), form_(form) {
        setObjectName(QStringLiteral("sourceView"));
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    double Scale() const { return form_->zoom_ / 100.0; }
    void FitToImage() {
        const QSize size = form_->tuner_.HasImage() ? form_->tuner_.Reference().size() : QSize(1, 1);
        resize(static_cast<int>(size.width() * Scale()), static_cast<int>(size.height() * Scale()));
        update();
    }
    QRect OnScreen(PixelRegion r) const {
        const double s = Scale();
        return QRectF(r.x * s, r.y * s, r.width * s, r.height * s).toAlignedRect();
    }
    void March() {
        if (underMouse() || dragging_) return;
        ++dash_;
        const QRect r = OnScreen(form_->tuner_.Selection());
        update(QRegion(r.adjusted(-1, -1, 1, 1)).subtracted(QRegion(r.adjusted(2, 2, -2, -2))));
    }

  protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter p(this);
        const QRect exposed = event->rect();
        if (!form_->tuner_.HasImage()) {
            p.fillRect(exposed, palette().window());
            return;
        }
        const QImage& image = form_->tuner_.Working();
        const double s = Scale();
        const int x0 = std::max(static_cast<int>(exposed.left() / s), 0);
        const int y0 = std::max(static_cast<int>(exposed.top() / s), 0);
        const int x1 = std::min(static_cast<int>(std::ceil((exposed.right() + 1) / s)), image.width());
        const int y1 = std::min(static_cast<int>(std::ceil((exposed.bottom() + 1) / s)), image.height());
        p.fillRect(exposed, palette().window());
        // Only the exposed part is scaled: a photo at 700 % would not fit in memory whole.
        if (x1 > x0 && y1 > y0)
            p.drawImage(QRectF(x0 * s, y0 * s, (x1 - x0) * s, (y1 - y0) * s), image,
                        QRectF(x0, y0, x1 - x0, y1 - y0));
        const QRect frame = dragging_ ? OnScreen(band_) : OnScreen(form_->tuner_.Selection());
        QPen light(Qt::white, 1), dark(Qt::black, 1, Qt::DashLine);
        dark.setDashOffset(underMouse() ? 0 : dash_ % 8);
        p.setPen(light);
        p.drawRect(frame.adjusted(0, 0, -1, -1));
        p.setPen(dark);
        p.drawRect(frame.adjusted(0, 0, -1, -1));
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton || !form_->tuner_.HasImage()) return;
        start_ = Pixel(event->position());
        dragging_ = true;
        band_ = {start_.x(), start_.y(), 1, 1};
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (!dragging_) return;
        const QPoint at = Pixel(event->position());
        band_ = {std::min(at.x(), start_.x()), std::min(at.y(), start_.y()),
                 std::abs(at.x() - start_.x()) + 1, std::abs(at.y() - start_.y()) + 1};
        form_->selected_->setText(form_->setup_.message(kSelectedText) +
                                  QStringLiteral(" %1 x %2").arg(band_.width).arg(band_.height));
        update();
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (!dragging_ || event->button() != Qt::LeftButton) return;
        dragging_ = false;
        // A click without a drag keeps the selection: one pixel is never what was meant.
        if (band_.width > 1 || band_.height > 1) form_->SelectRegion(band_);
        update();
    }

  private:
    QPoint Pixel(QPointF at) const {
        const QSize size = form_->tuner_.Reference().size();
        return {std::clamp(static_cast<int>(at.x() / Scale()), 0, size.width() - 1),
                std::clamp(static_cast<int>(at.y() / Scale()), 0, size.height() - 1)};
    }

    TTunerForm* form_;
    bool dragging_ = false;
    QPoint start_;
    PixelRegion band_;
    int dash_ = 0;
};

// The result or the colour view: one image of W x H cells, each cell a square of the form's cell
// scale, centred in the view, with the cell grid when asked. The colour view takes clicks and
// previews the colour under the pointer.
class TTunerForm::CellView : public QWidget {
  public:
    CellView(TTunerForm* form, bool colours) : QWidget(form), form_(form), colours_(colours) {
        setObjectName(colours ? QStringLiteral("colourView") : QStringLiteral("resultView"));
        setMouseTracking(colours);
    }
    void Show(QImage image) {
        image_ = std::move(image);
        Resize();
    }
    void Resize() {
        const double s = form_->CellScale();
        setMinimumSize(static_cast<int>(image_.width() * s), static_cast<int>(image_.height() * s));
        update();
    }
    QRectF Placed() const {
        const double s = form_->CellScale();
        const double w = image_.width() * s, h = image_.height() * s;
        return {(width() - w) / 2, (height() - h) / 2, w, h};
    }
    // The cell under a point of the view, or (-1, -1).
    QPoint CellAt(QPointF at) const {
        const QRectF r = Placed();
        if (image_.isNull() || !r.contains(at)) return {-1, -1};
        const double s = form_->CellScale();
        return {std::min(static_cast<int>((at.x() - r.x()) / s), image_.width() - 1),
                std::min(static_cast<int>((at.y() - r.y()) / s), image_.height() - 1)};
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        if (image_.isNull()) return;
        const QRectF r = Placed();
        p.drawImage(r, image_);
        const double s = form_->CellScale();
        if (!form_->greed_->isChecked() || s < 4) return;
        p.setPen(QColor(0x80, 0x80, 0x80));
        for (int c = 0; c <= image_.width(); ++c)
            p.drawLine(QPointF(r.x() + c * s, r.y()), QPointF(r.x() + c * s, r.bottom()));
        for (int row = 0; row <= image_.height(); ++row)
            p.drawLine(QPointF(r.x(), r.y() + row * s), QPointF(r.right(), r.y() + row * s));
    }
    void mousePressEvent(QMouseEvent* event) override {
        const QPoint cell = CellAt(event->position());
        if (colours_ && event->button() == Qt::LeftButton && cell.x() >= 0)
            form_->CellClick(cell.y(), cell.x());
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (!colours_) return;
        const QPoint cell = CellAt(event->position());
        if (cell == hovered_) return;
        hovered_ = cell;
        form_->HoverColour(cell.x() >= 0 ? std::optional<QRgb>(image_.pixel(cell)) : std::nullopt);
    }
    void leaveEvent(QEvent*) override {
        if (!colours_ || hovered_.x() < 0) return;
        hovered_ = {-1, -1};
        form_->HoverColour(std::nullopt);
    }

  private:
    TTunerForm* form_;
    bool colours_;
    QImage image_;
    QPoint hovered_{-1, -1};
};

// One of the two colour lists: a button per colour, stacked in columns.
class TTunerForm::ColourPanel : public QWidget {
  public:
    ColourPanel(TTunerForm* form, bool black) : QWidget(form), form_(form), black_(black) {
        setObjectName(black ? QStringLiteral("butpanel") : QStringLiteral("abutpanel"));
        setToolTip(black ? QStringLiteral("Delete color") : QStringLiteral("Add color"));
        setMinimumSize(2 * kButtonWidth + 4, 4 * kButtonHeight + kPanelMargin);
        setAutoFillBackground(true);
        QPalette shade = palette();
        shade.setColor(QPalette::Window, black ? QColor(0x60, 0x60, 0x60) : QColor(0xF4, 0xF4, 0xF4));
        setPalette(shade);
    }
    void Show(const std::vector<QRgb>& colours) {
        for (QToolButton* button : buttons_)
            delete button;
        buttons_.clear();
        for (QRgb colour : colours) {
            auto* button = new ColourButton(this, colour);
            buttons_.push_back(button);
            button->show();
        }
        Place();
    }
    // The button of a colour shows what a click would do while the pointer is on it.
    void Caption(std::optional<QRgb> colour) {
        for (QToolButton* button : buttons_) {
            auto* b = static_cast<ColourButton*>(button);
            b->setText(colour && *colour == b->colour ? (black_ ? QStringLiteral(" X") : QStringLiteral(" +"))
                                                      : QString());
        }
    }
    int Count() const { return static_cast<int>(buttons_.size()); }
    QToolButton* Button(int i) const { return buttons_[static_cast<std::size_t>(i)]; }

  protected:
    void resizeEvent(QResizeEvent*) override { Place(); }

  private:
    class ColourButton : public QToolButton {
      public:
        ColourButton(ColourPanel* panel, QRgb c) : QToolButton(panel), colour(c), panel_(panel) {
            setFixedSize(kButtonWidth, kButtonHeight);
            setAutoRaise(false);
            const QColor shown(c);
            const QString text = CaptionIsBlack(shown.red(), shown.green(), shown.blue())
                                     ? QStringLiteral("black")
                                     : QStringLiteral("white");
            setStyleSheet(QStringLiteral("QToolButton { background: %1; color: %2; border: 1px solid gray; "
                                         "font-size: 8px; padding: 0; }")
                              .arg(shown.name(), text));
            setToolTip(shown.name());
            connect(this, &QToolButton::clicked, this, [this] { panel_->form_->ColourClick(colour); });
        }
        const QRgb colour;

      protected:
        void enterEvent(QEnterEvent* event) override {
            QToolButton::enterEvent(event);
            panel_->form_->HoverColour(colour);
        }
        void leaveEvent(QEvent* event) override {
            QToolButton::leaveEvent(event);
            panel_->form_->HoverColour(std::nullopt);
        }

      private:
        ColourPanel* panel_;
    };

    // Top to bottom, a new column when the next button would come within the margin of the bottom.
    void Place() {
        int x = 2, y = 2;
        for (QToolButton* button : buttons_) {
            if (y + kButtonHeight > height() - kPanelMargin && y > 2) {
                x += kButtonWidth;
                y = 2;
            }
            button->move(x, y);
            y += kButtonHeight;
        }
    }

    TTunerForm* form_;
    bool black_;
    std::vector<QToolButton*> buttons_;
};

TTunerForm::TTunerForm(TunerSetup setup, QWidget* parent)
    : QWidget(parent, Qt::Window), setup_(std::move(setup)) {
    setObjectName(QStringLiteral("TTunerForm"));
    setWindowTitle(QStringLiteral("Tuner"));
    setAttribute(Qt::WA_DeleteOnClose);
    if (!setup_.message) setup_.message = [](int number) { return QStringLiteral("#%1").arg(number); };
    Build();
    ReadLayout();
    timer_ = new QTimer(this);
    timer_->setInterval(50);
    connect(timer_, &QTimer::timeout, this, &TTunerForm::Tick);
    flashTimer_ = new QTimer(this);
    flashTimer_->setInterval(200);
    connect(flashTimer_, &QTimer::timeout, this, [this] {
        const bool on = flashes_ % 2 == 0;
        for (auto [box, flash] : {std::pair{hsidebox_, flashWidth_}, {vdownbox_, flashHeight_}})
            if (flash) on ? box->lineEdit()->selectAll() : box->lineEdit()->deselect();
        if (++flashes_ >= kFlashTicks) flashTimer_->stop();
    });
}

TTunerForm::~TTunerForm() {
    // Closing waits for a load under way; the thread is never cut short.
    if (loader_) loader_->wait();
    WriteLayout();
    // The boxes lose the focus as the window goes, and would enter their text into it.
    for (QObject* sender : std::initializer_list<QObject*>{hsidebox_, vdownbox_, hsidebox_->lineEdit(),
                                                           vdownbox_->lineEdit(), scale_, scalecolor_})
        sender->disconnect(this);
}

void TTunerForm::closeEvent(QCloseEvent* event) {
    timer_->stop();
    QWidget::closeEvent(event);
}

void TTunerForm::Build() {
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("tunerBar"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const auto add = [this, bar](const char* name, const QString& text, const QString& hint = {}) {
        QAction* a = bar->addAction(text);
        a->setObjectName(QLatin1String(name));
        if (!hint.isEmpty()) a->setToolTip(hint);
        return a;
    };
    QAction* open = add("openbutton", QStringLiteral("Open..."));
    accept_ = add("accept", QStringLiteral("Apply"));
    QAction* exit = add("exit", QStringLiteral("Close"));
    QAction* save = add("save", QStringLiteral("Save"));
    bar->addSeparator();
    greed_ = add("greed", QStringLiteral("#"), setup_.message(msg::kShowGrid));
    greed_->setCheckable(true);
    zoomin_ = add("zoomin", QStringLiteral("+"));
    zoomLabel_ = new QLabel(QStringLiteral("100%"), bar);
    zoomLabel_->setObjectName(QStringLiteral("zoomLabel"));
    zoomLabel_->setMinimumWidth(40);
    zoomLabel_->setAlignment(Qt::AlignCenter);
    bar->addWidget(zoomLabel_);
    zoomout_ = add("zoomout", QStringLiteral("-"));
    QAction* more = add("more", QStringLiteral("..."), setup_.message(msg::kAdjustImage));
    preview_ = add("preview", QStringLiteral("[ ]"), QStringLiteral("fit"));
    preview_->setCheckable(true);
    bar->addSeparator();
    mcopy_ = add("m_copy", QStringLiteral("1:1"), setup_.message(msg::kCopySelection));
    mfix_ = add("m_fix", QStringLiteral("fix"), setup_.message(msg::kFixSize));
    auto* modes = new QActionGroup(this);
    for (QAction* a : {mcopy_, mfix_}) {
        a->setCheckable(true);
        modes->addAction(a);
    }
    mcopy_->setChecked(true);
    // The size controls have a row of their own: with the commands they would not fit the
    // designed width.
    auto* sizeBar = new QToolBar(this);
    sizeBar->setObjectName(QStringLiteral("sizeBar"));
    hsidebox_ = SideBox(sizeBar, "hsidebox", setup_.message(msg::kSizeWidth));
    sizeBar->addWidget(hsidebox_);
    propbox_ = new QCheckBox(setup_.message(msg::kProportional), sizeBar);
    propbox_->setObjectName(QStringLiteral("propbox"));
    propbox_->setChecked(true);
    sizeBar->addWidget(propbox_);
    vdownbox_ = SideBox(sizeBar, "vdownbox", setup_.message(msg::kSizeHeight));
    sizeBar->addWidget(vdownbox_);
    selected_ = new QLabel(setup_.message(msg::kSelectedLabel), sizeBar);
    selected_->setObjectName(QStringLiteral("selected"));
    selected_->setMinimumWidth(120);
    sizeBar->addWidget(selected_);

    // The left panel: the two sliders over the two colour lists.
    dpanel_ = new QWidget(this);
    dpanel_->setObjectName(QStringLiteral("dpanel"));
    scalecolor_ = new QSlider(Qt::Vertical, dpanel_);
    scalecolor_->setObjectName(QStringLiteral("scalecolor"));
    scalecolor_->setToolTip(QStringLiteral("Color depth"));
    scalecolor_->setRange(kMinColourDepth, kMinColourDepth);
    scale_ = new QSlider(Qt::Vertical, dpanel_);
    scale_->setObjectName(QStringLiteral("scale"));
    scale_->setToolTip(QStringLiteral("Brightness"));
    scale_->setRange(kMinBrightness, kMaxBrightness);
    numcolor_ = new QLabel(QStringLiteral("0"), dpanel_);
    numcolor_->setObjectName(QStringLiteral("numcolor"));
    numcolor_->setToolTip(QStringLiteral("Number of colors"));
    numcolor_->setAlignment(Qt::AlignCenter);
    butpanel_ = new ColourPanel(this, true);
    abutpanel_ = new ColourPanel(this, false);
    auto* sliders = new QHBoxLayout;
    sliders->addWidget(scalecolor_);
    sliders->addWidget(scale_);
    auto* panels = new QHBoxLayout;
    panels->addWidget(butpanel_);
    panels->addWidget(abutpanel_);
    auto* left = new QVBoxLayout(dpanel_);
    left->setContentsMargins(2, 2, 2, 2);
    left->addWidget(numcolor_);
    left->addLayout(sliders, 1);
    left->addLayout(panels, 2);

    source_ = new SourceView(this);
    sourceArea_ = new QScrollArea(this);
    sourceArea_->setObjectName(QStringLiteral("sourceArea"));
    sourceArea_->setWidget(source_);
    sourceArea_->setAlignment(Qt::AlignCenter);
    result_ = new CellView(this, false);
    colours_ = new CellView(this, true);
    resultArea_ = new QScrollArea(this);
    colourArea_ = new QScrollArea(this);
    for (auto [area, view] : {std::pair{resultArea_, result_}, {colourArea_, colours_}}) {
        area->setWidget(view);
        area->setWidgetResizable(true);
    }
    auto* results = new QSplitter(Qt::Horizontal, this);
    results->addWidget(resultArea_);
    results->addWidget(colourArea_);
    down_ = new QSplitter(Qt::Vertical, this);
    down_->addWidget(sourceArea_);
    down_->addWidget(results);
    across_ = new QSplitter(Qt::Horizontal, this);
    across_->addWidget(dpanel_);
    across_->addWidget(down_);
    across_->setStretchFactor(1, 1);
    down_->setSizes({300, 200});
    across_->setSizes({110, 500});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(sizeBar);
    layout->addWidget(across_, 1);
    resize(611, 563);

    connect(open, &QAction::triggered, this, [this] {
        FileDialogRequest request;
        request.title = QStringLiteral("Tuner");
        request.folder = tuner_.HasImage() ? QFileInfo(path()).absolutePath() : QString();
        request.filter =
            QStringLiteral("Images (*.bmp *.jpg *.jpeg *.gif *.png *.tif *.tiff *.webp *.tga *.ico "
                           "*.pbm *.pgm *.ppm *.xpm);;All files (*)");
        if (const QString chosen = setup_.dialogs.file(this, request); !chosen.isEmpty()) OpenFile(chosen);
    });
    connect(accept_, &QAction::triggered, this, &TTunerForm::ApplyClick);
    connect(exit, &QAction::triggered, this, &QWidget::close);
    connect(save, &QAction::triggered, this, &TTunerForm::SaveClick);
    connect(greed_, &QAction::toggled, this, [this] {
        result_->update();
        colours_->update();
    });
    connect(zoomin_, &QAction::triggered, this, &TTunerForm::ZoomIn);
    connect(zoomout_, &QAction::triggered, this, &TTunerForm::ZoomOut);
    connect(more, &QAction::triggered, this, &TTunerForm::AdjustClick);
    connect(preview_, &QAction::toggled, this, [this] { ShowResult(); });
    connect(mcopy_, &QAction::triggered, this, [this] {
        tuner_.CopySelection();
        ShowAll();
    });
    connect(mfix_, &QAction::triggered, this, [this] {
        tuner_.SetFixedSize(tuner_.Size().width, tuner_.Size().height);
        ShowAll();
    });
    connect(propbox_, &QCheckBox::toggled, this, [this](bool on) { tuner_.SetProportional(on); });
    // Enter, the focus leaving a box, or a choice from its list apply the size in it. A box left
    // as the tuner last filled it (say after "1:1") changes nothing: the combo box reports such a
    // box as a choice from its list too when its text is one of the listed sizes.
    const auto changed = [](const QComboBox* box, int shown) {
        return box->lineEdit()->isModified() || box->currentText() != QString::number(shown);
    };
    const auto width = [this, changed] {
        if (changed(hsidebox_, tuner_.Size().width)) WidthEntered();
    };
    const auto height = [this, changed] {
        if (changed(vdownbox_, tuner_.Size().height)) HeightEntered();
    };
    connect(hsidebox_->lineEdit(), &QLineEdit::editingFinished, this, width);
    connect(vdownbox_->lineEdit(), &QLineEdit::editingFinished, this, height);
    connect(hsidebox_, &QComboBox::activated, this, width);
    connect(vdownbox_, &QComboBox::activated, this, height);
    connect(scale_, &QSlider::valueChanged, this, &TTunerForm::BrightnessMoved);
    connect(scalecolor_, &QSlider::valueChanged, this, &TTunerForm::DepthMoved);
    connect(scale_, &QSlider::sliderPressed, this, [this] { brightnessHeld_ = true; });
    connect(scalecolor_, &QSlider::sliderPressed, this, [this] { depthHeld_ = true; });
    connect(scale_, &QSlider::sliderReleased, this, &TTunerForm::SliderReleased);
    connect(scalecolor_, &QSlider::sliderReleased, this, &TTunerForm::SliderReleased);
}

void TTunerForm::ReadLayout() {
    SettingsFile file(setup_.tunerIni);
    if (!file.Load()) return;
    const TunerSettings s = ReadTunerSettings(file.Content());
    if (s.width && s.height && *s.width > 100 && *s.height > 100) resize(*s.width, *s.height);
    if (s.left && s.top) move(*s.left, *s.top);
    if (s.dpanel && *s.dpanel > 0) across_->setSizes({*s.dpanel, std::max(width() - *s.dpanel, 100)});
    if (s.final && *s.final > 0) down_->setSizes({std::max(height() - *s.final, 100), *s.final});
    if (s.scale && *s.scale > 0) scale_->setMinimumHeight(std::min(*s.scale, 2000));
}

// The layout keys join the folder the file already holds.
void TTunerForm::WriteLayout() {
    TunerSettings s;
    s.left = x();
    s.top = y();
    s.width = width();
    s.height = height();
    s.final = down_->sizes().value(1);
    s.dpanel = across_->sizes().value(0);
    s.scale = scale_->height();
    SettingsFile file(setup_.tunerIni);
    if (!file.Load()) return;
    // A settings folder that takes no file only forgets the layout.
    (void)file.Update([&s](KeyValueFile current) {
        WriteTunerLayout(s, current);
        return current;
    });
}

void TTunerForm::OpenFile(const QString& path) {
    if (loader_) return;
    auto job = std::make_shared<LoadJob>();
    job->path = path;
    loader_ = QThread::create([job] {
        Result<QImage> decoded = LoadImageFile(job->path.toStdString());
        if (!decoded) {
            job->why = decoded.error().reason;
            return;
        }
        job->reduced = ReduceColours(decoded.value(), kReferenceColours);
    });
    connect(loader_, &QThread::finished, this, [this, job] {
        loader_->deleteLater();
        loader_ = nullptr;
        if (job->reduced.isNull()) {
            // As for a puzzle file: the numbered message first, then the file and the reason.
            const QString why = job->why.empty() ? job->path : QString::fromStdString(job->why);
            const QString lead = setup_.message ? setup_.message(msg::kUnreadableFile) : QString();
            setup_.dialogs.message(this, {QMessageBox::Warning, QStringLiteral("Tuner"),
                                          lead.isEmpty() ? why : lead + QLatin1Char('\n') + why});
            emit loadFailed(job->path);
            return;
        }
        TakeImage(job->reduced, job->path);
        emit imageLoaded(job->path);
    });
    setCursor(Qt::BusyCursor);
    loader_->start();
}

void TTunerForm::TakeImage(const QImage& reduced, const QString& path) {
    unsetCursor();
    timer_->stop();
    tuner_.OpenImage(reduced, path.toStdString());
    {
        const QSignalBlocker quietScale(scale_), quietDepth(scalecolor_), quietProportion(propbox_);
        scale_->setValue(0);
        propbox_->setChecked(true);
    }
    mcopy_->setChecked(true);
    greed_->setChecked(true);
    preview_->setChecked(true);
    ShowDepthSlider();
    setWindowTitle(QFileInfo(path).absoluteFilePath());
    show();
    raise();
    activateWindow();
    const QSize view = sourceArea_->viewport()->size();
    SetZoom(InitialTunerZoom(view.width(), view.height(), tuner_.Reference().width(),
                             tuner_.Reference().height()));
    // The folder of the image is all the file keeps until the window closes.
    SettingsFile file(setup_.tunerIni);
    (void)file.Load();
    const std::string folder = QDir::toNativeSeparators(QFileInfo(path).absolutePath()).toStdString();
    (void)file.Update([&folder](KeyValueFile) { return TunerFolderFile(folder); });
    timer_->start();
}

void TTunerForm::ShowDepthSlider() {
    const QSignalBlocker quiet(scalecolor_);
    const int maximum = std::max(tuner_.ReferenceColours(), kMinColourDepth);
    scalecolor_->setRange(kMinColourDepth, maximum);
    scalecolor_->setValue(DepthSliderOfColours(maximum, std::max(tuner_.Colours(), kMinColourDepth)));
    scalecolor_->setEnabled(tuner_.ReferenceColours() > kMinColourDepth);
    numcolor_->setText(QString::number(tuner_.Colours()));
}

void TTunerForm::ShowAll() {
    ShowSize();
    butpanel_->Show(tuner_.BlackColours());
    abutpanel_->Show(tuner_.WhiteColours());
    source_->update();
    ShowResult();
}

void TTunerForm::ShowSize() {
    hsidebox_->setEditText(QString::number(tuner_.Size().width));
    vdownbox_->setEditText(QString::number(tuner_.Size().height));
    (tuner_.Size().fixed ? mfix_ : mcopy_)->setChecked(true);
    // A result over 120 cells a side cannot be applied: the button's hint says why.
    const bool tooLarge = tuner_.HasImage() && !tuner_.ApplyEnabled();
    accept_->setEnabled(tuner_.HasImage() && !tooLarge);
    accept_->setToolTip(tooLarge ? setup_.message(msg::kTunerApplyTooLarge) : accept_->text());
    const PixelRegion r = tuner_.Selection();
    selected_->setText(setup_.message(kSelectedText) + QStringLiteral(" %1 x %2").arg(r.width).arg(r.height));
}

// The cell scale of the result and colour views: the result fitted to its panel while the
// preview is on, else the shared zoom.
double TTunerForm::CellScale() const {
    const int w = tuner_.Width(), h = tuner_.Height();
    if (!preview_->isChecked() || w <= 0 || h <= 0) return zoom_ / 100.0;
    const QSize room = resultArea_->viewport()->size() - QSize(4, 4);
    return std::max(std::min(static_cast<double>(room.width()) / w, static_cast<double>(room.height()) / h),
                    0.25);
}

void TTunerForm::ShowResult() {
    result_->Show(tuner_.ResultImage());
    colours_->Show(tuner_.ColourView());
}

void TTunerForm::SelectRegion(PixelRegion region) {
    tuner_.Select(region);
    ShowAll();
}

void TTunerForm::WidthEntered() {
    if (!tuner_.TypeWidth(hsidebox_->currentText().toStdString())) {
        ShowSize();
        return;
    }
    ShowAll();
}

void TTunerForm::HeightEntered() {
    if (!tuner_.TypeHeight(vdownbox_->currentText().toStdString())) {
        ShowSize();
        return;
    }
    ShowAll();
}

// A drag of the slider shows the result at once and leaves the colour lists until it is let go;
// a key or the wheel moves it a step at a time and shows everything at each step.
void TTunerForm::BrightnessMoved(int position) {
    const bool held = brightnessHeld_ && scale_->isSliderDown();
    tuner_.SetBrightness(position, held);
    if (held) {
        ShowResult();
        return;
    }
    tuner_.ReleaseSlider();
    ShowAll();
}

void TTunerForm::DepthMoved(int position) {
    const int colours = ColoursOfDepthSlider(scalecolor_->maximum(), position);
    const bool held = depthHeld_ && scalecolor_->isSliderDown();
    tuner_.SetColours(colours, held);
    numcolor_->setText(QString::number(tuner_.Colours()));
    source_->update();
    if (held) {
        ShowResult();
        return;
    }
    ShowAll();
}

void TTunerForm::SliderReleased() {
    brightnessHeld_ = depthHeld_ = false;
    tuner_.ReleaseSlider();
    ShowAll();
}

bool TTunerForm::ColourClick(QRgb colour) {
    return TakeMove(tuner_.ClickColour(colour));
}

bool TTunerForm::CellClick(int row, int column) {
    return TakeMove(tuner_.ClickCell(row, column));
}

bool TTunerForm::TakeMove(ImageTuner::ColourMove move) {
    if (move == ImageTuner::ColourMove::TooLarge) {
        setup_.dialogs.message(this, {QMessageBox::Information, QStringLiteral("Tuner"),
                                      QString::fromLatin1(kTooLargeForColours)});
        Flash(tuner_.Size().width > kMaxPictureSide, tuner_.Size().height > kMaxPictureSide);
        return false;
    }
    if (move != ImageTuner::ColourMove::Moved) return false;
    tuner_.Hover(std::nullopt);
    butpanel_->Show(tuner_.BlackColours());
    abutpanel_->Show(tuner_.WhiteColours());
    ShowResult();
    return true;
}

void TTunerForm::HoverColour(std::optional<QRgb> colour) {
    tuner_.Hover(colour);
    butpanel_->Caption(colour);
    abutpanel_->Caption(colour);
    result_->Show(tuner_.ResultImage());
}

void TTunerForm::Flash(bool width, bool height) {
    flashWidth_ = width;
    flashHeight_ = height;
    flashes_ = 0;
    flashTimer_->start();
}

void TTunerForm::ApplyClick() {
    if (!tuner_.HasImage() || !accept_->isEnabled()) return;
    if (std::unique_ptr<PuzzleRecord> record = tuner_.Apply(); record && setup_.apply)
        setup_.apply(std::move(record));
}

void TTunerForm::ZoomIn() {
    SetZoom(NextZoom(zoom_, 1));
}

void TTunerForm::ZoomOut() {
    SetZoom(NextZoom(zoom_, -1));
}

void TTunerForm::SetZoom(int zoom) {
    zoom_ = std::clamp(zoom, kMinZoom, kMaxZoom);
    zoomLabel_->setText(QStringLiteral("%1%").arg(zoom_));
    zoomin_->setEnabled(zoom_ < kMaxZoom);
    zoomout_->setEnabled(zoom_ > kMinZoom);
    source_->FitToImage();
    ShowAll();
}

void TTunerForm::Tick() {
    source_->March();
}

void TTunerForm::SaveClick() {
    if (!tuner_.HasImage()) return;
    const QFileInfo image(path());
    FileDialogRequest request;
    request.save = true;
    request.title = QStringLiteral("Save");
    request.folder = image.absolutePath();
    request.fileName = image.absolutePath() + QStringLiteral("/_") + image.fileName();
    request.filter = QStringLiteral("JPEG (*.jpg *.jpeg);;GIF (*.gif);;TIFF (*.tif *.tiff);;PNG (*.png);;"
                                    "BMP (*.bmp);;TGA (*.tga);;PPM (*.ppm);;PGM (*.pgm);;PBM (*.pbm)");
    const QString chosen = setup_.dialogs.file(this, request);
    if (chosen.isEmpty()) return;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, QFileInfo(chosen).suffix().toLower().toLatin1());
    std::string why;
    if (!writer.write(tuner_.Working()))
        why = "the image cannot be written in this format (" + writer.errorString().toStdString() + ")";
    else
        why = WriteFileAtomically(chosen.toStdString(), std::string_view(bytes.constData(), bytes.size()));
    if (!why.empty())
        setup_.dialogs.message(this, {QMessageBox::Warning, QStringLiteral("Tuner"),
                                      chosen + QStringLiteral(": ") + QString::fromStdString(why)});
}

// The adjustment dialog works on the reference image; its preview shows a small copy so that the
// sliders follow the hand on any photo.
void TTunerForm::AdjustClick() {
    if (!tuner_.HasImage()) return;
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("adjustDialog"));
    dialog.setWindowTitle(setup_.message(msg::kAdjustImage));
    const QImage small =
        tuner_.Reference().width() > 320 || tuner_.Reference().height() > 240
            ? tuner_.Reference().scaled(320, 240, Qt::KeepAspectRatio, Qt::FastTransformation)
            : tuner_.Reference();
    auto* preview = new QLabel(&dialog);
    preview->setAlignment(Qt::AlignCenter);
    preview->setMinimumSize(small.size());
    auto* form = new QFormLayout;
    QSlider* sliders[3];
    const char* names[3] = {"brightness", "contrast", "saturation"};
    const char* captions[3] = {"Brightness", "Contrast", "Saturation"};
    for (int i = 0; i < 3; ++i) {
        sliders[i] = new QSlider(Qt::Horizontal, &dialog);
        sliders[i]->setObjectName(QLatin1String(names[i]));
        sliders[i]->setRange(-100, 100);
        form->addRow(QLatin1String(captions[i]), sliders[i]);
    }
    const auto adjustment = [&sliders] {
        return ImageAdjustment{sliders[0]->value(), sliders[1]->value(), sliders[2]->value()};
    };
    const auto show = [&] { preview->setPixmap(QPixmap::fromImage(AdjustImage(small, adjustment()))); };
    for (QSlider* slider : sliders)
        connect(slider, &QSlider::valueChanged, &dialog, show);
    show();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(preview, 1);
    layout->addLayout(form);
    layout->addWidget(buttons);
    if (setup_.dialogs.exec(dialog) != QDialog::Accepted || adjustment() == ImageAdjustment{}) return;
    setCursor(Qt::BusyCursor);
    tuner_.Adjust(adjustment());
    unsetCursor();
    ShowDepthSlider();
    ShowAll();
}

} // namespace tg
