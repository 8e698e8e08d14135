#include "solver/Build.h"

#include "model/MessageTable.h"
#include "solver/BuildRandom.h"
#include "solver/BuildStream.h"
#include "solver/RandomShapes.h"

#include "PuzzleFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace tg::test {
namespace {

CellGrid Grid(const std::vector<std::string>& rows) {
    CellGrid grid{};
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            grid[static_cast<std::size_t>(CellIndex(static_cast<int>(r), static_cast<int>(c)))] =
                rows[r][c] == '#';
    return grid;
}

std::vector<std::string> Rows(const CellGrid& grid, int width, int height) {
    std::vector<std::string> rows;
    for (int r = 0; r < height; ++r) {
        std::string row;
        for (int c = 0; c < width; ++c)
            row += grid[static_cast<std::size_t>(CellIndex(r, c))] ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

CellGrid RandomPicture(BuildRandom& random, int width, int height, int percent) {
    CellGrid grid{};
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c)
            grid[static_cast<std::size_t>(CellIndex(r, c))] = random.Below(100) < percent ? 1 : 0;
    return grid;
}

// Whether the logic run alone solves the puzzle of a picture: a fresh document and fresh lines,
// nothing shared with the build.
bool LogicSolves(const CellGrid& picture, int width, int height) {
    auto doc = PuzzleFromPicture(Rows(picture, width, height));
    SolveState state(*doc);
    return PrepareRows(state) && LogicPhase(state, nullptr) == RunResult::Solved;
}

bool Contains(const CellGrid& outer, const CellGrid& inner, int width, int height) {
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c)
            if (inner[static_cast<std::size_t>(CellIndex(r, c))] &&
                !outer[static_cast<std::size_t>(CellIndex(r, c))])
                return false;
    return true;
}

bool LineHasOther(const CellGrid& picture, int width, int height, int r, int c, bool row) {
    for (int i = 0; i < (row ? width : height); ++i)
        if (row ? (i != c && picture[static_cast<std::size_t>(CellIndex(r, i))])
                : (i != r && picture[static_cast<std::size_t>(CellIndex(i, c))]))
            return true;
    return false;
}

// Records what a build reports; asks it to stop once it has solved more than `bound` times, so
// that a build that never ends fails the test instead of hanging it.
class Recorder : public BuildEvents {
  public:
    explicit Recorder(long bound = -1) : bound_(bound) {}
    void Progress(const BuildCounters&) override {
        solves_ += 10;
        if (bound_ >= 0 && solves_ > bound_) stop.store(true);
        std::lock_guard lock(mutex_);
        ++progressCount;
        changed_.notify_all();
    }
    void ShapesDrawn(const CellGrid&, int, int) override { ++shapes; }
    void Ended(const BuildOutcome& outcome) override {
        std::lock_guard lock(mutex_);
        ended = true;
        endedWith = outcome.result;
        changed_.notify_all();
    }
    template <class Predicate> bool WaitFor(Predicate done) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(120), done);
    }

    std::atomic<bool> stop{false};
    int shapes = 0;
    int progressCount = 0; // guarded by mutex_
    bool ended = false;    // guarded by mutex_
    BuildResult endedWith = BuildResult::Stopped;
    std::mutex mutex_;

  private:
    long bound_;
    long solves_ = 0;
    std::condition_variable changed_;
};

std::string Describe(const BuildOutcome& o, std::uint64_t seed) {
    std::string text = "seed " + std::to_string(seed) + ", " + std::to_string(o.width) + " x " +
                       std::to_string(o.height) + ", result " + std::to_string(static_cast<int>(o.result)) +
                       "\n";
    for (const std::string& row : Rows(o.start, o.width, o.height))
        text += row + "\n";
    return text;
}

// Whatever the picture and the seed: a built picture is solved by logic, keeps every cell it
// started with, and needs each cell that pruning could have taken (one whose row and column keep
// another cell). Sizes and densities vary; the smallest pictures count as nearly empty and get
// random shapes, which pruning never takes, so only the first two promises are checked there. A
// stop (here by a bound on the solves) keeps the start, or a logical picture found by pruning.
TEST(Build, BuiltPicturesAreLogicalContainTheStartAndArePruned) {
    struct Density {
        int percent;
    };
    const Density densities[] = {{20}, {35}, {50}, {65}};
    BuildRandom sizes(2024);
    BuildEngine engine;
    int built = 0, stopped = 0;
    for (std::uint64_t seed = 1; seed <= 48; ++seed) {
        const int width = 5 + sizes.Below(26), height = 5 + sizes.Below(26);
        const int percent = densities[seed % std::size(densities)].percent;
        const CellGrid start = RandomPicture(sizes, width, height, percent);
        BuildRandom random(seed);
        Recorder events(20000);
        const BuildOutcome o =
            engine.Run(start, width, height, kBuildCommandMode, random, &events.stop, &events);
        SCOPED_TRACE(Describe(o, seed));
        EXPECT_EQ(o.start, start);
        ASSERT_TRUE(Contains(o.picture, start, width, height));
        // Some pictures cannot be made logical under the line rule (narrow ones, dense ones):
        // their rounds go on until the bound stops them, which leaves the start.
        if (o.result == BuildResult::Stopped && o.picture == start) {
            ++stopped;
            continue;
        }
        ASSERT_NE(o.result, BuildResult::Impossible);
        ASSERT_TRUE(LogicSolves(o.picture, width, height));
        if (o.result == BuildResult::AlreadyLogical) {
            EXPECT_EQ(o.picture, start);
            continue;
        }
        ++built;
        if (o.randomShapes) continue;
        CellGrid less = o.picture;
        for (int r = 0; r < height; ++r)
            for (int c = 0; c < width; ++c) {
                const auto i = static_cast<std::size_t>(CellIndex(r, c));
                if (!o.picture[i] || start[i]) continue;
                if (!LineHasOther(o.picture, width, height, r, c, true) ||
                    !LineHasOther(o.picture, width, height, r, c, false))
                    continue;
                less[i] = 0;
                EXPECT_FALSE(LogicSolves(less, width, height))
                    << "added cell " << r << "," << c << " is not needed";
                less[i] = 1;
            }
    }
    EXPECT_GT(built, 30);
    EXPECT_LT(stopped, 8);
}

TEST(Build, TheSameSeedRepeatsTheBuild) {
    BuildRandom pictures(7);
    const CellGrid start = RandomPicture(pictures, 25, 18, 45);
    BuildEngine engine;
    BuildRandom first(99), second(99);
    const BuildOutcome a = engine.Run(start, 25, 18, kBuildCommandMode, first);
    const BuildOutcome b = BuildEngine().Run(start, 25, 18, kBuildCommandMode, second);
    EXPECT_EQ(a.result, BuildResult::Built);
    EXPECT_EQ(a.picture, b.picture);
    EXPECT_EQ(a.totalAttempts, b.totalAttempts);
    EXPECT_EQ(a.counters.removed, b.counters.removed);
}

// The ends that need no building: a logical picture with no empty line is left at once; a
// picture where no cell may be added under the line rule cannot be made logical at all.
TEST(Build, EndsAtOnceWhenThereIsNothingToBuild) {
    struct Case {
        const char* name;
        std::vector<std::string> picture;
        BuildResult result;
        int attempts;
    };
    const Case cases[] = {
        {"logical", {"..#..", ".###.", "#####", ".###.", "..#.."}, BuildResult::AlreadyLogical, 1},
        {"diagonal pair", {"#.", ".#"}, BuildResult::Impossible, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int width = static_cast<int>(c.picture[0].size()), height = static_cast<int>(c.picture.size());
        BuildRandom random(5);
        const BuildOutcome o = BuildEngine().Run(Grid(c.picture), width, height, kBuildCommandMode, random);
        EXPECT_EQ(o.result, c.result);
        EXPECT_EQ(o.totalAttempts, c.attempts);
        EXPECT_EQ(Rows(o.picture, width, height), c.picture);

        auto doc = PuzzleFromPicture(c.picture);
        doc->mode = ModePicture;
        const ClueTable rows = doc->RowClues;
        EXPECT_EQ(ApplyBuildResult(*doc, o), 0);
        EXPECT_EQ(doc->RowClues, rows);
    }
}

TEST(Build, AnEmptyPictureGetsRandomShapesFirst) {
    for (const int mode : {1, 2, 3}) {
        SCOPED_TRACE(mode);
        BuildRandom random(static_cast<std::uint64_t>(mode));
        Recorder events(20000);
        const BuildOutcome o = BuildEngine().Run(CellGrid{}, 30, 30, mode, random, &events.stop, &events);
        EXPECT_EQ(o.result, BuildResult::Built);
        EXPECT_TRUE(o.randomShapes);
        EXPECT_GE(events.shapes, 1);
        // Shapes cover at least a few percent of the picture even after tidying.
        EXPECT_GT(o.AddedCells(), 30 * 30 / 20);
        EXPECT_TRUE(LogicSolves(o.picture, 30, 30));
    }
}

// Small sides keep their shapes: a build from nothing never ends "built" with an empty picture.
TEST(Build, SmallPicturesFromNothingAreNeverEmpty) {
    const struct { int width, height; } sizes[] = {{5, 5}, {6, 5}, {5, 7}, {7, 5}, {5, 9}, {8, 8}};
    for (const auto& size : sizes)
        for (const int mode : {2, 3})
            for (std::uint64_t seed = 1; seed <= 6; ++seed) {
                SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height) + " mode " +
                             std::to_string(mode) + " seed " + std::to_string(seed));
                BuildRandom random(seed);
                const BuildOutcome o = BuildEngine().Run(CellGrid{}, size.width, size.height, mode, random);
                ASSERT_EQ(o.result, BuildResult::Built);
                EXPECT_GT(o.AddedCells(), 0);
                EXPECT_TRUE(LogicSolves(o.picture, size.width, size.height));
            }
}

// The result is pending until settled: dropped, the picture is the one the build started from;
// kept, the added cells are ordinary picture cells and logic solves the clues.
TEST(Build, PendingCellsAreKeptOrDropped) {
    BuildRandom pictures(31);
    const CellGrid start = RandomPicture(pictures, 15, 12, 40);
    BuildRandom random(3);
    const BuildOutcome o = BuildEngine().Run(start, 15, 12, kBuildCommandMode, random);
    ASSERT_EQ(o.result, BuildResult::Built);
    ASSERT_GT(o.AddedCells(), 0);

    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "keep" : "drop");
        auto doc = PuzzleFromPicture(Rows(start, 15, 12));
        doc->mode = ModePicture;
        for (std::size_t i = 0; i < doc->PictureGrid.size(); ++i)
            doc->WorkGrid[i] = doc->PictureGrid[i] = doc->PictureGrid[i] ? WorkFilled : 0;
        const ClueTable startRows = doc->RowClues;

        EXPECT_EQ(ApplyBuildResult(*doc, o), o.AddedCells());
        int pending = 0;
        for (std::size_t i = 0; i < doc->WorkGrid.size(); ++i)
            if (doc->WorkGrid[i] == 4) {
                ++pending;
                EXPECT_TRUE(o.picture[i] && !start[i]);
                EXPECT_EQ(doc->PictureGrid[i], 4);
            }
        EXPECT_EQ(pending, o.AddedCells());
        EXPECT_NE(doc->RowClues, startRows); // the clues show the pending cells

        SettleBuild(*doc, keep);
        const CellGrid& expected = keep ? o.picture : start;
        for (std::size_t i = 0; i < doc->WorkGrid.size(); ++i) {
            const int filled = expected[i] ? WorkFilled : 0;
            ASSERT_EQ(doc->WorkGrid[i], filled) << i;
            ASSERT_EQ(doc->PictureGrid[i], filled) << i;
            ASSERT_EQ(doc->record.SolutionPicture[i], filled) << i;
        }
        if (!keep) {
            EXPECT_EQ(doc->RowClues, startRows);
        } else {
            SolveState state(*doc);
            ASSERT_TRUE(PrepareRows(state));
            EXPECT_EQ(LogicPhase(state, nullptr), RunResult::Solved);
        }
    }
}

// A stop while a large random picture is being built ends the worker and leaves the window's
// picture as it began once the stop command has dropped whatever was pending.
TEST(Build, StopEndsALargeBuildAndPutsTheStartBack) {
    BuildRandom pictures(60);
    auto doc = PuzzleFromPicture(Rows(RandomPicture(pictures, 60, 60, 50), 60, 60));
    doc->mode = ModePicture;
    for (std::size_t i = 0; i < doc->PictureGrid.size(); ++i)
        doc->WorkGrid[i] = doc->PictureGrid[i] = doc->PictureGrid[i] ? WorkFilled : 0;
    const CellGrid startPicture = doc->PictureGrid;

    Recorder events;
    BSTREAM build(*doc, kBuildCommandMode, 17, &events);
    {
        WorkerThread thread(build);
        ASSERT_TRUE(events.WaitFor([&] { return events.progressCount > 0 || events.ended; }));
        build.RequestStop();
        ASSERT_TRUE(events.WaitFor([&] { return events.ended; }));
    }
    EXPECT_EQ(build.result(), BuildResult::Stopped);
    EXPECT_EQ(events.endedWith, BuildResult::Stopped);
    ApplyBuildResult(*doc, build.outcome());
    SettleBuild(*doc, false);
    EXPECT_EQ(doc->PictureGrid, startPicture);
}

TEST(Build, StatusTexts) {
    const MessageTable m;
    BuildCounters counters;
    counters.emptyLines = 3;
    counters.added = 12;
    counters.removed = 4;
    EXPECT_EQ(BuildStartText(m), " Строится рисунок...");
    EXPECT_EQ(BuildProgressText(m, counters, false), "Создание: R 3, +12, -4");
    EXPECT_EQ(BuildProgressText(m, counters, true), "Создается новая игра...: 8");
    EXPECT_EQ(BuildEndText(m, BuildResult::Built), "Логический рисунок создан");
    EXPECT_EQ(BuildEndText(m, BuildResult::AlreadyLogical), "Рисунок уже имеет решение");
    EXPECT_EQ(BuildEndText(m, BuildResult::Stopped), " ...Прервано...");
    EXPECT_EQ(BuildEndText(m, BuildResult::Impossible), " ...Прервано...");
}

TEST(RandomShapes, OutlinesOfEllipseArcAndPie) {
    const ShapeBox box{1, 1, 9, 7};
    struct Case {
        const char* name;
        void (*draw)(ShapeCanvas&, const ShapeBox&);
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"ellipse",
         [](ShapeCanvas& canvas, const ShapeBox& b) { DrawEllipse(canvas, 11, 9, b); },
         {"...........", "...#####...", "..#.....#..", ".#.......#.", ".#.......#.", ".#.......#.",
          "..#.....#..", "...#####...", "..........."}},
        // From the right-hand point counterclockwise to the top: the upper right quarter.
        {"arc",
         [](ShapeCanvas& canvas, const ShapeBox& b) { DrawArc(canvas, 11, 9, b, 9, 4, 5, 1); },
         {"...........", ".....###...", "........#..", ".........#.", ".........#.", "...........",
          "...........", "...........", "..........."}},
        {"pie",
         [](ShapeCanvas& canvas, const ShapeBox& b) { DrawPie(canvas, 11, 9, b, 9, 4, 5, 1); },
         {"...........", ".....###...", ".....#..#..", ".....#...#.", ".....#####.", "...........",
          "...........", "...........", "..........."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShapeCanvas canvas{};
        c.draw(canvas, box);
        EXPECT_EQ(Rows(canvas, 11, 9), c.expected);
    }
}

TEST(RandomShapes, LongRunsAreErasedInBothDirections) {
    ShapeCanvas canvas = Grid({"####..", "#.....", "#..##.", "#.....", "......", "..#..."});
    EraseLongRuns(canvas, 6, 6);
    // Runs longer than 2 go: the top row's and the left column's, found before either was erased.
    EXPECT_EQ(Rows(canvas, 6, 6),
              (std::vector<std::string>{"......", "......", "...##.", "......", "......", "..#..."}));
}

} // namespace
} // namespace tg::test
