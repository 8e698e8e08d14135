#pragma once

#include "PuzzleFixture.h"

#include "model/MessageTable.h"
#include "solver/Variant.h"

#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace tg::test {

// The clues of a document as plain lists of block lengths.
inline std::vector<std::vector<int>> ClueLists(const ClueTable& table, int lines) {
    std::vector<std::vector<int>> out(static_cast<std::size_t>(lines));
    for (int i = 0; i < lines; ++i)
        for (ClueToken t : table[i]) {
            if (IsLineEnd(t)) break;
            out[i].push_back(t);
        }
    return out;
}

// n hooks down a diagonal, (2n + 1) cells square: unique, and the larger ones take the variant
// search a long time to prove so.
inline std::vector<std::string> Staircase(int n) {
    const int size = 2 * n + 1;
    std::vector<std::string> picture(static_cast<std::size_t>(size),
                                     std::string(static_cast<std::size_t>(size), '.'));
    for (int k = 0; k < n; ++k) {
        const int column = 2 * n - 2 * k;
        for (int c = column - 2; c <= column; ++c)
            picture[2 * k][c] = '#';
        for (int r = 2 * k; r <= 2 * k + 2; ++r)
            picture[r][column] = '#';
    }
    return picture;
}

inline std::vector<std::string> Diagonal(int n) {
    std::vector<std::string> picture(static_cast<std::size_t>(n),
                                     std::string(static_cast<std::size_t>(n), '.'));
    for (int i = 0; i < n; ++i)
        picture[i][i] = '#';
    return picture;
}

// Records what a run tells its window; Send is answered at once.
struct EventLog : WorkerEvents {
    std::mutex mutex;
    std::vector<WorkerEvent> events;
    void Post(const WorkerEvent& e) override {
        std::lock_guard lock(mutex);
        events.push_back(e);
    }
    void Send(const WorkerEvent& e) override { Post(e); }
    int CountOf(WorkerEvent::Kind kind) {
        std::lock_guard lock(mutex);
        int n = 0;
        for (const WorkerEvent& e : events)
            n += e.kind == kind;
        return n;
    }
};

// One run of the given kind on the calling thread, with its outcome and status text.
struct RunFixture {
    std::unique_ptr<SolveState> state;
    EventLog log;
    RunOutcome outcome;
    std::string status;

    RunFixture(PuzzleDocument& doc, RunKind kind) {
        state = std::make_unique<SolveState>(doc);
        state->runKind = kind;
        state->stepMode = kind == RunKind::Steps;
        Recount(doc);
        TSTREAM run(*state, &log);
        run.Execute();
        outcome = DescribeRun(*state);
        status = RunStatusText(MessageTable{}, outcome);
    }
    int variantCount() const { return state->variants ? state->variants->count() : 0; }
    std::set<std::vector<std::string>> Variants() const {
        std::set<std::vector<std::string>> out;
        for (int n = 1; n <= variantCount(); ++n)
            out.insert(state->variants->VariantText(n));
        return out;
    }
};

} // namespace tg::test
