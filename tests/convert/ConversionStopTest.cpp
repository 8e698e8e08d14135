// A stop from the window ends a conversion within one logic run and never leaves half a try in
// the tables: the clues are as they were, or as of the last change a logic run accepted.
#include "ConvertFixture.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

namespace tg::test {
namespace {

// Lets the test thread wait for the conversion to have made a number of changes.
struct Watched : ConversionEvents {
    std::mutex mutex;
    std::condition_variable changed;
    int progress = 0;
    int ended = 0;
    void Progress(int) override {
        std::lock_guard lock(mutex);
        ++progress;
        changed.notify_all();
    }
    void Refused(int) override {}
    void BoardChanged() override {}
    void Ended(const ConversionOutcome&) override {
        std::lock_guard lock(mutex);
        ++ended;
        changed.notify_all();
    }
    void WaitFor(int count) {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return progress >= count || ended > 0; });
    }
};

TEST(ConversionStop, StopKeepsTheChangesAcceptedSoFar) {
    const auto picture = LogicalPicture(20, 20, 58);
    for (int stopAfter : {0, 1, 6, 25}) {
        SCOPED_TRACE("stop after " + std::to_string(stopAfter) + " changes");
        auto doc = SolvedPuzzle(picture);
        const auto before = Lines(*doc);
        ConversionRecord record = Preset(PresetCount(PresetMenu::Conversion)); // every kind
        PrepareConversionStart(*doc, record);
        SolveState state(*doc);
        Watched events;
        CNSTREAM worker(state, record, 11, &events);
        if (stopAfter == 0) worker.RequestStop(); // before its first logic run
        {
            WorkerThread thread(worker);
            events.WaitFor(stopAfter);
            worker.RequestStop();
            thread.Join();
        }
        EXPECT_EQ(events.ended, 1);
        const ConversionOutcome& outcome = worker.outcome();
        EXPECT_EQ(outcome.runState, ConversionRunState::Interrupted);
        EXPECT_FALSE(state.conversionRunning);
        EXPECT_EQ(state.complexityLimit, 0);
        ApplyConversionEnd(*doc, outcome);
        if (stopAfter == 0) {
            EXPECT_EQ(Lines(*doc), before);
            continue;
        }
        EXPECT_NE(Lines(*doc), before);
        EXPECT_EQ(LogicSolution(*doc), picture);
        // The changes are the puzzle now: recorded as solved, as at the end of a conversion.
        EXPECT_TRUE(SolutionMatches(*doc));
        EXPECT_EQ(doc->record.runResult, 2);
    }
}

// Stops at the n-th poll of the stop flags: somewhere inside a logic run, of whatever try is under
// way by then.
struct StopAtPoll : StopPoll {
    explicit StopAtPoll(int polls) : left(polls) {}
    mutable int left;
    bool AbandonNow() const override { return --left < 0; }
};

// The tables as the window last saw them: at every progress report, and before the run.
struct Snapshots : ConversionEvents {
    explicit Snapshots(const PuzzleDocument& doc) : doc(doc), last(Lines(doc)) {}
    const PuzzleDocument& doc;
    std::vector<std::vector<ClueToken>> last;
    void Progress(int) override { last = Lines(doc); }
    void Refused(int) override {}
    void BoardChanged() override {}
    void Ended(const ConversionOutcome&) override {}
};

TEST(ConversionStop, StopInsideATryRollsItBack) {
    const auto picture = LogicalPicture(12, 12, 55, 40);
    for (int polls = 1; polls < 3000; polls += 97) {
        SCOPED_TRACE("stop at poll " + std::to_string(polls));
        auto doc = SolvedPuzzle(picture);
        ConversionRecord record = Preset(PresetCount(PresetMenu::Conversion));
        PrepareConversionStart(*doc, record);
        SolveState state(*doc);
        StopAtPoll stop(polls);
        state.stopPoll = &stop;
        Snapshots events(*doc);
        ConversionEngine engine;
        const ConversionOutcome outcome = engine.Run(state, record, 3, &events);
        if (outcome.runState == ConversionRunState::Converted) break; // it ended before that poll
        ASSERT_EQ(outcome.runState, ConversionRunState::Interrupted);
        EXPECT_EQ(Lines(*doc), events.last);
        EXPECT_EQ(LogicSolution(*doc), picture);
    }
}

} // namespace
} // namespace tg::test
