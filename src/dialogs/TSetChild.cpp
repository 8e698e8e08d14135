/*
 * Shows the settings preview. A private session over the sample document feeds a TDigitForm set
 * inside a 12-pixel margin, and the widget paints the main window's background behind it. SetTheme
 * passes the theme both to the form and to that backdrop. Zoom steps go through SetCell, which
 * keeps the cell size between kMinCell and kMaxCell.
 */
#include "dialogs/TSetChild.h"

#include "layout/SetupSample.h"
#include "session/PuzzleSession.h"
#include "view/Backgrounds.h"
#include "view/TDigitForm.h"

#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace tg {

TSetChild::TSetChild(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TSetChild"));
    setWindowTitle(QStringLiteral("SetUp"));
    auto doc = std::make_unique<PuzzleDocument>();
    MakeSetupSample(*doc);
    // The session is built before the form because the form is given a reference to it.
    session_ = std::make_unique<PuzzleSession>(std::move(doc));
    form_ = std::make_unique<TDigitForm>(*session_, this);
    form_->setObjectName(QStringLiteral("SetUp"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(form_.get());
    SetCell(kStartCell);
    setMinimumSize(300, 260);
}

TSetChild::~TSetChild() = default;

void TSetChild::SetTheme(const ThemeRecord& theme) {
    theme_ = theme;
    form_->SetTheme(theme);
    update();
}

int TSetChild::cellSize() const {
    return form_->cellSize();
}

void TSetChild::ZoomIn() {
    SetCell(cellSize() + 1);
}

void TSetChild::ZoomOut() {
    SetCell(cellSize() - 1);
}

void TSetChild::SetCell(int size) {
    // For example, at 30 ZoomIn asks for 31, which clamps back to 30, so the size stays put at
    // either end.
    form_->setCellSize(std::clamp(size, kMinCell, kMaxCell));
}

void TSetChild::paintEvent(QPaintEvent*) {
    // The panel behind the small window stands for the main window.
    QPainter painter(this);
    painter.drawImage(0, 0, WindowBackground(theme_, true, size()));
}

} // namespace tg
