// Feeds arbitrary clue sets to the clause engine: a small size from the first two bytes, then the
// clue lines, each token a plain number or (after a marker byte) any 32-bit value, symbols and
// values no symbol uses among them. Besides crashes and sanitizer reports it checks that every
// literal names a variable of the formula, that both encodings give the same answer, and that a
// solution's plain lines have exactly their clues' runs.

#include "solver/SatEngine.h"
#include "solver/SatFormula.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

namespace {

using namespace tg;

void Require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "sat_encoder fuzz: %s\n", what);
        std::abort();
    }
}

// The clue tables from the bytes.
void ReadClues(const std::uint8_t* data, std::size_t size, PuzzleDocument& doc) {
    std::size_t at = 2;
    for (int line = 0; line < doc.height + doc.width; ++line) {
        ClueLine& clue = line < doc.height ? doc.RowClues[line] : doc.ColumnClues[line - doc.height];
        const int cells = line < doc.height ? doc.width : doc.height;
        int t = 0;
        while (at < size && t + 1 < kMaxLineTokens) {
            const std::uint8_t b = data[at++];
            if (b == 0) break; // the line ends
            if (b == 0xFF && at + 4 <= size) {
                std::int32_t raw = 0;
                std::memcpy(&raw, data + at, 4);
                at += 4;
                clue[t++] = raw;
                if (IsLineEnd(raw)) break;
                continue;
            }
            clue[t++] = 1 + b % cells;
        }
        clue[t] = EndOfLine;
    }
}

std::vector<int> Runs(const std::vector<std::uint8_t>& cells, const SatFormula& f, int line) {
    std::vector<int> runs;
    const int n = line < f.height ? f.width : f.height;
    int run = 0;
    for (int i = 0; i <= n; ++i) {
        const bool filled =
            i < n && (line < f.height ? cells[static_cast<std::size_t>(line * f.width + i)]
                                      : cells[static_cast<std::size_t>(i * f.width + line - f.height)]);
        if (filled) {
            ++run;
        } else if (run) {
            runs.push_back(run);
            run = 0;
        }
    }
    return runs;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    auto doc = std::make_unique<PuzzleDocument>();
    doc->width = static_cast<std::int16_t>(1 + data[0] % 10);
    doc->height = static_cast<std::int16_t>(1 + data[1] % 10);
    ReadClues(data, size, *doc);

    std::set<std::vector<std::uint8_t>> answers[2];
    SatVerdict verdicts[2] = {};
    bool complete[2] = {};
    int e = 0;
    for (const SatEncoding encoding : {SatEncoding::Regular, SatEncoding::BlockStarts}) {
        SatEngine engine(*doc, encoding);
        const SatFormula& f = engine.formula();
        int zeros = 0;
        for (const int literal : f.literals) {
            zeros += literal == 0;
            Require(literal >= -f.variables && literal <= f.variables, "a literal past the variables");
        }
        Require(zeros == f.clauses, "the clause count is off");
        int polls = 0;
        const SatAnswer answer = engine.Solve(4, [&] { return ++polls > 20000; });
        verdicts[e] = answer.verdict;
        complete[e] = answer.complete;
        for (const auto& solution : answer.solutions) {
            answers[e].insert(solution);
            for (int line = 0; line < f.height + f.width; ++line) {
                const ClueLine& clue =
                    line < f.height ? doc->RowClues[line] : doc->ColumnClues[line - f.height];
                std::vector<int> expected;
                bool numeric = true;
                for (int t = 0; t < kMaxLineTokens && !IsLineEnd(clue[t]); ++t) {
                    TokenInfo info;
                    if (!DecodeToken(info, clue[t])) continue;
                    numeric = numeric && info.isNumber;
                    expected.push_back(clue[t]);
                }
                if (numeric) Require(Runs(solution, f, line) == expected, "a solution breaks a plain clue");
            }
        }
        ++e;
    }
    // Where both searches ended, they found the same thing.
    if (complete[0] && complete[1]) {
        Require(verdicts[0] == verdicts[1], "the encodings disagree");
        Require(answers[0] == answers[1], "the encodings list other solutions");
    }
    return 0;
}
