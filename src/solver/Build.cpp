#include "solver/Build.h"

#include "model/DocumentOps.h"
#include "solver/BuildRandom.h"
#include "solver/LogicRun.h"
#include "solver/RandomShapes.h"
#include "solver/SolveState.h"

#include <algorithm>
#include <array>
#include <utility>

namespace tg {

namespace {

// One cell that was empty when the candidate list was built.
struct Candidate {
    std::int16_t row = 0;
    std::int16_t column = 0;
    std::uint8_t neighbours = 0; // filled cells of the 3 x 3 block around it, itself included
    bool added = false;
};

// The two orders of the list, as a group per neighbour count. Adding prefers cells that touch the
// picture a little (they extend shapes without filling holes); pruning tries the cells that touch
// nothing first, as they are the least likely to be needed.
int GroupForAdding(int neighbours) {
    constexpr std::array<int, 10> group{2, 0, 0, 1, 1, 3, 3, 4, 4, 4};
    return group[static_cast<std::size_t>(neighbours)];
}
int GroupForPruning(int neighbours) {
    constexpr std::array<int, 10> group{0, 1, 1, 2, 2, 3, 3, 4, 4, 4};
    return group[static_cast<std::size_t>(neighbours)];
}

std::size_t At(int row, int column) {
    return static_cast<std::size_t>(CellIndex(row, column));
}

} // namespace

int BuildOutcome::AddedCells() const {
    int added = 0;
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c)
            if (picture[At(r, c)] && !start[At(r, c)]) ++added;
    return added;
}

struct BuildEngine::Scratch {
    Scratch() { CreateDocument(doc); }

    PuzzleDocument doc; // the copy every solve builds its clues in
    SolveState state{doc};
    int preparedWidth = 0;
    int preparedHeight = 0;

    CellGrid start{};
    CellGrid working{};
    CellGrid base{}; // the round's picture before any cell was added: the start, or its shapes
    CellGrid best{};
    ShapeCanvas canvas{};
    std::array<Candidate, kGridCells> list{};
    std::array<Candidate, kGridCells> sortBuffer{};
    int count = 0;
    int position = 0;
    std::array<int, kGridCells> removal{};
    int removalCount = 0;

    // The build under way.
    int width = 0;
    int height = 0;
    int mode = kBuildCommandMode;
    BuildRandom* random = nullptr;
    const std::atomic<bool>* stop = nullptr;
    BuildEvents* events = nullptr;
    BuildOutcome* outcome = nullptr;
    int clueNumbers = 0; // row and column tokens at the last solve

    bool Stopping() const { return stop && stop->load(std::memory_order_relaxed); }
    bool Filled(int r, int c) const { return working[At(r, c)] != 0; }

    int FilledAround(int r, int c) const {
        int filled = 0;
        for (int y = std::max(0, r - 1); y <= std::min(height - 1, r + 1); ++y)
            for (int x = std::max(0, c - 1); x <= std::min(width - 1, c + 1); ++x)
                if (Filled(y, x)) ++filled;
        return filled;
    }

    bool HasEmptyLine() const {
        for (int r = 0; r < height; ++r) {
            int c = 0;
            while (c < width && !Filled(r, c))
                ++c;
            if (c == width) return true;
        }
        for (int c = 0; c < width; ++c) {
            int r = 0;
            while (r < height && !Filled(r, c))
                ++r;
            if (r == height) return true;
        }
        return false;
    }

    // Runs plus filled cells of a line: the clue fixes the line completely when this reaches the
    // line's length, and such a line would give logic nothing to work for.
    int Weight(int r, int c, bool row) const {
        const int length = row ? width : height;
        int weight = 0;
        bool previous = false;
        for (int i = 0; i < length; ++i) {
            const bool filled = row ? Filled(r, i) : Filled(i, c);
            if (filled) weight += previous ? 1 : 2;
            previous = filled;
        }
        return weight;
    }

    bool LineHasOtherCell(int r, int c, bool row) const {
        const int length = row ? width : height;
        for (int i = 0; i < length; ++i)
            if (row ? (i != c && Filled(r, i)) : (i != r && Filled(i, c))) return true;
        return false;
    }

    // Every empty cell, and every cell added since the round's base (so that a rebuilt list
    // still offers them to pruning), in an order shuffled as the list is walked.
    void BuildList() {
        count = 0;
        for (int r = 0; r < height; ++r)
            for (int c = 0; c < width; ++c) {
                const bool added = Filled(r, c);
                if (added && base[At(r, c)]) continue;
                list[static_cast<std::size_t>(count++)] = {
                    static_cast<std::int16_t>(r), static_cast<std::int16_t>(c),
                    static_cast<std::uint8_t>(FilledAround(r, c)), added};
            }
        for (int i = 0; i < count; ++i)
            std::swap(list[static_cast<std::size_t>(i)],
                      list[static_cast<std::size_t>(random->Below(count))]);
        position = 0;
    }

    // A stable sort by group: a counting sort needs no allocation.
    void Sort(int (*group)(int)) {
        std::array<int, 6> first{};
        for (int i = 0; i < count; ++i)
            ++first[static_cast<std::size_t>(group(list[static_cast<std::size_t>(i)].neighbours) + 1)];
        for (std::size_t g = 1; g < first.size(); ++g)
            first[g] += first[g - 1];
        for (int i = 0; i < count; ++i) {
            const Candidate& e = list[static_cast<std::size_t>(i)];
            sortBuffer[static_cast<std::size_t>(first[static_cast<std::size_t>(group(e.neighbours))]++)] = e;
        }
        std::copy_n(sortBuffer.begin(), count, list.begin());
        position = 0;
    }

    void RebuildForAdding() {
        BuildList();
        Sort(GroupForAdding);
    }

    // Adds up to n cells, walking the list once round from the current position. A cell is kept
    // only while neither its row nor its column becomes fixed by its clue alone.
    int AddCells(int n) {
        int added = 0;
        int last = position - 1;
        for (int step = 0; step < count && added < n; ++step) {
            last = (position + step) % count;
            Candidate& e = list[static_cast<std::size_t>(last)];
            if (e.added) continue;
            std::uint8_t& cell = working[At(e.row, e.column)];
            if (cell) {
                e.added = true;
                continue;
            }
            if (e.neighbours == 0) break;
            cell = 1;
            if (Weight(e.row, e.column, true) < width && Weight(e.row, e.column, false) < height) {
                e.added = true;
                ++added;
            } else {
                cell = 0;
            }
        }
        if (count > 0) position = (last + 1) % count;
        outcome->counters.added += added;
        return added;
    }

    RunResult Solve() {
        doc.PictureGrid = working;
        CluesFromPicture(doc);
        int empty = 0;
        clueNumbers = 0;
        for (int line = 0; line < height + width; ++line) {
            const int tokens =
                LineTokenCount(line < height ? doc.RowClues[static_cast<std::size_t>(line)]
                                             : doc.ColumnClues[static_cast<std::size_t>(line - height)]);
            clueNumbers += tokens;
            if (tokens == 0) ++empty;
        }
        BuildCounters& counters = outcome->counters;
        counters.emptyLines = empty;
        const RunResult result = SolveFromClues(state, preparedWidth, preparedHeight);
        ++counters.attempts;
        ++outcome->totalAttempts;
        if (events && counters.attempts % 10 == 0) events->Progress(counters);
        return result;
    }

    void PutBackRemoval() {
        for (int i = 0; i < removalCount; ++i) {
            Candidate& e = list[static_cast<std::size_t>(removal[static_cast<std::size_t>(i)])];
            working[At(e.row, e.column)] = 1;
            e.added = true;
        }
        removalCount = 0;
    }

    BuildResult Prune() {
        Sort(GroupForPruning);
        best = working;
        BuildCounters& counters = outcome->counters;
        for (int batch = width * height / 600 + 2;;) {
            bool succeeded = false;
            int bestClueNumbers = 10000;
            position = 0;
            for (;;) {
                removalCount = 0;
                while (position < count && removalCount < batch) {
                    const int index = position++;
                    Candidate& e = list[static_cast<std::size_t>(index)];
                    if (!e.added) continue;
                    // An empty line would be solved trivially: the cell stays.
                    if (!LineHasOtherCell(e.row, e.column, true) || !LineHasOtherCell(e.row, e.column, false))
                        continue;
                    working[At(e.row, e.column)] = 0;
                    e.added = false;
                    removal[static_cast<std::size_t>(removalCount++)] = index;
                }
                if (removalCount == 0) break;
                const RunResult result = Solve();
                if (result != RunResult::Solved) {
                    PutBackRemoval();
                    if (Stopping() || result == RunResult::Stopped) return Finish(BuildResult::Stopped);
                    continue;
                }
                counters.removed += removalCount;
                succeeded = true;
                if (mode > 1) {
                    const int lines = state.linesSolved;
                    const int bestLines = counters.bestLinesSolved;
                    // A random picture keeps the solution with the fewest clue numbers that logic
                    // still gets nearly as far with as with the best one.
                    if (!outcome->randomShapes ||
                        (clueNumbers < bestClueNumbers && lines > bestLines - bestLines / 10)) {
                        best = working;
                        bestClueNumbers = clueNumbers;
                    }
                    counters.bestLinesSolved = std::max(bestLines, lines);
                }
                if (Stopping()) return Finish(BuildResult::Stopped);
            }
            if (succeeded && batch == 1) continue;
            if (batch < 2) return Finish(BuildResult::Built);
            batch = std::max(1, batch / 2);
        }
    }

    BuildResult Finish(BuildResult result) {
        if (mode > 1) working = best;
        outcome->picture = working;
        return result;
    }

    bool HasFilledCell() const {
        for (int r = 0; r < height; ++r)
            for (int c = 0; c < width; ++c)
                if (Filled(r, c)) return true;
        return false;
    }

    static constexpr int kMaxEmptyRounds = 50;
    int emptyRounds = 0;

    BuildResult Build() {
        working = start;
        emptyRounds = 0;
        if (!HasEmptyLine()) {
            const RunResult result = Solve();
            if (result == RunResult::Solved) return BuildResult::AlreadyLogical;
            if (Stopping() || result == RunResult::Stopped) return BuildResult::Stopped;
        }
        for (;;) {
            ++outcome->rounds;
            outcome->counters = {};
            outcome->randomShapes = false;
            working = start;
            base = start;
            BuildList();
            if (count > width * height / 100 * 90) {
                outcome->randomShapes = true;
                DrawRandomShapes(working, start, width, height, mode, *random, canvas);
                if (events) events->ShapesDrawn(working, width, height);
                base = working;
                BuildList();
            }
            Sort(GroupForAdding);

            while (HasEmptyLine() && !Stopping()) {
                if (AddCells(5) > 0) continue;
                // Nothing fits any more in the empty lines: they stay empty and are trivially
                // solved, rather than the build waiting for a cell that can never come.
                RebuildForAdding();
                if (AddCells(5) == 0) break;
            }

            // An empty grid is solved trivially, but it is no picture: new shapes, another round.
            if (!HasFilledCell()) {
                if (++emptyRounds >= kMaxEmptyRounds) return BuildResult::Impossible;
                continue;
            }
            for (int failures = 0; failures < 10;) {
                const RunResult result = Solve();
                if (Stopping() || result == RunResult::Stopped) return BuildResult::Stopped;
                if (result == RunResult::Solved) return Prune();
                if (AddCells(5) > 0) {
                    failures = 0;
                } else {
                    ++failures;
                    RebuildForAdding();
                }
            }
            // A round that could add nothing to the start would be repeated exactly by the next
            // one; only new random shapes could change that.
            if (outcome->counters.added == 0 && base == start) return BuildResult::Impossible;
        }
    }
};

BuildEngine::BuildEngine() : s_(std::make_unique<Scratch>()) {}
BuildEngine::~BuildEngine() = default;

BuildOutcome BuildEngine::Run(const CellGrid& picture, int width, int height, int mode, BuildRandom& random,
                              const std::atomic<bool>* stop, BuildEvents* events) {
    Scratch& s = *s_;
    BuildOutcome outcome;
    outcome.width = width;
    outcome.height = height;
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c)
            outcome.start[At(r, c)] = picture[At(r, c)] ? 1 : 0;
    outcome.picture = outcome.start;

    s.start = outcome.start;
    s.width = width;
    s.height = height;
    s.mode = mode;
    s.random = &random;
    s.stop = stop;
    s.events = events;
    s.outcome = &outcome;
    s.doc.width = static_cast<std::int16_t>(width);
    s.doc.height = static_cast<std::int16_t>(height);
    s.state.workerStop = stop;
    // Only a finished pruning (Finish) replaces the picture: a stop before it leaves the start.
    outcome.result = s.Build();
    s.outcome = nullptr;
    return outcome;
}

} // namespace tg
