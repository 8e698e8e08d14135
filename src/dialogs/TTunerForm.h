#pragma once

#include "dialogs/ShellDialogs.h"
#include "imaging/ImageTuner.h"
#include "model/PuzzleDocument.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <string>

class QAction;
class QActionGroup;
class QCheckBox;
class QComboBox;
class QDialog;
class QLabel;
class QScrollArea;
class QSlider;
class QSplitter;
class QThread;
class QTimer;

namespace tg {

struct TunerSetup {
    std::string tunerIni;                // the folder of the last image and the window's layout
    ShellDialogs dialogs;                // boxes, the save dialog and the adjustment dialog
    std::function<QString(int)> message; // a numbered text in the current language
    std::function<void(std::unique_ptr<PuzzleRecord>)> apply; // "Apply": the frame opens the puzzle
};

// The image tuner "Tuner": a region of an image file turned into a black-and-white picture of
// W x H cells. The pixel work is the ImageTuner's; this window shows its images, takes the
// user's choices and hands applied pictures to the frame. It is not modal, and only one exists.
class TTunerForm : public QWidget {
    Q_OBJECT

  public:
    explicit TTunerForm(TunerSetup setup, QWidget* parent = nullptr);
    ~TTunerForm() override;

    // Reads and reduces the image on a worker thread, so that a large photo does not hold up the
    // windows. A usable image is then shown (and the window with it), its folder is written to
    // tuner.ini and imageLoaded() follows; otherwise a box names the file and the reason, the
    // window stays as it was and loadFailed() follows. A call while an image loads is ignored.
    void OpenFile(const QString& path);
    bool Loading() const { return loader_ != nullptr; }

    const ImageTuner& tuner() const { return tuner_; }
    QString path() const { return QString::fromStdString(tuner_.Path()); }
    int zoom() const { return zoom_; }

    // The tuner's commands, for the frame's tests as for its buttons.
    void ApplyClick();
    void ZoomIn();
    void ZoomOut();
    void SelectRegion(PixelRegion region);
    // A click on a colour of either list or of a cell of the colour view; false when it was
    // refused because the result is larger than 120 cells (the user is told).
    bool ColourClick(QRgb colour);
    bool CellClick(int row, int column);
    void HoverColour(std::optional<QRgb> colour);

  signals:
    void imageLoaded(const QString& path);
    void loadFailed(const QString& path);

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    class SourceView;
    class CellView;
    class ColourPanel;

    void Build();
    void ReadLayout();
    void WriteLayout();
    void TakeImage(const QImage& reduced, const QString& path);
    void ShowAll();
    void ShowResult();
    void ShowSize();
    void WidthEntered();
    void HeightEntered();
    void BrightnessMoved(int position);
    void DepthMoved(int position);
    void SliderReleased();
    void ShowDepthSlider();
    bool TakeMove(ImageTuner::ColourMove move);
    void Flash(bool width, bool height);
    void SaveClick();
    void AdjustClick();
    void SetZoom(int zoom);
    double CellScale() const;
    void Tick();

    TunerSetup setup_;
    ImageTuner tuner_;
    QThread* loader_ = nullptr;
    int zoom_ = 100;
    bool brightnessHeld_ = false, depthHeld_ = false;
    int flashes_ = 0;
    bool flashWidth_ = false, flashHeight_ = false;

    QAction *accept_ = nullptr, *greed_ = nullptr, *zoomin_ = nullptr, *zoomout_ = nullptr,
            *preview_ = nullptr;
    QAction *mcopy_ = nullptr, *mfix_ = nullptr;
    QLabel *zoomLabel_ = nullptr, *selected_ = nullptr, *numcolor_ = nullptr;
    QComboBox *hsidebox_ = nullptr, *vdownbox_ = nullptr;
    QCheckBox* propbox_ = nullptr;
    QSlider *scale_ = nullptr, *scalecolor_ = nullptr;
    QSplitter *across_ = nullptr, *down_ = nullptr;
    QWidget* dpanel_ = nullptr;
    QScrollArea *sourceArea_ = nullptr, *resultArea_ = nullptr, *colourArea_ = nullptr;
    SourceView* source_ = nullptr;
    CellView *result_ = nullptr, *colours_ = nullptr;
    ColourPanel *butpanel_ = nullptr, *abutpanel_ = nullptr;
    QTimer* timer_ = nullptr;
    QTimer* flashTimer_ = nullptr;
};

} // namespace tg
