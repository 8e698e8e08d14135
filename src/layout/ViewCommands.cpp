/*
 * Decides which solving commands each document mode shows, and which commands are enabled for the
 * current run state. EnableCommands combines the ViewCommandState with the ModeCommandSet that
 * CommandSetForMode returns, so both calls must use the same mode.
 */
#include "layout/ViewCommands.h"

#include "model/PuzzleDocument.h"

namespace tg {

ModeCommandSet CommandSetForMode(DocumentMode mode, bool gameAidsAllowed) {
    ModeCommandSet set;
    switch (mode) {
    case ModePicture:
        set.logic = {true, 4, false};
        set.full = {true, 5, false};
        // Picture mode hides the step-by-step command.
        set.steps = {false, 6, false};
        set.pictureToolbar = true;
        break;
    case ModeGame:
        set.logic = {true, 13, false};
        set.full = {true, 14, false};
        set.steps = {true, 15, false};
        set.aidsEnabled = gameAidsAllowed;
        break;
    default: // table mode
        set.logic = {true, 4, false};
        set.full = {true, 5, false};
        set.steps = {true, 6, false};
        break;
    }
    return set;
}

CommandEnabling EnableCommands(DocumentMode mode, const ViewCommandState& s, const ModeCommandSet& set) {
    CommandEnabling e;
    // Any running job, or step mode, disables most commands at once.
    const bool busy = s.solverRunning || s.conversionRunning || s.buildRunning || s.hintRunning || s.stepMode;
    e.solve = e.size = e.undoRedo = e.modes = !busy;
    e.conversion = !busy && mode == ModeTable;
    // Unlike the other commands, the clue editor stays enabled while a build or a hint runs.
    e.clueEditor = mode == ModeTable && !s.solverRunning && !s.conversionRunning && !s.stepMode;
    // In game mode, solving also requires the aids to be allowed.
    if (mode == ModeGame) e.solve = e.solve && set.aidsEnabled;
    e.logicMenu = set.logic.visible && mode != ModeGame && e.solve;
    e.fullMenu = set.full.visible && mode != ModeGame && e.solve;
    e.stepMenu = set.steps.visible && mode == ModeTable && e.solve;
    return e;
}

} // namespace tg
