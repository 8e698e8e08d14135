#pragma once

#include "solver/Build.h"
#include "solver/BuildRandom.h"
#include "solver/Worker.h"

#include <cstdint>

namespace tg {

// The build worker. It copies the window's picture when it is made (on the window's thread) and
// never touches the window's document afterwards, so the window keeps drawing while it runs;
// the window applies the outcome when the worker has ended (ApplyBuildResult) and settles it later
// (SettleBuild). RequestStop ends the build at the next solve.
class BSTREAM : public Worker {
  public:
    BSTREAM(const PuzzleDocument& doc, int mode, std::uint64_t seed, BuildEvents* events = nullptr);

    // Complete once the worker has ended (after BuildEvents::Ended).
    const BuildOutcome& outcome() const { return outcome_; }
    BuildResult result() const { return outcome_.result; }
    std::uint64_t seed() const { return seed_; }

  protected:
    void Run() override;

  private:
    CellGrid picture_;
    int width_;
    int height_;
    int mode_;
    std::uint64_t seed_;
    BuildRandom random_;
    BuildEvents* buildEvents_;
    BuildEngine engine_;
    BuildOutcome outcome_;
};

} // namespace tg
