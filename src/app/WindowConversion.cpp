#include "app/WindowConversion.h"

#include "app/WindowRun.h"
#include "app/WorkerThreads.h"
#include "view/TDigitForm.h"

#include <QThread>

#include <chrono>

namespace tg {

// The conversion's reports. Progress is sent: the worker waits while its clues come over, so the
// window copies a consistent table. The end is read from the worker once its thread has finished.
class WindowConversion::Events : public ConversionEvents {
  public:
    explicit Events(WindowConversion* owner) : calls(owner), owner_(owner) {}
    void Progress(int converted) override {
        calls.Send([owner = owner_, converted] {
            owner->run_->Carry(owner->form_->session().OnConversionProgress(converted));
        });
    }
    void Refused(int message) override {
        // Posted: the worker ends right after it, and the box waits for the user.
        calls.Post([owner = owner_, message] {
            owner->run_->Carry(owner->form_->session().OnConversionRefused(message));
        });
    }
    // The solution shows with the first converted clues; the board is the session's copy.
    void BoardChanged() override {}
    void Ended(const ConversionOutcome&) override {}

    WindowCalls calls;

  private:
    WindowConversion* owner_;
};

WindowConversion::WindowConversion(TDigitForm* form, WindowRun* run, QObject* parent)
    : QObject(parent), form_(form), run_(run), events_(std::make_unique<Events>(this)),
      worker_(this, &events_->calls) {
    connect(run_, &WindowRun::Carried, this, &WindowConversion::Carried);
}

WindowConversion::~WindowConversion() = default;

void WindowConversion::Carried(const SessionOutcome& out) {
    if (out.conversion == WorkerRequest::Start && !worker_.Running()) Start();
    if (out.conversion == WorkerRequest::Stop) worker_.RequestStop();
}

void WindowConversion::Start() {
    SolveState* state = form_->session().conversionState();
    if (!state) return;
    const std::uint64_t seed =
        seed_ != 0 ? seed_
                   : static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    worker_.Start(
        std::make_unique<CNSTREAM>(*state, form_->session().conversionRecord(), seed, events_.get()),
        QStringLiteral("CNSTREAM"), QThread::LowPriority, [this](CNSTREAM& ended) {
            run_->Carry(form_->session().OnConversionEnded(ended.outcome()));
            // Like the end of a run: the information bar goes back to the mode's text.
            emit run_->RunEnded();
        });
}

} // namespace tg
