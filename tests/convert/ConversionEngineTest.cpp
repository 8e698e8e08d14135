// What a conversion may never make, what it leaves alone, and that a seed repeats it.
#include "ConvertFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace tg::test {
namespace {

// A record that allows every kind without limit; tests switch kinds off from here.
ConversionRecord Unlimited() {
    ConversionRecord r;
    r.TotalDefined = r.Defined = r.PrefixPlace = r.PrefixSize = r.Groupdef = r.TotalUndefined = r.Groupundef =
        r.DigitPlace = r.TotalLimit = kAnyNumber;
    r.PrefixSize_single = r.PrefixSize_double = 1;
    return r;
}

template <typename Check> void ForEachToken(const PuzzleDocument& doc, Check check) {
    for (const auto& line : Lines(doc))
        for (ClueToken t : line) {
            TokenInfo info;
            ASSERT_TRUE(DecodeToken(info, t));
            check(info);
        }
}

TEST(ConversionEngine, BeyondTwentyNoNumberedPositionOrSizeSymbol) {
    const auto picture = LogicalPicture(21, 8, 60);
    auto doc = SolvedPuzzle(picture);
    // Straight to the engine: it keeps the size rule itself, whatever record it is given.
    SolveState state(*doc);
    ConversionEngine engine;
    const ConversionOutcome outcome = engine.Run(state, Unlimited(), 5);
    ASSERT_EQ(outcome.runState, ConversionRunState::Converted);
    EXPECT_GT(outcome.converted, 20);
    ForEachToken(*doc, [](const TokenInfo& info) {
        EXPECT_FALSE(info.hasPosition || info.hasSize) << FormatToken(info.code);
    });
    EXPECT_TRUE(SolvedByLogic(*doc));
    EXPECT_EQ(state.complexityLimit, 0);
    EXPECT_FALSE(state.conversionRunning);
}

TEST(ConversionEngine, NoStarWhenTotalUndefinedIsZero) {
    ConversionRecord record = Unlimited();
    record.TotalUndefined = 0;
    for (std::uint64_t seed = 1; seed <= 4; ++seed) {
        auto doc = SolvedPuzzle(RandomPicture(seed, 8, 8, 55));
        const auto before = Lines(*doc);
        Convert(*doc, record, seed);
        ForEachToken(*doc, [](const TokenInfo& info) { EXPECT_NE(info.code, TokenStar); });
        // No star inserted: no line got longer.
        const auto after = Lines(*doc);
        for (std::size_t i = 0; i < after.size(); ++i)
            EXPECT_LE(after[i].size(), before[i].size());
    }
}

TEST(ConversionEngine, SortModeOneNeverTakesACluePastTheLongerSide) {
    // The row is as long as the longer side; any clue may become X and logic still solves it.
    const std::vector<std::string> picture = {"######"};
    ConversionRecord record = Unlimited();
    record.Groupdef = record.Groupundef = record.TotalUndefined = record.DigitPlace =
        0; // X and P only: slots stay
    for (std::int16_t sortMode : {0, 1}) {
        record.SortMode = sortMode;
        auto doc = SolvedPuzzle(picture);
        ASSERT_EQ(Convert(*doc, record, 3).runState, ConversionRunState::Converted);
        const bool longKept = doc->RowClues[0][0] == 6;
        EXPECT_EQ(longKept, sortMode == 1) << "sort mode " << sortMode;
    }
}

TEST(ConversionEngine, InsertedStarsKeepShortLinesShort) {
    // Stars and X only, so a line with more tokens than before got an inserted star.
    const ConversionRecord record = Preset(3);
    ASSERT_GT(record.TotalUndefined, 0);
    int inserted = 0;
    for (std::uint64_t seed = 1; seed <= 10; ++seed) {
        auto doc = SolvedPuzzle(LogicalPicture(10, 10, 50, seed * 100));
        const auto before = Lines(*doc);
        const ConversionOutcome outcome = Convert(*doc, record, seed);
        inserted += outcome.added;
        const auto after = Lines(*doc);
        for (std::size_t i = 0; i < after.size(); ++i) {
            if (after[i].size() <= before[i].size()) continue;
            EXPECT_LT(before[i].size(), 3u) << "line " << i;
            EXPECT_LE(after[i].size(), 3u) << "line " << i; // 10 / 2 - 2
        }
    }
    EXPECT_GT(inserted, 0);
}

TEST(ConversionEngine, NoDefiniteGroupOfOnes) {
    // Rows of single cells: 1 1 1 as a G would say nothing the count does not.
    const std::vector<std::string> picture = {"#.#.#.#", "#.#.#.#", ".......", "#######", "#.#.#.#"};
    ConversionRecord record;
    record.TotalDefined = record.Groupdef = record.TotalLimit = kAnyNumber;
    for (std::uint64_t seed = 1; seed <= 3; ++seed) {
        auto doc = SolvedPuzzle(picture);
        Convert(*doc, record, seed);
        ForEachToken(*doc, [](const TokenInfo& info) {
            if (info.isGroup && !info.groupIndefinite) {
                EXPECT_GT(info.groupTotal, info.groupCount);
            }
        });
    }
}

TEST(ConversionEngine, PuzzleLogicCannotSolveIsLeftAlone) {
    // The diagonal pair can be swapped: two solutions, and position symbols cannot tell them
    // apart either (both blocks lie nearer the start in both).
    const std::vector<std::string> swappable = {"#...", ".#..", "....", "...."};
    // Here a numbered position symbol tells the corners apart.
    const std::vector<std::string> corners = {"#..", "...", "..#"};
    struct Case {
        const char* name;
        std::vector<std::string> picture;
        bool solutionKnown;
        std::int16_t digitPlace;
        ConversionRunState state;
        int message;
    };
    const Case cases[] = {
        {"no known solution", corners, false, kAnyNumber, ConversionRunState::Interrupted, 280},
        {"no numbered symbols", corners, true, 0, ConversionRunState::Interrupted, 280},
        {"numbered symbols cannot help", swappable, true, kAnyNumber, ConversionRunState::NotLogical, 281},
        {"numbered symbols make it logical", corners, true, kAnyNumber, ConversionRunState::Converted, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = c.solutionKnown ? SolvedPuzzle(c.picture) : PuzzleFromPicture(c.picture);
        const auto before = Lines(*doc);
        ConversionRecord record = Unlimited();
        record.DigitPlace = c.digitPlace;
        RecordedEvents events;
        const ConversionOutcome outcome = Convert(*doc, record, 1, &events);
        EXPECT_EQ(outcome.runState, c.state);
        EXPECT_EQ(events.refusals, c.message ? std::vector<int>{c.message} : std::vector<int>{});
        if (c.message) {
            EXPECT_EQ(Lines(*doc), before);
        } else {
            EXPECT_NE(Lines(*doc), before);
            EXPECT_TRUE(SolvedByLogic(*doc));
            EXPECT_EQ(doc->record.runResult, 2);
            EXPECT_TRUE(SolutionMatches(*doc));
        }
    }
}

TEST(ConversionEngine, SameSeedSameResult) {
    ConversionRecord record = Preset(12); // every kind
    record.SortMode = 2;                  // random order
    const auto picture = LogicalPicture(10, 10, 55);
    std::vector<std::vector<std::vector<ClueToken>>> results;
    for (std::uint64_t seed : {7, 7, 8, 9, 10}) {
        auto doc = SolvedPuzzle(picture);
        Convert(*doc, record, seed);
        results.push_back(Lines(*doc));
    }
    EXPECT_EQ(results[0], results[1]);
    // The seed is what varies a conversion: other seeds give other clues.
    EXPECT_TRUE(
        std::any_of(results.begin() + 2, results.end(), [&](const auto& r) { return r != results[0]; }));
}

TEST(ConversionEngine, ProgressCountsConvertedClues) {
    auto doc = SolvedPuzzle(LogicalPicture(8, 8, 55));
    RecordedEvents events;
    const ConversionOutcome outcome = Convert(*doc, Preset(1), 1, &events);
    ASSERT_EQ(outcome.runState, ConversionRunState::Converted);
    ASSERT_FALSE(events.progress.empty());
    EXPECT_EQ(events.progress.back(), outcome.converted);
    EXPECT_EQ(doc->record.symbolCount, outcome.converted); // X X: one symbol per converted clue
    EXPECT_EQ(events.boardChanges, 1);
}

} // namespace
} // namespace tg::test
