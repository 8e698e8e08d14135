#include "solver/TableMonitor.h"

#include "PuzzleFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <random>
#include <thread>

namespace tg::test {
namespace {

// Solvable by logic. Row 3 ("3") and column 4 ("3") may not become "X": either would leave logic
// stuck; every other number may.
const std::vector<std::string> kPicture = {
    "####",
    "..##",
    ".###",
    "#...",
};

TEST(TableMonitor, TokenIndexCountsFromTheAlignedEdge) {
    const auto doc = PuzzleFromPicture(kPicture); // row depth 1, column depth 2
    struct Case {
        PointerClue clue;
        int index;
    };
    const Case cases[] = {
        {{HitRowClues, 0, 0}, 0},    {{HitColumnClues, 0, 0}, 0},  // "1 1"
        {{HitColumnClues, 0, 1}, 1}, {{HitColumnClues, 2, 0}, -1}, // "3" sits in the lower cell
        {{HitColumnClues, 2, 1}, 0}, {{HitColumnClues, 2, 2}, -1}, // beyond the depth
        {{HitRowClues, 4, 0}, -1},                                 // beyond the puzzle
        {{HitGrid, 0, 0}, -1},       {{HitNone, -1, -1}, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MonitorTokenIndex(*doc, c.clue), c.index)
            << "area " << c.clue.area << " line " << c.clue.line << " position " << c.clue.position;
}

TEST(TableMonitor, ChecksNumbersAndSymbols) {
    auto doc = PuzzleFromPicture(kPicture);
    MonitorCheck check;
    struct Case {
        int area, line, index;
        MonitorResult result;
    };
    const Case numbers[] = {
        {HitRowClues, 0, 0, {MonitorFlag::Admissible, 0}},
        {HitRowClues, 2, 0, {MonitorFlag::NotSolvable, 0}},
        {HitColumnClues, 0, 1, {MonitorFlag::Admissible, 0}},
        {HitColumnClues, 3, 0, {MonitorFlag::NotSolvable, 0}},
    };
    for (const Case& c : numbers) {
        EXPECT_EQ(check.Run(*doc, c.area, c.line, c.index), c.result)
            << c.area << " " << c.line << " " << c.index;
        EXPECT_EQ(doc->RowClues[2][0], 3) << "the window's tables are never touched";
    }

    // An "X" in a puzzle that logic solves stands for its run; with a second "X" logic is stuck.
    doc->RowClues[0][0] = TokenX;
    EXPECT_EQ(check.Run(*doc, HitRowClues, 0, 0), (MonitorResult{MonitorFlag::Admissible, 4}));
    doc->RowClues[2][0] = TokenX;
    EXPECT_EQ(check.Run(*doc, HitRowClues, 0, 0), (MonitorResult{MonitorFlag::NotSolvable, 0}));

    // Clues that contradict each other.
    auto broken = PuzzleFromPicture(kPicture);
    broken->RowClues[3][0] = 4;
    EXPECT_EQ(check.Run(*broken, HitRowClues, 0, 0).flag, MonitorFlag::Error);
    EXPECT_EQ(check.Run(*broken, HitRowClues, 0, 1).flag, MonitorFlag::Error) << "no such token";
}

// A check reuses its lines from one check to the next; a fresh check for every token must agree.
// The picture is one logic solves, with tokens of both answers.
TEST(TableMonitor, ReusedCheckAnswersAsAFreshOne) {
    const auto doc = PuzzleFromPicture({
        ".###...#",
        ".##.....",
        "#...#.##",
        "#.#.###.",
        "####....",
        "###...#.",
        "..####..",
        "...###.#",
    });
    MonitorCheck reused;
    int admissible = 0, stuck = 0;
    for (const int area : {HitRowClues, HitColumnClues})
        for (int line = 0; line < 8; ++line) {
            const ClueLine& clue = area == HitRowClues ? doc->RowClues[line] : doc->ColumnClues[line];
            for (int i = 0; i < LineTokenCount(clue); ++i) {
                const MonitorResult result = reused.Run(*doc, area, line, i);
                EXPECT_EQ(result, MonitorCheck().Run(*doc, area, line, i)) << area << " " << line << " " << i;
                admissible += result.flag == MonitorFlag::Admissible;
                stuck += result.flag == MonitorFlag::NotSolvable;
            }
        }
    EXPECT_GT(admissible, 0);
    EXPECT_GT(stuck, 0);
}

TEST(TableMonitor, ApplyTurnsTheTokenOverAndRecordsTheSolution) {
    auto doc = PuzzleFromPicture(kPicture);
    MonitorCheck check;

    // Not admissible: nothing changes.
    const MonitorResult stuck = check.Run(*doc, HitRowClues, 2, 0);
    EXPECT_FALSE(ApplyMonitorResult(*doc, HitRowClues, 2, 0, stuck, check.solvedGrid()).changed);
    EXPECT_EQ(doc->RowClues[2][0], 3);
    EXPECT_FALSE(doc->solutionKnown());

    MonitorResult result = check.Run(*doc, HitRowClues, 0, 0);
    const MonitorApplied applied = ApplyMonitorResult(*doc, HitRowClues, 0, 0, result, check.solvedGrid());
    EXPECT_TRUE(applied.changed && applied.pushUndo && applied.eraseFlags && applied.refresh);
    EXPECT_EQ(doc->RowClues[0][0], TokenX);
    EXPECT_EQ(doc->record.SolutionRowClues[0][0], TokenX);
    EXPECT_TRUE(doc->solutionKnown());
    EXPECT_TRUE(SolutionMatches(*doc));
    EXPECT_EQ(doc->record.symbolCount, 1);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(doc->record.SolutionPicture[CellIndex(r, c)], kPicture[r][c] == '#' ? 2 : 0)
                << r << "," << c;

    // And back: the "X" becomes the length it stands for.
    result = check.Run(*doc, HitRowClues, 0, 0);
    EXPECT_TRUE(ApplyMonitorResult(*doc, HitRowClues, 0, 0, result, check.solvedGrid()).changed);
    EXPECT_EQ(doc->RowClues[0][0], 4);
    EXPECT_EQ(doc->record.SolutionRowClues[0][0], 4);
}

TEST(TableMonitor, RefusesSymbolsOtherThanX) {
    auto doc = PuzzleFromPicture(kPicture);
    EXPECT_EQ(MonitorRefusal(*doc), nullptr);
    doc->RowClues[0][0] = TokenX;
    EXPECT_EQ(MonitorRefusal(*doc), nullptr);
    doc->RowClues[1][0] = TokenStar;
    EXPECT_NE(MonitorRefusal(*doc), nullptr);
    doc->RowClues[1][0] = 2 | AtLeastFlag;
    EXPECT_NE(MonitorRefusal(*doc), nullptr);
}

// The window's side of the monitor: a pointer the test moves, and the events as a queue the test
// reads. Replacements are applied where the window would, while the monitor waits.
class FakeWindow : public MonitorPointer, public MonitorEvents {
  public:
    explicit FakeWindow(PuzzleDocument& doc) : doc_(doc) {}

    struct Event {
        enum Kind { Flag, Applied } kind;
        MonitorClue clue;
        MonitorResult result;
    };

    void MoveTo(PointerClue clue) {
        std::lock_guard lock(mutex_);
        pointer_ = clue;
    }
    void PressRight() { rightPress_ = true; }
    bool RightPressPending() const { return rightPress_; }
    // The next flag or replacement, or nothing after the hang guard.
    std::optional<Event> Next() {
        std::unique_lock lock(mutex_);
        if (!changed_.wait_for(lock, std::chrono::seconds(30), [&] { return !events_.empty(); }))
            return std::nullopt;
        Event e = events_.front();
        events_.pop_front();
        return e;
    }
    bool Quiet() {
        std::lock_guard lock(mutex_);
        return events_.empty();
    }

    PointerClue Read() const override {
        std::lock_guard lock(mutex_);
        return pointer_;
    }
    bool TakeRightPress() override { return rightPress_.exchange(false); }
    bool VariantBrowserShown() const override { return false; }
    bool OtherWorkersRunning() const override { return false; }
    bool EditorPanelOpen() const override { return false; }
    bool StepMode() const override { return false; }

    void ShowFlag(const MonitorClue& clue, const MonitorResult& result) override {
        Push({Event::Flag, clue, result});
    }
    void EraseFlags() override {}
    void ApplyReplacement(const MonitorClue& clue, const MonitorResult& result,
                          const SolveGrid& solved) override {
        ApplyMonitorResult(doc_, clue.area, clue.line, clue.tokenIndex, result, solved);
        Push({Event::Applied, clue, result});
    }

  private:
    void Push(const Event& e) {
        std::lock_guard lock(mutex_);
        events_.push_back(e);
        changed_.notify_all();
    }

    PuzzleDocument& doc_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Event> events_;
    PointerClue pointer_;
    std::atomic<bool> rightPress_{false};
};

TEST(TableMonitor, WorkerShowsTheFlagAndAppliesOnARightPress) {
    auto doc = PuzzleFromPicture(kPicture);
    FakeWindow window(*doc);
    window.MoveTo({HitRowClues, 0, 0}); // the "4" of the first row
    DSTREAM monitor(*doc, window, window);
    WorkerThread thread(monitor);

    auto e = window.Next();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->kind, FakeWindow::Event::Flag);
    EXPECT_EQ(e->result, (MonitorResult{MonitorFlag::Admissible, 0}));

    window.PressRight();
    monitor.Wake();
    e = window.Next();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->kind, FakeWindow::Event::Applied);
    // The replaced token is checked afresh: the "X" stands for 4.
    e = window.Next();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->kind, FakeWindow::Event::Flag);
    EXPECT_EQ(e->result, (MonitorResult{MonitorFlag::Admissible, 4}));
    EXPECT_EQ(doc->RowClues[0][0], TokenX);

    // A clue whose replacement leaves logic stuck shows flag 2; a right press there changes nothing.
    window.MoveTo({HitRowClues, 2, 0});
    monitor.Wake();
    e = window.Next();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->result.flag, MonitorFlag::NotSolvable);
    window.PressRight();
    monitor.Wake();
    while (window.RightPressPending() || !monitor.IsPaused())
        std::this_thread::yield();
    EXPECT_TRUE(window.Quiet());
    EXPECT_EQ(doc->RowClues[2][0], 3);
}

// 60 x 60, seven cells in ten filled, the first three rows all "X": the logic run over it takes
// many seconds, most of it choosing the lengths of the "X" rows over the cells the columns know.
std::unique_ptr<PuzzleDocument> HardPuzzle() {
    std::mt19937 random(11);
    std::vector<std::string> picture(60, std::string(60, '.'));
    for (auto& row : picture)
        for (char& cell : row)
            cell = random() % 10 < 7 ? '#' : '.';
    auto doc = PuzzleFromPicture(picture);
    for (int r = 0; r < 3; ++r)
        for (int i = 0; i < LineTokenCount(doc->RowClues[r]); ++i)
            doc->RowClues[r][i] = TokenX;
    Recount(*doc);
    return doc;
}

TEST(TableMonitor, PointerMoveAbandonsALongCheck) {
    auto doc = HardPuzzle();
    FakeWindow window(*doc);
    window.MoveTo({HitColumnClues, 0, doc->columnClueDepth - 1});
    DSTREAM monitor(*doc, window, window);
    WorkerThread thread(monitor);
    while (!monitor.Busy())
        std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(monitor.Busy()) << "the check must still be running when the pointer moves";

    const auto moved = std::chrono::steady_clock::now();
    window.MoveTo({HitGrid, 0, 0});
    // Only a hang guard: the check ends at the solver's next stop poll.
    while (monitor.Busy() || !monitor.IsPaused()) {
        ASSERT_LT(std::chrono::steady_clock::now() - moved, std::chrono::seconds(30));
        std::this_thread::yield();
    }
    RecordProperty("abandonMicroseconds",
                   static_cast<int>(std::chrono::duration_cast<std::chrono::microseconds>(
                                        std::chrono::steady_clock::now() - moved)
                                        .count()));
    EXPECT_TRUE(window.Quiet()) << "an abandoned check shows no flag";
}

TEST(TableMonitor, StopEndsTheMonitorMidCheck) {
    auto doc = HardPuzzle();
    FakeWindow window(*doc);
    window.MoveTo({HitColumnClues, 0, doc->columnClueDepth - 1});
    DSTREAM monitor(*doc, window, window);
    {
        WorkerThread thread(monitor);
        while (!monitor.Busy())
            std::this_thread::yield();
    } // stops the worker and joins it
    EXPECT_FALSE(monitor.IsRunning());
    EXPECT_TRUE(window.Quiet());
}

} // namespace
} // namespace tg::test
