/*
 * Runs the solver worker on the calling thread for the command line. It builds a SolveState for
 * the document, connects a stop poll that reads the caller's flags, and executes the worker with a
 * window that ignores every event. It then describes the run and, for a run that solved the puzzle
 * or left cells open, accepts the result into the document and stores the level this returns.
 */
#include "SolveRun.h"

#include "solver/Worker.h"

namespace tg::cli {
namespace {

// The command line has no window: events need no answer.
struct NoWindow : WorkerEvents {
    void Post(const WorkerEvent&) override {}
    void Send(const WorkerEvent&) override {}
};

struct FlagPoll : StopPoll {
    FlagPoll(const std::atomic<bool>& flag, const std::atomic<bool>* other) : flag(flag), other(other) {}
    bool AbandonNow() const override {
        // Relaxed loads are enough because only the flag's value is read. Either flag stops the
        // run, and `other` may be null.
        return flag.load(std::memory_order_relaxed) || (other && other->load(std::memory_order_relaxed));
    }
    const std::atomic<bool>& flag;
    const std::atomic<bool>* other;
};

} // namespace

SolveRun RunSolver(PuzzleDocument& doc, RunKind kind, int maxVariants, const std::atomic<bool>& stop,
                   const std::atomic<bool>* alsoStop) {
    SolveRun run;
    run.state = std::make_unique<SolveState>(doc);
    SolveState& state = *run.state;
    state.runKind = kind;
    state.stepMode = kind == RunKind::Steps;
    state.maxVariants = maxVariants;
    const FlagPoll poll(stop, alsoStop);
    // The poll is a local, so the pointer is cleared after Execute. The state outlives this
    // function inside `run`, and the pointer would otherwise point at nothing.
    state.stopPoll = &poll;
    NoWindow window;
    TSTREAM worker(state, &window);
    worker.Execute();
    state.stopPoll = nullptr;

    run.outcome = DescribeRun(state);
    // Only a solved or partly solved run writes its cells back into the document, and only such a
    // run gets a level.
    if (run.outcome.result == RunResult::CellsRemain || run.outcome.result == RunResult::Solved)
        run.outcome.level = AcceptRunResult(state, doc);
    return run;
}

} // namespace tg::cli
