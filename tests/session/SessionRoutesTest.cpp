// The puzzle window's routes: for each mode and run state, what a press, a move, a release or a
// key becomes, and what applying it redraws and asks of the worker plumbing.
#include "../solver/PuzzleFixture.h"

#include "session/PuzzleSession.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace tg {
namespace {

using K = CommandKind;
using In = SessionInput;

const std::vector<std::string> kHouse{"..#..", ".###.", "#####", "#...#", "#.#.#"};

// The worker's reports go straight to the session: the run happens on the test's own thread.
struct Direct : WorkerEvents {
    PuzzleSession* session = nullptr;
    void Post(const WorkerEvent& e) override { session->OnWorkerEvent(e, false); }
    void Send(const WorkerEvent& e) override { session->OnWorkerEvent(e, true); }
};

void RunWorker(PuzzleSession& session) {
    Direct events;
    events.session = &session;
    TSTREAM worker(session.solveState(), &events);
    worker.Execute();
}

// A session in `state` reached the way a user reaches it: a run started (and for the shown states
// run to its end). Modes without runs are staged directly.
std::unique_ptr<PuzzleSession> Staged(int mode, RunState state) {
    auto doc = test::PuzzleFromPicture(kHouse);
    doc->mode = static_cast<DocumentMode>(mode);
    auto session = std::make_unique<PuzzleSession>(std::move(doc));
    if (state == RunState::Idle) return session;
    if (mode != ModeTable && mode != ModePicture) {
        session->SetRunState(state);
        return session;
    }
    const bool steps = state == RunState::StepRunning || state == RunState::StepMode;
    EXPECT_EQ(session->Apply(steps ? K::Steps : K::Logic).worker, WorkerRequest::Start);
    if (state == RunState::ResultShown || state == RunState::StepMode) RunWorker(*session);
    EXPECT_EQ(session->runState(), state);
    return session;
}

HitResult Grid() {
    return {HitGrid, 1, 1, EdgeNone};
}
HitResult Rows() {
    return {HitRowClues, 0, 1, EdgeNone};
}
HitResult Columns() {
    return {HitColumnClues, 1, 0, EdgeNone};
}
HitResult Outside() {
    return {};
}

struct Route {
    int mode;
    RunState state;
    SessionInput input;
    std::vector<CommandKind> commands; // routed, in order
    Redraw redraw = Redraw::None;      // after the session applied what is its own
    WorkerRequest worker = WorkerRequest::None;
    std::optional<Activity> activity = std::nullopt; // switched on before the input
};

constexpr int L = 0, R = 1, M = 2;
const In kEnter = In::KeyPress(In::Key::Enter), kShiftEnter = In::KeyPress(In::Key::Enter, true),
         kEscape = In::KeyPress(In::Key::Escape), kOtherKey = In::KeyPress(In::Key::Other);
constexpr auto Idle = RunState::Idle, Running = RunState::Running, StepRunning = RunState::StepRunning,
               Shown = RunState::ResultShown, Steps = RunState::StepMode;
constexpr auto All = Redraw::All, None = Redraw::None;
constexpr auto Start = WorkerRequest::Start, Stop = WorkerRequest::Stop, Nothing = WorkerRequest::None;

const Route kRoutes[] = {
    // Table mode: a right click on the grid solves by logic, or clears the result on show.
    {ModeTable, Idle, In::Press(Grid(), R), {K::Logic}, None, Start},
    {ModeTable, Running, In::Press(Grid(), R), {}},
    {ModeTable, Shown, In::Press(Grid(), R), {K::StopOrClear}, All},
    {ModeTable, Idle, In::Press(Rows(), R), {}},
    {ModeTable, Idle, In::Press(Grid(), M), {}},
    {ModeTable, Idle, In::Press(Grid(), L), {}},
    {ModeTable, Idle, In::Press(Grid(), R), {}, None, Nothing, Activity::ContextMenu},
    {ModeTable, Idle, In::Press(Grid(), R), {}, None, Nothing, Activity::Conversion},
    // Step mode walks with the buttons: left forward, right (over an area) back.
    {ModeTable, Steps, In::Press(Grid(), L), {K::StepForward}, All},
    {ModeTable, StepRunning, In::Press(Grid(), L), {K::StepForward}, All},
    {ModeTable, Steps, In::Press(Grid(), R), {K::StepBack}, All},
    {ModeTable, Steps, In::Press(Columns(), R), {K::StepBack}, All},
    {ModeTable, Steps, In::Press(Outside(), R), {}},
    {ModeTable, Idle, In::Release(Grid(), L), {K::StopStepRepeat}},
    // The table monitor follows the pointer, unless steps or a hint have the grid.
    {ModeTable, Idle, In::Move(Grid()), {K::WakeTableMonitor}, None, Nothing, Activity::TableMonitor},
    {ModeTable, Idle, In::Press(Rows(), M), {K::WakeTableMonitor}, None, Nothing, Activity::TableMonitor},
    {ModeTable, Steps, In::Move(Grid()), {}, None, Nothing, Activity::TableMonitor},
    {ModeTable, Idle, In::Move(Grid()), {}},
    // Keys: Enter solves, Shift+Enter solves fully, either stops or clears once there is a result;
    // Escape stops or clears, and closes the window when there is nothing to stop.
    {ModeTable, Idle, kEnter, {K::Logic}, None, Start},
    {ModeTable, Idle, kShiftEnter, {K::Full}, None, Start},
    {ModeTable, Shown, kEnter, {K::StopOrClear}, All},
    {ModeTable, Running, kEnter, {K::StopOrClear}, None, Stop},
    {ModeTable, Steps, kShiftEnter, {K::StopOrClear}, All},
    {ModeTable, Running, kEscape, {K::StopOrClear}, None, Stop},
    {ModeTable, Shown, kEscape, {K::StopOrClear}, All},
    {ModeTable, Idle, kEscape, {K::CloseWindow}},
    {ModeTable, Shown, kEscape, {}, None, Nothing, Activity::ClueEditor},
    {ModeTable, Idle, kOtherKey, {}},
    // Picture mode: a right press on any area keeps the build's result, then solves or clears.
    {ModePicture, Idle, In::Press(Grid(), R), {K::KeepBuildResult, K::Logic}, None, Start},
    {ModePicture, Idle, In::Press(Rows(), R), {K::KeepBuildResult, K::Logic}, None, Start},
    {ModePicture, Shown, In::Press(Columns(), R), {K::KeepBuildResult, K::StopOrClear}, All},
    {ModePicture, Running, In::Press(Grid(), R), {K::KeepBuildResult, K::Logic}},
    {ModePicture, Idle, In::Press(Grid(), R), {K::KeepBuildResult}, None, Nothing, Activity::Build},
    {ModePicture, Idle, In::Press(Outside(), R), {}},
    // The stroke is applied: the points tool sets the pressed cell.
    {ModePicture, Idle, In::Press(Grid(), L), {K::PictureStroke}, Redraw::Cells},
    {ModePicture, Idle, In::Move(Grid()), {K::ShowPointerPosition, K::WakePictureMonitor}},
    {ModePicture, Shown, In::Move(Grid()), {K::WakePictureMonitor}},
    {ModePicture, Idle, In::Move(Rows()), {K::WakePictureMonitor}},
    {ModePicture, Idle, In::Release(Grid(), L), {K::StopStepRepeat, K::PictureStroke}},
    {ModePicture, Idle, kEnter, {K::Logic}, None, Start},
    {ModePicture, Shown, kEscape, {K::StopOrClear}, All},
    {ModePicture, Idle, kEscape, {K::CloseWindow}},
    // Game mode: the board takes every press; Escape closes, Enter does nothing.
    {ModeGame, Idle, In::Press(Grid(), L), {K::GamePress}},
    {ModeGame, Idle, In::Press(Rows(), R), {K::GamePress}},
    {ModeGame, Idle, In::Press(Grid(), M), {K::GamePress}},
    {ModeGame, Idle, In::Move(Grid()), {K::WakeGameWorker}},
    {ModeGame, Idle, In::Release(Grid(), L), {K::StopStepRepeat, K::GameRelease}},
    {ModeGame, Shown, kEscape, {K::CloseWindow}},
    {ModeGame, Idle, kEnter, {}},
    // A new game being generated: nothing but the release and Escape.
    {ModeBusy, Idle, In::Press(Grid(), R), {}},
    {ModeBusy, Idle, In::Press(Grid(), L), {}},
    {ModeBusy, Idle, In::Move(Grid()), {}},
    {ModeBusy, Idle, In::Release(Grid(), R), {K::StopStepRepeat}},
    {ModeBusy, Idle, kEnter, {}},
    {ModeBusy, Idle, kEscape, {K::CloseWindow}},
};

TEST(SessionRoutes, EachModeAndStateMapsItsInputsToCommands) {
    for (const Route& route : kRoutes) {
        const int row = static_cast<int>(&route - kRoutes);
        SCOPED_TRACE("route row " + std::to_string(row));
        auto session = Staged(route.mode, route.state);
        if (route.activity) session->SetActivity(*route.activity, true);
        // A release follows a press of its button.
        if (route.input.kind == In::Kind::Release)
            session->Input(In::Press(route.input.hit, route.input.button));
        const SessionOutcome routed = session->Input(route.input);
        std::vector<CommandKind> commands;
        for (int i = 0; i < routed.commandCount; ++i)
            commands.push_back(routed.commands[static_cast<std::size_t>(i)].kind);
        EXPECT_EQ(commands, route.commands);

        Redraw redraw = Redraw::None;
        WorkerRequest worker = WorkerRequest::None;
        for (int i = 0; i < routed.commandCount; ++i) {
            const SessionOutcome applied = session->Apply(routed.commands[static_cast<std::size_t>(i)]);
            redraw = std::max(redraw, applied.redraw);
            if (applied.worker != WorkerRequest::None) worker = applied.worker;
        }
        EXPECT_EQ(redraw, route.redraw);
        EXPECT_EQ(worker, route.worker);
    }
}

// The pointer state the monitors and the picture editor read: where, which button, which edge.
TEST(SessionRoutes, PointerStateFollowsPressMoveAndRelease) {
    auto session = Staged(ModePicture, RunState::Idle);
    const HitResult edge{HitGrid, 0, 2, EdgeNone};
    const SessionOutcome press = session->Input(In::Press(edge, L, EdgeLeft));
    EXPECT_EQ(press.commands[0], (Command{K::PictureStroke, edge, 0, 0}));
    EXPECT_EQ(session->pointer().button, 0);
    EXPECT_EQ(session->pointer().pressEdge, EdgeLeft);
    const SessionOutcome move = session->Input(In::Move(Grid()));
    EXPECT_EQ(move.commands[0], (Command{K::PictureStroke, Grid(), 0, 1}));
    EXPECT_TRUE(session->pointer().moved);
    session->Input(In::Release(Grid(), L));
    EXPECT_EQ(session->pointer().button, -1);

    // While a run owns the grid a left press grabs no edge.
    auto running = Staged(ModePicture, RunState::Running);
    running->Input(In::Press(edge, L, EdgeLeft));
    EXPECT_EQ(running->pointer().pressEdge, EdgeNone);
}

// What the frame enables its commands by follows the run state alone.
TEST(PuzzleSession, CommandStateFollowsTheRunState) {
    struct Case {
        RunState state;
        bool running, steps, shown, stop, logic;
    };
    const Case cases[] = {
        {RunState::Idle, false, false, false, false, true},
        {RunState::Running, true, false, false, true, false},
        {RunState::StepRunning, true, true, false, true, false},
        {RunState::ResultShown, false, false, true, true, true},
        {RunState::StepMode, false, true, true, true, false},
    };
    for (const Case& c : cases) {
        auto session = Staged(ModeTable, RunState::Idle);
        session->SetRunState(c.state);
        const ViewCommandState& s = session->commandState();
        EXPECT_EQ(s.solverRunning, c.running) << static_cast<int>(c.state);
        EXPECT_EQ(s.stepMode, c.steps) << static_cast<int>(c.state);
        EXPECT_EQ(s.resultShown, c.shown) << static_cast<int>(c.state);
        EXPECT_EQ(s.stopEnabled, c.stop) << static_cast<int>(c.state);
        EXPECT_EQ(s.logicEnabled, c.logic) << static_cast<int>(c.state);
        EXPECT_EQ(session->solveState().stepMode, c.steps) << "the solver reads step mode from its state";
    }
}

// A logic run from start to clear: what the status strip is asked to show and what the grid holds.
TEST(PuzzleSession, LogicRunShowsItsResultAndClearsIt) {
    auto session = Staged(ModeTable, RunState::ResultShown);
    const PuzzleDocument& doc = session->document();
    EXPECT_EQ(session->view().status.kind, StatusRequest::Kind::Run);
    EXPECT_EQ(session->view().status.picture, StatusPicture::Solved);
    EXPECT_EQ(session->view().status.outcome.result, RunResult::Solved);
    EXPECT_EQ(doc.WorkGrid[CellIndex(0, 2)], WorkFilled);
    EXPECT_EQ(doc.WorkGrid[CellIndex(0, 0)], WorkEmpty);

    const SessionOutcome cleared = session->Apply(K::StopOrClear);
    EXPECT_TRUE(cleared.statusChanged);
    EXPECT_EQ(session->view().status.kind, StatusRequest::Kind::None);
    EXPECT_EQ(session->runState(), RunState::Idle);
    EXPECT_EQ(doc.WorkGrid[CellIndex(0, 2)], WorkUnknown);
}

// F8 asks the game worker for a hint through the session, and only while a game is played.
TEST(PuzzleSession, HintGoesToTheGameWorkerOnlyInAGame) {
    auto session = Staged(ModeTable, RunState::Idle);
    EXPECT_FALSE(session->Apply(K::Hint).gameHint);
    const SessionOutcome entered = session->Apply(K::ToGame);
    ASSERT_EQ(entered.game, WorkerRequest::Start);
    ASSERT_TRUE(session->gameLive());
    EXPECT_TRUE(session->Apply(K::Hint).gameHint);
}

// What one input comes to, outcome by outcome, as the window's door carries them.
struct Handled {
    std::vector<SessionOutcome> outcomes;
    bool consumed = false;
    template <class Field> bool Any(Field field) const {
        for (const SessionOutcome& out : outcomes)
            if (field(out)) return true;
        return false;
    }
};
Handled Handle(PuzzleSession& session, const SessionInput& input) {
    Handled h;
    h.consumed = session.Handle(input, [&h](const SessionOutcome& out) { h.outcomes.push_back(out); });
    return h;
}

// A press on the board is routed and applied in one call: the stroke changes the board, and the
// outcomes tell the game worker when a stroke or a held button begins and ends.
TEST(PuzzleSession, GameStrokesReachTheWorkerThroughTheSession) {
    auto session = Staged(ModeTable, RunState::Idle);
    EXPECT_FALSE(Handle(*session, In::Press(Grid(), 0)).Any([](auto& o) {
        return o.gameStroke != HoldRequest::Keep;
    })) << "no game, no stroke";
    Handle(*session, In::Release(Grid(), 0));
    ASSERT_EQ(session->Apply(K::ToGame).game, WorkerRequest::Start);

    const CellGrid before = session->document().WorkGrid;
    const Handled press = Handle(*session, In::Press(Grid(), 0));
    EXPECT_TRUE(
        press.Any([](auto& o) { return o.gameStroke == HoldRequest::Begin && o.redraw != Redraw::None; }));
    EXPECT_NE(session->document().WorkGrid, before);
    EXPECT_TRUE(Handle(*session, In::Move(Grid())).Any([](auto& o) { return o.wakeGameWorker; }));
    const Handled release = Handle(*session, In::Release(Grid(), 0));
    EXPECT_TRUE(release.Any([](auto& o) { return o.gameStroke == HoldRequest::End && o.gameBoardMoved; }));

    EXPECT_TRUE(Handle(*session, In::Press(Rows(), 0)).Any([](auto& o) {
        return o.gameLeftButton == HoldRequest::Begin;
    }));
    EXPECT_TRUE(Handle(*session, In::Release(Rows(), 0)).Any([](auto& o) {
        return o.gameLeftButton == HoldRequest::End;
    }));
}

// Escape with nothing to stop is not the window's: the key goes on to the holder, which closes.
TEST(PuzzleSession, EscapeWithNothingToStopIsLeftToTheHolder) {
    auto session = Staged(ModeTable, RunState::Idle);
    const Handled escape = Handle(*session, In::KeyPress(In::Key::Escape));
    EXPECT_FALSE(escape.consumed);
    EXPECT_FALSE(escape.Any([](auto& o) { return o.closeWindow; }));
    auto shown = Staged(ModeTable, RunState::ResultShown);
    EXPECT_TRUE(Handle(*shown, In::KeyPress(In::Key::Escape)).consumed);
    EXPECT_EQ(shown->runState(), RunState::Idle);
}

// A new run waits until the last run's thread has gone, even when its result is cleared.
TEST(PuzzleSession, ANewRunWaitsForTheLastThread) {
    auto session = Staged(ModeTable, RunState::ResultShown);
    static_cast<void>(session->Apply(K::StopOrClear));
    EXPECT_EQ(session->Apply(K::Logic).worker, WorkerRequest::None);
    session->OnWorkerThreadEnded();
    EXPECT_EQ(session->Apply(K::Logic).worker, WorkerRequest::Start);
}

TEST(PuzzleSession, RefusedStartAnnouncesTheRefusal) {
    auto doc = std::make_unique<PuzzleDocument>();
    CreateDocument(*doc);
    doc->mode = ModeTable;
    PuzzleSession session(std::move(doc));
    const SessionOutcome out = session.Apply(K::Logic);
    EXPECT_TRUE(out.refusal);
    EXPECT_EQ(out.worker, WorkerRequest::None);
    EXPECT_EQ(session.runState(), RunState::Idle);
}

// Steps walk forward (named, then drawn) and back; the held button's repeat asks for the timer.
TEST(PuzzleSession, StepRunIsWalkedForwardAndBack) {
    auto session = Staged(ModeTable, RunState::StepMode);
    EXPECT_TRUE(session->StepsWalkable());
    EXPECT_EQ(session->view().stepLabel, "0");
    EXPECT_TRUE(session->view().stepCursor);
    session->Apply(K::StepForward);
    EXPECT_EQ(session->view().stepLabel, "1");
    EXPECT_TRUE(session->view().stepMarker.shown);
    EXPECT_TRUE(session->view().stepMarker.announced);
    session->Input(In::Press(Grid(), L)); // the press steps on and holds the button
    const SessionOutcome held = session->Apply(K::StepForward);
    EXPECT_EQ(held.stepTimer, TimerRequest::Start);
    EXPECT_EQ(session->Apply(K::StopStepRepeat).stepTimer, TimerRequest::Stop);
    session->Input(In::Release(Grid(), L));
    EXPECT_EQ(session->Apply(K::RepeatStep).stepTimer, TimerRequest::Stop) << "no button held: no repeat";
}

} // namespace
} // namespace tg
