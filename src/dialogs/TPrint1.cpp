/*
 * Runs a print window that shows one sheet at true screen size and sends it to a printer, the
 * print preview, a PDF file or an SVG file. The constructor loads the stored print settings and
 * builds the sheet from them and the printer's page. It then creates two toolbars whose actions
 * are looked up again by object name. Each command changes settings_ or sheet_ and then goes
 * through ThemeChanged, LayOutPage or Refresh. Refresh re-syncs the actions, copies block
 * positions and cell size back into settings_, and repaints the view. SaveSettings writes
 * settings_ into the settings file after printing.
 */
#include "dialogs/TPrint1.h"

#include "dialogs/PrintSheetView.h"
#include "model/MessageNumbers.h"
#include "model/MessageTable.h"
#include "model/Settings.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QFontDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <type_traits>

namespace tg {
namespace {

// Screen pixels per millimetre, for the sheet at true size; a screen that reports no sensible
// physical size is taken at 96 dots per inch.
double ScreenPixelsPerMm() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // No screen, or a physical width of zero or less, takes the default before the division below,
    // so it never divides by zero.
    if (!screen || screen->physicalSize().width() <= 0) return kDefaultPixelsPerMm;
    // Logical pixels across divided by millimetres across: 1920 pixels over 530 mm gives about
    // 3.62.
    const double r = screen->geometry().width() / screen->physicalSize().width();
    // A ratio outside 2 to 10 pixels per millimetre is treated as a wrong physical size, and the
    // default is used.
    return r >= 2 && r <= 10 ? r : kDefaultPixelsPerMm;
}

} // namespace

TPrint1::TPrint1(PrintRequest request, QWidget* parent)
    : QDialog(parent), request_(std::move(request)), printer_(QPrinter::HighResolution) {
    setObjectName(QStringLiteral("TPrint1"));
    setWindowTitle(QStringLiteral("Print  ( WYSIWYG )"));
    // Must be set before Format() and before the view is created, since both scale millimetres by
    // it.
    pixelsPerMm_ = ScreenPixelsPerMm();
    // The sheet's copies are ours; the printing service must not multiply them.
    printer_.setCopyCount(1);

    // A missing or unreadable file leaves settings_ at its defaults.
    SettingsFile file(request_.settingsFile.string());
    if (file.Load()) settings_ = ReadPrintSettings(file.Content());

    // The sheet is built only after the settings load, because Format() reads settings_.landscape
    // and the cell size is looked up per puzzle width and height.
    const ThemeRecord theme = PrintTheme(request_.windowTheme, settings_);
    sheet_ =
        DefaultSheet(request_.doc, theme, Format().Area(),
                     settings_.CellFor(request_.doc->width, request_.doc->height), false, request_.caption);

    // The layout must exist before BuildToolbar, which adds both toolbars through layout() ahead
    // of the scroll area.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    BuildToolbar();
    scroll_ = new QScrollArea(this);
    view_ = new PrintSheetView(sheet_, pixelsPerMm_, scroll_);
    scroll_->setWidget(view_);
    scroll_->setBackgroundRole(QPalette::Button);
    layout->addWidget(scroll_, 1);
    // A block dragged in the view goes through Refresh, which copies its new place into settings_
    // so SaveSettings keeps it.
    connect(view_, &PrintSheetView::blockMoved, this, [this] { Refresh(); });

    // Runs only after view_ exists, because it ends in Refresh, which calls the view.
    ApplySettings();
    // Starts just wide enough for the page, its frame and a 40-pixel margin, capped at 1000: a
    // page 1200 pixels wide opens a window 1000 wide.
    resize(std::min(sheet_.page.width + 2 * PrintSheetView::kFrame + 40, 1000), 800);
    // A stored size is used only when both sides are stored and each exceeds 200 pixels; the
    // stored position needs both coordinates.
    if (settings_.windowWidth && settings_.windowHeight && *settings_.windowWidth > 200 &&
        *settings_.windowHeight > 200)
        resize(*settings_.windowWidth, *settings_.windowHeight);
    if (settings_.windowLeft && settings_.windowTop) move(*settings_.windowLeft, *settings_.windowTop);
}

TPrint1::~TPrint1() = default;

QString TPrint1::Text(int number) const {
    // Without a message table the number itself is shown as the text.
    return request_.messages ? QString::fromStdString(request_.messages->Message(number))
                             : QString::number(number);
}

// The window's own captions change only when the language has them.
QString TPrint1::Caption(int number, const char* builtin) const {
    // Text() would show a bare number for a missing entry, so the built-in caption is used
    // instead.
    if (request_.messages && request_.messages->Has(number)) return Text(number);
    return QString::fromUtf8(builtin);
}

// The printer's paper with its margins: the sheet fills the area inside them, and a PDF of it
// has the whole paper as its page, as the printer would print it.
PageFormat TPrint1::Format() const {
    // Reads the printer's current page layout each time, so a printer or orientation change shows
    // up on the next call.
    return PageFormatOf(printer_.pageLayout(), settings_.landscape, pixelsPerMm_);
}

void TPrint1::BuildToolbar() {
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("printBar"));
    layout()->addWidget(bar);
    // Creates a named action on whichever toolbar `bar` holds at the time of the call, so calls
    // after the second toolbar is made land on it.
    auto add = [&](const char* name, const QString& text, auto slot, bool checkable = false) {
        QAction* a = bar->addAction(text);
        a->setObjectName(QLatin1String(name));
        a->setCheckable(checkable);
        // A slot that takes a bool gets the action's checked state; any other slot is called with
        // no arguments, as QDialog::reject is.
        if constexpr (std::is_invocable_v<decltype(slot), TPrint1*, bool>)
            connect(a, &QAction::triggered, this, [this, slot](bool on) { (this->*slot)(on); });
        else
            connect(a, &QAction::triggered, this, [this, slot] { (this->*slot)(); });
        return a;
    };
    add("print", Caption(500, "Печать"), &TPrint1::PrintClick);
    add("preview", Text(msg::kPrintPreview), &TPrint1::PreviewClick);
    add("pdf", Text(msg::kPrintToPdf), &TPrint1::PdfClick);
    add("svg", Text(msg::kPrintToSvg), &TPrint1::SvgClick);
    bar->addSeparator();
    // Built by hand because it has no slot of its own; its handler below forwards each click to
    // the picture action.
    QAction* clues = bar->addAction(Caption(501, "условие"));
    clues->setObjectName(QStringLiteral("nopicture"));
    clues->setCheckable(true);
    clues->setChecked(true);
    // Checkable, so ShowPicture receives the new checked state; Refresh later re-checks it from
    // whether the sheet has a picture.
    QAction* picture = add("picture", Caption(502, "+рисунок"), &TPrint1::ShowPicture, true);
    // The puzzle block always shows: its item stays checked and toggles the picture instead.
    connect(clues, &QAction::triggered, this, [clues, picture] {
        clues->setChecked(true);
        picture->trigger();
    });
    // Exclusive group: checking one style unchecks the other, so the pair always shows the current
    // setting.
    auto* style = new QActionGroup(this);
    QAction* framed = add("bor1", QStringLiteral("▣"), &TPrint1::SetFramed, true);
    framed->setToolTip(Caption(503, "Клетки с рамкой"));
    // Made by hand because add() would pass its checked state, while this item must always call
    // SetFramed(false).
    QAction* plain = bar->addAction(QStringLiteral("■"));
    plain->setObjectName(QStringLiteral("bor0"));
    plain->setCheckable(true);
    connect(plain, &QAction::triggered, this, [this] { SetFramed(false); });
    style->addAction(framed);
    style->addAction(plain);
    bar->addSeparator();
    add("zoomin", QStringLiteral("+"), &TPrint1::ZoomIn);
    // Zoom out; Refresh finds it by this name to disable it at the smallest cell.
    add("TBItem1", QStringLiteral("−"), &TPrint1::ZoomOut);
    // The font, paper, copies and title take a second row: one row would hide them on a narrow
    // window behind the toolbar's overflow button.
    bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("printBar2"));
    layout()->addWidget(bar);
    // Shows the font's name followed by message 510; Refresh rewrites this text after each font
    // change.
    add("selectfont", QString::fromStdString(settings_.font) + Text(510), &TPrint1::SelectFont);
    add("fontplus", Caption(511, "+ крупнее"), &TPrint1::FontLarger);
    add("fontminus", Caption(512, "-- меньше "), &TPrint1::FontSmaller);
    add("boldfont", Caption(513, "Полужирный"), &TPrint1::SetBold, true);
    add("italic", Caption(514, "Курсив"), &TPrint1::SetItalic, true);
    add("themeColours", Text(msg::kPrintThemeColours), &TPrint1::SetThemeColours, true)
        ->setToolTip(Text(msg::kPrintThemeColoursHint));
    bar->addSeparator();
    auto* paper = new QActionGroup(this);
    // Made by hand so it always calls SetLandscape(false); the album action below passes its own
    // checked state.
    QAction* book = bar->addAction(QStringLiteral("▯"));
    book->setObjectName(QStringLiteral("book"));
    book->setCheckable(true);
    connect(book, &QAction::triggered, this, [this] { SetLandscape(false); });
    QAction* album = add("album", QStringLiteral("▭"), &TPrint1::SetLandscape, true);
    album->setToolTip(Caption(505, "Альбомная"));
    book->setToolTip(QStringLiteral("A4"));
    paper->addAction(book);
    paper->addAction(album);
    bar->addSeparator();
    auto* copiesLabel = new QLabel(Caption(506, "Копии: "), bar);
    copiesLabel->setObjectName(QStringLiteral("copieslabel"));
    bar->addWidget(copiesLabel);
    // Editable, so any count can be typed; Copies() parses the text only when printing or writing.
    copies_ = new QComboBox(bar);
    copies_->setObjectName(QStringLiteral("copynum"));
    copies_->setEditable(true);
    for (int n = 1; n <= 7; ++n)
        copies_->addItem(QString::number(n));
    bar->addWidget(copies_);
    title_ = new QLineEdit(request_.caption, bar);
    title_->setObjectName(QStringLiteral("title"));
    title_->setToolTip(Caption(507, "Надпись над рисунком"));
    title_->setMinimumWidth(160);
    // Edits go straight into the sheet's title and repaint without Refresh; the title is not
    // stored in settings_.
    connect(title_, &QLineEdit::textChanged, this, [this](const QString& text) {
        sheet_.title = text;
        view_->update();
    });
    bar->addWidget(title_);
    add("cansel", Caption(509, "Выход"), &QDialog::reject);
}

void TPrint1::ApplySettings() {
    // Without an offered picture block, the picture and frame-style actions are hidden altogether.
    const bool offered = PictureBlockOffered(request_.doc->solutionKnown());
    for (const char* name : {"picture", "bor1", "bor0"})
        findChild<QAction*>(QLatin1String(name))->setVisible(offered);
    // Each name belongs to an exclusive group, so checking the stored choice unchecks the other.
    findChild<QAction*>(QLatin1String(settings_.framed ? "bor1" : "bor0"))->setChecked(true);
    findChild<QAction*>(QStringLiteral("boldfont"))->setChecked(settings_.bold);
    findChild<QAction*>(QStringLiteral("italic"))->setChecked(settings_.italic);
    findChild<QAction*>(QStringLiteral("themeColours"))->setChecked(settings_.themeColours);
    findChild<QAction*>(QLatin1String(settings_.landscape ? "album" : "book"))->setChecked(true);
    // Stored places count only while the block stays at least half on the page.
    const PageSize size = BlockSize(sheet_.shape, sheet_.cell);
    if (settings_.panelLeft && StoredLeftFits(*settings_.panelLeft, size.width, sheet_.page.width))
        sheet_.puzzle.left = *settings_.panelLeft;
    if (settings_.panelTop && StoredTopFits(*settings_.panelTop, size.height, sheet_.page.height))
        sheet_.puzzle.top = *settings_.panelTop;
    if (settings_.pictureLeft && settings_.pictureTop &&
        StoredLeftFits(*settings_.pictureLeft, size.width, sheet_.page.width) &&
        StoredTopFits(*settings_.pictureTop, size.height, sheet_.page.height)) {
        // Remembered, not shown: the picture block comes back there when it is asked for.
        picturePlaced_ = true;
    }
    // Also writes the places just taken back into settings_.
    Refresh();
}

// Syncs the toolbar with the sheet and stores the sheet's state in settings_; every command that
// changes the sheet ends here.
void TPrint1::Refresh() {
    const bool shown = sheet_.picture.has_value();
    findChild<QAction*>(QStringLiteral("picture"))->setChecked(shown);
    for (const char* name : {"bor1", "bor0"})
        findChild<QAction*>(QLatin1String(name))->setEnabled(shown);
    // Zoom and font-size buttons grey out at their limits: zoom in stops at kPrintMaxCell, and a
    // larger font at kPrintMinFontReduction.
    findChild<QAction*>(QStringLiteral("zoomin"))->setEnabled(sheet_.cell < kPrintMaxCell);
    findChild<QAction*>(QStringLiteral("TBItem1"))->setEnabled(sheet_.cell > kPrintMinCell);
    findChild<QAction*>(QStringLiteral("fontplus"))->setEnabled(settings_.dxfont > kPrintMinFontReduction);
    findChild<QAction*>(QStringLiteral("fontminus"))->setEnabled(settings_.dxfont < kPrintMaxFontReduction);
    findChild<QAction*>(QStringLiteral("selectfont"))
        ->setText(QString::fromStdString(settings_.font) + Text(510));
    // Copied on each refresh so SaveSettings writes the places last shown.
    settings_.panelLeft = sheet_.puzzle.left;
    settings_.panelTop = sheet_.puzzle.top;
    // While the picture is hidden, its last place stays in settings_, and ShowPicture uses it when
    // the picture is shown again.
    if (sheet_.picture) {
        settings_.pictureLeft = sheet_.picture->left;
        settings_.pictureTop = sheet_.picture->top;
    }
    // The cell size is stored per puzzle width and height, matching the settings_.CellFor lookup
    // in the constructor.
    settings_.StoreCell(request_.doc->width, request_.doc->height, sheet_.cell);
    view_->SheetChanged();
}

void TPrint1::ThemeChanged() {
    // Rebuilt from settings_, so font, style, framing and colour choices take effect only through
    // this call.
    sheet_.theme = PrintTheme(request_.windowTheme, settings_);
    Refresh();
}

void TPrint1::LayOutPage() {
    // The sheet's page takes the printer's current area and orientation; the scroll resets so the
    // new page shows from its top-left corner.
    sheet_.page = Format().Area();
    Refresh();
    scroll_->horizontalScrollBar()->setValue(0);
    scroll_->verticalScrollBar()->setValue(0);
}

void TPrint1::ShowPicture(bool shown) {
    // Forced off when no picture block is offered, whatever the action's state.
    if (!PictureBlockOffered(request_.doc->solutionKnown())) shown = false;
    if (!shown) {
        sheet_.picture.reset();
        // With only the puzzle left, it becomes the front block.
        sheet_.front = SheetBlock::Puzzle;
    } else {
        const PageSize size = BlockSize(sheet_.shape, sheet_.cell);
        // Placed by default relative to the puzzle block on the page; a stored place replaces it
        // below.
        SheetRect place = DefaultPictureBlock(sheet_.puzzle, size, sheet_.page);
        // The stored place is used only when ApplySettings found it fits, or the picture has
        // already been shown once.
        if (picturePlaced_ && settings_.pictureLeft && settings_.pictureTop) {
            place.left = *settings_.pictureLeft;
            place.top = *settings_.pictureTop;
        }
        // From now on, hiding and showing returns the picture to where Refresh last recorded it.
        picturePlaced_ = true;
        sheet_.picture = place;
        sheet_.front = SheetBlock::Picture;
    }
    Refresh();
}

void TPrint1::SetFramed(bool framed) {
    settings_.framed = framed;
    ThemeChanged();
}

void TPrint1::ZoomIn() {
    // PrintZoomedIn returns the new cell size and Resize rebuilds the sheet with it; Refresh then
    // disables the button at kPrintMaxCell.
    sheet_.Resize(PrintZoomedIn(sheet_.cell));
    Refresh();
}

void TPrint1::ZoomOut() {
    sheet_.Resize(PrintZoomedOut(sheet_.cell));
    Refresh();
}

void TPrint1::SelectFont() {
    QFontDialog dialog(this);
    dialog.setOption(QFontDialog::ScalableFonts);
    QFont current(QString::fromStdString(settings_.font));
    current.setBold(settings_.bold);
    current.setItalic(settings_.italic);
    // The preview size is the cell minus 3 minus the reduction, at least 6: cell 20 with dxfont 2
    // gives 15, and cell 8 gives 6.
    current.setPixelSize(std::max(6, sheet_.cell - 3 - settings_.dxfont));
    dialog.setCurrentFont(current);
    // A cancelled dialog changes nothing.
    if (request_.dialogs.exec(dialog) != QDialog::Accepted) return;
    // The size follows the cells; only the face and the style are taken.
    const QFont chosen = dialog.selectedFont();
    settings_.font = chosen.family().toStdString();
    settings_.bold = chosen.bold();
    settings_.italic = chosen.italic();
    // The dialog may have changed bold or italic, so their toolbar actions are re-checked to
    // match.
    findChild<QAction*>(QStringLiteral("boldfont"))->setChecked(settings_.bold);
    findChild<QAction*>(QStringLiteral("italic"))->setChecked(settings_.italic);
    ThemeChanged();
}

void TPrint1::FontLarger() {
    // dxfont is a reduction, so a larger font lowers it; Refresh bounds both buttons by
    // kPrintMinFontReduction and kPrintMaxFontReduction.
    settings_.dxfont = PrintFontLarger(settings_.dxfont);
    ThemeChanged();
}

void TPrint1::FontSmaller() {
    settings_.dxfont = PrintFontSmaller(settings_.dxfont);
    ThemeChanged();
}

void TPrint1::SetBold(bool bold) {
    settings_.bold = bold;
    ThemeChanged();
}

void TPrint1::SetItalic(bool italic) {
    settings_.italic = italic;
    ThemeChanged();
}

void TPrint1::SetThemeColours(bool on) {
    settings_.themeColours = on;
    ThemeChanged();
}

void TPrint1::SetLandscape(bool landscape) {
    settings_.landscape = landscape;
    // Re-checks the matching action because the portrait action calls this through a lambda rather
    // than by its own toggle.
    findChild<QAction*>(QLatin1String(landscape ? "album" : "book"))->setChecked(true);
    LayOutPage();
}

void TPrint1::Tell(const QString& text) {
    // Does nothing when no message callback was given.
    if (request_.dialogs.message)
        request_.dialogs.message(this,
                                 MessageRequest{QMessageBox::Warning, windowTitle(), text, QMessageBox::Ok});
}

std::optional<int> TPrint1::Copies() {
    // No value means the text did not parse; the user is warned with the text as typed.
    const std::optional<int> copies = CopiesFromText(copies_->currentText().toStdString());
    if (!copies) Tell(Text(msg::kPrintCopiesNumber) + QStringLiteral(": ") + copies_->currentText());
    return copies;
}

void TPrint1::PrintClick() {
    const std::optional<int> copies = Copies();
    if (!copies) return;
    // A count of zero skips the print dialog but still saves the settings.
    if (*copies > 0) {
        QPrintDialog dialog(&printer_, this);
        if (request_.dialogs.exec(dialog) != QDialog::Accepted) return;
        // Set after the dialog, since the dialog may have changed the orientation.
        printer_.setPageOrientation(settings_.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        // The dialog may have set a copy count; PaintSheets draws the copies itself.
        printer_.setCopyCount(1);
        // The printer chosen may have another page: the sheet follows it before it is printed.
        LayOutPage();
        // Any failure from PaintSheets is reported as message kPrintNoPrinter.
        if (!PaintSheets(printer_, {&sheet_}, *copies, pixelsPerMm_)) Tell(Text(msg::kPrintNoPrinter));
    }
    SaveSettings();
}

void TPrint1::PreviewClick() {
    const std::optional<int> copies = Copies();
    if (!copies) return;
    // The preview shows the page in the orientation chosen here, not the one the printer had.
    printer_.setPageOrientation(settings_.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPrintPreviewDialog preview(&printer_, this);
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this, copies](QPrinter* printer) {
        // copies was captured by value when the preview opened; a count of zero still previews one
        // sheet.
        PaintSheets(*printer, {&sheet_}, std::max(*copies, 1), pixelsPerMm_);
    });
    request_.dialogs.exec(preview);
}

bool TPrint1::WritePdf(const QString& path) {
    const std::optional<int> copies = Copies();
    if (!copies) return false;
    const std::string failed =
        WriteSheetsPdf(path.toStdString(), {&sheet_}, std::max(*copies, 1), Format(), sheet_.title);
    if (!failed.empty())
        Tell(Text(msg::kPrintCannotWrite) + QStringLiteral(" ") + path + QStringLiteral(": ") +
             QString::fromStdString(failed));
    return failed.empty();
}

bool TPrint1::WriteSvg(const QString& path) {
    // SVG holds one sheet, so the copy count is neither read nor checked.
    const std::string failed = WriteSheetSvg(path.toStdString(), sheet_, Format(), sheet_.title);
    if (!failed.empty())
        Tell(Text(msg::kPrintCannotWrite) + QStringLiteral(" ") + path + QStringLiteral(": ") +
             QString::fromStdString(failed));
    return failed.empty();
}

void TPrint1::PdfClick() {
    FileDialogRequest ask;
    ask.save = true;
    ask.title = Text(msg::kPrintToPdf);
    // The suggested file name is the sheet's title plus the extension.
    ask.fileName = sheet_.title + QStringLiteral(".pdf");
    ask.filter = QStringLiteral("PDF (*.pdf)");
    ask.defaultSuffix = QStringLiteral("pdf");
    // An empty path, from a cancelled dialog or no file callback, writes nothing.
    const QString path = request_.dialogs.file ? request_.dialogs.file(this, ask) : QString();
    if (!path.isEmpty()) WritePdf(path);
}

void TPrint1::SvgClick() {
    FileDialogRequest ask;
    ask.save = true;
    ask.title = Text(msg::kPrintToSvg);
    ask.fileName = sheet_.title + QStringLiteral(".svg");
    ask.filter = QStringLiteral("SVG (*.svg)");
    ask.defaultSuffix = QStringLiteral("svg");
    const QString path = request_.dialogs.file ? request_.dialogs.file(this, ask) : QString();
    if (!path.isEmpty()) WriteSvg(path);
}

void TPrint1::SaveSettings() {
    // The window's geometry joins the other settings so the next window opens in the same place
    // and size.
    settings_.windowLeft = x();
    settings_.windowTop = y();
    settings_.windowWidth = width();
    settings_.windowHeight = height();
    SettingsFile file(request_.settingsFile.string());
    // A file that cannot be read now is never written over (Update refuses).
    if (!file.Load()) return;
    // Captured as a copy, so the update writes the settings as they stand at this moment.
    const PrintSettings now = settings_;
    // A failed write keeps the settings the file had; the print itself is done.
    static_cast<void>(file.Update([&now](KeyValueFile current) {
        WritePrintSettings(now, current);
        return current;
    }));
}

} // namespace tg
