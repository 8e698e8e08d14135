/*
 * Creates a worker's QThread and ends one, waiting until the worker's body has returned.
 */
#include "app/WorkerThreads.h"

#include <QCoreApplication>

namespace tg {

QThread* WorkerThreadFor(Worker& worker, const QString& name) {
    worker.Starting();
    QThread* thread = QThread::create([&worker] { worker.Execute(); });
    thread->setObjectName(name);
    return thread;
}

void EndWorkerThread(QThread* thread, Worker& worker, QObject* receiver) {
    worker.RequestStop();
    // Each 10 ms, events posted to the receiver are dropped, which releases a blocked send.
    while (!thread->wait(10))
        QCoreApplication::removePostedEvents(receiver);
    delete thread;
}

} // namespace tg
