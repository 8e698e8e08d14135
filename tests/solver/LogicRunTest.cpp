/*
 * Checks the logic phase and the worker run on puzzles built from '#'/'.' pictures. It covers
 * solved, ambiguous and contradictory clues, and random pictures where every decided cell must
 * match its own picture. It also stops a threaded full run at its first phase change. The rest are
 * table checks of the start refusals, the level formula, the status texts and the grid shown for
 * each run outcome.
 */
#include "PuzzleFixture.h"

#include "model/MessageTable.h"

#include <gtest/gtest.h>

#include <random>

namespace tg::test {
namespace {

// Rows must be prepared before the logic phase runs; a failed preparation is recorded as a test
// failure, but the phase is still called.
RunResult SolveByLogic(SolveState& state) {
    EXPECT_TRUE(PrepareRows(state));
    return LogicPhase(state, nullptr);
}

TEST(LogicRun, APuzzleTheRowsSolveNeedsOneSolvePerLine) {
    // Every row clue fills its row exactly, so the columns of the first pass find nothing new.
    const std::vector<std::string> picture{"#####", "##.##", ".....", "#.#.#", "###.#"};
    auto doc = PuzzleFromPicture(picture);
    SolveState state(*doc);
    EXPECT_EQ(SolveByLogic(state), RunResult::Solved);
    EXPECT_EQ(SolvedRows(*doc), picture);
    // With 5 rows and 5 columns this is 10: each line is solved once and no column needs a second
    // pass.
    EXPECT_EQ(state.linesSolved, doc->width + doc->height);
}

TEST(LogicRun, AmbiguousPuzzleLeavesCellsOpen) {
    // Two diagonals fit these clues: logic can decide nothing.
    auto doc = PuzzleFromPicture({"#.", ".#"});
    SolveState state(*doc);
    EXPECT_EQ(SolveByLogic(state), RunResult::CellsRemain);
    // All 4 cells of the 2x2 grid stay unknown.
    EXPECT_EQ(CountUnknown(*doc), 4);
}

TEST(LogicRun, ContradictoryCluesEndWithAnError) {
    auto doc = PuzzleFromPicture({"##", ".."});
    doc->ColumnClues[0][0] = 2; // the first column now claims two cells the rows cannot give
    // Ends the second column's clue at its first slot, so it claims no cells while row 0 still
    // fills it.
    doc->ColumnClues[1][0] = EndOfLastLine;
    SolveState state(*doc);
    EXPECT_EQ(SolveByLogic(state), RunResult::Error);
}

// Every cell the logic decides must be the picture's, whatever other solutions the clues have.
TEST(LogicRun, RandomPicturesDecideOnlyTheirOwnCells) {
    std::mt19937 rng(4242);
    for (int round = 0; round < 1000; ++round) {
        // rng() % 28 is 0 to 27, so each side is 3 to 30 cells.
        const int w = 3 + static_cast<int>(rng() % 28), h = 3 + static_cast<int>(rng() % 28);
        // The fill chance is fixed per round, from 0.3 up to 0.795 in steps of 0.005, so both
        // sparse and dense pictures occur.
        std::bernoulli_distribution fill(0.3 + 0.5 * (rng() % 100) / 100.0);
        std::vector<std::string> picture(h, std::string(w, '.'));
        for (auto& row : picture)
            for (char& c : row)
                c = fill(rng) ? '#' : '.';
        auto doc = PuzzleFromPicture(picture);
        SolveState state(*doc);
        const RunResult result = SolveByLogic(state);
        // Clues taken from a picture always admit that picture, so Error or Stopped here means the
        // logic went wrong.
        ASSERT_TRUE(result == RunResult::Solved || result == RunResult::CellsRemain)
            << "round " << round << " result " << result;
        const auto solved = SolvedRows(*doc);
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c) {
                // Open cells are skipped, since the clues may have other solutions.
                if (solved[r][c] == '?') continue;
                ASSERT_EQ(solved[r][c], picture[r][c]) << "round " << round << " cell " << r << "," << c;
            }
    }
}

// Stops the run as soon as the logic phase begins.
struct StopAtPhase : WorkerEvents {
    Worker* worker = nullptr;
    std::vector<WorkerEvent> seen;
    void Post(const WorkerEvent& e) override { seen.push_back(e); }
    // Only Send requests the stop; Post just records, so the stop lands on the first phase change
    // delivered through Send.
    void Send(const WorkerEvent& e) override {
        seen.push_back(e);
        if (e.kind == WorkerEvent::Kind::PhaseChanged) worker->RequestStop();
    }
};

TEST(LogicRun, StopEndsTheRunAndKeepsWhatWasFound) {
    auto doc = PuzzleFromPicture({"#####", "#...#", "#.#.#", "#...#", "#####"});
    SolveState state(*doc);
    state.runKind = RunKind::Full;
    StopAtPhase events;
    TSTREAM run(state, &events);
    // Set before the thread starts, because Send dereferences worker on the first phase change.
    events.worker = &run;
    {
        WorkerThread thread(run);
        // Join waits for the run to finish, so its result and the recorded events are final when
        // checked below.
        thread.Join();
    }
    EXPECT_EQ(run.result(), RunResult::Stopped);
    EXPECT_EQ(state.linesSolved, 1) << "the stop is seen after the first line";
    // The first line solved is row 0, which its clue of 5 fills completely.
    EXPECT_EQ(SolvedRows(*doc)[0], "#####");
    ASSERT_FALSE(events.seen.empty());
    EXPECT_EQ(events.seen.back().kind, WorkerEvent::Kind::RunEnded)
        << "the run always ends with its end message";
}

TEST(LogicRun, StartChecks) {
    auto unequal = PuzzleFromPicture({"#.", ".."});
    // Row sums total 1 but the columns now total 2; unequal totals give refusal 274 with title
    // 275.
    unequal->ColumnClues[1][0] = 1;
    unequal->ColumnClues[1][1] = EndOfLastLine;
    RunRefusal r = CheckRunStart(*unequal);
    EXPECT_EQ(r.text, 274);
    EXPECT_EQ(r.title, 275);

    // A blank picture gives clues with no blocks, refused with text 206 and title 205.
    auto empty = PuzzleFromPicture({"..", ".."});
    r = CheckRunStart(*empty);
    EXPECT_EQ(r.text, 206);
    EXPECT_EQ(r.title, 205);

    std::vector<std::string> big(25, std::string(25, '.'));
    big[0][0] = '#';
    auto symbolic = PuzzleFromPicture(big);
    // On this 25x25 grid a position symbol in the first row clue is refused with 283/282.
    symbolic->RowClues[0][0] = PositionLessFlag | PositionNumberFlag | 1;
    r = CheckRunStart(*symbolic);
    EXPECT_EQ(r.text, 283);
    EXPECT_EQ(r.title, 282);
    symbolic->RowClues[0][0] = TokenX; // only X and * are allowed at any size
    // Converting the refusal to bool gives false when nothing is refused.
    EXPECT_FALSE(CheckRunStart(*symbolic));
}

TEST(LogicRun, LevelFollowsTheCounters) {
    auto doc = PuzzleFromPicture({"#####", "#...#", "#.#.#", "#...#", "#####"});
    SolveState state(*doc);
    // Untouched counters count as 1: S = ln 2 + ln 3 + ln 3; P = 13 + 13 tokens, Q = 17 + 17.
    const double s = std::log(2.0) + 2 * std::log(3.0);
    const double p = doc->rowTokenCount + doc->columnTokenCount, q = doc->rowSum + doc->columnSum;
    const double level = s / std::log(q) * (2 * std::log(2 * p) / std::log(q));
    // The level is scaled by 100, truncated to an int and then divided by 10 in integers; for
    // example, 3.456 becomes 345 and then 34.
    EXPECT_EQ(ComputeLevel(state, *doc), static_cast<int>(level * 100) / 10);
    // Computing the level leaves pushTrials at 1 on a state whose counters were never touched.
    EXPECT_EQ(state.pushTrials, 1);
    state.growthFew = 5; // counts as 2
    state.growthMany = 1;
    // With these two counters the expected S grows by 3 over the untouched value.
    EXPECT_EQ(ComputeLevel(state, *doc),
              static_cast<int>((s + 3) / std::log(q) * (2 * std::log(2 * p) / std::log(q)) * 100) / 10);
    doc->record.symbolCount = 1;
    EXPECT_EQ(ComputeLevel(state, *doc), 0) << "symbolic puzzles have no level";
}

TEST(LogicRun, StatusTexts) {
    MessageTable m;
    struct Case {
        RunOutcome outcome;
        std::string text;
    };
    const Case cases[] = {
        {{RunKind::Logic, 1, RunResult::Solved, false, 57, 34}, "Логический.st-57 , уровень- 34"},
        {{RunKind::Logic, 1, RunResult::Solved, true, 12, 0}, "Логический.Символ.st-12"},
        {{RunKind::Logic, 1, RunResult::Error}, "Ошибка в условии"},
        {{RunKind::Logic, 1, RunResult::Stopped}, "Прервано..."},
        {{RunKind::Logic, 1, RunResult::CellsRemain}, "Используйте \"Полное решение\""},
        {{RunKind::Full, 2, RunResult::Solved}, "Однозначное решение"},
        {{RunKind::Full, 2, RunResult::CellsRemain}, "нет однозн..."},
        {{RunKind::Full, 2, RunResult::CellsRemain, true}, "Дальше задача не решается"},
        {{RunKind::Full, 3, RunResult::Solved, false, 0, 0, 1}, "Всего вариантов 1"},
        {{RunKind::Full, 3, RunResult::Solved, false, 0, 0, 7}, "Всего вариантов 7"},
        {{RunKind::Full, 3, RunResult::Stopped, false, 0, 0, 4}, "Прервано...Вариант-4"},
        {{RunKind::Full, 3, RunResult::CellsRemain}, "нет решения..."},
    };
    // Each outcome must produce its text from the message table exactly, spacing and punctuation
    // included.
    for (const Case& c : cases)
        EXPECT_EQ(RunStatusText(m, c.outcome), c.text);
}

TEST(LogicRun, GridShownAfterTheRun) {
    struct Case {
        RunOutcome outcome;
        ResultGrid grid;
    };
    // Step mode is set apart from the aggregate initialiser; the stopped copy differs only in its
    // result.
    RunOutcome stepsSolved{RunKind::Steps, 1, RunResult::Solved};
    stepsSolved.stepMode = true;
    RunOutcome stepsStopped = stepsSolved;
    stepsStopped.result = RunResult::Stopped;
    const Case cases[] = {
        {{RunKind::Logic, 1, RunResult::Solved}, ResultGrid::SolveGrid},
        {{RunKind::Logic, 1, RunResult::Stopped}, ResultGrid::SolveGrid}, // what logic found stays visible
        {{RunKind::Full, 2, RunResult::Stopped}, ResultGrid::Keep},       // stopped among unique cells
        {{RunKind::Full, 2, RunResult::Solved}, ResultGrid::SolveGrid},
        {{RunKind::Full, 3, RunResult::Solved, false, 0, 0, 2, true}, ResultGrid::Variant},
        {{RunKind::Full, 3, RunResult::Stopped, false, 0, 0, 4}, ResultGrid::Variant},
        {{RunKind::Full, 3, RunResult::Stopped}, ResultGrid::SolveGrid},
        {{RunKind::Full, 3, RunResult::Error}, ResultGrid::Keep},
        {{RunKind::Full, 3, RunResult::CellsRemain}, ResultGrid::SolveGrid},
        {stepsSolved, ResultGrid::Keep}, // the steps are the result
        {stepsStopped, ResultGrid::Keep},
    };
    // On failure, kind, last phase and result print as their stored numbers through the stream
    // operators in the fixture header.
    for (const Case& c : cases)
        EXPECT_EQ(ResultGridShown(c.outcome), c.grid)
            << c.outcome.kind << " " << c.outcome.lastPhase << " " << c.outcome.result;
}

} // namespace
} // namespace tg::test
