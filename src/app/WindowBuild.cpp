#include "app/WindowBuild.h"

#include "app/WindowRun.h"
#include "app/WorkerThreads.h"
#include "model/MessageTable.h"
#include "view/TDigitForm.h"

#include <QThread>

namespace tg {

// The build's reports, posted: it never waits for the window. Its end is read from the worker
// once the thread has finished.
class WindowBuild::Events : public BuildEvents {
  public:
    explicit Events(WindowBuild* owner) : calls(owner), owner_(owner) {}
    void Progress(const BuildCounters& counters) override {
        calls.Post([owner = owner_, counters] {
            owner->form_->setStatus(
                QString::fromStdString(BuildProgressText(owner->messages_, counters, false)),
                StatusPicture::Running);
        });
    }
    void ShapesDrawn(const CellGrid&, int, int) override {}
    void Ended(const BuildOutcome&) override {}

    WindowCalls calls;

  private:
    WindowBuild* owner_;
};

WindowBuild::WindowBuild(TDigitForm* form, WindowRun* run, const MessageTable& messages, QObject* parent)
    : QObject(parent), form_(form), run_(run), messages_(messages), events_(std::make_unique<Events>(this)) {
    connect(run_, &WindowRun::Carried, this, &WindowBuild::Carried);
}

WindowBuild::~WindowBuild() {
    if (!thread_) return;
    events_->calls.Detach();
    EndWorkerThread(thread_, *worker_, this);
}

void WindowBuild::Carried(const SessionOutcome& out) {
    if (out.build == WorkerRequest::Start && !thread_) Start();
    if (out.build == WorkerRequest::Stop && worker_) worker_->RequestStop();
}

void WindowBuild::Start() {
    // The worker copies the picture now; the window goes on drawing it meanwhile.
    worker_ = std::make_unique<BSTREAM>(form_->document(), kBuildCommandMode, BuildRandom::ClockSeed(),
                                        events_.get());
    thread_ = WorkerThreadFor(*worker_, QStringLiteral("BSTREAM"));
    connect(thread_, &QThread::finished, this, &WindowBuild::ThreadEnded);
    thread_->start(QThread::LowPriority);
}

void WindowBuild::ThreadEnded() {
    thread_->deleteLater();
    thread_ = nullptr;
    const std::unique_ptr<BSTREAM> worker = std::move(worker_);
    run_->Carry(form_->session().OnBuildEnded(worker->outcome()));
}

} // namespace tg
