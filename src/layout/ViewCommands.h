#pragma once

#include "model/PuzzleDocument.h"

namespace tg {

// What the puzzle window's commands allow at the moment; whoever runs the commands keeps it
// current. The pointer and key routing reads it to choose what a click or a key does.
struct ViewCommandState {
    bool logicEnabled = true;   // "Логическое решение" may start
    bool stopEnabled = false;   // the stop / clear command: a run is active or a result is shown
    bool resultShown = false;   // a solving result is on show
    bool solverRunning = false; // TSTREAM
    bool conversionRunning = false;
    bool buildRunning = false;
    bool hintRunning = false;
    bool stepMode = false;
    bool gameWorkerActive = false;
    bool clueEditorVisible = false;
    bool contextMenuShown = false;
    bool digitMonitoring = false; // the table monitor option
    bool canUndo = false;         // the clue undo history has a record to go back to
    bool canRedo = false;         // and one to go forward to
    int pictureTool = 0;          // the drawing tool item shown checked (picture mode)
    int pen = 0;                  // 0 black, 1 white
    bool pictureBlock = false;    // a lifted or pasted block floats: cut, copy, delete
    bool buildPending = false;    // cells a build added wait to be kept or dropped
};

// How a solving command shows in a mode: in game mode the three buttons are the game's aids.
struct SolveCommandLook {
    bool visible = true;
    int picture = 0; // index in the toolbar's picture list
    bool checked = false;
};

// The commands a mode brings along when it is entered.
struct ModeCommandSet {
    SolveCommandLook logic, full, steps;
    bool pictureToolbar = false;
    bool aidsEnabled = true; // game mode: the aids may be used at all
};
ModeCommandSet CommandSetForMode(DocumentMode mode, bool gameAidsAllowed);

// Which commands are enabled after a state change.
struct CommandEnabling {
    bool solve = true;
    bool size = true;
    bool clueEditor = true;
    bool undoRedo = true;
    bool modes = true;
    bool conversion = true;
    bool logicMenu = true; // "Логическое решение"
    bool fullMenu = true;  // "Полное"
    bool stepMenu = true;  // "Пошаговое"
};
CommandEnabling EnableCommands(DocumentMode mode, const ViewCommandState& state, const ModeCommandSet& set);

} // namespace tg
