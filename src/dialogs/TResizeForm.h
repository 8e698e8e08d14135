#pragma once

#include "dialogs/ShellDialogs.h"
#include "edit/PictureSizer.h"
#include "model/PuzzleDocument.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QWidget;

namespace tg {

// What the size dialog works on.
struct ResizeSetup {
    int width = 20; // the puzzle's size
    int height = 20;
    bool picture = false; // picture mode: the picture may be cropped, extended, stretched and turned
    BitPicture start;     // picture mode: the puzzle's picture
    QString caption;      // the puzzle window's caption: "New" titles its windows after it
    std::string sizerIni; // where the visual switch is kept
    ShellDialogs dialogs; // the error box of "New"
    std::function<QString(int)> message;                        // a numbered text in the current language
    std::function<void(std::unique_ptr<PuzzleRecord>)> sendNew; // opens a window for "New"
};

// The size dialog, "Picture size (5 to 120)". In table mode it asks for two numbers; in
// picture mode it places the picture in a working field and the new puzzle is the window dragged
// or typed on it. "Apply" accepts the dialog: the caller takes width() and height(), or sizer(),
// into the puzzle through its session.
class TResizeForm : public QDialog {
    Q_OBJECT

  public:
    explicit TResizeForm(ResizeSetup setup, QWidget* parent = nullptr);
    ~TResizeForm() override;

    int width() const;
    int height() const;
    bool picture() const { return sizer_.has_value(); }
    const PictureSizer& sizer() const { return *sizer_; }
    PictureSizer& sizer() { return *sizer_; }
    // The field's cells are this many pixels wide (the zoom / 100).
    int cellPixels() const { return zoom_ / 100; }
    QWidget* fieldView() const;

  public slots:
    void done(int result) override;

  private:
    void WidthEntered();
    void HeightEntered();
    void AngleEntered();
    void Turn(int step);
    void Zoom(int step);
    void ShowVisual(bool on);
    void Refresh();
    QString Text(int number) const;

    ResizeSetup setup_;
    std::optional<PictureSizer> sizer_;
    int tableWidth_ = 0, tableHeight_ = 0;
    int zoom_ = 1000;
    QComboBox *horbox_ = nullptr, *verbox_ = nullptr;
    QCheckBox *visual_ = nullptr, *stretch_ = nullptr;
    QLineEdit* edangle_ = nullptr;
    QPushButton* fit_ = nullptr;
    QLabel *aspx_ = nullptr, *aspy_ = nullptr;
    QWidget* tools_ = nullptr;
    QScrollArea* area_ = nullptr;
    class FieldView;
    FieldView* view_ = nullptr;
};

} // namespace tg
