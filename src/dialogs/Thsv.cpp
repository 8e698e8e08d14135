/*
 * Shows a picture beside a copy with a hue, saturation and value change and quarter turns applied,
 * all kept in one HsvChoice. The three sliders are copied into the choice together on any move.
 * ShowResult then rebuilds the result from the untouched source through the packed word, refreshes
 * the labels and redraws both views. ShowImages either scales both pictures to their viewports or
 * shows them at natural size in scroll areas. A resize redraws them only while stretching is on.
 */
#include "dialogs/Thsv.h"

#include "view/Backgrounds.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <tuple>

namespace tg {

namespace {

// QSlider clamps the position into [low, high], so a stored value out of range shows at the
// nearest end.
QSlider* MakeSlider(QWidget* parent, const char* name, int low, int high, int position) {
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(QLatin1String(name));
    slider->setRange(low, high);
    slider->setValue(position);
    // Ticks every 5 make the small steps of a theme colour easy to count.
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setTickInterval(5);
    return slider;
}

// Returns the scroll area and passes back, through `view`, the label inside it that shows the
// picture.
QScrollArea* ImageArea(QWidget* parent, QLabel*& view) {
    auto* area = new QScrollArea(parent);
    view = new QLabel(area);
    view->setAlignment(Qt::AlignCenter);
    area->setWidget(view);
    area->setAlignment(Qt::AlignCenter);
    area->setMinimumSize(220, 180);
    return area;
}

} // namespace

Thsv::Thsv(const QImage& source, std::int32_t word, QWidget* parent)
    : QDialog(parent), source_(source.convertToFormat(QImage::Format_RGB32)),
      choice_(HsvChoice::FromWord(word)) {
    setObjectName(QStringLiteral("Thsv"));
    setWindowTitle(QStringLiteral("Hue, Saturation, Value."));

    sourceArea_ = ImageArea(this, sourceView_);
    resultArea_ = ImageArea(this, resultView_);
    auto* images = new QHBoxLayout;
    images->addWidget(sourceArea_, 1);
    images->addWidget(resultArea_, 1);

    // Sliders are positioned before they are connected below, so construction runs no
    // SlidersChanged; choice_ keeps the unpacked values until the first slider move.
    h_ = MakeSlider(this, "h", -127, 127, choice_.hue);
    s_ = MakeSlider(this, "s", -100, 100, choice_.saturation);
    v_ = MakeSlider(this, "v", -100, 100, choice_.value);
    hlabel_ = new QLabel(this);
    slabel_ = new QLabel(this);
    vlabel_ = new QLabel(this);
    for (auto [label, name] : {std::pair{hlabel_, "hlabel"}, {slabel_, "slabel"}, {vlabel_, "vlabel"}}) {
        label->setObjectName(QLatin1String(name));
        label->setMinimumWidth(40);
    }
    auto* sliders = new QGridLayout;
    int row = 0;
    for (auto [caption, slider, label] :
         {std::tuple{"Hue", h_, hlabel_}, {"Saturation", s_, slabel_}, {"Value", v_, vlabel_}}) {
        sliders->addWidget(new QLabel(QLatin1String(caption), this), row, 0);
        sliders->addWidget(slider, row, 1);
        sliders->addWidget(label, row, 2);
        // Any one slider runs SlidersChanged, which reads all three, so one move also copies the
        // other two positions into the choice.
        connect(slider, &QSlider::valueChanged, this, &Thsv::SlidersChanged);
        ++row;
    }

    auto* turn = new QPushButton(QStringLiteral("90°"), this);
    turn->setObjectName(QStringLiteral("turn"));
    turn->setToolTip(QStringLiteral("turn 90 grad"));
    turnlabel_ = new QLabel(this);
    turnlabel_->setObjectName(QStringLiteral("turnlabel"));
    size_ = new QLabel(this);
    size_->setObjectName(QStringLiteral("size"));
    auto* ref = new QPushButton(QStringLiteral("reset"), this);
    ref->setObjectName(QStringLiteral("ref"));
    stretch_ = new QCheckBox(QStringLiteral("Stretch"), this);
    stretch_->setObjectName(QStringLiteral("stretch"));
    stretch_->setChecked(true);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("okfinal"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cansel"));
    connect(turn, &QPushButton::clicked, this, &Thsv::Turn);
    connect(ref, &QPushButton::clicked, this, &Thsv::Reset);
    connect(stretch_, &QCheckBox::toggled, this, &Thsv::ShowImages);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(turn);
    buttons->addWidget(turnlabel_);
    buttons->addWidget(size_);
    buttons->addStretch(1);
    buttons->addWidget(ref);
    buttons->addWidget(stretch_);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(images, 1);
    layout->addLayout(sliders);
    layout->addLayout(buttons);
    resize(620, 440);
    // Called last, once every label and view it writes to exists.
    ShowResult();
}

void Thsv::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Only stretched pictures depend on the viewport size; at 100 % they need no redraw on resize.
    if (stretch_->isChecked()) ShowImages();
}

void Thsv::SlidersChanged() {
    choice_.hue = h_->value();
    choice_.saturation = s_->value();
    choice_.value = v_->value();
    ShowResult();
}

// A quarter turn changes only the choice; the sliders keep their positions.
void Thsv::Turn() {
    choice_.Turn();
    ShowResult();
}

void Thsv::Reset() {
    choice_.Reset();
    // Without blocking, each setValue would run SlidersChanged and rebuild the picture up to three
    // times; ShowResult below does it once.
    const QSignalBlocker quietH(h_), quietS(s_), quietV(v_);
    h_->setValue(0);
    s_->setValue(0);
    v_->setValue(0);
    ShowResult();
}

void Thsv::ShowResult() {
    // Always computed from source_ and never from the last result, so repeated changes do not pile
    // up; the word carries hue, saturation, value and turn together.
    result_ = AdjustPicture(source_, choice_.Word());
    hlabel_->setText(QString::number(choice_.HueLabel()));
    slabel_->setText(QString::number(choice_.saturation));
    vlabel_->setText(QString::number(choice_.value));
    turnlabel_->setText(QString::fromStdString(choice_.TurnLabel()));
    size_->setText(QString::fromStdString(choice_.SizeLabel(source_.width(), source_.height())));
    ShowImages();
}

// Stretched, each picture fills its view keeping its proportions; otherwise both show at 100 %.
void Thsv::ShowImages() {
    const bool fit = stretch_->isChecked();
    for (auto [area, view, image] :
         {std::tuple{sourceArea_, sourceView_, &source_}, {resultArea_, resultView_, &result_}}) {
        // Stretched, the label fills the viewport and the picture is centred in it; otherwise the
        // label takes the picture's size and the area scrolls.
        area->setWidgetResizable(fit);
        QPixmap pixmap = QPixmap::fromImage(*image);
        if (fit && !pixmap.isNull())
            pixmap = pixmap.scaled(area->viewport()->size(), Qt::KeepAspectRatio, Qt::FastTransformation);
        view->setPixmap(pixmap);
        // Sizes the label to the unscaled pixmap, so the scroll bars cover the whole picture.
        if (!fit) view->adjustSize();
    }
}

} // namespace tg
