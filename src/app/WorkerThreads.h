#pragma once

#include "solver/Worker.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <QString>

#include <atomic>
#include <functional>
#include <memory>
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

// One worker of a window on its own QThread: started, asked to stop, or ended and waited for.
// `ended` runs on the window's thread when the worker's body has returned by itself, with the
// worker still there to be read; after `Stop` it does not run. While the host is stopped, the
// worker's calls into the window (`calls`) are detached, so that nothing stale arrives.
template <class W> class WorkerHost {
  public:
    WorkerHost(QObject* receiver, WindowCalls* calls = nullptr) : receiver_(receiver), calls_(calls) {}
    ~WorkerHost() { Stop(); }
    WorkerHost(const WorkerHost&) = delete;
    WorkerHost& operator=(const WorkerHost&) = delete;

    W& Start(std::unique_ptr<W> worker, const QString& name, QThread::Priority priority,
             std::function<void(W&)> ended = {}) {
        if (calls_) calls_->Attach();
        worker_ = std::move(worker);
        ended_ = std::move(ended);
        thread_ = WorkerThreadFor(*worker_, name);
        QObject::connect(thread_, &QThread::finished, receiver_, [this] { Finished(); });
        thread_->start(priority);
        return *worker_;
    }
    // Asks the worker to stop; it ends at its next safe point, and `ended` runs then.
    void RequestStop() {
        if (worker_) worker_->RequestStop();
    }
    // Ends the worker now and waits for it.
    void Stop() {
        if (!thread_) return;
        if (calls_) calls_->Detach();
        QObject::disconnect(thread_, nullptr, receiver_, nullptr);
        EndWorkerThread(thread_, *worker_, receiver_);
        thread_ = nullptr;
        worker_.reset();
    }
    // From the start until the worker's thread has ended.
    bool Running() const { return thread_ != nullptr; }
    W* operator->() const { return worker_.get(); }
    W* get() const { return worker_.get(); }

  private:
    void Finished() {
        const std::unique_ptr<W> done = std::move(worker_);
        const std::function<void(W&)> ended = std::move(ended_); // it may start the next worker
        thread_->deleteLater();
        thread_ = nullptr;
        if (ended) ended(*done);
    }

    QObject* receiver_;
    WindowCalls* calls_;
    std::unique_ptr<W> worker_;
    QThread* thread_ = nullptr;
    std::function<void(W&)> ended_;
};

} // namespace tg
