#pragma once

#include "app/WorkerThreads.h"
#include "session/SessionCommand.h"
#include "solver/PictureMonitor.h"

#include <QObject>

#include <atomic>
#include <memory>

class QThread;
class QTimer;

namespace tg {

class TDigitForm;
class WindowRun;

// The picture monitor of one puzzle window: `MSTREAM` on a QThread while the window is in picture
// mode. It reads the pointer cell, the chosen square, the option and the window's state from
// atomics kept here; its marks come back as sent calls and are drawn over the grid on the
// interface thread. A scan that runs longer than half a second shows the busy cursor.
class WindowPictureMonitor : public QObject {
    Q_OBJECT

  public:
    WindowPictureMonitor(TDigitForm* form, WindowRun* run, QObject* parent = nullptr);
    // Stops the monitor and waits for its thread; a monitor blocked in a send is released.
    ~WindowPictureMonitor() override;

    // "Мониторинг рисунка" on or off, and the square's size (3, 7, 11, 21, or -1 the whole grid).
    void setOption(bool on, int size);
    void setActive(bool active);
    // Starts or ends the thread by the window's mode and tells it what changed.
    void Sync();

    bool Exists() const { return worker_.Running(); }
    bool Busy() const { return worker_.get() && worker_->Busy(); }

  private:
    class Pointer;
    class Events;

    void Start();
    void Stop();
    void PointerChanged();
    void Carried(const SessionOutcome& outcome);
    void ShowMarks(const PictureSquare& square, const PictureScan& scan);
    void EraseMarks();

    TDigitForm* form_;
    WindowRun* run_;
    std::unique_ptr<Pointer> pointer_;
    std::unique_ptr<Events> events_;
    WorkerHost<MSTREAM> worker_;
    QTimer* busyTimer_ = nullptr;
};

} // namespace tg
