/*
 * Builds the appearance settings page: a list of theme items above a stack of panels, and ShowItem
 * picks the panel by the selected item's kind (header, colour, gradient, picture, font, line sizes
 * or figures). Every edit writes into theme_ through the theme helper functions and then calls
 * Changed, which emits themeChanged. While ShowItem and the Show helpers load widgets from the
 * theme, filling_ is set, so the widgets' change signals neither write back nor emit. File,
 * colour, font and picture-adjustment actions go through the hooks passed in and do nothing when
 * their hook is empty.
 */
#include "dialogs/AppearancePage.h"

#include "dialogs/TGradForm.h"
#include "dialogs/ThemeColours.h"
#include "layout/ThemeWords.h"
#include "model/MessageNumbers.h"
#include "model/MessageTable.h"
#include "view/Backgrounds.h"
#include "view/CellImages.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tg {
namespace {

// One filter serves both dialogs that pick an image: the theme picture and the figure loaded from
// a file.
const QString kPictureFilter = QStringLiteral("Images (*.png *.jpg *.jpeg *.bmp *.gif *.tif *.tiff *.webp)");

// Draws a palette icon. kNoColour is drawn as white with a red diagonal from the bottom-left to
// the top-right corner; any other colour is a solid fill.
QPixmap Swatch(ThemeColour colour, QSize size) {
    QPixmap pixmap(size);
    if (colour == kNoColour) {
        pixmap.fill(Qt::white);
        QPainter p(&pixmap);
        p.setPen(Qt::red);
        p.drawLine(0, size.height() - 1, size.width() - 1, 0);
    } else {
        pixmap.fill(ToQColor(colour));
    }
    return pixmap;
}

} // namespace

AppearancePage::AppearancePage(ThemeRecord& theme, const MessageTable& messages,
                               const SettingsDialogHooks& hooks, QString& pictureDir, QWidget* parent)
    : QWidget(parent), theme_(theme), messages_(messages), hooks_(hooks), pictureDir_(pictureDir) {
    // Reads caption strings from the message table, converted to QString.
    const auto text = [&](int n) { return QString::fromStdString(messages_.Message(n)); };
    setObjectName(QStringLiteral("appearancePage"));

    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("themeItems"));
    // List row i is theme item i, with its caption at message kThemeItemCaption + i. The other
    // methods rely on this, since they use the row index as the item number.
    for (int i = 0; i < kThemeItemCount; ++i) {
        auto* item = new QListWidgetItem(text(msg::kThemeItemCaption + i), list_);
        if (ThemeItemKindAt(i) == ThemeItemKind::Header) {
            QFont bold = item->font();
            bold.setBold(true);
            item->setFont(bold);
        }
    }
    list_->setMinimumWidth(230);
    // Selecting a row only shows its panel. Activating a row (double-click or Enter) also opens
    // that item's editor through EditItem.
    connect(list_, &QListWidget::currentRowChanged, this, &AppearancePage::ShowItem);
    connect(list_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { EditItem(list_->row(item)); });

    panels_ = new QStackedWidget(this);
    emptyPanel_ = new QWidget(panels_);
    panels_->addWidget(emptyPanel_);

    // Colour panel: the palette, the full colour dialog, no colour, and the colour now.
    colourPanel_ = new QWidget(panels_);
    auto* colourGrid = new QGridLayout(colourPanel_);
    for (int i = 0; i < static_cast<int>(kPaletteColours.size()); ++i) {
        auto* button = new QPushButton(colourPanel_);
        button->setObjectName(QStringLiteral("palette%1").arg(i));
        button->setFixedSize(26, 22);
        button->setIcon(QIcon(Swatch(kPaletteColours[static_cast<std::size_t>(i)], QSize(18, 14))));
        // Palette buttons fill rows of eight. For example, index 10 goes to row 1, column 2. The
        // More and Transparent buttons then take row 2, columns 0–2 and 3–5.
        colourGrid->addWidget(button, i / 8, i % 8);
        connect(button, &QPushButton::clicked, this, [this, i] { ChoosePalette(i); });
    }
    more_ = new QPushButton(text(msg::kMoreColours), colourPanel_);
    more_->setObjectName(QStringLiteral("moreColours"));
    transparent_ = new QPushButton(text(msg::kTransparent), colourPanel_);
    transparent_->setObjectName(QStringLiteral("transparent"));
    currentColour_ = new QLabel(colourPanel_);
    currentColour_->setObjectName(QStringLiteral("currentColour"));
    colourGrid->addWidget(more_, 2, 0, 1, 3);
    colourGrid->addWidget(transparent_, 2, 3, 1, 3);
    colourGrid->addWidget(currentColour_, 3, 0, 1, 8);
    connect(more_, &QPushButton::clicked, this, &AppearancePage::ChooseMore);
    connect(transparent_, &QPushButton::clicked, this, &AppearancePage::ChooseTransparent);
    panels_->addWidget(colourPanel_);

    // Gradient panel: a sample and the button that opens the gradient dialog.
    gradientPanel_ = new QWidget(panels_);
    auto* gradientLayout = new QHBoxLayout(gradientPanel_);
    gradientSample_ = new QLabel(gradientPanel_);
    gradientSample_->setFixedSize(120, 60);
    gradientSample_->setFrameShape(QFrame::Box);
    auto* gradientEdit = new QPushButton(text(msg::kGradientTitle) + QStringLiteral("..."), gradientPanel_);
    gradientEdit->setObjectName(QStringLiteral("editGradient"));
    gradientLayout->addWidget(gradientSample_);
    gradientLayout->addWidget(gradientEdit);
    gradientLayout->addStretch();
    // The gradient button edits whichever item is current, the same way activating its row does.
    connect(gradientEdit, &QPushButton::clicked, this, [this] { EditItem(item_); });
    panels_->addWidget(gradientPanel_);

    // Picture panel.
    picturePanel_ = new QWidget(panels_);
    auto* pictureLayout = new QVBoxLayout(picturePanel_);
    auto* nameRow = new QHBoxLayout;
    pictureName_ = new QLabel(picturePanel_);
    pictureName_->setObjectName(QStringLiteral("pictureName"));
    auto* choose = new QPushButton(text(msg::kThemeItemCaption + 3) + QStringLiteral("..."), picturePanel_);
    choose->setObjectName(QStringLiteral("choosePicture"));
    pictureAdjust_ = new QPushButton(text(msg::kPictureColours), picturePanel_);
    pictureAdjust_->setObjectName(QStringLiteral("pictureAdjust"));
    nameRow->addWidget(choose);
    nameRow->addWidget(pictureAdjust_);
    nameRow->addWidget(pictureName_, 1);
    pictureLayout->addLayout(nameRow);
    auto* groups = new QHBoxLayout;
    auto* place = new QGroupBox(text(msg::kPlacement), picturePanel_);
    auto* placeLayout = new QVBoxLayout(place);
    picplace_ = new QButtonGroup(this);
    // The placement radios take the placement constants as their group ids, so idClicked hands
    // SetPicturePlacement the stored value directly. The behind radios below use ids 0 to 3.
    const int placements[] = {PlaceTile, PlaceCentre, PlaceStretch, PlaceProportional};
    for (int i = 0; i < 4; ++i) {
        auto* radio = new QRadioButton(text(msg::kPlacement + 1 + i), place);
        picplace_->addButton(radio, placements[i]);
        placeLayout->addWidget(radio);
    }
    auto* fon = new QGroupBox(text(msg::kPictureBehind), picturePanel_);
    fonBox_ = fon;
    auto* fonLayout = new QVBoxLayout(fon);
    picfon_ = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        auto* radio = new QRadioButton(text(msg::kPictureBehind + 1 + i), fon);
        picfon_->addButton(radio, i);
        fonLayout->addWidget(radio);
    }
    groups->addWidget(place);
    groups->addWidget(fon);
    pictureLayout->addLayout(groups);
    transparencyBox_ = new QWidget(picturePanel_);
    auto* transparencyRow = new QHBoxLayout(transparencyBox_);
    transparencyRow->setContentsMargins(0, 0, 0, 0);
    candidateText_ = new QLabel(transparencyBox_);
    candidateText_->setObjectName(QStringLiteral("candidateText"));
    candidateSample_ = new QLabel(transparencyBox_);
    candidateSample_->setFixedSize(24, 18);
    auto* previous = new QPushButton(QStringLiteral("<"), transparencyBox_);
    auto* next = new QPushButton(QStringLiteral(">"), transparencyBox_);
    previous->setFixedWidth(28);
    next->setFixedWidth(28);
    transparencyRow->addWidget(candidateText_, 1);
    transparencyRow->addWidget(candidateSample_);
    transparencyRow->addWidget(previous);
    transparencyRow->addWidget(next);
    pictureLayout->addWidget(transparencyBox_);
    connect(choose, &QPushButton::clicked, this, &AppearancePage::ChoosePicture);
    connect(previous, &QPushButton::clicked, this, [this] { NextCandidate(-1); });
    connect(next, &QPushButton::clicked, this, [this] { NextCandidate(1); });
    // idClicked fires only on user clicks, not on the setChecked calls in ShowPicture, so these
    // handlers need no filling_ check.
    connect(picplace_, &QButtonGroup::idClicked, this, [this](int id) {
        SetPicturePlacement(theme_, item_, id);
        Changed();
    });
    connect(picfon_, &QButtonGroup::idClicked, this, [this](int id) {
        SetPictureBehind(theme_, item_, id);
        // The transparent-colour row only makes sense when something shows behind the picture, so
        // choosing BehindNothing hides it.
        transparencyBox_->setVisible(id != BehindNothing);
        Changed();
    });
    connect(pictureAdjust_, &QPushButton::clicked, this, [this] {
        // PictureKeysOf gives member pointers into ThemeRecord for the current picture item.
        // Adjustments are stored through the adjustment pointer, and the file pointer names the
        // picture to adjust.
        const PictureItemKeys keys = PictureKeysOf(item_);
        AdjustPicture(keys.adjustment, theme_.*keys.file);
    });
    panels_->addWidget(picturePanel_);

    // Font panel.
    fontPanel_ = new QWidget(panels_);
    auto* fontLayout = new QVBoxLayout(fontPanel_);
    auto* fontButton = new QPushButton(text(msg::kThemeItemCaption + 22) + QStringLiteral("..."), fontPanel_);
    fontButton->setObjectName(QStringLiteral("chooseFont"));
    fontSample_ = new QLabel(QStringLiteral("1 2 3 X *"), fontPanel_);
    fontSample_->setObjectName(QStringLiteral("fontSample"));
    plateTransparent_ = new QRadioButton(text(msg::kPlateTransparent), fontPanel_);
    plateFixed_ = new QRadioButton(text(msg::kPlateFixed), fontPanel_);
    fontLayout->addWidget(fontButton);
    fontLayout->addWidget(fontSample_);
    fontLayout->addWidget(plateTransparent_);
    fontLayout->addWidget(plateFixed_);
    fontLayout->addStretch();
    connect(fontButton, &QPushButton::clicked, this, &AppearancePage::ChooseFont);
    // The two plate radios share a parent and are mutually exclusive. Checking either one toggles
    // plateFixed_, so this single handler stores both choices.
    connect(plateFixed_, &QRadioButton::toggled, this, [this](bool fixed) {
        if (filling_) return;
        ClueFont font = ItemFont(theme_, item_);
        font.fixedPlate = fixed;
        SetItemFont(theme_, item_, font);
        Changed();
    });
    panels_->addWidget(fontPanel_);

    // Line sizes.
    linePanel_ = new QWidget(panels_);
    auto* lineForm = new QGridLayout(linePanel_);
    linewid_ = new QSpinBox(linePanel_);
    linewid_->setObjectName(QStringLiteral("linewid"));
    linewid_->setRange(1, 7);
    sepwid_ = new QSpinBox(linePanel_);
    sepwid_->setObjectName(QStringLiteral("sepwid"));
    sepwid_->setRange(1, 7);
    sepstep_ = new QSpinBox(linePanel_);
    sepstep_->setObjectName(QStringLiteral("sepstep"));
    sepstep_->setRange(0, 50);
    // The three rows take consecutive captions starting at kLineWidth.
    QSpinBox* boxes[] = {linewid_, sepwid_, sepstep_};
    for (int i = 0; i < 3; ++i) {
        lineForm->addWidget(new QLabel(text(msg::kLineWidth + i), linePanel_), i, 0);
        lineForm->addWidget(boxes[i], i, 1);
        // Any one box changing stores all three sizes together. The boxes are then read back from
        // the theme so they show what it now holds.
        connect(boxes[i], &QSpinBox::valueChanged, this, [this] {
            if (filling_) return;
            SetLineSizes(theme_, linewid_->value(), sepwid_->value(), sepstep_->value());
            ShowLineSizes();
            Changed();
        });
    }
    lineForm->setRowStretch(3, 1);
    panels_->addWidget(linePanel_);

    // Figures.
    figurePanel_ = new QWidget(panels_);
    auto* figureLayout = new QGridLayout(figurePanel_);
    figbusy_ = new QComboBox(figurePanel_);
    figbusy_->setObjectName(QStringLiteral("figbusy"));
    figempty_ = new QComboBox(figurePanel_);
    figempty_->setObjectName(QStringLiteral("figempty"));
    for (QComboBox* figures : {figbusy_, figempty_}) {
        // The entry index equals the figure code, so setCurrentIndex(code) and activated(code) map
        // directly. Codes above kFigureFromFile are captioned "fixed N" with N = code - 4; for
        // example, code 6 reads "fixed 2".
        for (int code = 0; code < kFigureCount; ++code) {
            QString caption = QString::number(code);
            if (code == kFigureFromFile) caption += QStringLiteral(" file ...");
            if (code > kFigureFromFile) caption = QStringLiteral("fixed %1").arg(code - 4);
            figures->addItem(QIcon(QPixmap::fromImage(StockFigure(code))), caption);
        }
    }
    figureLayout->addWidget(new QLabel(text(msg::kFigureFilled), figurePanel_), 0, 0);
    figureLayout->addWidget(figbusy_, 0, 1);
    figureLayout->addWidget(new QLabel(text(msg::kFigureEmpty), figurePanel_), 1, 0);
    figureLayout->addWidget(figempty_, 1, 1);
    frameBusy_ = new QRadioButton(text(msg::kFilledWord), figurePanel_);
    auto* frameEmpty = new QRadioButton(text(msg::kEmptyWord), figurePanel_);
    // The frame width and contrast controls edit the filled-cell set by default. Switching the
    // radio to empty reloads them with the empty set through ShowFigures.
    frameBusy_->setChecked(true);
    figureLayout->addWidget(frameBusy_, 2, 0);
    figureLayout->addWidget(frameEmpty, 2, 1);
    frameWidth_ = new QSpinBox(figurePanel_);
    frameWidth_->setObjectName(QStringLiteral("frameWidth"));
    frameWidth_->setRange(0, 50);
    contrastTopLeft_ = new QSlider(Qt::Horizontal, figurePanel_);
    contrastBottomRight_ = new QSlider(Qt::Horizontal, figurePanel_);
    for (QSlider* slider : {contrastTopLeft_, contrastBottomRight_})
        slider->setRange(-250, 250);
    figureLayout->addWidget(new QLabel(text(msg::kFrame), figurePanel_), 3, 0);
    figureLayout->addWidget(frameWidth_, 3, 1);
    figureLayout->addWidget(new QLabel(text(msg::kContrast), figurePanel_), 4, 0);
    figureLayout->addWidget(contrastTopLeft_, 4, 1);
    figureLayout->addWidget(contrastBottomRight_, 5, 1);
    figureAdjust_ = new QPushButton(text(msg::kPictureColours), figurePanel_);
    figureLayout->addWidget(figureAdjust_, 6, 0, 1, 2);
    figureLayout->setRowStretch(7, 1);
    // activated fires only on a user choice, not on setCurrentIndex from ShowFigures.
    connect(figbusy_, &QComboBox::activated, this, [this](int code) { ChooseFigure(true, code); });
    connect(figempty_, &QComboBox::activated, this, [this](int code) { ChooseFigure(false, code); });
    connect(frameBusy_, &QRadioButton::toggled, this, [this] { ShowFigures(); });
    // Width and both contrasts are stored together for the set the radio selects.
    connect(frameWidth_, &QSpinBox::valueChanged, this, &AppearancePage::StoreFigureFrame);
    connect(contrastTopLeft_, &QSlider::valueChanged, this, &AppearancePage::StoreFigureFrame);
    connect(contrastBottomRight_, &QSlider::valueChanged, this, &AppearancePage::StoreFigureFrame);
    connect(figureAdjust_, &QPushButton::clicked, this, [this] {
        const bool busy = frameBusy_->isChecked();
        AdjustPicture(busy ? &ThemeRecord::busyHSV : &ThemeRecord::emptyHSV,
                      busy ? theme_.picfigbusy : theme_.picfigempty);
    });
    panels_->addWidget(figurePanel_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list_, 3);
    layout->addWidget(panels_, 2);
    // Without an adjustPicture hook there is no adjustment dialog, so both adjust buttons stay
    // disabled.
    pictureAdjust_->setEnabled(static_cast<bool>(hooks_.adjustPicture));
    figureAdjust_->setEnabled(static_cast<bool>(hooks_.adjustPicture));
}

// Calls made while widgets are being filled from the theme are not edits, so they emit nothing.
void AppearancePage::Changed() {
    if (filling_) return;
    emit themeChanged();
}

void AppearancePage::Refresh() {
    ShowItem(item_);
}

// item_ is recorded before the range check. An out-of-range row, such as the -1 sent when the list
// has no current row, therefore leaves item_ invalid and shows the empty panel.
void AppearancePage::ShowItem(int item) {
    item_ = item;
    if (item < 0 || item >= kThemeItemCount) {
        panels_->setCurrentWidget(emptyPanel_);
        return;
    }
    // Set for the whole switch, so the setValue and setChecked calls below cannot write back or
    // emit themeChanged.
    filling_ = true;
    switch (ThemeItemKindAt(item)) {
    case ThemeItemKind::Header:
        panels_->setCurrentWidget(emptyPanel_);
        break;
    case ThemeItemKind::Colour:
        ShowColour();
        panels_->setCurrentWidget(colourPanel_);
        break;
    case ThemeItemKind::Gradient: {
        QPixmap sample(gradientSample_->size());
        sample.fill(palette().color(QPalette::Window));
        // Items whose gradient is not in use show only the window background.
        if (ItemShowsGradient(theme_, item)) {
            const Gradient g = ItemGradient(theme_, item);
            QPainter painter(&sample);
            // The last argument is 0 for a vertical gradient and 1 otherwise.
            FillGradient(painter, sample.width(), sample.height(), g.from, g.to, g.vertical ? 0 : 1);
        }
        gradientSample_->setPixmap(sample);
        panels_->setCurrentWidget(gradientPanel_);
        break;
    }
    case ThemeItemKind::Picture:
        ShowPicture();
        panels_->setCurrentWidget(picturePanel_);
        break;
    case ThemeItemKind::Font: {
        const ClueFont font = ItemFont(theme_, item);
        QFont sample(QString::fromStdString(font.name));
        sample.setBold(font.bold);
        sample.setItalic(font.italic);
        // The sample uses a fixed 14-point size whatever the theme font is, so only family,
        // weight, slant and colour are previewed.
        sample.setPointSize(14);
        fontSample_->setFont(sample);
        fontSample_->setText(QString::fromStdString(font.name) + QStringLiteral(": 1 2 3 X *"));
        QPalette colours = fontSample_->palette();
        colours.setColor(QPalette::WindowText, ToQColor(font.colour));
        fontSample_->setPalette(colours);
        (font.fixedPlate ? plateFixed_ : plateTransparent_)->setChecked(true);
        panels_->setCurrentWidget(fontPanel_);
        break;
    }
    case ThemeItemKind::LineSizes:
        ShowLineSizes();
        panels_->setCurrentWidget(linePanel_);
        break;
    case ThemeItemKind::Figures:
        ShowFigures();
        panels_->setCurrentWidget(figurePanel_);
        break;
    }
    filling_ = false;
}

void AppearancePage::ShowColour() {
    const ThemeColour colour = ItemColour(theme_, item_);
    currentColour_->setPixmap(QPixmap());
    // The square glyph is drawn in the colour itself through the WindowText palette role, followed
    // by its hex text. No colour is drawn grey.
    currentColour_->setText(QStringLiteral("■ ") + ColourHex(colour));
    QPalette colours = currentColour_->palette();
    colours.setColor(QPalette::WindowText, colour == kNoColour ? QColor(Qt::gray) : ToQColor(colour));
    currentColour_->setPalette(colours);
    // Whether an item may be transparent depends on the item, so the button is re-enabled or
    // disabled on each show.
    transparent_->setEnabled(TransparentAllowed(item_));
}

void AppearancePage::ShowLineSizes() {
    // The previous flag is saved and restored rather than cleared. When called from ShowItem,
    // filling_ must stay set until ShowItem itself clears it.
    const bool was = filling_;
    filling_ = true;
    linewid_->setValue(theme_.linewid);
    sepwid_->setValue(theme_.sepwid);
    sepstep_->setValue(theme_.sepstep);
    filling_ = was;
}

void AppearancePage::ShowFigures() {
    const bool was = filling_;
    filling_ = true;
    // Out-of-range stored codes are displayed as the nearest entry; for example, -3 shows entry 0.
    // The theme value itself is not changed here.
    figbusy_->setCurrentIndex(std::clamp(theme_.figbusy, 0, kFigureCount - 1));
    figempty_->setCurrentIndex(std::clamp(theme_.figempty, 0, kFigureCount - 1));
    const bool busy = frameBusy_->isChecked();
    // Filled and empty cells each keep their own frame width and packed contrast pair. The radio
    // decides which pair the controls show.
    const ContrastPair pair = ContrastPair::Unpack(busy ? theme_.figcontrast : theme_.figcontrastempty);
    frameWidth_->setValue(busy ? theme_.figramka : theme_.figramkaempty);
    contrastTopLeft_->setValue(pair.topLeft);
    contrastBottomRight_->setValue(pair.bottomRight);
    filling_ = was;
}

void AppearancePage::StoreFigureFrame() {
    if (filling_) return;
    SetFigureFrame(theme_, frameBusy_->isChecked(), frameWidth_->value(), contrastTopLeft_->value(),
                   contrastBottomRight_->value());
    Changed();
}

// Picking the file entry first asks for a picture. An empty path or an unreadable image restores
// the combo to the stored code and leaves the theme untouched.
void AppearancePage::ChooseFigure(bool busy, int code) {
    if (code == kFigureFromFile) {
        FileDialogRequest request;
        request.folder = pictureDir_;
        request.filter = kPictureFilter;
        const QString path = hooks_.shell.file ? hooks_.shell.file(this, request) : QString();
        if (path.isEmpty() || QImage(path).isNull()) {
            ShowFigures(); // cancelled: the previous entry comes back
            return;
        }
        (busy ? theme_.picfigbusy : theme_.picfigempty) = path.toStdString();
        pictureDir_ = QFileInfo(path).absolutePath() + QLatin1Char('/');
    }
    SetFigure(theme_, busy, code);
    ShowFigures();
    Changed();
}

void AppearancePage::ShowPicture() {
    const PictureItemKeys keys = PictureKeysOf(item_);
    const std::string& file = theme_.*keys.file;
    pictureName_->setText(file.empty() ? QStringLiteral("-")
                                       : QFileInfo(QString::fromStdString(file)).fileName());
    const StyleWord word = StyleWord::Unpack(theme_.*keys.style);
    // If the stored word holds an id that no radio has, button() returns null and the previous
    // check stays.
    if (QAbstractButton* b = picplace_->button(word.placement)) b->setChecked(true);
    if (QAbstractButton* b = picfon_->button(word.behind)) b->setChecked(true);
    // The behind group is shown only for items that have a background, and the transparency row
    // additionally requires something behind the picture.
    fonBox_->setVisible(PictureHasBackground(item_));
    transparencyBox_->setVisible(PictureHasBackground(item_) && word.behind != BehindNothing);
    LoadCandidates();
}

// Rebuilds the transparent-colour candidates from the item's picture file. With no file or an
// unreadable one, the list stays empty and the row shows a count of 0.
void AppearancePage::LoadCandidates() {
    candidates_.clear();
    candidate_ = 0;
    const PictureItemKeys keys = PictureKeysOf(item_);
    QImage picture(QString::fromStdString(theme_.*keys.file));
    if (!picture.isNull()) {
        picture = picture.convertToFormat(QImage::Format_RGB32);
        // Pixels are stored row-major with the alpha byte masked off. For example, in a
        // 100-pixel-wide image, pixel (3, 2) is index 203.
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(picture.width()) *
                                          static_cast<std::size_t>(picture.height()));
        for (int y = 0; y < picture.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
            for (int x = 0; x < picture.width(); ++x)
                pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width()) +
                       static_cast<std::size_t>(x)] = line[x] & 0xFFFFFFu;
        }
        candidates_ = TransparencyCandidates(pixels.data(), picture.width(), picture.height());
        // Show the candidate the theme has chosen, if it is one of them.
        if (keys.transparency) {
            const PicturePoint point = PicturePoint::Unpack(theme_.*keys.transparency);
            // Every candidate whose colour matches the pixel at the stored point is checked, and
            // the last match wins. If none matches, or the point lies outside the image,
            // candidate_ stays 0.
            for (std::size_t i = 0; i < candidates_.size(); ++i)
                if (point.x < picture.width() && point.y < picture.height() &&
                    (picture.pixel(point.x, point.y) & 0xFFFFFFu) == candidates_[i].rgb)
                    candidate_ = static_cast<int>(i);
        }
    }
    ShowCandidate();
}

void AppearancePage::ShowCandidate() {
    // Builds the message text followed by the count, then ")  " and the 1-based position. For
    // example, the second of three candidates ends in "3)  2".
    candidateText_->setText(QString::fromStdString(messages_.Message(msg::kTransparentColour)) +
                            QString::number(candidates_.size()) + QStringLiteral(")  ") +
                            QString::number(candidates_.empty() ? 0 : candidate_ + 1));
    QPixmap sample(candidateSample_->size());
    sample.fill(candidates_.empty() ? QColor(Qt::transparent)
                                    : QColor::fromRgb(candidates_[static_cast<std::size_t>(candidate_)].rgb));
    candidateSample_->setPixmap(sample);
}

void AppearancePage::NextCandidate(int step) {
    if (candidates_.empty()) return;
    const int count = static_cast<int>(candidates_.size());
    // Stepping back stops at the first candidate, while stepping forward wraps. With 3 candidates,
    // forward from index 2 gives 0 and back from 0 stays at 0.
    if (step < 0)
        candidate_ = std::max(candidate_ - 1, 0);
    else
        candidate_ = candidate_ + 1 >= count ? 0 : candidate_ + 1;
    ShowCandidate();
    const PictureItemKeys keys = PictureKeysOf(item_);
    // The theme stores the candidate's pixel coordinates, packed, rather than its colour.
    if (keys.transparency) {
        const TransparencyCandidate& c = candidates_[static_cast<std::size_t>(candidate_)];
        theme_.*keys.transparency = PackPicturePoint(c.x, c.y);
        Changed();
    }
}

void AppearancePage::ChoosePicture() {
    FileDialogRequest request;
    // The dialog opens in the folder of the last picture chosen here while that file still exists,
    // and otherwise in pictureDir_.
    request.folder = !lastPicture_.isEmpty() && QFileInfo::exists(lastPicture_)
                         ? QFileInfo(lastPicture_).absolutePath()
                         : pictureDir_;
    request.filter = kPictureFilter;
    const QString path = hooks_.shell.file ? hooks_.shell.file(this, request) : QString();
    if (path.isEmpty()) return;
    const QImage picture(path);
    // An unreadable picture keeps the item as it was. A warning is shown only when there is a
    // message hook.
    if (picture.isNull()) {
        // A picture that cannot be read keeps the item as it was.
        if (hooks_.shell.message)
            hooks_.shell.message(
                this, {QMessageBox::Warning, QString::fromStdString(messages_.Message(msg::kError)),
                       QString::fromStdString(messages_.Message(msg::kPictureNotRead)).arg(path)});
        return;
    }
    pictureDir_ = QFileInfo(path).absolutePath() + QLatin1Char('/');
    const PictureItemKeys keys = PictureKeysOf(item_);
    // Paths are compared case-insensitively. Choosing the same file as last time brings back the
    // style, adjustment and transparency that kept_ remembered for it, instead of the fresh
    // settings that SetItemPicture derives using the picture height.
    const QString key = path.toLower();
    if (key == lastPicture_.toLower() && kept_.contains(key)) {
        const KeptPicture& k = kept_.at(key);
        SetItemPictureKept(theme_, item_, path.toStdString(), k.style, k.adjustment, k.transparency);
    } else {
        SetItemPicture(theme_, item_, path.toStdString(), picture.height());
    }
    lastPicture_ = path;
    // Records this item's current picture settings under the path, so a repeat choice of the same
    // file can restore them.
    kept_[key] = {theme_.*keys.style, theme_.*keys.adjustment,
                  keys.transparency ? theme_.*keys.transparency : 0};
    ShowItem(item_);
    Changed();
}

// Edits the adjustment word named by the member pointer for the given picture file. An empty file
// name, an unreadable image or a cancelled dialog leaves the word unchanged.
void AppearancePage::AdjustPicture(std::int32_t ThemeRecord::*adjustment, const std::string& file) {
    if (!hooks_.adjustPicture || file.empty()) return;
    const QImage picture(QString::fromStdString(file));
    if (picture.isNull()) return;
    // The hook returns an empty optional on cancel; only a returned word is stored.
    if (const auto word = hooks_.adjustPicture(this, picture, theme_.*adjustment)) {
        theme_.*adjustment = *word;
        Changed();
    }
}

void AppearancePage::ChooseFont() {
    if (!hooks_.pickFont) return;
    const ClueFont now = ItemFont(theme_, item_);
    QFont font(QString::fromStdString(now.name));
    font.setBold(now.bold);
    font.setItalic(now.italic);
    const auto chosen = hooks_.pickFont(this, {font, ToQColor(now.colour)});
    if (!chosen) return;
    // Starting from a copy keeps the fields the font dialog does not set, such as fixedPlate. Only
    // family, bold, italic and colour are replaced.
    ClueFont next = now;
    next.name = chosen->font.family().toStdString();
    next.bold = chosen->font.bold();
    next.italic = chosen->font.italic();
    next.colour = ToThemeColour(chosen->colour);
    SetItemFont(theme_, item_, next);
    ShowItem(item_);
    Changed();
}

void AppearancePage::ChoosePalette(int index) {
    // Palette clicks apply only while a colour item is selected.
    if (ThemeItemKindAt(item_) != ThemeItemKind::Colour) return;
    SetItemColour(theme_, item_, kPaletteColours.at(static_cast<std::size_t>(index)));
    ShowColour();
    Changed();
}

void AppearancePage::ChooseMore() {
    if (ThemeItemKindAt(item_) != ThemeItemKind::Colour || !hooks_.pickColour) return;
    const ThemeColour now = ItemColour(theme_, item_);
    // An item with no colour opens the dialog at white.
    if (const auto colour = hooks_.pickColour(this, now == kNoColour ? QColor(Qt::white) : ToQColor(now))) {
        SetItemColour(theme_, item_, ToThemeColour(*colour));
        ShowColour();
        Changed();
    }
}

void AppearancePage::ChooseTransparent() {
    SetItemTransparent(theme_, item_);
    ShowColour();
    Changed();
}

// Out-of-range items are ignored.
void AppearancePage::EditItem(int item) {
    if (item < 0 || item >= kThemeItemCount) return;
    // Selects the row first. setCurrentRow already shows the item through currentRowChanged when
    // the row changes, and the explicit ShowItem also covers a row that was already current while
    // item_ differed.
    if (item != item_) {
        list_->setCurrentRow(item);
        ShowItem(item);
    }
    switch (ThemeItemKindAt(item)) {
    case ThemeItemKind::Colour:
        ChooseMore();
        break;
    case ThemeItemKind::Gradient:
        // Ask returns an empty optional on cancel, so only a confirmed gradient is stored and
        // redrawn.
        if (const auto g = TGradForm::Ask(this, ItemGradient(theme_, item), messages_, hooks_)) {
            SetItemGradient(theme_, item, *g);
            ShowItem(item);
            Changed();
        }
        break;
    case ThemeItemKind::Picture:
        ChoosePicture();
        break;
    case ThemeItemKind::Font:
        ChooseFont();
        break;
    // These kinds are edited directly in their panels and have no dialog to open.
    case ThemeItemKind::Header:
    case ThemeItemKind::LineSizes:
    case ThemeItemKind::Figures:
        break;
    }
}

} // namespace tg
