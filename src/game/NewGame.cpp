/*
 * Generates a random puzzle for a new game. MakeNewGame clamps the size to 5..20, and BuildGame
 * runs the build engine, which can be stopped through `stop`. The engine's picture is written into
 * the document, and the clues, counts and recorded solution are derived from it. An optional
 * symbol step runs in between and may refuse with a clue error.
 */
#include "game/NewGame.h"

#include "model/DocumentOps.h"
#include "solver/Build.h"
#include "solver/BuildRandom.h"
#include "solver/SolveState.h"

#include <algorithm>

namespace tg {

GameSize ClampGameSize(int width, int height) {
    // For example, (3, 25) becomes (5, 20).
    return {std::clamp(width, 5, 20), std::clamp(height, 5, 20)};
}

int GameLevel(int level) {
    // Any level outside 1..3 becomes 3, so 0 gives 3.
    return level >= 1 && level <= 3 ? level : 3;
}

NewGameStatus MakeNewGame(PuzzleDocument& doc, int width, int height, int level, std::uint64_t seed,
                          const SymbolStep& symbols, const std::atomic<bool>* stop, BuildEvents* events) {
    const GameSize size = ClampGameSize(width, height);
    return BuildGame(doc, size.width, size.height, level, seed, symbols, stop, events);
}

NewGameStatus BuildGame(PuzzleDocument& doc, int width, int height, int level, std::uint64_t seed,
                        const SymbolStep& symbols, const std::atomic<bool>* stop, BuildEvents* events) {
    CreateDocument(doc);
    doc.width = static_cast<std::int16_t>(std::clamp(width, 1, kMaxWidth));
    doc.height = static_cast<std::int16_t>(std::clamp(height, 1, kMaxHeight));
    doc.mode = ModeBusy;
    BuildRandom random(seed);
    BuildEngine engine;
    const BuildOutcome outcome =
        engine.Run(doc.PictureGrid, doc.width, doc.height, GameLevel(level), random, stop, events);
    // Only a built or already-logical result goes on; any other outcome reports Stopped.
    if (outcome.result != BuildResult::Built && outcome.result != BuildResult::AlreadyLogical)
        return NewGameStatus::Stopped;
    for (int r = 0; r < doc.height; ++r)
        for (int c = 0; c < doc.width; ++c)
            doc.PictureGrid[CellIndex(r, c)] = outcome.picture[CellIndex(r, c)] ? WorkFilled : 0;
    CluesFromPicture(doc);
    Recount(doc);
    // The symbol step is optional. The counts are taken again after it runs.
    if (symbols && symbols(doc, stop) == SymbolStepResult::ClueError) return NewGameStatus::ClueError;
    Recount(doc);
    doc.mode = ModeNone;
    // The board starts empty, and the solution is recorded before the record's size and result are
    // set.
    doc.WorkGrid.fill(0);
    RecordSolution(doc);
    doc.record.recordWidth = doc.width;
    doc.record.recordHeight = doc.height;
    doc.record.runResult = static_cast<std::int16_t>(RunResult::Solved);
    return NewGameStatus::Ready;
}

} // namespace tg
