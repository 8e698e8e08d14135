#include "SearchFixture.h"

#include "solver/Row.h"
#include "solver/Step.h"

#include <gtest/gtest.h>

namespace tg::test {
namespace {

// WorkGrid as rows: '?' unknown, '.' empty, '#' filled, then the step codes '3'..'6'.
std::vector<std::string> WorkRows(const PuzzleDocument& doc) {
    std::vector<std::string> rows;
    for (int r = 0; r < doc.height; ++r) {
        std::string row;
        for (int c = 0; c < doc.width; ++c)
            row += "?.#3456"[doc.WorkGrid[CellIndex(r, c)]];
        rows.push_back(row);
    }
    return rows;
}

// The cells a step decides, drawn as the step shows them.
std::vector<std::string> StepCells(const HANDATOM& step, int width, int height) {
    std::vector<std::string> rows(static_cast<std::size_t>(height),
                                  std::string(static_cast<std::size_t>(width), ' '));
    if (step.kind == StepLine) {
        for (int i = 0; i < step.lineLength; ++i) {
            if (step.cells[i] == 0) continue;
            const char code = step.cells[i] == CellEmpty ? '3' : '4';
            (step.direction == 1 ? rows[step.lineIndex][i] : rows[i][step.lineIndex]) = code;
        }
    } else {
        rows[step.uniqueRow][step.uniqueColumn] = static_cast<char>('0' + step.uniqueValue);
        for (const StepConsequence& c : step.consequences)
            rows[c.row][c.column] = static_cast<char>('0' + c.code);
    }
    return rows;
}

struct StepRun {
    std::unique_ptr<PuzzleDocument> doc;
    std::unique_ptr<RunFixture> run;
    StepBrowser browser;

    explicit StepRun(const std::vector<std::string>& picture) : doc(PuzzleFromPicture(picture)) {
        StartStepBrowsing(browser);
        run = std::make_unique<RunFixture>(*doc, RunKind::Steps);
        doc->WorkGrid.fill(WorkUnknown);
        FinishStepRun(browser, steps(), run->outcome.result);
    }
    const HandSteps& steps() const { return *run->state->steps; }
    HandOutcome Forward() { return HandForward(browser, steps(), *run->state, false); }
    HandOutcome Back() { return HandBack(browser, steps(), *run->state); }
};

// Every step takes two presses: the first names it (label, marker, status), the second draws
// exactly its cells. After the last step the picture stands complete and the label reads "END".
TEST(StepReplay, ForwardPressesRebuildThePicture) {
    const std::vector<std::vector<std::string>> pictures{
        {"#####", "#...#", "#.#.#", "#...#", "#####"}, // logic alone: line steps only
        Staircase(4),                                  // unique cells after the logic
    };
    for (const auto& picture : pictures) {
        StepRun s(picture);
        ASSERT_EQ(s.run->outcome.result, RunResult::Solved);
        EXPECT_EQ(s.run->status, "");
        const int count = s.steps().Count();
        ASSERT_GT(count, 0);
        int kinds[3] = {0, 0, 0};
        for (int n = 1; n <= count; ++n) {
            const HANDATOM step = s.steps().Step(n);
            ++kinds[step.kind];
            // First press: announced, nothing drawn (earlier highlights settle).
            auto before = WorkRows(*s.doc);
            HandOutcome out = s.Forward();
            EXPECT_EQ(out.statusText, step.kind == StepLine ? 230 : 235);
            EXPECT_EQ(s.browser.label, std::to_string(n));
            EXPECT_TRUE(s.browser.announced);
            StepMarker marker = CurrentStepMarker(s.browser, s.steps(), *s.run->state);
            EXPECT_TRUE(marker.shown && marker.announced);
            for (auto& row : before)
                for (char& c : row)
                    c = c == '3' || c == '6' ? '.' : c == '4' || c == '5' ? '#' : c;
            EXPECT_EQ(WorkRows(*s.doc), before) << "step " << n;
            // Second press: the step's own cells, highlighted; nothing else changes.
            s.Forward();
            EXPECT_FALSE(s.browser.announced);
            EXPECT_FALSE(CurrentStepMarker(s.browser, s.steps(), *s.run->state).announced);
            const auto cells = StepCells(step, s.doc->width, s.doc->height);
            const auto after = WorkRows(*s.doc);
            for (int r = 0; r < s.doc->height; ++r)
                for (int c = 0; c < s.doc->width; ++c) {
                    if (cells[r][c] != ' ') {
                        EXPECT_EQ(before[r][c], '?')
                            << "step " << n << " decides a known cell " << r << "," << c;
                        EXPECT_EQ(after[r][c], cells[r][c]) << "step " << n;
                    } else {
                        EXPECT_EQ(after[r][c], before[r][c]) << "step " << n;
                    }
                }
        }
        HandOutcome end = s.Forward();
        EXPECT_EQ(s.browser.label, "END");
        EXPECT_TRUE(end.uncheckNonstop);
        EXPECT_FALSE(CurrentStepMarker(s.browser, s.steps(), *s.run->state).shown);
        std::vector<std::string> expected = picture;
        EXPECT_EQ(WorkRows(*s.doc), expected) << "the steps together are the solution";
        const bool needsTrials = picture.size() > 5;
        EXPECT_EQ(kinds[StepUniqueCell] > 0, needsTrials);
    }
}

TEST(StepReplay, BackClearsTheStepAndReturnsToThePreviousOne) {
    StepRun s({"#####", "#...#", "#.#.#", "#...#", "#####"});
    ASSERT_GE(s.steps().Count(), 3);
    for (int press = 0; press < 6; ++press)
        s.Forward(); // steps 1..3 drawn
    ASSERT_EQ(s.browser.current, 3);
    const auto third = StepCells(s.steps().Step(3), 5, 5);
    const auto second = StepCells(s.steps().Step(2), 5, 5);
    s.Back();
    EXPECT_EQ(s.browser.current, 2);
    EXPECT_TRUE(s.browser.announced);
    EXPECT_EQ(s.browser.label, "2");
    EXPECT_FALSE(s.browser.forward);
    const auto rows = WorkRows(*s.doc);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) {
            if (third[r][c] != ' ') {
                EXPECT_EQ(rows[r][c], '?');
            }
            if (second[r][c] != ' ') {
                EXPECT_EQ(rows[r][c], second[r][c]) << "drawn highlighted again";
            }
        }
    // Back on the first step clears it and stays there; forward then draws it again.
    s.Back();
    s.Back();
    EXPECT_EQ(s.browser.current, 1);
    EXPECT_EQ(s.browser.label, "1");
    for (const auto& row : WorkRows(*s.doc))
        EXPECT_EQ(row, "?????");
    s.Forward();
    EXPECT_EQ(s.browser.current, 1);
    const auto first = StepCells(s.steps().Step(1), 5, 5);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            if (first[r][c] != ' ') {
                EXPECT_EQ(WorkRows(*s.doc)[r][c], first[r][c]);
            }
}

// The repeat timer: 600 ms before the first repeat, 300 ms after, off when the button is released.
TEST(StepReplay, RepeatTimer) {
    StepRun s({"#####", "#...#", "#.#.#", "#...#", "#####"});
    s.Forward();
    EXPECT_EQ(s.browser.timerInterval, 600);
    EXPECT_TRUE(s.browser.forward);
    s.Forward();
    EXPECT_EQ(s.browser.timerInterval, 300);
    StopHandTimer(s.browser);
    EXPECT_EQ(s.browser.timerInterval, 0);
}

// A run that decided nothing by steps: the count reads -1 and the commands do nothing.
TEST(StepReplay, ARunWithoutStepsOffersNone) {
    StepRun s({"#.", ".#"}); // neither logic nor a unique cell decides anything
    EXPECT_EQ(s.steps().Count(), 0);
    EXPECT_EQ(s.browser.current, -1);
    HandOutcome out = s.Forward();
    EXPECT_EQ(out.statusText, 0);
    EXPECT_TRUE(out.uncheckNonstop);
    EXPECT_FALSE(s.Back().redraw);
    EXPECT_EQ(WorkRows(*s.doc), (std::vector<std::string>{"??", "??"}));

    // Stopped or contradictory runs switch the step commands off; leaving step mode clears all.
    EXPECT_FALSE(FinishStepRun(s.browser, s.steps(), RunResult::Stopped));
    EXPECT_FALSE(FinishStepRun(s.browser, s.steps(), RunResult::Error));
    EXPECT_TRUE(FinishStepRun(s.browser, s.steps(), RunResult::CellsRemain));
    s.doc->WorkGrid[0] = WorkFilled;
    LeaveStepMode(s.browser, *s.run->state->steps, *s.run->state);
    EXPECT_EQ(s.doc->WorkGrid[0], WorkUnknown);
    EXPECT_FALSE(s.run->state->stepMode);
    EXPECT_EQ(s.browser.label, "");
}

// The table holds 1440 steps; whatever comes later is dropped, line steps and unique cells alike.
TEST(StepRecording, TheTableHoldsAtMost1440Steps) {
    auto doc = PuzzleFromPicture({"##", ".."});
    SolveState state(*doc);
    ASSERT_TRUE(PrepareRows(state));
    HandSteps steps(state);
    state.rows[0]->SetCell(0, CellFilled); // known in the line, not yet in its grid
    for (int i = 0; i < kMaxSteps + 10; ++i)
        steps.LineChanging(0);
    EXPECT_EQ(steps.Count(), kMaxSteps);
    SolveGrid base{}, trial{};
    trial[CellIndex(0, 0)] = CellFilled;
    steps.RecordUniqueCell(0, 0, 0, base, trial);
    EXPECT_EQ(steps.Count(), kMaxSteps);

    // A line that knows nothing new records nothing.
    HandSteps fresh(state);
    fresh.LineChanging(1);
    EXPECT_EQ(fresh.Count(), 0);
    const HANDATOM step = steps.Step(1);
    EXPECT_EQ(step.kind, StepLine);
    EXPECT_EQ(step.cells[0], CellFilled);
    EXPECT_EQ(step.cells[1], 0);
}

} // namespace
} // namespace tg::test
