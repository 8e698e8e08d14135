#pragma once

#include "solver/Worker.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <atomic>
#include <utility>

namespace tg {

// A new QThread, not yet started, that runs a worker's body; the worker counts as running from
// now on. The caller connects to the thread and starts it at the worker's priority.
QThread* WorkerThreadFor(Worker& worker, const QString& name);

// Stops the worker and waits for its thread, then deletes it. A send under way waits on an event
// queued for `receiver`; deleting that event releases the worker, so the wait always ends.
void EndWorkerThread(QThread* thread, Worker& worker, QObject* receiver);

// Calls from a worker's thread into an object of its window: posted (queued, the worker goes on)
// or sent (blocking queued, the worker waits until it has been handled). Once detached nothing is
// delivered, so a worker never waits on a window that is going away.
class WindowCalls {
  public:
    explicit WindowCalls(QObject* receiver) : receiver_(receiver) {}
    template <class Call> void Post(Call call) { Deliver(std::move(call), Qt::QueuedConnection); }
    template <class Call> void Send(Call call) { Deliver(std::move(call), Qt::BlockingQueuedConnection); }
    void Detach() { detached_.store(true, std::memory_order_release); }
    void Attach() { detached_.store(false, std::memory_order_release); }

  private:
    template <class Call> void Deliver(Call call, Qt::ConnectionType type) {
        if (detached_.load(std::memory_order_acquire)) return;
        QMetaObject::invokeMethod(receiver_, std::move(call), type);
    }
    QObject* receiver_;
    std::atomic<bool> detached_{false};
};

} // namespace tg
