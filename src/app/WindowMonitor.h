#pragma once

#include "app/WorkerThreads.h"
#include "session/SessionCommand.h"
#include "solver/TableMonitor.h"

#include <QObject>

#include <atomic>
#include <memory>

class QThread;

namespace tg {

class TDigitForm;
class WindowRun;

// The table monitor of one puzzle window: `DSTREAM` on a QThread of lower priority while the
// window is in table mode. The monitor reads the pointer and the window's state from atomics
// kept here (never from widgets), and its flags and replacements come back as sent calls, drawn
// and applied on the interface thread. It checks while the option is on and the window is the
// active one, and is held while a solving run, step mode or a conversion has the window.
class WindowMonitor : public QObject {
    Q_OBJECT

  public:
    WindowMonitor(TDigitForm* form, WindowRun* run, QObject* parent = nullptr);
    // Stops the monitor and waits for its thread; a monitor blocked in a send is released.
    ~WindowMonitor() override;

    // "Мониторинг цифр".
    void setOption(bool on);
    // The window became the active one, or stopped being it.
    void setActive(bool active);
    // Starts or ends the thread by the window's mode, and holds or lets go of the monitor by
    // its state.
    void Sync();

    bool Exists() const { return worker_.Running(); }
    bool Checking() const { return worker_.Running() && !held_; }
    bool Busy() const { return worker_.get() && worker_->Busy(); }

  private:
    class Pointer;
    class Events;

    void Start();
    void Stop();
    void PointerChanged();
    void ShowFlag(const MonitorClue& clue, const MonitorResult& result);
    void EraseFlags();
    void Apply(const MonitorClue& clue, const MonitorResult& result, const SolveGrid& solved);

    TDigitForm* form_;
    WindowRun* run_;
    std::unique_ptr<Pointer> pointer_;
    std::unique_ptr<Events> events_;
    WorkerHost<DSTREAM> worker_;
    bool active_ = true;
    bool held_ = false; // paused by the window, not by its own idling
    int lastButton_ = -1;
};

} // namespace tg
