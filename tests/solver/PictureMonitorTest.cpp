#include "solver/PictureMonitor.h"

#include "PuzzleFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <random>
#include <thread>

namespace tg::test {
namespace {

TEST(PictureMonitor, SquareIsCentredAndKeptInsideThePicture) {
    struct Case {
        int width, height;
        PictureCell cell;
        int size;
        PictureSquare square;
    };
    const Case cases[] = {
        {10, 8, {4, 5}, 3, {3, 4, 3, 3}},   // centred
        {10, 8, {0, 0}, 3, {0, 0, 3, 3}},   // pushed right and down
        {10, 8, {7, 9}, 3, {5, 7, 3, 3}},   // pushed left and up
        {10, 8, {2, 2}, 5, {0, 0, 5, 5}},   // the size used before one is chosen
        {10, 8, {4, 5}, 11, {0, 0, 8, 10}}, // clamped to the picture each way
        {10, 8, {4, 5}, -1, {0, 0, 8, 10}}, // the whole grid
        {10, 8, {7, 0}, 21, {0, 0, 8, 10}},
        {2, 30, {29, 1}, 7, {23, 0, 7, 2}},
        {10, 8, {}, 3, {}},       // no pointer cell
        {10, 8, {8, 0}, 3, {}},   // below the picture
        {10, 8, {0, 10}, -1, {}}, // right of it
    };
    for (const Case& c : cases)
        EXPECT_EQ(TestedSquare(c.width, c.height, c.cell, c.size), c.square)
            << c.width << "x" << c.height << " at " << c.cell.row << "," << c.cell.column << " size "
            << c.size;
}

TEST(PictureMonitor, MarkFollowsTheSignsOfTheResultAndTheUnchangedPicture) {
    struct Case {
        int result, base;
        PictureMark mark;
    };
    const Case cases[] = {
        {0, 34, PictureMark::None},      {0, -3, PictureMark::None},     {12, 34, PictureMark::LogicDisc},
        {12, -3, PictureMark::LogicBar}, {-2, 34, PictureMark::NotDisc}, {-2, -3, PictureMark::NotBar},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PictureMarkOf(c.result, c.base), c.mark) << c.result << " " << c.base;
}

std::vector<std::string> Flipped(std::vector<std::string> picture, int row, int column) {
    char& cell = picture[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    cell = cell == '#' ? '.' : '#';
    return picture;
}

// What a logic run of the puzzle drawn as `picture` gives, computed from scratch the way a
// solving run in the window does it: the level when it solves the puzzle, else minus the cells left.
int LogicAnswer(const std::vector<std::string>& picture) {
    auto doc = PuzzleFromPicture(picture);
    SolveState state(*doc);
    EXPECT_TRUE(PrepareRows(state));
    const RunResult run = LogicPhase(state, nullptr);
    EXPECT_TRUE(run == RunResult::Solved || run == RunResult::CellsRemain) << run;
    if (run == RunResult::Solved) return std::max(1, ComputeLevel(state, *doc));
    return -CountUnknown(*doc);
}

CellGrid GridOf(const std::vector<std::string>& picture) {
    CellGrid grid{};
    for (std::size_t r = 0; r < picture.size(); ++r)
        for (std::size_t c = 0; c < picture[r].size(); ++c)
            grid[static_cast<std::size_t>(CellIndex(static_cast<int>(r), static_cast<int>(c)))] =
                picture[r][c] == '#' ? 2 : 0;
    return grid;
}

// Every result agrees with a logic run of the picture with that one cell flipped, whichever squares
// the cells were tested in: one scan reuses its lines from cell to cell and from square to square.
TEST(PictureMonitor, EveryResultIsTheLogicRunOfTheFlippedPicture) {
    const std::vector<std::vector<std::string>> pictures = {
        {
            "####",
            "..##",
            ".###",
            "#...",
        },
        {
            ".###...#",
            ".##.....",
            "#...#.##",
            "#.#.###.",
            "####....",
            "###...#.",
            "..####..",
            "...###.#",
        },
        {
            // Not solved by logic as it stands.
            "#.#..",
            ".#.#.",
            "#.#.#",
            "..###",
            "##...",
            ".#.##",
        },
        {"#.##.#"}, // one row
    };
    PictureScan scan; // one scan for all: a new size makes new lines
    int solved = 0, stuck = 0;
    for (const auto& picture : pictures) {
        const int height = static_cast<int>(picture.size());
        const int width = static_cast<int>(picture[0].size());
        EXPECT_TRUE(scan.SetPicture(GridOf(picture), width, height));
        // Small squares first, so the whole-grid scan finds some cells done and some not.
        EXPECT_EQ(scan.Run(TestedSquare(width, height, {0, 0}, 3)), ScanStatus::Done);
        EXPECT_EQ(scan.Run(TestedSquare(width, height, {height - 1, width - 1}, 3)), ScanStatus::Done);
        EXPECT_EQ(scan.Run(TestedSquare(width, height, {0, 0}, kPictureMonitorWholeGrid)), ScanStatus::Done);
        EXPECT_EQ(scan.base(), LogicAnswer(picture)) << picture[0];
        for (int r = 0; r < height; ++r)
            for (int c = 0; c < width; ++c) {
                const int expected = LogicAnswer(Flipped(picture, r, c));
                EXPECT_EQ(scan.result(r, c), expected) << picture[0] << " at " << r << "," << c;
                solved += expected > 0;
                stuck += expected < 0;
            }
    }
    EXPECT_GT(solved, 0);
    EXPECT_GT(stuck, 0);
}

// Gives up at once, and counts how often it was asked.
struct AlwaysStop : StopPoll {
    mutable int asked = 0;
    bool AbandonNow() const override {
        ++asked;
        return true;
    }
};

TEST(PictureMonitor, ResultsLastUntilThePictureChanges) {
    std::vector<std::string> picture = {"##.", "#..", "###"};
    PictureScan scan;
    ASSERT_TRUE(scan.SetPicture(GridOf(picture), 3, 3));
    AlwaysStop stop;
    EXPECT_EQ(scan.Run({0, 0, 3, 3}, &stop), ScanStatus::Stopped);
    EXPECT_EQ(scan.base(), 0) << "a stopped run leaves no result";
    ASSERT_EQ(scan.Run({0, 0, 3, 3}), ScanStatus::Done);
    const PictureResults done = scan.results();

    // The same picture (any non-zero value is black) keeps every result: nothing is left to test.
    CellGrid same = GridOf(picture);
    same[0] = 1;
    EXPECT_FALSE(scan.SetPicture(same, 3, 3));
    EXPECT_EQ(scan.Run({0, 0, 3, 3}, &stop), ScanStatus::Done);
    EXPECT_EQ(stop.asked, 1);
    EXPECT_EQ(scan.results(), done);

    // One cell more clears them all; so does another size.
    picture[1][2] = '#';
    EXPECT_TRUE(scan.SetPicture(GridOf(picture), 3, 3));
    EXPECT_EQ(scan.base(), 0);
    EXPECT_EQ(scan.result(0, 0), 0);
    ASSERT_EQ(scan.Run({0, 0, 3, 3}), ScanStatus::Done);
    EXPECT_TRUE(scan.SetPicture(GridOf(picture), 2, 3));
    EXPECT_EQ(scan.result(0, 0), 0);
}

// The window's side of the monitor: a pointer the test moves, and the messages as a queue the
// test reads, each with a copy of what the window would draw.
class FakeWindow : public PictureMonitorPointer, public PictureMonitorEvents {
  public:
    struct Event {
        bool erase = false;
        PictureSquare square;
        int base = 0;
        PictureResults results{};
    };

    void MoveTo(PictureCell cell) {
        std::lock_guard lock(mutex_);
        cell_ = cell;
    }
    std::optional<Event> Next() {
        std::unique_lock lock(mutex_);
        if (!changed_.wait_for(lock, std::chrono::seconds(60), [&] { return !events_.empty(); }))
            return std::nullopt;
        Event e = events_.front();
        events_.pop_front();
        return e;
    }
    bool Quiet() {
        std::lock_guard lock(mutex_);
        return events_.empty();
    }

    PictureCell Read() const override {
        std::lock_guard lock(mutex_);
        return cell_;
    }
    int SquareSize() const override { return size; }
    bool MonitorOn() const override { return true; }
    bool OtherWorkersRunning() const override { return othersRunning; }
    bool StepsShown() const override { return false; }
    bool WindowActive() const override { return true; }

    void ShowMarks(const PictureSquare& square, const PictureScan& scan) override {
        Push({false, square, scan.base(), scan.results()});
    }
    void EraseMarks() override { Push({true, {}, 0, {}}); }

    std::atomic<int> size{3};
    std::atomic<bool> othersRunning{false};

  private:
    void Push(const Event& e) {
        std::lock_guard lock(mutex_);
        events_.push_back(e);
        changed_.notify_all();
    }

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Event> events_;
    PictureCell cell_;
};

std::unique_ptr<PuzzleDocument> PictureDocument(const std::vector<std::string>& picture) {
    auto doc = PuzzleFromPicture(picture);
    doc->WorkGrid = GridOf(picture);
    doc->WorkGrid[0] = doc->WorkGrid[0] != 0 ? 8 : 7; // a selection border counts as its colour
    doc->mode = ModePicture;
    return doc;
}

TEST(PictureMonitor, WorkerMarksTheSquareAroundThePointer) {
    const std::vector<std::string> picture = {
        ".###...#", ".##.....", "#...#.##", "#.#.###.", "####....", "###...#.", "..####..", "...###.#",
    };
    auto doc = PictureDocument(picture);
    FakeWindow window;
    window.MoveTo({6, 6});
    MSTREAM monitor(*doc, window, window);
    WorkerThread thread(monitor);

    auto e = window.Next();
    ASSERT_TRUE(e);
    ASSERT_FALSE(e->erase);
    EXPECT_EQ(e->square, (PictureSquare{5, 5, 3, 3}));
    EXPECT_EQ(e->base, LogicAnswer(picture));
    for (int r = 5; r < 8; ++r)
        for (int c = 5; c < 8; ++c)
            EXPECT_EQ(e->results[CellIndex(r, c)], LogicAnswer(Flipped(picture, r, c))) << r << "," << c;

    // A new picture, handed over as a stroke would: the square is tested afresh.
    const std::vector<std::string> changed = Flipped(picture, 7, 7);
    doc->WorkGrid[CellIndex(7, 7)] = doc->WorkGrid[CellIndex(7, 7)] != 0 ? 0 : 2;
    monitor.PictureChanged(*doc);
    e = window.Next();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->base, LogicAnswer(changed));
    EXPECT_EQ(e->results[CellIndex(7, 7)], LogicAnswer(picture));

    // While a solving run owns the window the marks go, and come back once it has ended.
    window.othersRunning = true;
    monitor.Wake();
    e = window.Next();
    ASSERT_TRUE(e);
    EXPECT_TRUE(e->erase);
    window.othersRunning = false;
    monitor.Wake();
    e = window.Next();
    ASSERT_TRUE(e);
    ASSERT_FALSE(e->erase);
    EXPECT_EQ(e->results[CellIndex(7, 7)], LogicAnswer(picture));

    // Off the grid the marks go.
    window.MoveTo({});
    monitor.Wake();
    e = window.Next();
    ASSERT_TRUE(e);
    EXPECT_TRUE(e->erase);
}

// 60 x 60, two cells in three filled: a whole-grid scan runs 3600 logic runs.
std::vector<std::string> LargePicture() {
    std::mt19937 random(5);
    std::vector<std::string> picture(60, std::string(60, '.'));
    for (auto& row : picture)
        for (char& cell : row)
            cell = random() % 3 != 0 ? '#' : '.';
    return picture;
}

TEST(PictureMonitor, PointerMoveAbandonsAScan) {
    auto doc = PictureDocument(LargePicture());
    FakeWindow window;
    window.size = kPictureMonitorWholeGrid;
    window.MoveTo({30, 30});
    MSTREAM monitor(*doc, window, window);
    WorkerThread thread(monitor);
    while (!monitor.Busy())
        std::this_thread::yield();

    const auto moved = std::chrono::steady_clock::now();
    window.MoveTo({});
    // The interrupted scan shows nothing: its message only erases.
    auto e = window.Next();
    ASSERT_TRUE(e);
    EXPECT_FALSE(e->erase);
    EXPECT_EQ(e->base, 0);
    EXPECT_EQ(e->results, PictureResults{});
    e = window.Next();
    ASSERT_TRUE(e);
    EXPECT_TRUE(e->erase);
    // Only a hang guard: the scan ends at the solver's next stop poll.
    while (monitor.Busy() || !monitor.IsPaused()) {
        ASSERT_LT(std::chrono::steady_clock::now() - moved, std::chrono::seconds(30));
        std::this_thread::yield();
    }
    EXPECT_TRUE(window.Quiet());
}

TEST(PictureMonitor, PauseHoldsAScanThatThenGoesOn) {
    const std::vector<std::string> picture = LargePicture();
    auto doc = PictureDocument(picture);
    FakeWindow window;
    window.size = 11; // long enough a scan that the pause surely lands in it
    window.MoveTo({10, 10});
    MSTREAM monitor(*doc, window, window);
    WorkerThread thread(monitor);
    while (!monitor.Busy())
        std::this_thread::yield();
    monitor.Pause();
    monitor.WaitUntilPaused();
    EXPECT_TRUE(window.Quiet()) << "a held scan sends nothing";
    monitor.Resume();

    auto e = window.Next();
    ASSERT_TRUE(e);
    ASSERT_FALSE(e->erase);
    EXPECT_EQ(e->square, (PictureSquare{5, 5, 11, 11}));
    for (int r = 5; r < 16; ++r)
        for (int c = 5; c < 16; ++c)
            ASSERT_NE(e->results[CellIndex(r, c)], 0) << r << "," << c;
    EXPECT_EQ(e->results[CellIndex(12, 9)], LogicAnswer(Flipped(picture, 12, 9)));
}

TEST(PictureMonitor, StopEndsTheMonitorMidScan) {
    auto doc = PictureDocument(LargePicture());
    FakeWindow window;
    window.size = kPictureMonitorWholeGrid;
    window.MoveTo({0, 0});
    MSTREAM monitor(*doc, window, window);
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
