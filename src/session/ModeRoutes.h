#pragma once

#include "layout/ViewCommands.h"
#include "session/SessionCommand.h"

namespace tg {

// The pointer as the window last saw it: where, which button is held, what a press found.
struct PointerState {
    HitResult hit{};
    int button = -1;    // the held button: 0 left, 1 right, 2 middle; -1 none
    bool moved = false; // a move came since the monitor last looked
    int pressEdge = 0;  // the edge zone a left press in picture mode started in (EdgeZone)
};

// One mode's way with the pointer and the keys: maps an input, read against the window's command
// state, to the commands it routes. The rules every mode shares (step mode walks, Escape stops)
// live here; each mode adds its own.
class ModeRoutes {
  public:
    virtual ~ModeRoutes() = default;
    void Route(const SessionInput& input, const ViewCommandState& state, PointerState& pointer,
               SessionOutcome& out) const;

  protected:
    virtual void Press(const SessionInput& input, const ViewCommandState& state, PointerState& pointer,
                       SessionOutcome& out) const;
    virtual void Move(const ViewCommandState&, const PointerState&, SessionOutcome&) const {}
    virtual void Release(const ViewCommandState&, const PointerState&, int, SessionOutcome&) const {}
    // After a press, whatever its button: the mode's own follow-up.
    virtual void AfterPress(const ViewCommandState&, const PointerState&, SessionOutcome&) const {}
    // Enter and Shift+Enter start the logic or full solution in the modes that solve.
    virtual bool SolvesByKeys() const { return false; }
    // Escape stops a run or clears a result (not in the game, where it closes).
    virtual bool StopsByEscape() const { return true; }
    void Key(const SessionInput& input, const ViewCommandState& state, SessionOutcome& out) const;
};

// The mode object of a document mode (ModeTable, ModePicture, ModeGame, ModeBusy; any other
// value routes as the busy mode: nothing but the shared rules).
const ModeRoutes& RoutesFor(DocumentMode mode);

} // namespace tg
