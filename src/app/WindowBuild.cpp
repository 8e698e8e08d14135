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
    : QObject(parent), form_(form), run_(run), messages_(messages), events_(std::make_unique<Events>(this)),
      worker_(this, &events_->calls) {
    connect(run_, &WindowRun::Carried, this, &WindowBuild::Carried);
}

WindowBuild::~WindowBuild() = default;

void WindowBuild::Carried(const SessionOutcome& out) {
    if (out.build == WorkerRequest::Start && !worker_.Running()) Start();
    if (out.build == WorkerRequest::Stop) worker_.RequestStop();
}

void WindowBuild::Start() {
    // The worker copies the picture now; the window goes on drawing it meanwhile.
    worker_.Start(std::make_unique<BSTREAM>(form_->document(), kBuildCommandMode, BuildRandom::ClockSeed(),
                                            events_.get()),
                  QStringLiteral("BSTREAM"), QThread::LowPriority,
                  [this](BSTREAM& ended) { run_->Carry(form_->session().OnBuildEnded(ended.outcome())); });
}

} // namespace tg
