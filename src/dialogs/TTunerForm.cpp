// The image tuner's window: its controls and panels, their layout kept in tuner.ini, and closing.
#include "dialogs/TTunerForm.h"
#include "dialogs/SizeBox.h"

#include "dialogs/TunerViews.h"
#include "model/MessageNumbers.h"
#include "model/Settings.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QSlider>
#include <QSplitter>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace tg {

namespace {

// Each 200 ms tick toggles the selection, so 14 ticks flash the boxes for 2.8 seconds.
constexpr int kFlashTicks = 14; // seven times on and off

} // namespace

TTunerForm::TTunerForm(TunerSetup setup, QWidget* parent)
    : QWidget(parent, Qt::Window), setup_(std::move(setup)) {
    setObjectName(QStringLiteral("TTunerForm"));
    setWindowTitle(QStringLiteral("Tuner"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The fallback shows a message by its number, for example 12 as "#12", so every caller of
    // setup_.message has a function to call.
    if (!setup_.message) setup_.message = [](int number) { return QStringLiteral("#%1").arg(number); };
    Build();
    // Runs after Build, because it sizes splitters and a slider that Build creates.
    ReadLayout();
    timer_ = new QTimer(this);
    // timer_ drives Tick every 50 ms. closeEvent stops it.
    timer_->setInterval(50);
    connect(timer_, &QTimer::timeout, this, &TTunerForm::Tick);
    flashTimer_ = new QTimer(this);
    flashTimer_->setInterval(200);
    connect(flashTimer_, &QTimer::timeout, this, [this] {
        // An even count selects the text of each flagged box and an odd count clears the
        // selection. The flags are read afresh on every tick.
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
    // Each command becomes a toolbar action with an object name. A tooltip is set only when a hint
    // is given.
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
    // The group makes the two modes exclusive, and "1:1" starts checked.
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
    hsidebox_ = SizeBox(sizeBar, "hsidebox", setup_.message(msg::kSizeWidth), 15);
    sizeBar->addWidget(hsidebox_);
    propbox_ = new QCheckBox(setup_.message(msg::kProportional), sizeBar);
    propbox_->setObjectName(QStringLiteral("propbox"));
    propbox_->setChecked(true);
    sizeBar->addWidget(propbox_);
    vdownbox_ = SizeBox(sizeBar, "vdownbox", setup_.message(msg::kSizeHeight), 15);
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
    // The result and colour views resize with their scroll areas. The source view keeps its own
    // size and is centred.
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
    // Extra width goes to the right-hand side, and the left panel keeps its width.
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
        // With an image open, the dialog starts in that image's folder. Otherwise an empty folder
        // is passed.
        request.folder = tuner_.HasImage() ? QFileInfo(path()).absolutePath() : QString();
        request.filter =
            QStringLiteral("Images (*.bmp *.jpg *.jpeg *.gif *.png *.tif *.tiff *.webp *.tga *.ico "
                           "*.pbm *.pgm *.ppm *.xpm);;All files (*)");
        // A cancelled dialog returns an empty name, and nothing is opened.
        if (const QString chosen = setup_.dialogs.file(this, request); !chosen.isEmpty()) OpenFile(chosen);
    });
    connect(accept_, &QAction::triggered, this, &TTunerForm::ApplyClick);
    connect(exit, &QAction::triggered, this, &QWidget::close);
    connect(save, &QAction::triggered, this, &TTunerForm::SaveClick);
    // Both cell views draw the grid, so both are repainted when it is toggled.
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
        // The size currently in effect is passed back to the tuner as the fixed size.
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
    // These flags mark a drag in progress. SliderReleased handles its end.
    connect(scale_, &QSlider::sliderPressed, this, [this] { brightnessHeld_ = true; });
    connect(scalecolor_, &QSlider::sliderPressed, this, [this] { depthHeld_ = true; });
    connect(scale_, &QSlider::sliderReleased, this, &TTunerForm::SliderReleased);
    connect(scalecolor_, &QSlider::sliderReleased, this, &TTunerForm::SliderReleased);
}

void TTunerForm::ReadLayout() {
    SettingsFile file(setup_.tunerIni);
    // With no file that loads, the built-in sizes and position stay.
    if (!file.Load()) return;
    const TunerSettings s = ReadTunerSettings(file.Content());
    // A saved size of 100 or less on either side is ignored.
    if (s.width && s.height && *s.width > 100 && *s.height > 100) resize(*s.width, *s.height);
    if (s.left && s.top) move(*s.left, *s.top);
    // For example, a saved left panel of 110 in a 611-wide window leaves 501 for the right side. A
    // saved 700 still leaves that side at least 100.
    if (s.dpanel && *s.dpanel > 0) across_->setSizes({*s.dpanel, std::max(width() - *s.dpanel, 100)});
    // final is the height of the lower pane. The upper pane gets the rest of the window height,
    // but never less than 100.
    if (s.final && *s.final > 0) down_->setSizes({std::max(height() - *s.final, 100), *s.final});
    // The slider's saved height becomes its minimum height, capped at 2000.
    if (s.scale && *s.scale > 0) scale_->setMinimumHeight(std::min(*s.scale, 2000));
}

// The layout keys join the folder the file already holds.
void TTunerForm::WriteLayout() {
    TunerSettings s;
    s.left = x();
    s.top = y();
    s.width = width();
    s.height = height();
    // value() gives 0 if the splitter has fewer panes.
    s.final = down_->sizes().value(1);
    s.dpanel = across_->sizes().value(0);
    s.scale = scale_->height();
    SettingsFile file(setup_.tunerIni);
    // The layout is written only into a file that loads. Otherwise it is dropped.
    if (!file.Load()) return;
    // A settings folder that takes no file only forgets the layout.
    (void)file.Update([&s](KeyValueFile current) {
        WriteTunerLayout(s, current);
        return current;
    });
}

} // namespace tg
