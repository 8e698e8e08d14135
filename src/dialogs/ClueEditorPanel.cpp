#include "dialogs/ClueEditorPanel.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyle>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <utility>

namespace tg {

BoxKey BoxKeyOf(int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    switch (key) {
    case Qt::Key_Down:
        return BoxKey::Down;
    case Qt::Key_Up:
        return BoxKey::Up;
    case Qt::Key_Left:
        return BoxKey::Left;
    case Qt::Key_Right:
        return BoxKey::Right;
    case Qt::Key_PageUp:
        return BoxKey::PageUp;
    case Qt::Key_PageDown:
        return BoxKey::PageDown;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return BoxKey::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return BoxKey::Enter;
    case Qt::Key_Escape:
        return BoxKey::Escape;
    case Qt::Key_Space:
        return BoxKey::Space;
    case Qt::Key_Asterisk:
        return BoxKey::Star;
    default:
        break;
    }
    // With Ctrl or Alt a letter is a shortcut of the box or the window, never a quick key.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier)) return BoxKey::Other;
    if (text == QStringLiteral("*")) return BoxKey::Star;
    // The letter keys by their place on the keyboard: the Latin letter, or the Cyrillic one a
    // Russian layout puts there (Qt names a Cyrillic key by its capital letter's code).
    static constexpr std::array<std::pair<int, BoxKey>, 24> kLetters{{
        {Qt::Key_X, BoxKey::X},      {Qt::Key_BracketLeft, BoxKey::X}, {0x0425 /* Х */, BoxKey::X},
        {0x0427 /* Ч */, BoxKey::X}, {Qt::Key_Q, BoxKey::Q},           {Qt::Key_W, BoxKey::W},
        {Qt::Key_E, BoxKey::E},      {Qt::Key_R, BoxKey::R},           {Qt::Key_T, BoxKey::T},
        {Qt::Key_Y, BoxKey::Y},      {Qt::Key_U, BoxKey::U},           {Qt::Key_I, BoxKey::I},
        {Qt::Key_O, BoxKey::O},      {Qt::Key_P, BoxKey::P},           {0x0419 /* Й */, BoxKey::Q},
        {0x0426 /* Ц */, BoxKey::W}, {0x0423 /* У */, BoxKey::E},      {0x041A /* К */, BoxKey::R},
        {0x0415 /* Е */, BoxKey::T}, {0x041D /* Н */, BoxKey::Y},      {0x0413 /* Г */, BoxKey::U},
        {0x0428 /* Ш */, BoxKey::I}, {0x0429 /* Щ */, BoxKey::O},      {0x0417 /* З */, BoxKey::P},
    }};
    for (const auto& [qtKey, boxKey] : kLetters)
        if (key == qtKey) return boxKey;
    return BoxKey::Other;
}

ClueEditorPanel::ClueEditorPanel(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("EditPanel"));
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    setCursor(Qt::SizeAllCursor);
    setMouseTracking(true); // the cursor tells the edges from the rest

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 3, 6, 6);
    grid->setSpacing(2);
    caption_ = new QLabel(this);
    caption_->setObjectName(QStringLiteral("SumDigLabel"));
    box_ = new QLineEdit(this);
    box_->setObjectName(QStringLiteral("clueBox"));
    box_->setCursor(Qt::IBeamCursor);
    // The caption is two points smaller than the box.
    QFont small = box_->font();
    if (small.pointSizeF() > 0) small.setPointSizeF(std::max(6.0, small.pointSizeF() - 2));
    caption_->setFont(small);
    close_ = new QToolButton(this);
    close_->setObjectName(QStringLiteral("closeEditor"));
    close_->setAutoRaise(true);
    close_->setFocusPolicy(Qt::NoFocus);
    close_->setCursor(Qt::ArrowCursor);
    close_->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    close_->setIconSize(QSize(10, 10));
    grid->addWidget(caption_, 0, 0);
    grid->addWidget(close_, 0, 1, Qt::AlignRight);
    grid->addWidget(box_, 1, 0, 1, 2);
    box_->installEventFilter(this);
    connect(close_, &QToolButton::clicked, this, &ClueEditorPanel::CloseRequested);
    connect(box_, &QLineEdit::textEdited, this, [this](const QString& text) {
        GrowToText();
        emit TextEdited(text);
    });
    resize(std::max(kMinWidth, sizeHint().width()), sizeHint().height());
}

QString ClueEditorPanel::caption() const {
    return caption_->text();
}

void ClueEditorPanel::setCaption(const QString& text) {
    caption_->setText(text);
}

void ClueEditorPanel::setText(const QString& text, int caret) {
    box_->setText(text);
    box_->setCursorPosition(std::clamp(caret, 0, static_cast<int>(text.size())));
    GrowToText();
}

void ClueEditorPanel::select(int start, int length) {
    box_->setSelection(start, length);
}

void ClueEditorPanel::moveBy(int dx, int dy) {
    move(pos() + QPoint(dx, dy));
    KeepInside();
}

void ClueEditorPanel::KeepInside() {
    const QWidget* room = parentWidget();
    if (!room) return;
    const int x = std::clamp(pos().x(), 0, std::max(0, room->width() - width()));
    const int y = std::clamp(pos().y(), 0, std::max(0, room->height() - height()));
    move(x, y);
}

void ClueEditorPanel::Enter() {
    show();
    KeepInside();
    raise();
    box_->setFocus(Qt::OtherFocusReason);
}

// The panel widens in steps of 10 pixels while the text is wider than the box, up to the window's
// width less 10.
void ClueEditorPanel::GrowToText() {
    const QWidget* room = parentWidget();
    const int limit = room ? room->width() - 10 : width();
    const int need = box_->fontMetrics().horizontalAdvance(box_->text()) + 12;
    int w = width();
    while (box_->width() + (w - width()) < need && w + 10 <= limit)
        w += 10;
    if (w != width()) {
        resize(w, height());
        KeepInside();
    }
}

bool ClueEditorPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched != box_) return QFrame::eventFilter(watched, event);
    if (event->type() == QEvent::ShortcutOverride) {
        // The window's undo and redo of the clue tables work from the box too; the box's own
        // undo of its text would hide them.
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
            (key->key() == Qt::Key_Y && key->modifiers() == Qt::ControlModifier)) {
            event->ignore();
            return true;
        }
        return false;
    }
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers mods = key->modifiers();
    const bool ctrlOrAlt = mods & (Qt::ControlModifier | Qt::AltModifier);
    BoxKeyPress press;
    press.key = BoxKeyOf(key->key(), mods, key->text());
    press.ctrlOrAlt = ctrlOrAlt;
    press.caret = box_->cursorPosition();
    if (box_->hasSelectedText())
        press.selection = TextRange{box_->selectionStart(), static_cast<int>(box_->selectedText().size())};
    bool consumed = false;
    emit KeyDown(press, consumed);
    if (consumed) {
        key->accept();
        return true;
    }
    // What may be typed: digits and the notation's signs; X and "*" came as quick keys above.
    filter_.KeyDown(mods & Qt::ControlModifier);
    for (const QChar ch : key->text()) {
        if (!filter_.Passes(ch.unicode())) {
            key->accept();
            return true;
        }
    }
    return false;
}

// The left and right edges size the panel; anywhere else on the frame drags it.
int ClueEditorPanel::EdgeAt(int x) const {
    if (x < kEdge) return -1;
    if (x >= width() - kEdge) return 1;
    return 0;
}

void ClueEditorPanel::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QFrame::mousePressEvent(event);
    dragging_ = true;
    edge_ = EdgeAt(event->position().toPoint().x());
    dragFrom_ = event->globalPosition().toPoint();
    startGeometry_ = geometry();
}

void ClueEditorPanel::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) {
        setCursor(EdgeAt(event->position().toPoint().x()) != 0 ? Qt::SizeHorCursor : Qt::SizeAllCursor);
        return QFrame::mouseMoveEvent(event);
    }
    const QPoint delta = event->globalPosition().toPoint() - dragFrom_;
    QRect r = startGeometry_;
    const int room = parentWidget() ? parentWidget()->width() : r.right() + 1;
    if (edge_ < 0)
        r.setLeft(std::clamp(r.left() + delta.x(), 0, r.right() + 1 - kSizingMinWidth));
    else if (edge_ > 0)
        r.setRight(std::clamp(r.right() + delta.x(), r.left() + kSizingMinWidth - 1, room - 1));
    else
        r.translate(delta);
    setGeometry(r);
    KeepInside();
}

void ClueEditorPanel::mouseReleaseEvent(QMouseEvent* event) {
    dragging_ = false;
    QFrame::mouseReleaseEvent(event);
}

} // namespace tg
