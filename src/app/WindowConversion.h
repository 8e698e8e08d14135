#pragma once

#include "app/WorkerThreads.h"
#include "convert/ConversionEngine.h"
#include "session/SessionCommand.h"

#include <QObject>

#include <memory>

class QThread;

namespace tg {

class TDigitForm;
class WindowRun;

// The symbol conversion of one puzzle window ("Конвертация"): `CNSTREAM` on a QThread of lower
// priority, working on the session's copy of the puzzle. It starts and stops as the session's
// outcomes ask; its reports go to the session, which brings the converted clues over.
class WindowConversion : public QObject {
    Q_OBJECT

  public:
    WindowConversion(TDigitForm* form, WindowRun* run, QObject* parent = nullptr);
    // Stops a running conversion and waits for its thread.
    ~WindowConversion() override;

    bool Running() const { return worker_.Running(); }
    // The seed of the next conversion; the clock's unless a test fixes it.
    void setSeed(std::uint64_t seed) { seed_ = seed; }

  private:
    class Events;

    void Carried(const SessionOutcome& outcome);
    void Start();

    TDigitForm* form_;
    WindowRun* run_;
    std::unique_ptr<Events> events_;
    WorkerHost<CNSTREAM> worker_;
    std::uint64_t seed_ = 0; // 0: from the clock
};

} // namespace tg
