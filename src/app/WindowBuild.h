#pragma once

#include "app/WorkerThreads.h"
#include "session/SessionCommand.h"
#include "solver/BuildStream.h"

#include <QObject>

#include <memory>

class QThread;

namespace tg {

class MessageTable;
class TDigitForm;
class WindowRun;

// The build of one puzzle window ("Построить логический"): `BSTREAM` on a QThread of lower
// priority. It starts and stops as the session's outcomes ask; its progress shows in the status
// strip, and its end goes to the session, which leaves the added cells pending.
class WindowBuild : public QObject {
    Q_OBJECT

  public:
    WindowBuild(TDigitForm* form, WindowRun* run, const MessageTable& messages, QObject* parent = nullptr);
    // Stops a running build and waits for its thread.
    ~WindowBuild() override;

    bool Running() const { return worker_.Running(); }

  private:
    class Events;

    void Carried(const SessionOutcome& outcome);
    void Start();

    TDigitForm* form_;
    WindowRun* run_;
    const MessageTable& messages_;
    std::unique_ptr<Events> events_;
    WorkerHost<BSTREAM> worker_;
};

} // namespace tg
