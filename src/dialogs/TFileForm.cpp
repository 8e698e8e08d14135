/*
 * A file browser dialog for opening or saving puzzles, with a folder box, a tool row, a
 * FileListModel list with a side preview, and name and comment fields. GoTo lists a folder, sorts
 * it, loads the model and hands the same items to reader_. TakeSummaries then polls every 50 ms
 * and writes each finished summary into its row. When the reader is done, the list is sorted once
 * more and polling stops. Open mode accepts with chosenPath_ and chosenMode_ on a puzzle; save
 * mode checks the typed name and its target first. All prompts go through the injected
 * ShellDialogs.
 */
#include "dialogs/TFileForm.h"

#include "browse/BrowserRules.h"
#include "browse/FolderListing.h"
#include "browse/ItemOrder.h"
#include "dialogs/FileListModel.h"
#include "model/MessageNumbers.h"
#include "model/PuzzleDocument.h"
#include "view/Renderer.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tg {

namespace {

// Side, in pixels, of the fixed square preview label.
constexpr int kPreviewSize = 150;
// Milliseconds between polls for summaries.
constexpr int kPollInterval = 50;

// Texts of the browser that carry no number: they are the same in every language.
const QString kNewFolderTitle = QStringLiteral("New folder");
const QString kFolderNameLabel = QStringLiteral("Name of folder:");
const QString kRenameTitle = QStringLiteral("Rename. ");
const QString kFileTitle = QStringLiteral("File");

QString FromPath(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string ToPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// Gives the entry behind an index, or null when the index has no entry or belongs to another
// model.
const FileItem* ItemAt(const QModelIndex& index) {
    const auto* model = qobject_cast<const FileListModel*>(index.model());
    return model ? model->At(index.row()) : nullptr;
}

// A puzzle entry: a rounded card behind it (when not selected), its status badge, its name and,
// at the right, its size.
class FileItemDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Folders and non-puzzle files get standard painting. A puzzle card's fill and outline are the
    // Base colour shifted by +10 and -35 per channel, clamped; white gives a white fill and a 220
    // grey outline.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const FileItem* item = ItemAt(index);
        if (!item || !item->isPuzzle) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const bool selected = option.state & QStyle::State_Selected;
        painter->save();
        const QColor window = option.palette.color(QPalette::Base);
        const auto shift = [](const QColor& c, int by) {
            return QColor(std::clamp(c.red() + by, 0, 255), std::clamp(c.green() + by, 0, 255),
                          std::clamp(c.blue() + by, 0, 255));
        };
        const QRect card = option.rect.adjusted(1, 1, -1, -1);
        painter->setRenderHint(QPainter::Antialiasing);
        if (selected) {
            painter->fillRect(option.rect, option.palette.highlight());
        } else {
            painter->setBrush(shift(window, 10));
            painter->setPen(shift(window, -35));
            painter->drawRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        }
        const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
        // The badge sits 2 pixels in from the card's left edge, centred vertically.
        icon.paint(painter, QRect(card.left() + 2, card.top() + (card.height() - 16) / 2, 16, 16));
        painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        const QRect text = card.adjusted(22, 0, -4, 0);
        const QString size = QString::fromStdString(item->sizeText);
        // The size text plus one space is reserved at the right. The name is elided into the rest,
        // and the size is then right-aligned across the whole text area.
        const int sizeWidth = option.fontMetrics.horizontalAdvance(size + QLatin1Char(' '));
        painter->drawText(text.adjusted(0, 0, -sizeWidth, 0), Qt::AlignVCenter | Qt::AlignLeft,
                          option.fontMetrics.elidedText(QString::fromStdString(item->name), Qt::ElideRight,
                                                        text.width() - sizeWidth));
        painter->drawText(text, Qt::AlignVCenter | Qt::AlignRight, size);
        painter->restore();
    }
};

} // namespace

TFileForm::TFileForm(Mode mode, const FileFormMemory& memory, QStringList places, Texts texts,
                     ShellDialogs dialogs, QWidget* parent)
    : QDialog(parent), mode_(mode), places_(std::move(places)), texts_(std::move(texts)),
      dialogs_(std::move(dialogs)) {
    setObjectName(QStringLiteral("TFileForm"));
    setWindowTitle(mode == Mode::Open ? QStringLiteral("Load file") : QStringLiteral("Save file"));
    // A remembered sort outside SortNameUp..SortTypeDown falls back to SortNameUp.
    sort_ = memory.sort >= SortNameUp && memory.sort <= SortTypeDown ? memory.sort : SortNameUp;
    rememberedRow_ = memory.selected;
    BuildWidgets();
    resize(720, 480);
    // A remembered place that would make the browser tiny is no place to return to.
    if (memory.geometry.width() > 400 && memory.geometry.height() > 250) resize(memory.geometry.size());
    // A zero top-left counts as no remembered position.
    if (memory.geometry.left() != 0 || memory.geometry.top() != 0) move(memory.geometry.topLeft());

    ConnectDesktop();
    // The timer must exist before GoTo, which starts it.
    pollTimer_ = new QTimer(this);
    pollTimer_->setInterval(kPollInterval);
    connect(pollTimer_, &QTimer::timeout, this, &TFileForm::TakeSummaries);

    QString start = memory.folder;
    if (start.isEmpty() || !QFileInfo(start).isDir())
        start = places_.isEmpty() ? QDir::homePath() : places_.front();
    // The start folder is the remembered one if it is still a folder, else the first place, else
    // home. If that fails, home is tried once more.
    if (!GoTo(start)) GoTo(QDir::homePath());
}

TFileForm::~TFileForm() {
    // The reader is stopped before the members it writes into are destroyed.
    reader_.Stop();
}

void TFileForm::BuildWidgets() {
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    auto* folderLabel = new QLabel(texts_(msg::kBrowserFolderLabel), this);
    folderLabel->setObjectName(QStringLiteral("Label1"));
    folderBox_ = new QComboBox(this);
    folderBox_->setObjectName(QStringLiteral("drivebox"));
    folderBox_->setMinimumWidth(260);
    folderBox_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Item data holds the full path. When GoTo fails, folder_ is unchanged, so refilling the box
    // shows the current folder again.
    connect(folderBox_, &QComboBox::activated, this, [this](int row) {
        const QString target = folderBox_->itemData(row).toString();
        if (!target.isEmpty() && !GoTo(target)) FillFolderBox();
        list_->setFocus();
    });
    // SP_CustomBase means no icon (the caller sets a text), and an empty key means no shortcut.
    const auto tool = [this](const char* name, QStyle::StandardPixmap icon, const QString& tip,
                             const char* key) {
        auto* button = new QToolButton(this);
        button->setObjectName(QLatin1String(name));
        if (icon != QStyle::SP_CustomBase) button->setIcon(style()->standardIcon(icon));
        button->setToolTip(tip);
        if (*key) button->setShortcut(QKeySequence(QLatin1String(key)));
        button->setAutoRaise(true);
        return button;
    };
    auto* up = tool("uplevel", QStyle::SP_FileDialogToParent, QString(), "");
    connect(up, &QToolButton::clicked, this, &TFileForm::UpLevel);
    auto* newFolder = tool("newfolder", QStyle::SP_FileDialogNewFolder, kNewFolderTitle, "Ctrl+F");
    connect(newFolder, &QToolButton::clicked, this, &TFileForm::NewFolder);
    renameButton_ = tool("renamefile", QStyle::SP_CustomBase, QStringLiteral("rename"), "Ctrl+R");
    renameButton_->setText(QStringLiteral("ab|"));
    connect(renameButton_, &QToolButton::clicked, this, &TFileForm::RenameSelected);
    auto* sortName = tool("sortname", QStyle::SP_CustomBase, QStringLiteral("Sort by name"), "Ctrl+N");
    sortName->setText(QStringLiteral("A-Z"));
    connect(sortName, &QToolButton::clicked, this, [this] { PressSort(SortNameUp); });
    auto* sortSize = tool("sortsize", QStyle::SP_CustomBase, QStringLiteral("Sort by size"), "Ctrl+S");
    sortSize->setText(QStringLiteral("▦"));
    connect(sortSize, &QToolButton::clicked, this, [this] { PressSort(SortSizeUp); });
    auto* sortType = tool("sorttype", QStyle::SP_CustomBase, QStringLiteral("Sort by type"), "Ctrl+T");
    sortType->setText(QStringLiteral("✓"));
    connect(sortType, &QToolButton::clicked, this, [this] { PressSort(SortTypeUp); });
    allFilesButton_ = tool("allfiles", QStyle::SP_CustomBase, QStringLiteral("All files (*.*)"), "");
    allFilesButton_->setText(QStringLiteral("*.*"));
    allFilesButton_->setCheckable(true);
    connect(allFilesButton_, &QToolButton::toggled, this, &TFileForm::SetAllFiles);
    top->addWidget(folderLabel);
    top->addWidget(folderBox_, 1);
    for (QWidget* w :
         {static_cast<QWidget*>(up), static_cast<QWidget*>(newFolder), static_cast<QWidget*>(renameButton_),
          static_cast<QWidget*>(sortName), static_cast<QWidget*>(sortSize), static_cast<QWidget*>(sortType),
          static_cast<QWidget*>(allFilesButton_)})
        top->addWidget(w);
    layout->addLayout(top);

    auto* middle = new QHBoxLayout;
    model_ = new FileListModel(this);
    // Refusals are shown as warnings. Every reported outcome sets changed_, which GoTo clears.
    model_->copied = [this](const QString&, const QString& refusal) {
        if (!refusal.isEmpty()) Ask(QMessageBox::Warning, kFileTitle, refusal);
        changed_ = true;
    };
    list_ = new QListView(this);
    list_->setObjectName(QStringLiteral("list"));
    list_->setModel(model_);
    list_->setItemDelegate(new FileItemDelegate(list_));
    list_->setViewMode(QListView::ListMode);
    list_->setFlow(QListView::TopToBottom);
    list_->setWrapping(true);
    list_->setResizeMode(QListView::Adjust);
    list_->setUniformItemSizes(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setDragDropMode(QAbstractItemView::DragDrop);
    list_->setDefaultDropAction(Qt::CopyAction);
    list_->setDragEnabled(true);
    list_->setAcceptDrops(true);
    list_->setDropIndicatorShown(true);
    // The filter lets eventFilter take the list's key presses before the view does.
    list_->installEventFilter(this);
    // ShowSelection follows the current item, which moves even without a selection change.
    connect(list_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { ShowSelection(); });
    connect(list_, &QListView::activated, this, [this] { OpenSelected(); });
    middle->addWidget(list_, 1);

    auto* side = new QVBoxLayout;
    preview_ = new QLabel(this);
    preview_->setObjectName(QStringLiteral("Pic"));
    preview_->setFixedSize(kPreviewSize, kPreviewSize);
    sizeLabel_ = new QLabel(this);
    sizeLabel_->setObjectName(QStringLiteral("Size"));
    symbolsLabel_ = new QLabel(this);
    symbolsLabel_->setObjectName(QStringLiteral("Sym"));
    symbolsLabel_->setWordWrap(true);
    side->addWidget(preview_);
    side->addWidget(sizeLabel_);
    side->addWidget(symbolsLabel_);
    side->addStretch(1);
    middle->addLayout(side);
    layout->addLayout(middle, 1);

    auto* bottom = new QGridLayout;
    auto* nameLabel = new QLabel(texts_(msg::kBrowserNameLabel), this);
    nameLabel->setObjectName(QStringLiteral("Label2"));
    nameEdit_ = new QLineEdit(this);
    nameEdit_->setObjectName(QStringLiteral("editname"));
    // In save mode, Return saves the typed name. In open mode, it selects the first entry with
    // that name, ignoring case, and opens it; if no entry matches, nothing happens.
    connect(nameEdit_, &QLineEdit::returnPressed, this, [this] {
        if (mode_ == Mode::Save)
            SaveTyped();
        else if (SelectName(nameEdit_->text()))
            OpenSelected();
    });
    auto* commentLabel = new QLabel(texts_(msg::kBrowserCommentLabel), this);
    commentLabel->setObjectName(QStringLiteral("Label3"));
    commentEdit_ = new QPlainTextEdit(this);
    commentEdit_->setObjectName(QStringLiteral("Coment"));
    commentEdit_->setReadOnly(mode_ == Mode::Open);
    commentEdit_->setFixedHeight(fontMetrics().lineSpacing() * 3 + 10);
    openButton_ =
        new QPushButton(mode_ == Mode::Open ? texts_(msg::kBrowserOpen) : QStringLiteral("Save"), this);
    openButton_->setObjectName(QStringLiteral("Open"));
    // With neither default nor auto-default set, QDialog does not route Enter to this button; the
    // name field and the list handle Enter themselves.
    openButton_->setDefault(false);
    openButton_->setAutoDefault(false);
    connect(openButton_, &QPushButton::clicked, this, [this] {
        // In save mode, a folder entry is entered; with no entry or a file entry, the typed name
        // is saved.
        if (mode_ == Mode::Save && (!Selected() || Selected()->isFile))
            SaveTyped();
        else
            OpenSelected();
    });
    openAsButton_ = new QPushButton(texts_(msg::kBrowserOpen) + QStringLiteral("…"), this);
    openAsButton_->setObjectName(QStringLiteral("Open_1"));
    openAsButton_->setAutoDefault(false);
    openAsMenu_ = new QMenu(openAsButton_);
    // Each row gives the action's object name, message number and mode. ShowSelection maps the
    // object names back to modes, so the two must stay in step.
    const std::pair<const char*, std::pair<int, int>> openAs[] = {
        {"m_dig", {msg::kOpenAsTable, ModeTable}},
        {"m_pic", {msg::kOpenAsPicture, ModePicture}},
        {"m_game", {msg::kOpenAsGame, ModeGame}}};
    for (const auto& [name, what] : openAs) {
        QAction* item = openAsMenu_->addAction(texts_(what.first));
        item->setObjectName(QLatin1String(name));
        const int as = what.second;
        connect(item, &QAction::triggered, this, [this, as] { OpenSelected(as); });
    }
    openAsButton_->setMenu(openAsMenu_);
    openAsButton_->setVisible(mode_ == Mode::Open);
    auto* cancel = new QPushButton(texts_(msg::kBrowserCancel), this);
    cancel->setObjectName(QStringLiteral("Cansel"));
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    bottom->addWidget(nameLabel, 0, 0);
    bottom->addWidget(nameEdit_, 0, 1);
    bottom->addWidget(openButton_, 0, 2);
    bottom->addWidget(openAsButton_, 0, 3);
    bottom->addWidget(commentLabel, 1, 0, Qt::AlignTop);
    bottom->addWidget(commentEdit_, 1, 1);
    bottom->addWidget(cancel, 1, 2, 1, 2, Qt::AlignTop);
    layout->addLayout(bottom);
}

// The size label reads like "20 x 15".
void TFileForm::SetPuzzle(const QString& name, const QString& comment, int width, int height) {
    nameEdit_->setText(name);
    commentEdit_->setPlainText(comment);
    sizeLabel_->setText(QStringLiteral("%1 x %2").arg(width).arg(height));
}

QString TFileForm::comment() const {
    return commentEdit_->toPlainText();
}

FileFormMemory TFileForm::memory() const {
    FileFormMemory m;
    m.folder = folder_;
    // -1 when nothing is current.
    m.selected = list_->currentIndex().isValid() ? list_->currentIndex().row() : -1;
    m.geometry = geometry();
    m.sort = sort_;
    return m;
}

// Without a message hook the answer is Ok. That lets Ok/Cancel questions go ahead, while Yes/No
// questions end as No.
QMessageBox::StandardButton TFileForm::Ask(QMessageBox::Icon icon, const QString& title, const QString& text,
                                           QMessageBox::StandardButtons buttons) {
    MessageRequest request{icon, title, text, buttons};
    if (dialogs_.message) return dialogs_.message(this, request);
    return QMessageBox::Ok;
}

// Without a text hook the prompt counts as cancelled.
QString TFileForm::AskText(const QString& title, const QString& label, const QString& text, bool* ok) {
    if (dialogs_.text) return dialogs_.text(this, title, label, text, ok);
    *ok = false;
    return {};
}

bool TFileForm::GoTo(const QString& folder) {
    // The path is made absolute and cleaned, so "/a/b/../c/" becomes "/a/c". A listing failure
    // warns and leaves the folder, model and selection as they were.
    const QString clean = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    Result<FolderListing> listing = ListFolder(ToPath(clean), allFiles_);
    if (!listing) {
        Ask(QMessageBox::Warning, texts_(msg::kError),
            texts_(msg::kCannotListFolder) + QStringLiteral("\n") +
                QString::fromStdString(listing.error().reason));
        return false;
    }
    const bool sameFolder = clean == folder_;
    // The selected entry is kept by path only when the same folder is listed again, as Refresh
    // does.
    const std::string keep = !sameFolder || !Selected() ? std::string() : Selected()->path;
    folder_ = clean;
    changed_ = false;
    WatchShownFolder();
    // The reader is stopped before the model is reset, since its pending results refer to the old
    // rows.
    reader_.Stop();
    std::vector<FileItem> items = std::move(listing.value().items);
    SortItems(items, sort_);
    // The model gets a copy, and the reader gets the same items in the same order, so the row
    // numbers the reader reports match the model's rows.
    model_->Reset(items, folder_);
    reader_.Start(std::move(items));
    pollTimer_->start();
    UpdateColumnWidth();
    FillFolderBox();
    int row = keep.empty() ? -1 : model_->RowOfPath(keep);
    // The remembered row applies only when no kept path was found, and only for the first
    // successful GoTo.
    if (row < 0 && rememberedRow_ >= 0 && rememberedRow_ < model_->rowCount()) row = rememberedRow_;
    rememberedRow_ = -1;
    if (row >= 0) {
        list_->setCurrentIndex(model_->index(row));
        list_->scrollTo(model_->index(row));
    } else {
        // With no row to select, ShowSelection clears the side panel.
        ShowSelection();
    }
    return true;
}

void TFileForm::Refresh() {
    GoTo(folder_);
}

bool TFileForm::SummariesDone() const {
    // True once the final TakeSummaries has stopped the timer, and also when no GoTo ever
    // succeeded.
    return !pollTimer_->isActive();
}

void TFileForm::TakeSummaries() {
    // Done is read before Take. Read after, results added between the two calls would be lost once
    // the timer stops.
    const bool finished = reader_.Done();
    const QModelIndex current = list_->currentIndex();
    bool currentChanged = false;
    for (auto& [row, item] : reader_.Take()) {
        // The side panel is redrawn only when the current row's summary arrived.
        currentChanged = currentChanged || (current.isValid() && current.row() == static_cast<int>(row));
        model_->Update(row, std::move(item));
    }
    if (!finished) {
        if (currentChanged) ShowSelection();
        return;
    }
    pollTimer_->stop();
    // What a file is, and so where it goes in the list, is known only now.
    model_->Sort(sort_);
    // Width is recomputed from the updated entries.
    UpdateColumnWidth();
    if (list_->currentIndex().isValid()) list_->scrollTo(list_->currentIndex());
    ShowSelection();
}

// Cell width is the widest "  33x33 " plus name, at least 60, plus 27, capped at 420. A widest
// text of 150 pixels gives 177. Height is the font height plus 3, at least 18, plus 2.
void TFileForm::UpdateColumnWidth() {
    const QFontMetrics metrics = list_->fontMetrics();
    int widest = 60;
    for (const FileItem& item : model_->items()) {
        const QString name = QString::fromStdString(item.name);
        widest = std::max(widest, metrics.horizontalAdvance(QStringLiteral("  33x33 ") + name));
    }
    const int height = std::max(18, metrics.height() + 3);
    list_->setGridSize(QSize(std::min(widest + 19 + 8, 420), height + 2));
}

// Lists every place. Below the deepest place that holds folder_, it inserts one indented item per
// path part; when no place holds it, a "/" item is appended. With places "/home/u" and "/" and
// folder "/home/u/p/q", the items "  p" and "    q" follow "/home/u", and "    q" becomes current.
void TFileForm::FillFolderBox() {
    folderBox_->clear();
    QFileIconProvider icons;
    const QIcon folderIcon = icons.icon(QFileIconProvider::Folder);
    const QIcon driveIcon = icons.icon(QFileIconProvider::Drive);
    int place = -1;
    for (const QString& p : places_) {
        folderBox_->addItem(driveIcon, p, p);
        // Adding the slash keeps "/home/us" from claiming "/home/user"; the root place is compared
        // without an extra slash.
        if (folder_ == p || folder_.startsWith(p == QStringLiteral("/") ? p : p + QLatin1Char('/'))) {
            // The deepest place that holds the folder shows its path below it.
            if (place < 0 || p.size() > folderBox_->itemData(place).toString().size())
                place = folderBox_->count() - 1;
        }
    }
    const QString base = place >= 0 ? folderBox_->itemData(place).toString() : QStringLiteral("/");
    // With base "/home/u", the rest "/p/q" splits into "p" and "q", skipping empty parts.
    QStringList parts = folder_.mid(base.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    int at = place >= 0 ? place + 1 : folderBox_->count();
    if (place < 0) {
        folderBox_->insertItem(at++, driveIcon, base, base);
        place = at - 1;
    }
    QString path = base;
    int depth = 1;
    for (const QString& part : parts) {
        // Avoids a double slash after the base "/".
        path = path.endsWith(QLatin1Char('/')) ? path + part : path + QLatin1Char('/') + part;
        folderBox_->insertItem(at++, folderIcon, QString(depth * 2, QLatin1Char(' ')) + part, path);
        ++depth;
    }
    // When folder_ is the place itself, the place is current; otherwise the deepest part is.
    folderBox_->setCurrentIndex(parts.isEmpty() ? place : at - 1);
}

const FileItem* TFileForm::Selected() const {
    const QModelIndex current = list_->currentIndex();
    return current.isValid() ? model_->At(current.row()) : nullptr;
}

void TFileForm::ShowSelection() {
    const FileItem* item = Selected();
    renameButton_->setEnabled(item && item->isFile);
    // Save mode only copies a puzzle's name into the name field. The caller's comment and size
    // stay untouched.
    if (mode_ == Mode::Save) {
        if (item && item->isPuzzle) nameEdit_->setText(QString::fromStdString(item->name));
        return;
    }
    QPixmap blank(preview_->size());
    blank.fill(palette().color(QPalette::Button));
    if (!item || !item->isPuzzle) {
        preview_->setPixmap(blank);
        sizeLabel_->clear();
        symbolsLabel_->clear();
        commentEdit_->clear();
        // Open is enabled only for folders, which it enters; other files cannot be opened.
        openButton_->setEnabled(item && !item->isFile);
        openButton_->setIcon(QIcon());
        openAsButton_->setEnabled(false);
        if (item) nameEdit_->setText(QString::fromStdString(item->name));
        return;
    }
    openButton_->setEnabled(true);
    openAsButton_->setEnabled(true);
    // Any type other than picture or game counts as a table.
    const int own = item->type == ModePicture || item->type == ModeGame ? item->type : ModeTable;
    for (QAction* a : openAsMenu_->actions()) {
        const int as = a->objectName() == QLatin1String("m_dig")   ? ModeTable
                       : a->objectName() == QLatin1String("m_pic") ? ModePicture
                                                                   : ModeGame;
        a->setVisible(as != own);
        // Opening as a picture needs a picture and no symbols; OpenSelected checks the same again.
        if (as == ModePicture) a->setEnabled(item->hasPicture && item->symbolic == 0);
    }
    const QStyle::StandardPixmap look = own == ModePicture ? QStyle::SP_FileDialogContentsView
                                        : own == ModeGame  ? QStyle::SP_MediaPlay
                                                           : QStyle::SP_FileDialogDetailedView;
    openButton_->setIcon(style()->standardIcon(look));
    nameEdit_->setText(QString::fromStdString(item->name));
    sizeLabel_->setText(QString::fromStdString(item->sizeText));
    symbolsLabel_->setText(QString::fromStdString(item->symbols));
    commentEdit_->setPlainText(QString::fromStdString(item->comment));
    if (item->hasPicture)
        preview_->setPixmap(QPixmap::fromImage(RenderPicturePreview(
            item->picture, item->width, item->height, preview_->size(), palette().color(QPalette::Button))));
    else
        preview_->setPixmap(blank);
}

// Selects the first entry whose name matches, ignoring case, which also fires ShowSelection.
bool TFileForm::SelectName(const QString& name) {
    for (int row = 0; row < model_->rowCount(); ++row) {
        if (QString::fromStdString(model_->At(row)->name).compare(name, Qt::CaseInsensitive) == 0) {
            list_->setCurrentIndex(model_->index(row));
            return true;
        }
    }
    return false;
}

void TFileForm::UpLevel() {
    QDir dir(folder_);
    if (!dir.cdUp()) return; // the root has nothing above it
    const QString child = folder_;
    if (GoTo(dir.absolutePath())) {
        // Reselects the folder just left, so going up from /a/b selects b in /a.
        if (const int row = model_->RowOfPath(ToPath(child)); row >= 0)
            list_->setCurrentIndex(model_->index(row));
    }
}

void TFileForm::NewFolder() {
    bool ok = false;
    const QString name = AskText(kNewFolderTitle, kFolderNameLabel, QString(), &ok).trimmed();
    if (!ok || name.isEmpty()) return;
    const Result<> made = CreateFolder(ToPath(folder_), ToPath(name));
    if (!made) {
        Ask(QMessageBox::Warning, texts_(msg::kError),
            texts_(msg::kCannotCreateFolder) + QStringLiteral("\n") +
                QString::fromStdString(made.error().reason));
        return;
    }
    Refresh();
    // After the relisting, the new folder is selected if it appears in the list.
    if (const int row = model_->RowOfPath(ToPath(QDir(folder_).filePath(name))); row >= 0)
        list_->setCurrentIndex(model_->index(row));
}

void TFileForm::RenameSelected() {
    const FileItem* item = Selected();
    if (!item || !item->isFile) return;
    const QString from = FromPath(item->path);
    bool ok = false;
    const QString name = AskText(kRenameTitle, kRenameTitle, QFileInfo(from).fileName(), &ok);
    // An empty or unchanged name does nothing.
    if (!ok || name.isEmpty() || name == QFileInfo(from).fileName()) return;
    const QString to = QDir(folder_).filePath(name);
    bool replace = false;
    const QFileInfo target(to);
    if (target.exists() || target.isSymLink()) {
        // Only an Ask answer leads to a confirmation and then replacement. Any other answer passes
        // replace as false.
        switch (ActionForTarget(true, target.isDir(), true)) {
        case TargetAction::Ask:
            if (Ask(QMessageBox::Question, kFileTitle, to + QStringLiteral("\n") + texts_(msg::kFileExists),
                    QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
                return;
            replace = true;
            break;
        default:
            break; // RenameEntry says why not
        }
    }
    const Result<> renamed = RenameEntry(ToPath(from), ToPath(to), replace);
    if (!renamed) {
        Ask(QMessageBox::Warning, texts_(msg::kError),
            texts_(msg::kCannotRename) + QStringLiteral("\n") +
                QString::fromStdString(renamed.error().reason));
        return;
    }
    Refresh();
    if (const int row = model_->RowOfPath(ToPath(to)); row >= 0) list_->setCurrentIndex(model_->index(row));
}

void TFileForm::DeleteSelected() {
    const FileItem* item = Selected();
    if (!item) return;
    const QString path = FromPath(item->path);
    // The path and row are taken before Refresh, because Reset replaces the items and leaves
    // `item` dangling.
    const int row = list_->currentIndex().row();
    if (!QFile::moveToTrash(path)) {
        // No trash here (another file system, a removable disk): gone for good only if the user
        // says so.
        if (Ask(QMessageBox::Question, kFileTitle, path + QStringLiteral("\n") + texts_(msg::kNoTrash),
                QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return;
        // Folders are removed with all their contents.
        const bool removed = item->isFile ? QFile::remove(path) : QDir(path).removeRecursively();
        if (!removed) {
            Ask(QMessageBox::Warning, texts_(msg::kError),
                texts_(msg::kCannotDelete) + QStringLiteral("\n") + path);
            Refresh();
            return;
        }
    }
    Refresh();
    // The same row number is selected again, clamped to the last row: deleting row 4 of 5 selects
    // the new row 3.
    if (model_->rowCount() > 0) list_->setCurrentIndex(model_->index(std::min(row, model_->rowCount() - 1)));
}

void TFileForm::PressSort(int button) {
    // The free function works out the new order from the current one and the button. Sort keeps
    // the current item through its persistent index.
    sort_ = tg::PressSort(sort_, button);
    model_->Sort(sort_);
    if (list_->currentIndex().isValid()) list_->scrollTo(list_->currentIndex());
}

void TFileForm::SetAllFiles(bool on) {
    // A direct call checks the button, whose toggled signal runs this once more and does the
    // Refresh. The outer call then returns at the equality test, so Refresh runs only once.
    if (allFilesButton_->isChecked() != on) allFilesButton_->setChecked(on); // comes back here
    if (allFiles_ == on) return;
    allFiles_ = on;
    Refresh();
}

void TFileForm::OpenSelected(int as) {
    const FileItem* item = Selected();
    if (!item) return;
    if (!item->isFile) {
        const QString target = FromPath(item->path);
        // A folder entry for the shown folder itself is listed again rather than entered.
        if (target == folder_)
            Refresh();
        else
            GoTo(target);
        return;
    }
    if (mode_ == Mode::Save) {
        SaveTyped();
        return;
    }
    if (!item->isPuzzle) return;
    // The picture mode is refused under the same condition on which ShowSelection disables it.
    if (as == ModePicture && !(item->hasPicture && item->symbolic == 0)) return;
    // The file may have gone since it was listed; the frame's open names the file and the reason.
    chosenPath_ = FromPath(item->path);
    chosenMode_ = as;
    accept();
}

void TFileForm::SaveTyped() {
    const QString name = nameEdit_->text().trimmed();
    if (name.isEmpty()) return;
    // A non-empty NameFault is the reason the name cannot be used.
    if (const std::string fault = NameFault(ToPath(name)); !fault.empty()) {
        Ask(QMessageBox::Warning, kFileTitle, name + QStringLiteral("\n") + QString::fromStdString(fault));
        return;
    }
    const QString target = FromPath(SaveTarget(ToPath(folder_), ToPath(name)));
    const QFileInfo info(target);
    // The target's existence and kind decide the outcome: refuse with a warning, ask before
    // overwriting, or write.
    switch (ActionForTarget(info.exists(), info.isDir(), true)) {
    case TargetAction::Refuse:
        Ask(QMessageBox::Warning, kFileTitle, target + QStringLiteral("\n") + texts_(msg::kCannotOpenFile));
        return;
    case TargetAction::Ask:
        if (Ask(QMessageBox::Question, kFileTitle, texts_(msg::kFileExists),
                QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
            return;
        break;
    case TargetAction::Write:
        break;
    }
    chosenPath_ = target;
    accept();
}

bool TFileForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_->viewport() && ViewportEvent(event)) return true;
    if (watched == folderBox_ && FolderBoxEvent(event)) return true;
    // Backspace goes up, Delete deletes, and Return or Enter opens.
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Backspace:
            UpLevel();
            return true;
        case Qt::Key_Delete:
            DeleteSelected();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            OpenSelected();
            return true;
        case Qt::Key_Up:
            // Up on the first row moves to the folder box and opens its popup; on other rows it
            // moves as usual.
            if (list_->currentIndex().row() == 0) {
                folderBox_->setFocus();
                folderBox_->showPopup();
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFileForm::done(int result) {
    // Reader and timers stop whether the dialog was accepted or rejected, so no poll runs after it
    // closes.
    reader_.Stop();
    pollTimer_->stop();
    watchTimer_->stop();
    QDialog::done(result);
}

} // namespace tg
