#pragma once

#include "layout/HsvChoice.h"

#include <QDialog>
#include <QImage>

#include <cstdint>

class QCheckBox;
class QLabel;
class QScrollArea;
class QSlider;

namespace tg {

// The colour dialog "Hue, Saturation, Value.": a theme picture beside itself with a hue,
// saturation and value change and quarter turns applied, as the packed adjustment word of the
// theme keeps them. The caller loads the picture; OK leaves the new word in word().
class Thsv : public QDialog {
    Q_OBJECT

  public:
    Thsv(const QImage& source, std::int32_t word, QWidget* parent = nullptr);

    std::int32_t word() const { return choice_.Word(); }
    const HsvChoice& choice() const { return choice_; }
    const QImage& result() const { return result_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void SlidersChanged();
    void Turn();
    void Reset();
    void ShowResult();
    void ShowImages();

    QImage source_, result_;
    HsvChoice choice_;
    QSlider *h_ = nullptr, *s_ = nullptr, *v_ = nullptr;
    QLabel *hlabel_ = nullptr, *slabel_ = nullptr, *vlabel_ = nullptr, *turnlabel_ = nullptr,
           *size_ = nullptr;
    QLabel *sourceView_ = nullptr, *resultView_ = nullptr;
    QScrollArea *sourceArea_ = nullptr, *resultArea_ = nullptr;
    QCheckBox* stretch_ = nullptr;
};

} // namespace tg
