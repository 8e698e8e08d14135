#pragma once

#include "model/PuzzleDocument.h"
#include "solver/Build.h"
#include "solver/Worker.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <utility>

namespace tg {

// The size of a new game: each side of the stored game size clamped to 5..20.
struct GameSize {
    int width = 20;
    int height = 20;
    bool operator==(const GameSize&) const = default;
};
GameSize ClampGameSize(int width, int height);

// The build level of a new game: 1..3, 3 when unset or out of range.
int GameLevel(int level);

// How the symbolic step of a new game ended, in the conversion's run states: 0 interrupted, 1 not
// made logical, 2 converted, 3 an error in the clues (no game starts).
enum class SymbolStepResult : int { Interrupted = 0, NotLogical = 1, Converted = 2, ClueError = 3 };

// Converts the clues of a freshly built puzzle into symbols under the new game's conversion
// record. The conversion engine provides it (the caller binds the record and the engine); a null
// step makes a plain ("Классика") game.
using SymbolStep = std::function<SymbolStepResult(PuzzleDocument& doc, const std::atomic<bool>* stop)>;

enum class NewGameStatus {
    Ready,    // the document holds the game: its solution known, the board empty, mode 0
    Stopped,  // the build was stopped or made nothing: the window closes
    ClueError // the symbolic step found an error in the clues: the window stays busy, no game
};

// Makes a new game in `doc`: a random picture of the clamped size, made solvable by logic at the
// level (the build engine, seeded by `seed`, so that the same seed gives the same puzzle; `events`
// receives the build's progress, message 1138), its clues, optionally turned into symbols, and the
// picture recorded as the known solution. The window then enters game mode.
NewGameStatus MakeNewGame(PuzzleDocument& doc, int width, int height, int level, std::uint64_t seed,
                          const SymbolStep& symbols = {}, const std::atomic<bool>* stop = nullptr,
                          BuildEvents* events = nullptr);

// The same at exactly width x height (1..120), for tools that make larger games than the menu.
NewGameStatus BuildGame(PuzzleDocument& doc, int width, int height, int level, std::uint64_t seed,
                        const SymbolStep& symbols = {}, const std::atomic<bool>* stop = nullptr,
                        BuildEvents* events = nullptr);

// MakeNewGame as a worker: into its own document, stopped by the worker's stop request.
class NewGameWorker : public Worker {
  public:
    NewGameWorker(GameSize size, int level, std::uint64_t seed, SymbolStep symbols, BuildEvents* progress)
        : size_(size), level_(level), seed_(seed), symbols_(std::move(symbols)), progress_(progress) {}
    // Once the worker has ended: what was made, and how it ended.
    PuzzleDocument& made() { return doc_; }
    NewGameStatus status() const { return status_; }

  protected:
    void Run() override {
        status_ =
            MakeNewGame(doc_, size_.width, size_.height, level_, seed_, symbols_, StopFlag(), progress_);
    }

  private:
    GameSize size_;
    int level_;
    std::uint64_t seed_;
    SymbolStep symbols_;
    BuildEvents* progress_;
    PuzzleDocument doc_;
    NewGameStatus status_ = NewGameStatus::Stopped;
};

} // namespace tg
