#pragma once

#include "dialogs/ShellDialogs.h"
#include "layout/PrintLayout.h"
#include "model/ThemeRecord.h"
#include "view/PrintSheet.h"

#include <QDialog>
#include <QPrinter>

#include <filesystem>
#include <memory>

class QAction;
class QComboBox;
class QLineEdit;
class QScrollArea;

namespace tg {

class MessageTable;
class PrintSheetView;

// What the print window takes from the puzzle window it prints.
struct PrintRequest {
    std::shared_ptr<const PuzzleDocument> doc; // a private copy
    ThemeRecord windowTheme;
    QString caption;
    std::filesystem::path settingsFile; // "printer.ini"
    const MessageTable* messages = nullptr;
    ShellDialogs dialogs;
};

// "Print  ( WYSIWYG )": one sheet at true size with the puzzle block and, optionally, the picture
// block, laid out by the user and printed, previewed or written to a PDF or SVG file exactly as
// shown. Every choice is remembered in "printer.ini".
class TPrint1 : public QDialog {
    Q_OBJECT

  public:
    explicit TPrint1(PrintRequest request, QWidget* parent = nullptr);
    ~TPrint1() override;

    const PrintSheet& sheet() const { return sheet_; }
    const PrintSettings& settings() const { return settings_; }
    QPrinter& printer() { return printer_; }
    double pixelsPerMm() const { return pixelsPerMm_; }
    PageFormat Format() const;

    // The toolbar's commands.
    void PrintClick();
    void PreviewClick();
    void PdfClick();
    void SvgClick();
    void ShowPicture(bool shown);
    void SetFramed(bool framed);
    void ZoomIn();
    void ZoomOut();
    void SelectFont();
    void FontLarger();
    void FontSmaller();
    void SetBold(bool bold);
    void SetItalic(bool italic);
    void SetThemeColours(bool on);
    void SetLandscape(bool landscape);

    // Write the sheet on show; false (with the reason told) when the file could not be written.
    bool WritePdf(const QString& path);
    bool WriteSvg(const QString& path);
    // Remembers every choice in "printer.ini": after printing, and when whoever opened the window
    // has seen it closed.
    void SaveSettings();

  private:
    QString Caption(int number, const char* builtin) const;
    QString Text(int number) const;
    void BuildToolbar();
    void ApplySettings();
    void LayOutPage();
    void ThemeChanged();
    void Refresh();
    void Tell(const QString& text);
    std::optional<int> Copies();

    PrintRequest request_;
    PrintSettings settings_;
    PrintSheet sheet_;
    QPrinter printer_;
    double pixelsPerMm_ = kDefaultPixelsPerMm;
    bool picturePlaced_ = false;
    PrintSheetView* view_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QComboBox* copies_ = nullptr;
    QLineEdit* title_ = nullptr;
};

} // namespace tg
