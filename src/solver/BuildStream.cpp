/*
 * Runs the engine on the worker thread over the picture copied at construction, stores the
 * outcome, then reports it through Ended when a listener is set.
 */
#include "solver/BuildStream.h"

namespace tg {

BSTREAM::BSTREAM(const PuzzleDocument& doc, int mode, std::uint64_t seed, BuildEvents* events)
    : picture_(doc.PictureGrid), width_(doc.width), height_(doc.height), mode_(mode), seed_(seed),
      random_(seed), buildEvents_(events) {}

void BSTREAM::Run() {
    outcome_ = engine_.Run(picture_, width_, height_, mode_, random_, StopFlag(), buildEvents_);
    if (buildEvents_) buildEvents_->Ended(outcome_);
}

} // namespace tg
