// The game worker on its own thread: the dwell of the aids, the hint command, the check after a
// move, and a board shared with a drawing thread (clean under ThreadSanitizer).
#include "GameFixture.h"

#include "game/GameStream.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tg::test {
namespace {

using namespace std::chrono_literals;

// The window's side: every message becomes a line of the log.
class Recorder : public GameEvents {
  public:
    void CluesMarked() override { Log("marks"); }
    void BoardChanged() override { Log("board"); }
    void FlagsReady(int line, int clue, const FlagsDisplay&) override {
        Log("flags " + std::to_string(line) + " " + std::to_string(clue));
    }
    void PointerMoved(const GamePointer& p) override {
        Log("pointer " + std::to_string(p.column) + " " + std::to_string(p.row));
    }
    void ErrorLine(int line, bool) override { Log("error " + std::to_string(line)); }
    void ColumnPosition(int column, const std::vector<BlockFrame>&) override {
        Log("column position " + std::to_string(column));
    }
    void RowPosition(int row, const std::vector<BlockFrame>&) override {
        Log("row position " + std::to_string(row));
    }
    void ClearPosition() override { Log("clear position"); }
    void Solved() override { Log("solved"); }
    void HintNothing() override { Log("hint nothing"); }
    void HintSearchCell(const HintCell&) override { Log("hint search"); }
    void HintLogicCells(int line, const std::vector<HintCell>&) override {
        Log("hint logic " + std::to_string(line));
    }
    void RowFragment(int, int, const Fragment&) override { Log("row fragment"); }
    void ColumnFragment(int, int, const Fragment&) override { Log("column fragment"); }
    void ClearFragments() override { Log("clear fragments"); }
    // The busy cursor leaves no log line, so no test can wait for it.
    void BusyCursor(bool) override {}
    void HintButton(bool down) override { Log(down ? "hint down" : "hint up"); }
    void UndoRedo(bool, bool) override { Log("undo redo"); }

    // Waits up to ten seconds for the line to be logged at least once; the predicate is tested
    // under the lock before any sleep, so a line logged earlier is found at once, and false on
    // timeout lets an ASSERT fail instead of hanging.
    bool WaitFor(const std::string& line) {
        std::unique_lock lock(mutex_);
        return cv_.wait_for(lock, 10s, [&] { return CountLocked(line) > 0; });
    }
    std::string Dump() {
        std::lock_guard lock(mutex_);
        std::string all;
        for (const auto& l : log_)
            all += l + "; ";
        return all;
    }
    int Count(const std::string& line) {
        std::lock_guard lock(mutex_);
        return CountLocked(line);
    }

  private:
    // Appends under the lock and notifies only after releasing it, so a woken WaitFor can take the
    // mutex at once.
    void Log(std::string line) {
        {
            std::lock_guard lock(mutex_);
            log_.push_back(std::move(line));
        }
        cv_.notify_all();
    }
    // The caller must hold mutex_, as WaitFor's predicate and Count both do.
    int CountLocked(const std::string& line) const {
        int n = 0;
        for (const auto& l : log_)
            n += l == line;
        return n;
    }
    std::mutex mutex_;
    std::condition_variable cv_;
    std::vector<std::string> log_;
};

// Bundles a document already in game mode with the shared state, the recording window side, a fake
// clock and the worker; worker is declared last, so it is destroyed before the members handed to
// its constructor.
struct GameRun {
    std::unique_ptr<PuzzleDocument> doc;
    GameShared shared;
    Recorder events;
    // The milliseconds the worker reads through timing.clock; atomic because the test thread
    // advances it while the worker thread reads it.
    std::atomic<std::int64_t> now{0};
    std::unique_ptr<GSTREAM> worker;

    explicit GameRun(const std::vector<std::string>& picture, AidOptions options = {})
        : doc(GamePuzzle(picture)) {
        // This history serves only EnterGame; the moves the worker records show up in
        // shared.history.
        GameHistory history;
        EnterGame(*doc, history);
        GameTiming timing;
        // A 1 ms poll and no apply pause keep each test's waits short.
        timing.pollMs = 1;
        timing.applyPauseMs = 0;
        timing.clock = [this] { return now.load(); };
        worker = std::make_unique<GSTREAM>(*doc, shared, events, true, timing);
        worker->SetOptions(options);
    }
    // A fixed sleep for checking that something did not happen, where there is no event to wait
    // for.
    void Settle() { std::this_thread::sleep_for(30ms); }
};

const std::vector<std::string> kCross = {"..#..", "..#..", "#####", "..#..", "..#.."};

TEST(GameWorker, AidsAppearOnlyAfterTheDwellAndNotWhenThePointerLeaves) {
    GameRun run(kCross);
    WorkerThread thread(*run.worker);
    run.worker->SetPointer({HitGrid, 1, 1});
    ASSERT_TRUE(run.events.WaitFor("pointer 1 1"));
    // The pointer arrived at clock 0, so at 500 ms the dwell has not passed and at 501 ms it has;
    // only then do both positions of cell (1,1) appear, once each.
    run.now = 500;
    run.Settle();
    EXPECT_EQ(run.events.Count("column position 1"), 0) << "500 ms is not long enough";
    run.now = 501;
    ASSERT_TRUE(run.events.WaitFor("row position 1")) << run.events.Dump();
    EXPECT_EQ(run.events.Count("column position 1"), 1);

    // Moving on before the dwell abandons the display of the first place.
    run.worker->SetPointer({HitGrid, 2, 3});
    ASSERT_TRUE(run.events.WaitFor("pointer 2 3"));
    // Only 299 ms pass at (2,3) before the pointer moves on, so (2,3) gets no aids, while (4,4)
    // gets its row position once the clock jumps to 2000.
    run.now = 800;
    run.worker->SetPointer({HitGrid, 4, 4});
    ASSERT_TRUE(run.events.WaitFor("pointer 4 4"));
    run.now = 2000;
    ASSERT_TRUE(run.events.WaitFor("row position 4"));
    EXPECT_EQ(run.events.Count("column position 2"), 0);
    EXPECT_EQ(run.events.Count("row position 3"), 0);
}

TEST(GameWorker, AClickDuringTheDwellDropsTheDisplayMadeForTheOldBoard) {
    GameRun run(kCross);
    WorkerThread thread(*run.worker);
    run.worker->SetPointer({HitGrid, 1, 1});
    ASSERT_TRUE(run.events.WaitFor("pointer 1 1"));
    run.Settle(); // the display is made and waits for the dwell
    // The stroke and the changed cell make the display prepared for the old board obsolete;
    // although the clock later passes the dwell, neither position of (1,1) is sent.
    run.worker->SetStroke(true);
    run.doc->WorkGrid[CellIndex(1, 1)] = GameFilled;
    run.worker->BoardMoved();
    ASSERT_TRUE(run.events.WaitFor("marks"));
    run.now = 2000;
    run.Settle();
    EXPECT_EQ(run.events.Count("column position 1"), 0) << run.events.Dump();
    EXPECT_EQ(run.events.Count("row position 1"), 0);
}

TEST(GameWorker, PointingAtTheBlankPartOfAClueAreaShowsNothing) {
    // Row 0 has three clues, so the row clue area is three deep; row 1 has one, at position 2.
    GameRun run({"#.#.#", "#....", "#####", "....#", "#...#"});
    ASSERT_EQ(run.doc->rowClueDepth, 3);
    WorkerThread thread(*run.worker);
    // Position 1 of row 1 is blank: even after a full dwell it must produce no flags event, not
    // even one with clue -1.
    run.worker->SetPointer({HitRowClues, 1, 1});
    ASSERT_TRUE(run.events.WaitFor("pointer 1 1"));
    run.now = 1000;
    run.Settle();
    run.worker->SetPointer({HitRowClues, 2, 1});
    ASSERT_TRUE(run.events.WaitFor("pointer 2 1"));
    run.now = 2000;
    ASSERT_TRUE(run.events.WaitFor("flags 1 0")) << run.events.Dump();
    EXPECT_EQ(run.events.Count("flags 1 -1"), 0);
}

TEST(GameWorker, TwoQuickHintRequestsServeOneHint) {
    GameRun run(kCross);
    // Requests made before the worker thread starts stay pending; the second is refused while the
    // first waits, so exactly one logic hint is served.
    EXPECT_TRUE(run.worker->RequestHint());
    EXPECT_FALSE(run.worker->RequestHint()) << "one is pending";
    WorkerThread thread(*run.worker);
    ASSERT_TRUE(run.events.WaitFor("hint up"));
    run.Settle();
    // The cross's full row 2 is the line the hint decides.
    EXPECT_EQ(run.events.Count("hint logic 2"), 1);
    EXPECT_EQ(run.events.Count("hint down"), 1);
    EXPECT_EQ(run.worker->PendingHints(), 0);
    // The board is read under the shared mutex because the worker thread may still be running.
    std::lock_guard lock(run.shared.mutex);
    EXPECT_EQ(BoardText(*run.doc)[2], "fffff");
}

TEST(GameWorker, AHintOnASolvedBoardDoesNothing) {
    GameRun run(kCross);
    SetBoard(*run.doc, {"..#..", "..#..", "#####", "..#..", "..#.."});
    // The status is set to solved before the thread starts; the request is still accepted but
    // yields only the button events.
    run.shared.status = {GameState::Solved, -1};
    ASSERT_TRUE(run.worker->RequestHint());
    WorkerThread thread(*run.worker);
    ASSERT_TRUE(run.events.WaitFor("hint up"));
    EXPECT_EQ(run.events.Count("hint logic 2") + run.events.Count("hint nothing"), 0);
}

TEST(GameWorker, AMoveIsMarkedRecordedAndChecked) {
    GameRun run(kCross);
    WorkerThread thread(*run.worker);
    // Waiting for the first undo/redo event makes sure the start is recorded before the move.
    ASSERT_TRUE(run.events.WaitFor("undo redo")) << "the starting board is recorded first";
    GameStroke stroke;
    {
        std::lock_guard lock(run.shared.mutex);
        stroke.Press(*run.doc, 0, 0, StrokeButton::Left);
        stroke.Enter(*run.doc, 0, 1); // row 0 has a single 1
        stroke.Release();
    }
    run.worker->BoardMoved();
    ASSERT_TRUE(run.events.WaitFor("error 0"));
    {
        std::lock_guard lock(run.shared.mutex);
        EXPECT_EQ(run.shared.status.state, GameState::Error);
        SetBoard(*run.doc, {"..#..", "..#..", "#####", "..#..", "..#.."});
    }
    run.worker->BoardMoved();
    ASSERT_TRUE(run.events.WaitFor("solved"));
    std::lock_guard lock(run.shared.mutex);
    EXPECT_TRUE(run.doc->solutionKnown()) << "the puzzle had no solution: the board is it now";
    EXPECT_EQ(run.shared.history.end(), 3) << "the start and the two moves";
}

TEST(GameWorker, WithTheAidsOffErrorsAreNotAnnounced) {
    AidOptions off;
    off.flags = off.position = off.marking = false;
    GameRun run(kCross, off);
    WorkerThread thread(*run.worker);
    {
        std::lock_guard lock(run.shared.mutex);
        SetBoard(*run.doc, {"##???", "?????", "?????", "?????", "?????"});
    }
    run.worker->BoardMoved();
    ASSERT_TRUE(run.events.WaitFor("undo redo"));
    ASSERT_TRUE(run.events.WaitFor("pointer 0 0"));
    run.Settle();
    EXPECT_EQ(run.events.Count("error 0") + run.events.Count("error 5"), 0);
    std::lock_guard lock(run.shared.mutex);
    EXPECT_EQ(run.shared.status.state, GameState::Playing);
}

// The window draws while the worker judges, points and hints: every shared byte goes through the
// mutex or an atomic, so ThreadSanitizer finds nothing to report.
TEST(GameWorker, DrawingWhileTheWorkerRunsIsNeverARace) {
    std::vector<std::string> picture;
    for (int r = 0; r < 15; ++r) {
        std::string row;
        for (int c = 0; c < 15; ++c)
            row += (r * 7 + c * 3) % 5 < 2 ? '#' : '.';
        picture.push_back(row);
    }
    AidOptions all;
    all.fragments = true;
    GameRun run(picture, all);
    WorkerThread thread(*run.worker);
    GameStroke stroke;
    for (int i = 0; i < 200; ++i) {
        // Multiplying by 7 and 11 modulo 15 spreads the 200 presses over the whole board.
        const int r = i * 7 % 15, c = i * 11 % 15;
        {
            std::lock_guard lock(run.shared.mutex);
            stroke.Press(*run.doc, r, c, i % 3 ? StrokeButton::Left : StrokeButton::Right);
            stroke.Enter(*run.doc, r, (c + 1) % 15);
            stroke.Release();
        }
        // The worker calls are made outside the mutex, as a window would make them.
        run.worker->SetStroke(false);
        run.worker->BoardMoved();
        run.worker->SetPointer({HitGrid, c, r});
        // 600 ms per step is more than the dwell, which the first test places between 500 and 501
        // ms, so each new pointer place can outlast it.
        run.now += 600;
        // Every 17th, 29th and 31st step adds a hint request, a restart, and a pause with resume
        // to the stream of commands.
        if (i % 17 == 0) run.worker->RequestHint();
        if (i % 29 == 0) run.worker->Restart();
        if (i % 31 == 0) {
            run.worker->Pause();
            run.worker->Resume();
        }
        // Reading the clue marks stands in for drawing; the assertion always holds, and what
        // matters is that ThreadSanitizer sees the read under the mutex.
        std::lock_guard lock(run.shared.mutex);
        int marked = 0;
        for (const auto& line : run.doc->GameRowTokenState)
            marked += line[0] != 0;
        EXPECT_GE(marked, 0);
    }
}

} // namespace
} // namespace tg::test
