#include "solver/LineCache.h"
#include "model/PuzzleDocument.h"
#include "solver/CellTrail.h"
#include "solver/LineKeys.h"
#include "solver/Row.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace tg::test {
namespace {

// The keys a fresh read of the grids gives, compared line by line with the ones kept up.
void ExpectKeysMatchGrids(const LineKeys& kept, const PuzzleDocument& doc, const char* after) {
    auto fresh = std::make_unique<LineKeys>();
    fresh->Load(doc);
    for (int line = 0; line < doc.height + doc.width; ++line) {
        ASSERT_EQ(std::memcmp(kept.cells(line), fresh->cells(line), LineKeys::kStride), 0)
            << "line " << line << " after " << after;
        ASSERT_EQ(kept.hash(line), fresh->hash(line)) << "line " << line << " after " << after;
    }
}

// Writes, take-backs, replays and hand-overs in random order on both grids of an odd-sized
// puzzle (so that rows and columns differ in length): the kept keys never drift from the grids.
TEST(LineKeys, FollowEveryTrailOperation) {
    auto doc = std::make_unique<PuzzleDocument>();
    doc->width = 13;
    doc->height = 7;
    std::mt19937 rng(11);
    const std::int8_t codes[] = {CellUnknown, CellEmpty, CellFilled, 1, 2, 60};
    for (int r = 0; r < doc->height; ++r)
        for (int c = 0; c < doc->width; ++c) {
            doc->RowSolveGrid[CellIndex(r, c)] = codes[rng() % 6];
            doc->ColumnSolveGrid[CellIndex(r, c)] = codes[rng() % 6];
        }
    auto keys = std::make_unique<LineKeys>();
    keys->Load(*doc);
    CellTrail trail(keys.get()), other(keys.get());
    for (int step = 0; step < 400; ++step) {
        switch (rng() % 8) {
        case 0:
            trail.Undo(*doc);
            ExpectKeysMatchGrids(*keys, *doc, "undo");
            break;
        case 1:
            trail.TakeBack(*doc);
            ExpectKeysMatchGrids(*keys, *doc, "take back");
            trail.Replay(*doc);
            ExpectKeysMatchGrids(*keys, *doc, "replay");
            break;
        case 2:
            trail.TakeBack(*doc);
            other.TakeOver(trail);
            trail.Forget();
            other.Replay(*doc);
            ExpectKeysMatchGrids(*keys, *doc, "hand-over");
            other.TakeBack(*doc);
            other.Forget();
            break;
        default:
            trail.Write(*doc, rng() % 2 == 0, static_cast<int>(rng() % 7), static_cast<int>(rng() % 13),
                        codes[rng() % 6]);
            ExpectKeysMatchGrids(*keys, *doc, "write");
        }
    }
    trail.Undo(*doc);
    ExpectKeysMatchGrids(*keys, *doc, "the last undo");
}

struct StoredLine {
    int line;
    std::array<std::int8_t, 128> cells;
    int length;
    std::vector<std::int8_t> writes;
    LevelCounts counts;
};

// The hash LineKeys keeps for these cells, read as the first row of a puzzle of their width.
class LineHasher {
  public:
    std::uint64_t operator()(const StoredLine& s) {
        doc_->width = s.length;
        doc_->height = 1;
        for (int i = 0; i < s.length; ++i)
            doc_->RowSolveGrid[CellIndex(0, i)] = s.cells[i];
        keys_->Load(*doc_);
        return keys_->hash(0);
    }

  private:
    std::unique_ptr<PuzzleDocument> doc_ = std::make_unique<PuzzleDocument>();
    std::unique_ptr<LineKeys> keys_ = std::make_unique<LineKeys>();
};

// Outcomes come back exactly as stored, across the index's growth; a line differing in any one
// cell (the last ones included, which do not fill a whole word) or with another line number
// misses; and a cache too small for them all starts over instead of growing.
TEST(LineCache, AnswersOnlyTheExactLineAndStaysWithinItsBound) {
    std::mt19937 rng(5);
    std::vector<StoredLine> lines;
    std::set<std::pair<int, std::vector<std::int8_t>>> seen; // one outcome per line and cells
    while (lines.size() < 20000) {
        const int n = static_cast<int>(lines.size());
        StoredLine s{};
        s.line = static_cast<int>(rng() % 200);
        s.length = 1 + static_cast<int>(rng() % 120);
        for (int i = 0; i < s.length; ++i)
            s.cells[i] = static_cast<std::int8_t>(static_cast<int>(rng() % 5) - 2);
        for (int w = static_cast<int>(rng() % 4); w > 0; --w) {
            s.writes.push_back(static_cast<std::int8_t>(rng() % s.length));
            s.writes.push_back(CellFilled);
        }
        s.counts.pushTrials = static_cast<std::int16_t>(n);
        s.counts.merges = n * 3;
        if (seen.insert({s.line, std::vector<std::int8_t>(s.cells.begin(), s.cells.begin() + s.length)})
                .second)
            lines.push_back(s);
    }
    LineHasher hashOf;
    auto findIn = [&](LineCache& cache, const StoredLine& s, int line) {
        return cache.Find(line, s.cells.data(), s.length, hashOf(s));
    };

    LineCache big;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const StoredLine& s = lines[n];
        ASSERT_EQ(findIn(big, s, s.line), nullptr) << n;
        LineOutcome outcome;
        outcome.contradiction = n % 7 == 0;
        outcome.lineChanged = n % 2;
        outcome.counts = s.counts;
        outcome.writeCount = static_cast<std::int16_t>(s.writes.size() / 2);
        outcome.writes = s.writes.data();
        big.Store(outcome);
    }
    EXPECT_EQ(big.clears(), 0);
    for (std::size_t n = 0; n < lines.size(); n += 97) {
        const StoredLine& s = lines[n];
        const CachedLine* hit = findIn(big, s, s.line);
        ASSERT_NE(hit, nullptr) << n;
        EXPECT_EQ(hit->counts.merges, s.counts.merges);
        ASSERT_EQ(hit->writeCount * 2, static_cast<int>(s.writes.size()));
        EXPECT_TRUE(std::equal(s.writes.begin(), s.writes.end(), hit->writes()));

        StoredLine changed = s;
        const int at = n % 2 == 0 ? s.length - 1 : static_cast<int>(n % static_cast<std::size_t>(s.length));
        changed.cells[at] = changed.cells[at] == CellEmpty ? CellFilled : CellEmpty;
        EXPECT_EQ(findIn(big, changed, s.line), nullptr) << n;
        EXPECT_EQ(findIn(big, s, (s.line + 1) % 200), nullptr) << n;
    }

    LineCache small(64 << 10);
    for (const StoredLine& s : lines)
        if (!findIn(small, s, s.line)) small.Store(LineOutcome{});
    EXPECT_GT(small.clears(), 0);
    EXPECT_NE(findIn(small, lines.back(), lines.back().line), nullptr); // stored since the last clear
}

} // namespace
} // namespace tg::test
