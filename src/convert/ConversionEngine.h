#pragma once

#include "convert/ConversionRecord.h"
#include "solver/SolveState.h"
#include "solver/Worker.h"

#include <cstdint>
#include <memory>

namespace tg {

// How a conversion ended, as the window's run state holds it (-1 while it runs).
enum class ConversionRunState : int {
    Running = -1,
    Interrupted = 0, // stopped, or refused because logic cannot solve the puzzle (message 280)
    NotLogical = 1,  // numbered position symbols could not make the puzzle logical (message 281)
    Converted = 2,
    Error = 3, // the clues contradict themselves (message 245)
};

struct ConversionOutcome {
    ConversionRunState runState = ConversionRunState::Running;
    int candidates = 0; // numeric clues taken as candidates
    int converted = 0;  // clues turned into symbols
    int added = 0;      // stars inserted and surplus blocks written into *G groups
    // The clue tables are solved completely by logic and the PictureGrid is their solution: true
    // after a conversion and after a stop once the engine had verified the puzzle; the end
    // bookkeeping records the solution only then.
    bool solutionVerified = false;
};

// What the conversion tells its window. Called on the conversion's thread.
class ConversionEvents {
  public:
    virtual ~ConversionEvents() = default;
    // Sent (the engine waits): the clue tables changed and `converted` clues are symbols now; the
    // window recounts and redraws its clue areas (message 1029 with 0).
    virtual void Progress(int converted) = 0;
    // Sent: show message 280 (logic cannot solve the puzzle and it cannot be made logical here)
    // or 281 (numbered position symbols could not make it logical) (message 1029 with 2 or 3).
    virtual void Refused(int message) = 0;
    // Posted: the solution is in PictureGrid and WorkGrid now; repaint the board (message 1030).
    virtual void BoardChanged() = 0;
    // The conversion has ended; the outcome is final (message 1024 with 2).
    virtual void Ended(const ConversionOutcome& outcome) = 0;
};

// Turns the plain numbers of a puzzle's clues into symbols under the per-line limits of a
// conversion record, keeping each change only when the complete logic run still solves the whole
// puzzle, so the solution stays unique. It works in place on the document of the solve state it is
// given: its clue tables, solve grids, PictureGrid and WorkGrid. The caller has checked the start
// (PrepareConversionStart): the clues are plain numbers.
//
// A stop (the state's stop flags, polled by every logic run) ends the conversion within one logic
// run. Every try that a stop interrupts is rolled back, so the tables hold what they held before
// the run or as of the last accepted change, and every accepted change was verified by a complete
// logic run: after a stop the clues are still solved by logic alone.
//
// All working memory (elements, candidate list, tried group lists, grid snapshots) is allocated
// once with the engine; the lines of the logic runs once per puzzle size, so a try allocates
// nothing.
class ConversionEngine {
  public:
    ConversionEngine();
    ~ConversionEngine();
    ConversionEngine(const ConversionEngine&) = delete;
    ConversionEngine& operator=(const ConversionEngine&) = delete;

    // One conversion. `seed` drives every random choice (the shuffled candidate order and the side
    // of an inserted star), so the same seed repeats a conversion exactly. While it runs, the state
    // has `conversionRunning` set and a complexity limit of 2000; both are reset at the end.
    ConversionOutcome Run(SolveState& state, const ConversionRecord& record, std::uint64_t seed,
                          ConversionEvents* events = nullptr);

    // The working memory, defined with the engine's steps.
    struct Scratch;

  private:
    std::unique_ptr<Scratch> s_;
};

// The conversion worker: one engine run on the window's solve state. The window refuses every
// command that touches the clue tables or grids while it runs; the stop flag is its only input.
class CNSTREAM : public Worker {
  public:
    CNSTREAM(SolveState& state, const ConversionRecord& record, std::uint64_t seed,
             ConversionEvents* events = nullptr);

    // Complete once the worker has ended (after ConversionEvents::Ended).
    const ConversionOutcome& outcome() const { return outcome_; }
    std::uint64_t seed() const { return seed_; }

  protected:
    void Run() override;

  private:
    SolveState& state_;
    ConversionRecord record_; // the worker's own copy: the engine switches kinds off in its copy
    std::uint64_t seed_;
    ConversionEvents* conversionEvents_;
    ConversionEngine engine_;
    ConversionOutcome outcome_;
};

} // namespace tg
