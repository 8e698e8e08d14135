#include "session/ModeRoutes.h"

#include "model/PuzzleDocument.h"

namespace tg {
namespace {

// The table monitor follows the pointer unless a hint or step mode has the grid.
bool TableMonitorAwake(const ViewCommandState& c) {
    return c.digitMonitoring && !c.hintRunning && !c.stepMode;
}

class TableRoutes : public ModeRoutes {
  protected:
    void Press(const SessionInput& in, const ViewCommandState& c, PointerState& p,
               SessionOutcome& out) const override {
        ModeRoutes::Press(in, c, p, out);
        // A right click on the grid solves by logic, or clears the result on show; the grid is
        // left alone while a run or a conversion owns it, or the pop-up menu is up.
        if (in.button == 1 && !c.stepMode && p.hit.area == HitGrid && !c.solverRunning &&
            !c.conversionRunning && !c.contextMenuShown)
            out.Add(c.resultShown ? CommandKind::StopOrClear : CommandKind::Logic);
        // A left press on a clue cell takes its line into the clue editor.
        if (in.button == 0 && !c.stepMode && !c.solverRunning && !c.conversionRunning &&
            (p.hit.area == HitRowClues || p.hit.area == HitColumnClues))
            out.Add(Command{CommandKind::ClueClick, p.hit});
    }
    void AfterPress(const ViewCommandState& c, const PointerState&, SessionOutcome& out) const override {
        if (TableMonitorAwake(c)) out.Add(CommandKind::WakeTableMonitor);
    }
    void Move(const ViewCommandState& c, const PointerState&, SessionOutcome& out) const override {
        AfterPress(c, {}, out);
    }
    void Release(const ViewCommandState& c, const PointerState&, int, SessionOutcome& out) const override {
        AfterPress(c, {}, out);
    }
    bool SolvesByKeys() const override { return true; }
};

class PictureRoutes : public ModeRoutes {
  protected:
    void Press(const SessionInput& in, const ViewCommandState& c, PointerState& p,
               SessionOutcome& out) const override {
        // A left press may grab an edge of the picture, unless something else owns the grid.
        if (in.button == 0 && !c.solverRunning && !c.stepMode && !c.gameWorkerActive)
            p.pressEdge = in.edgeZone;
        ModeRoutes::Press(in, c, p, out);
        if (in.button == 0) out.Add(Command{CommandKind::PictureStroke, p.hit, 0, 0});
        // A right press anywhere on the areas keeps the build's result, then solves by logic or
        // clears a result on show (not while the build runs).
        if (in.button == 1 && !c.stepMode && p.hit.area != HitNone) {
            out.Add(CommandKind::KeepBuildResult);
            if (!c.buildRunning)
                out.Add(c.stopEnabled && !c.solverRunning ? CommandKind::StopOrClear : CommandKind::Logic);
        }
    }
    void Move(const ViewCommandState& c, const PointerState& p, SessionOutcome& out) const override {
        if (p.button >= 0) out.Add(Command{CommandKind::PictureStroke, p.hit, p.button, 1});
        if (!c.resultShown && p.hit.area == HitGrid)
            out.Add(Command{CommandKind::ShowPointerPosition, p.hit});
        out.Add(CommandKind::WakePictureMonitor);
    }
    void Release(const ViewCommandState&, const PointerState& p, int released,
                 SessionOutcome& out) const override {
        out.Add(Command{CommandKind::PictureStroke, p.hit, released, 2});
    }
    bool SolvesByKeys() const override { return true; }
};

class GameRoutes : public ModeRoutes {
  protected:
    void AfterPress(const ViewCommandState&, const PointerState& p, SessionOutcome& out) const override {
        out.Add(Command{CommandKind::GamePress, p.hit, p.button});
    }
    void Move(const ViewCommandState&, const PointerState& p, SessionOutcome& out) const override {
        if (p.button >= 0) out.Add(Command{CommandKind::GameMove, p.hit});
        out.Add(CommandKind::WakeGameWorker);
    }
    void Release(const ViewCommandState&, const PointerState&, int, SessionOutcome& out) const override {
        out.Add(CommandKind::GameRelease);
    }
    bool StopsByEscape() const override { return false; }
};

// A new game being generated: the grid waits; only the shared rules apply.
class BusyRoutes : public ModeRoutes {};

} // namespace

void ModeRoutes::Route(const SessionInput& in, const ViewCommandState& c, PointerState& p,
                       SessionOutcome& out) const {
    switch (in.kind) {
    case SessionInput::Kind::Press:
        if (in.button < 0 || in.button > 2) {
            p.hit = in.hit;
            return;
        }
        p.hit = in.hit;
        p.button = in.button;
        Press(in, c, p, out);
        AfterPress(c, p, out);
        return;
    case SessionInput::Kind::Move:
        p.hit = in.hit;
        p.moved = true;
        Move(c, p, out);
        return;
    case SessionInput::Kind::Release: {
        p.hit = in.hit;
        const int released = p.button;
        p.button = -1;
        out.Add(CommandKind::StopStepRepeat);
        Release(c, p, released, out);
        return;
    }
    case SessionInput::Kind::Key:
        Key(in, c, out);
        return;
    }
}

void ModeRoutes::Press(const SessionInput& in, const ViewCommandState& c, PointerState& p,
                       SessionOutcome& out) const {
    // Step mode walks with the buttons in every mode: left forward, right (over an area) back.
    if (!c.stepMode) return;
    if (in.button == 0) out.Add(CommandKind::StepForward);
    if (in.button == 1 && p.hit.area != HitNone) out.Add(CommandKind::StepBack);
}

void ModeRoutes::Key(const SessionInput& in, const ViewCommandState& c, SessionOutcome& out) const {
    // The clue editor takes its own Escape and Enter.
    if (c.clueEditorVisible || in.key == SessionInput::Key::Other) return;
    if (in.key == SessionInput::Key::Escape) {
        out.Add(StopsByEscape() && c.stopEnabled ? CommandKind::StopOrClear : CommandKind::CloseWindow);
        out.consumed = out.commands[0].kind == CommandKind::StopOrClear;
        return;
    }
    if (SolvesByKeys() && c.logicEnabled && !c.resultShown) {
        out.Add(in.shift ? CommandKind::Full : CommandKind::Logic);
        out.consumed = true;
    } else if (c.stopEnabled) {
        out.Add(CommandKind::StopOrClear);
        out.consumed = true;
    }
}

const ModeRoutes& RoutesFor(DocumentMode mode) {
    static const TableRoutes table;
    static const PictureRoutes picture;
    static const GameRoutes game;
    static const BusyRoutes busy;
    switch (mode) {
    case ModeTable:
        return table;
    case ModePicture:
        return picture;
    case ModeGame:
        return game;
    default:
        return busy;
    }
}

} // namespace tg
