/*
 * Builds the conversion and game pages: nine limit drop-downs, two prefix-size check boxes, the
 * sort and replace order lists and, for the game page, two editable boxes for the game size. Every
 * control change calls ApplyRules. ApplyRules builds a record from the controls, asks
 * ConversionPageRules what to enable, whether the game size shows and which note to print, and
 * applies that. Show fills the controls with filling_ set, so the per-control signals do nothing,
 * then runs ApplyRules once. Record reads each list's index back as the field's value.
 */
#include "dialogs/ConversionPageWidget.h"

#include "model/MessageNumbers.h"
#include "model/MessageTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tg {
namespace {

// The limit lists in the order of the page, with their captions and record fields.
struct LimitRow {
    // Also the list's object name, which list() looks up.
    const char* name;
    int caption;
    std::int16_t ConversionRecord::*field;
};
// Captions +5 and +6 are skipped here because they belong to the two check boxes placed after the
// prefixsize row.
constexpr std::array<LimitRow, 9> kLimitRows{{
    {"totallimit", msg::kLimitCaption + 0, &ConversionRecord::TotalLimit},
    {"totaldefined", msg::kLimitCaption + 1, &ConversionRecord::TotalDefined},
    {"defined", msg::kLimitCaption + 2, &ConversionRecord::Defined},
    {"prefixplace", msg::kLimitCaption + 3, &ConversionRecord::PrefixPlace},
    {"prefixsize", msg::kLimitCaption + 4, &ConversionRecord::PrefixSize},
    {"Groupdef", msg::kLimitCaption + 7, &ConversionRecord::Groupdef},
    {"totalundefined", msg::kLimitCaption + 8, &ConversionRecord::TotalUndefined},
    {"Groupundef", msg::kLimitCaption + 9, &ConversionRecord::Groupundef},
    {"digitplace", msg::kLimitCaption + 10, &ConversionRecord::DigitPlace},
}};

QFont Bold(QFont font) {
    font.setBold(true);
    return font;
}

} // namespace

ConversionPageWidget::ConversionPageWidget(const MessageTable& messages, QWidget* parent)
    : QWidget(parent), messages_(messages) {
    const auto text = [&](int n) { return QString::fromStdString(messages_.Message(n)); };
    setObjectName(QStringLiteral("conversionPanel"));
    // Only the section titles are bold; their controls say which font they keep.
    QFont plain = font();
    plain.setBold(false);
    plain.setWeight(QFont::Normal);
    auto* limits = new QGroupBox(text(msg::kLimitsTitle), this);
    limits->setFont(Bold(limits->font()));
    auto* form = new QFormLayout(limits);
    for (std::size_t i = 0; i < kLimitRows.size(); ++i) {
        auto* list = new QComboBox(limits);
        list->setObjectName(QLatin1String(kLimitRows[i].name));
        list->setFont(plain);
        // Index 0 is "none", 1 to 6 are the numbers and 7 is "any", so the index is the stored
        // value; Show clamps to 0..7 to match.
        list->addItem(text(msg::kLimitNone));
        for (int n = 1; n <= 6; ++n)
            list->addItem(QString::number(n));
        list->addItem(text(msg::kLimitAny));
        labels_[i] = new QLabel(text(kLimitRows[i].caption), limits);
        labels_[i]->setFont(plain);
        limits_[i] = list;
        form->addRow(labels_[i], list);
        connect(list, &QComboBox::currentIndexChanged, this, [this] { ApplyRules(); });
        // Row 4 is prefixsize; its two check boxes follow it in the form.
        if (i == 4) {
            sizesingle_ = new QCheckBox(text(msg::kLimitCaption + 5), limits);
            sizesingle_->setObjectName(QStringLiteral("sizesingle"));
            sizedouble_ = new QCheckBox(text(msg::kLimitCaption + 6), limits);
            sizedouble_->setObjectName(QStringLiteral("sizedouble"));
            for (QCheckBox* box : {sizesingle_, sizedouble_}) {
                box->setFont(plain);
                form->addRow(QString(), box);
                connect(box, &QCheckBox::toggled, this, [this] { ApplyRules(); });
            }
        }
    }

    auto* more = new QGroupBox(text(msg::kMoreOptions), this);
    more->setFont(Bold(more->font()));
    auto* moreForm = new QFormLayout(more);
    sortmode_ = new QComboBox(more);
    sortmode_->setObjectName(QStringLiteral("sortmode"));
    // Item captions are kSortOrder+1..+3, and kSortOrder itself is the label, so indices 0..2
    // match the clamp in Show.
    for (int n = 1; n <= 3; ++n)
        sortmode_->addItem(text(msg::kSortOrder + n));
    replacemode_ = new QComboBox(more);
    replacemode_->setObjectName(QStringLiteral("replacemode"));
    for (int n = 1; n <= 2; ++n)
        replacemode_->addItem(text(msg::kReplaceOrder + n));
    for (QWidget* w : {static_cast<QWidget*>(sortmode_), static_cast<QWidget*>(replacemode_)})
        w->setFont(plain);
    auto* sortLabel = new QLabel(text(msg::kSortOrder), more);
    auto* replaceLabel = new QLabel(text(msg::kReplaceOrder), more);
    sortLabel->setFont(plain);
    replaceLabel->setFont(plain);
    moreForm->addRow(sortLabel, sortmode_);
    moreForm->addRow(replaceLabel, replacemode_);

    gameSize_ = new QGroupBox(text(msg::kGameSize), this);
    gameSize_->setFont(Bold(gameSize_->font()));
    auto* sizeForm = new QFormLayout(gameSize_);
    phor_ = new QComboBox(gameSize_);
    phor_->setObjectName(QStringLiteral("phor"));
    pver_ = new QComboBox(gameSize_);
    pver_->setObjectName(QStringLiteral("pver"));
    for (QComboBox* side : {phor_, pver_}) {
        side->setEditable(true);
        side->setCompleter(nullptr); // "1" stays 1: the list's "10" is not completed into the box
        side->addItems({QStringLiteral("10"), QStringLiteral("15"), QStringLiteral("20")});
        side->setFont(plain);
        // The filter sees Enter and every typed key in both size boxes.
        side->lineEdit()->installEventFilter(this);
    }
    auto* widthLabel = new QLabel(text(msg::kGameSize + 1), gameSize_);
    auto* heightLabel = new QLabel(text(msg::kGameSize + 2), gameSize_);
    auto* sizeNote = new QLabel(text(msg::kGameSize + 3), gameSize_);
    for (QLabel* l : {widthLabel, heightLabel, sizeNote})
        l->setFont(plain);
    sizeForm->addRow(widthLabel, phor_);
    sizeForm->addRow(heightLabel, pver_);
    sizeForm->addRow(sizeNote);

    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("pageNote"));
    note_->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(limits);
    layout->addWidget(more);
    layout->addWidget(gameSize_);
    layout->addWidget(note_);
    layout->addStretch();
}

// Finds any combo child with that object name, the order and size lists included; nullptr when
// there is none.
QComboBox* ConversionPageWidget::list(const char* name) const {
    return findChild<QComboBox*>(QLatin1String(name));
}

void ConversionPageWidget::Show(SettingsPage page, const ConversionRecord& record, int gameWidth,
                                int gameHeight) {
    page_ = page;
    // Blocks ApplyRules while signals fire for each control, so the rules run once on the complete
    // state.
    filling_ = true;
    for (std::size_t i = 0; i < kLimitRows.size(); ++i)
        limits_[i]->setCurrentIndex(std::clamp<int>(record.*kLimitRows[i].field, 0, 7));
    sizesingle_->setChecked(record.PrefixSize_single != 0);
    sizedouble_->setChecked(record.PrefixSize_double != 0);
    sortmode_->setCurrentIndex(std::clamp<int>(record.SortMode, 0, 2));
    replacemode_->setCurrentIndex(std::clamp<int>(record.ReplaceMode, 0, 1));
    // The box is editable, so a size missing from the list, e.g. 12, still appears as the text.
    phor_->setCurrentText(QString::number(gameWidth));
    pver_->setCurrentText(QString::number(gameHeight));
    filling_ = false;
    ApplyRules();
}

// Fields not set below keep the record's defaults; the game size is not part of the record.
ConversionRecord ConversionPageWidget::Record() const {
    ConversionRecord record;
    for (std::size_t i = 0; i < kLimitRows.size(); ++i)
        record.*kLimitRows[i].field = static_cast<std::int16_t>(limits_[i]->currentIndex());
    record.PrefixSize_single = sizesingle_->isChecked() ? 1 : 0;
    record.PrefixSize_double = sizedouble_->isChecked() ? 1 : 0;
    record.SortMode = static_cast<std::int16_t>(sortmode_->currentIndex());
    record.ReplaceMode = static_cast<std::int16_t>(replacemode_->currentIndex());
    return record;
}

// GameSideFromText decides what counts as a number; text that is not one gives nothing.
std::optional<int> ConversionPageWidget::GameWidth() const {
    return GameSideFromText(phor_->currentText().toStdString());
}

std::optional<int> ConversionPageWidget::GameHeight() const {
    return GameSideFromText(pver_->currentText().toStdString());
}

void ConversionPageWidget::ApplyRules() {
    if (filling_) return;
    // page_ is the page of the last Show, or Conversion before any.
    const ConversionPageState state = ConversionPageRules(page_, Record());
    const ConversionPageEnabling& e = state.enabled;
    // totallimit is always enabled; the others are in kLimitRows order.
    const std::array<bool, 9> enabled = {true,         e.totaldefined, e.defined,        e.prefixplace,
                                         e.prefixsize, e.Groupdef,     e.totalundefined, e.Groupundef,
                                         e.digitplace};
    for (std::size_t i = 0; i < enabled.size(); ++i) {
        limits_[i]->setEnabled(enabled[i]);
        labels_[i]->setEnabled(enabled[i]);
    }
    sizesingle_->setEnabled(e.sizesingle);
    sizedouble_->setEnabled(e.sizedouble);
    gameSize_->setVisible(state.gameSizeVisible);
    // A note of 0 clears the text.
    note_->setText(state.note ? QString::fromStdString(messages_.Message(state.note)) : QString());
}

bool ConversionPageWidget::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Returning true consumes Enter, so it moves focus instead of reaching the box or the
            // dialog.
            focusNextChild();
            return true;
        }
        const QString typed = key->text();
        // Only the first character is tested; keys with no text, such as arrows and Backspace,
        // pass.
        if (!typed.isEmpty() && !GameSizeKeyAccepted(typed.at(0).unicode())) return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tg
