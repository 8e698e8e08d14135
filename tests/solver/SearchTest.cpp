#include "SearchFixture.h"

#include "solver/Row.h"
#include "solver/Search.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace tg::test {
namespace {

TEST(UniqueCells, LineChoiceTakesTheGreatestValueAndOnTiesTheFirstColumnElseTheFirstRow) {
    const struct {
        std::vector<std::string> picture;
        int line;
    } cases[] = {
        // Rows: 2 / (2 x 1) = 1; full columns 4 / 2 = 2 beat them, the first of them wins.
        {{"##..", "##..", "##..", "##.."}, 4 + 0},
        // Rows 0 and 2: 3 / 2 = 1; every column 2 / 4 = 0.
        {{"###", "...", "###"}, 0},
        // Every line 1 / 2 = 0: the columns come last and the first column wins.
        {{"#..", ".#.", "..#"}, 3 + 0},
    };
    for (const auto& c : cases) {
        auto doc = PuzzleFromPicture(c.picture);
        SolveState state(*doc);
        ASSERT_TRUE(PrepareRows(state));
        METODX unique(state, nullptr, nullptr);
        EXPECT_EQ(unique.ChooseLine(), c.line) << c.picture[0];
    }
}

// The game's hint asks for one cell: the search stops at the first cell it can decide and writes
// only that cell.
TEST(UniqueCells, SingleCellRequestDecidesOneCell) {
    const auto picture = Staircase(4);
    auto doc = PuzzleFromPicture(picture);
    SolveState state(*doc);
    ASSERT_TRUE(PrepareRows(state));
    ASSERT_EQ(LogicPhase(state, nullptr), RunResult::CellsRemain);
    const auto before = SolvedRows(*doc);
    METODX unique(state, nullptr, nullptr);
    int row = -1, column = -1;
    ASSERT_EQ(unique.Run(true, &row, &column), UniqueResult::Solved);
    auto expected = before;
    ASSERT_EQ(expected[row][column], '?');
    expected[row][column] = picture[row][column];
    EXPECT_EQ(SolvedRows(*doc), expected);
}

TEST(UniqueCells, BothValuesFailingIsAContradiction) {
    // Row clues of one picture, column clues of another with the same total: the logic finds no
    // fault, but some cell can be neither empty nor filled.
    auto doc = PuzzleFromPicture({"..###.#", "...####", ".#.##.."});
    doc->ColumnClues = PuzzleFromPicture({"..####.", "..####.", "###...."})->ColumnClues;
    SolveState state(*doc);
    ASSERT_TRUE(PrepareRows(state));
    ASSERT_EQ(LogicPhase(state, nullptr), RunResult::CellsRemain);
    METODX unique(state, nullptr, nullptr);
    EXPECT_EQ(unique.Run(), UniqueResult::Contradiction);

    RunFixture run(*doc, RunKind::Full);
    EXPECT_EQ(run.outcome.result, RunResult::Error);
    EXPECT_EQ(run.status, "Ошибка в условии");
}

// Snapshots copy whole words of each row; on the widest puzzles that must not run past the grid
// into the picture behind it.
TEST(GridSnapshots, TheWidestRowsStayInsideTheGrids) {
    auto doc = std::make_unique<PuzzleDocument>();
    CreateDocument(*doc);
    doc->width = kMaxWidth;
    doc->height = kMaxHeight;
    for (int i = 0; i < kGridCells; ++i) {
        doc->RowSolveGrid[i] = static_cast<std::int8_t>(i % 3 - 2);
        doc->ColumnSolveGrid[i] = static_cast<std::int8_t>(i % 2 - 1);
    }
    doc->PictureGrid.fill(7);
    auto snapshot = std::make_unique<GridSnapshot>();
    snapshot->Take(*doc);
    const auto rowGrid = doc->RowSolveGrid;
    const auto columnGrid = doc->ColumnSolveGrid;
    doc->RowSolveGrid.fill(0);
    doc->ColumnSolveGrid.fill(0);
    doc->PictureGrid.fill(9);
    snapshot->Restore(*doc);
    EXPECT_EQ(doc->RowSolveGrid, rowGrid);
    EXPECT_EQ(doc->ColumnSolveGrid, columnGrid);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(doc->PictureGrid[i], 9) << i;
}

TEST(VariantStore, StoresACompleteGridOnceAndRaisesTheStopWhenFull) {
    auto doc = PuzzleFromPicture({"#.", ".#"});
    SolveState state(*doc);
    EventLog log;
    DEPOZIT store(state, &log);
    doc->RowSolveGrid[CellIndex(0, 0)] = 1;
    doc->RowSolveGrid[CellIndex(0, 1)] = CellEmpty;
    doc->RowSolveGrid[CellIndex(1, 0)] = CellEmpty;
    EXPECT_FALSE(store.StoreVariant()) << "a cell is still unknown";
    doc->RowSolveGrid[CellIndex(1, 1)] = CellFilled;
    EXPECT_TRUE(store.StoreVariant());
    doc->RowSolveGrid[CellIndex(0, 0)] = CellFilled; // same picture, other codes
    EXPECT_FALSE(store.StoreVariant()) << "found again through another branch";
    EXPECT_EQ(store.count(), 1);
    EXPECT_EQ(store.VariantText(1), (std::vector<std::string>{"#.", ".#"}));
    EXPECT_EQ(log.CountOf(WorkerEvent::Kind::VariantStored), 1);

    // The full store takes nothing more and asks the run to stop.
    const auto picture = Diagonal(7);
    auto many = PuzzleFromPicture(picture);
    SolveState manyState(*many);
    DEPOZIT full(manyState, nullptr);
    std::vector<int> order{0, 1, 2, 3, 4, 5, 6};
    for (int n = 0; n < kMaxVariants; ++n) {
        for (int r = 0; r < 7; ++r)
            for (int c = 0; c < 7; ++c)
                many->RowSolveGrid[CellIndex(r, c)] = order[r] == c ? CellFilled : CellEmpty;
        ASSERT_TRUE(full.StoreVariant());
        std::next_permutation(order.begin(), order.end());
    }
    EXPECT_FALSE(many->stopRequested);
    EXPECT_FALSE(full.StoreVariant());
    EXPECT_EQ(full.count(), kMaxVariants);
    EXPECT_TRUE(many->stopRequested);
}

// Page Up and Page Down walk the variants of a three-solution puzzle and stop at both ends; the
// copy of a variant carries it as its solution.
TEST(VariantBrowsing, NextPreviousAndCopy) {
    auto doc = PuzzleFromPicture({"#..", ".#.", "..#"}); // any permutation fits: 6 solutions
    RunFixture run(*doc, RunKind::Full);
    ASSERT_EQ(run.variantCount(), 6);
    const DEPOZIT& store = *run.state->variants;

    VariantBrowser browser;
    browser.count = 6;
    browser.current = 1;
    EXPECT_FALSE(NextVariant(browser, store, *doc)) << "no browser shown";
    browser.shown = true;
    ASSERT_TRUE(ShowVariant(*doc, store, 1));
    auto shows = [&](int n) {
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                if (doc->WorkGrid[CellIndex(r, c)] !=
                    (store.VariantText(n)[r][c] == '#' ? WorkFilled : WorkEmpty))
                    return false;
        return true;
    };
    EXPECT_TRUE(shows(1));
    EXPECT_FALSE(PreviousVariant(browser, store, *doc));
    EXPECT_EQ(browser.current, 1);
    for (int n = 2; n <= 6; ++n) {
        ASSERT_TRUE(NextVariant(browser, store, *doc));
        EXPECT_EQ(browser.current, n);
        EXPECT_TRUE(shows(n));
    }
    EXPECT_FALSE(NextVariant(browser, store, *doc));
    EXPECT_TRUE(shows(6));
    ASSERT_TRUE(PreviousVariant(browser, store, *doc));
    EXPECT_TRUE(shows(5));

    auto copy = std::make_unique<PuzzleDocument>();
    CreateDocument(*copy);
    ASSERT_TRUE(CopyVariant(*copy, *doc, store, browser));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(copy->record.SolutionPicture[CellIndex(r, c)],
                      store.VariantText(5)[r][c] == '#' ? 2 : 0);
    EXPECT_TRUE(copy->solutionKnown());
}

TEST(VariantBrowsing, TheFirstVariantsPrepareTheirStatus) {
    auto doc = PuzzleFromPicture({"#.", ".#"});
    SolveState state(*doc);
    DEPOZIT store(state, nullptr);
    VariantBrowser browser;
    state.runPhase = 2;
    EXPECT_EQ(VariantStored(browser, store, state), 0) << "the phase's own message: nothing to show yet";
    const char* pictures[][2] = {{"#.", ".#"}, {".#", "#."}, {"##", ".."}};
    const int expected[] = {241, 237, 242};
    for (int i = 0; i < 3; ++i) {
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 2; ++c)
                doc->RowSolveGrid[CellIndex(r, c)] = pictures[i][r][c] == '#' ? CellFilled : CellEmpty;
        ASSERT_TRUE(store.StoreVariant());
        EXPECT_EQ(VariantStored(browser, store, state), expected[i]) << "variant " << i + 1;
    }
    EXPECT_TRUE(browser.shown);
    EXPECT_EQ(browser.current, 1);
    EXPECT_EQ(state.runPhase, 3) << "the browser moves the run to the variant phase";
    EXPECT_EQ(doc->WorkGrid[CellIndex(0, 0)], WorkFilled) << "the first variant is drawn";
}

// Symbolic puzzles and step runs end after the unique-cell phase: no variant search, whatever is
// left open.
TEST(SearchPhases, SymbolicAndStepRunsNeverSearch) {
    for (RunKind kind : {RunKind::Full, RunKind::Steps}) {
        auto doc = PuzzleFromPicture({"#.", ".#"}); // two solutions
        if (kind == RunKind::Full) doc->RowClues[0][0] = TokenX;
        RunFixture run(*doc, kind);
        EXPECT_EQ(run.outcome.lastPhase, 2) << kind;
        EXPECT_EQ(run.outcome.result, RunResult::Solved) << "the trials found both pictures";
        EXPECT_EQ(run.variantCount(), 2);
        if (kind == RunKind::Steps) {
            EXPECT_EQ(run.status, "") << "a step run's steps are its result";
            EXPECT_EQ(run.log.CountOf(WorkerEvent::Kind::VariantStored), 1)
                << "only the phase's own, none per variant";
        } else {
            EXPECT_EQ(run.status, "Всего вариантов 2");
        }
    }
}

// Stops a run from its window's side once the run has reached a given phase (or stored a given
// number of variants) and measures how long the run takes to end after that. With `waitMs` 0 the
// stop is asked for inside the message, so the run cannot slip past the point.
class StopWhen : public WorkerEvents {
  public:
    StopWhen(SolveState& state, int phase, int variants, int waitMs)
        : state_(state), phase_(phase), variants_(variants), waitMs_(waitMs) {}
    Worker* worker = nullptr;

    void Post(const WorkerEvent&) override {}
    void Send(const WorkerEvent& e) override {
        const bool atPhase = e.kind == WorkerEvent::Kind::PhaseChanged && state_.runPhase == phase_;
        const bool atCount = e.kind == WorkerEvent::Kind::VariantStored && variants_ > 0 && state_.variants &&
                             state_.variants->count() >= variants_;
        if (!(atPhase || atCount) || asked_) return;
        asked_ = true;
        if (waitMs_ == 0) {
            stopAt = std::chrono::steady_clock::now();
            worker->RequestStop();
            return;
        }
        timer = std::thread([this] {
            std::this_thread::sleep_for(std::chrono::milliseconds(waitMs_)); // well into the phase
            stopAt = std::chrono::steady_clock::now();
            worker->RequestStop();
        });
    }
    std::chrono::steady_clock::time_point stopAt;
    std::thread timer;

  private:
    SolveState& state_;
    int phase_;
    int variants_;
    int waitMs_;
    bool asked_ = false;
};

// Runs to the end and returns the seconds between the stop request and the end.
double StopAndTime(SolveState& state, int phase, int variants, int waitMs, RunResult& result) {
    StopWhen events(state, phase, variants, waitMs);
    TSTREAM run(state, &events);
    events.worker = &run;
    {
        WorkerThread thread(run);
        thread.Join();
    }
    if (events.timer.joinable()) events.timer.join();
    result = run.result();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - events.stopAt).count();
}

TEST(SearchStop, StoppingTheVariantSearchOfAHardPuzzle) {
    auto doc = PuzzleFromPicture(Staircase(9)); // about 10 s of search when left alone
    SolveState state(*doc);
    state.runKind = RunKind::Full;
    RunResult result = RunResult::Error;
    const double seconds = StopAndTime(state, 3, 0, 300, result);
    std::printf("variant search ended %.3f s after the stop\n", seconds);
    EXPECT_LT(seconds, 5.0) << "hang guard";
    EXPECT_EQ(result, RunResult::Stopped);
    // The solution is usually found early; proving that it is the only one takes the time.
    const int count = state.variants->count();
    EXPECT_EQ(RunStatusText(MessageTable{}, DescribeRun(state)),
              "Прервано..." + (count > 0 ? "Вариант-" + std::to_string(count) : std::string()));
}

TEST(SearchStop, StoppingTheUniqueCellPhase) {
    auto doc = PuzzleFromPicture(Staircase(9));
    SolveState state(*doc);
    state.runKind = RunKind::Full;
    RunResult result = RunResult::Error;
    const double seconds = StopAndTime(state, 2, 0, 0, result);
    std::printf("unique-cell phase ended %.3f s after the stop\n", seconds);
    EXPECT_LT(seconds, 5.0) << "hang guard";
    EXPECT_EQ(result, RunResult::Stopped);
    // Stopped before the variant search: the unique-cell table says so.
    EXPECT_EQ(RunStatusText(MessageTable{}, DescribeRun(state)), "Прервано...");
    EXPECT_EQ(state.runPhase, 2);
}

TEST(SearchStop, AStoppedSearchReportsItsVariants) {
    auto doc = PuzzleFromPicture(Diagonal(12)); // 12! solutions
    SolveState state(*doc);
    state.runKind = RunKind::Full;
    RunResult result = RunResult::Error;
    const double seconds = StopAndTime(state, -1, 3, 0, result);
    std::printf("search with variants ended %.3f s after the stop\n", seconds);
    EXPECT_LT(seconds, 5.0) << "hang guard";
    EXPECT_EQ(result, RunResult::Stopped);
    const int count = state.variants->count();
    EXPECT_GE(count, 3);
    EXPECT_LT(count, kMaxVariants);
    EXPECT_EQ(RunStatusText(MessageTable{}, DescribeRun(state)),
              "Прервано...Вариант-" + std::to_string(count));
    // The run ends with its last variant in the solve grids.
    EXPECT_EQ(SolvedRows(*doc), state.variants->VariantText(count));
}

} // namespace
} // namespace tg::test
