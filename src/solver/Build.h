#pragma once

#include "model/PuzzleDocument.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace tg {

class BuildRandom;
class MessageTable;

// How a build ended; the numbers are the worker's result as the window reads it.
enum class BuildResult : int {
    Stopped = 0,        // asked to stop; a stop while pruning leaves the best picture so far pending
    Built = 2,          // the picture is logical now
    Impossible = 3,     // no cell can be added to the picture under the line rule
    AlreadyLogical = 4, // nothing to do
};

// The mode of a build: the build command, or the level of a new game.
inline constexpr int kBuildCommandMode = 2;

// The counters shown while a build runs (message 1138); reset with every round.
struct BuildCounters {
    int attempts = 0;   // logic solves
    int added = 0;      // cells added by the adding passes
    int removed = 0;    // cells taken away again by pruning
    int emptyLines = 0; // lines without clue numbers at the last solve
    int bestLinesSolved = 0;
};

struct BuildOutcome {
    BuildResult result = BuildResult::Stopped;
    int width = 0;
    int height = 0;
    CellGrid start{};   // the picture the build began with, non-zero filled
    CellGrid picture{}; // the picture it ends with; equal to `start` unless cells were added
    BuildCounters counters;
    int totalAttempts = 0; // over all rounds
    int rounds = 0;
    bool randomShapes = false; // the picture was nearly empty and got random shapes first

    // Cells filled in `picture` and empty in `start`: what becomes pending.
    int AddedCells() const;
};

// What a build tells while it runs. Called on the build's thread.
class BuildEvents {
  public:
    virtual ~BuildEvents() = default;
    // Every 10 solving attempts (message 1138).
    virtual void Progress(const BuildCounters& counters) = 0;
    // Random shapes were drawn into the working picture (message 1146), which is passed along.
    virtual void ShapesDrawn(const CellGrid& picture, int width, int height) = 0;
    // The build has ended (message 1138 at the end); its outcome is final.
    virtual void Ended(const BuildOutcome& outcome) = 0;
};

// Changes a picture as little as it can so that logic alone solves its puzzle: adds cells until
// the logic run solves it, then takes added cells away again in halving batches while it stays
// solvable. Works on its own copy of the document, never on the window's; the copy and all lists
// are allocated with the engine, and the lines once per picture size, so that the solves of a
// build allocate nothing.
class BuildEngine {
  public:
    BuildEngine();
    ~BuildEngine();
    BuildEngine(const BuildEngine&) = delete;
    BuildEngine& operator=(const BuildEngine&) = delete;

    // Builds from `picture` (non-zero filled) of width x height. `mode` is 2 for the build
    // command, or a new game's level 1..3. Every solve polls `stop` (the worker's flag).
    BuildOutcome Run(const CellGrid& picture, int width, int height, int mode, BuildRandom& random,
                     const std::atomic<bool>* stop = nullptr, BuildEvents* events = nullptr);

  private:
    struct Scratch;
    std::unique_ptr<Scratch> s_;
};

// The status texts of a build: while it starts (" Строится рисунок..."), its progress
// ("Создание: R 3, +12, -4"; for a new game being prepared "Создается новая игра...: 8") and its end
// (224, 225, or " ..." and 213 "Прервано...").
std::string BuildStartText(const MessageTable& messages);
std::string BuildProgressText(const MessageTable& messages, const BuildCounters& counters, bool newGame);
std::string BuildEndText(const MessageTable& messages, BuildResult result);

// The document side of a build's end (results 0 and 2): every added cell becomes pending, code 4
// in WorkGrid and PictureGrid, and the clues follow the picture. Returns the number of pending
// cells; other results change nothing and return 0.
int ApplyBuildResult(PuzzleDocument& doc, const BuildOutcome& outcome);

// Settles a pending build result: kept, the pending cells become ordinary picture cells; dropped,
// they go. The marks of the picture editor are cleared as well, and the clues follow the picture.
void SettleBuild(PuzzleDocument& doc, bool keep);

} // namespace tg
