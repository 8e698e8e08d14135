/*
 * Builds the symbolic step of a new game as a closure. The closure records the document's picture
 * as its solution, prepares its own copy of the record, runs the conversion engine with the given
 * seed and a stop flag, then applies the end to the document.
 */
#include "session/NewGameSymbols.h"

#include "convert/ConversionDocument.h"
#include "convert/ConversionEngine.h"
#include "model/DocumentOps.h"
#include "solver/SolveState.h"

namespace tg {

SymbolStep ConversionSymbolStep(const ConversionRecord& record, std::uint64_t seed) {
    return [record, seed](PuzzleDocument& doc, const std::atomic<bool>* stop) {
        // The built picture is the solution the conversion starts from.
        RecordSolution(doc);
        ConversionRecord own = record;
        PrepareConversionStart(doc, own);
        ConversionOutcome outcome;
        {
            SolveState state(doc);
            state.workerStop = stop;
            ConversionEngine engine;
            outcome = engine.Run(state, own, seed);
        }
        ApplyConversionEnd(doc, outcome);
        // The engine's run state is passed on through its integer value, so SymbolStepResult must
        // number its states the same way.
        return static_cast<SymbolStepResult>(static_cast<int>(outcome.runState));
    };
}

} // namespace tg
