// Everything a full run and a step run tell about a puzzle (variants in order, counts, status,
// level counters, step records, the final grids with their block numbers), hashed and compared
// with what the search answered before it was made faster: the speed-ups must change nothing.
//
// Three sets: random pictures made here and the corpus kept in tests/data/corpus (both always
// run), and the public corpus (run when present; the slow ones only with TG_GOLDEN_ALL=1).
// TG_GOLDEN_WRITE=<file> writes the table afresh instead of comparing, leaving out runs cut off
// after TG_GOLDEN_LIMIT seconds.
#include "Corpus.h"
#include "SearchFixture.h"

#include "formats/PuzzleFormats.h"
#include "solver/Deadline.h"
#include "solver/Row.h"
#include "solver/Step.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <sstream>

namespace tg::test {
namespace {

namespace fs = std::filesystem;

const fs::path kData = fs::path(TG_TEST_DATA) / "search";

std::uint64_t Fnv(const std::string& text) {
    std::uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : text)
        hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

std::string Hex(std::uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// Both solve grids as their codes, block numbers included.
void DumpGrids(std::ostream& out, const PuzzleDocument& doc) {
    for (const SolveGrid* grid : {&doc.RowSolveGrid, &doc.ColumnSolveGrid})
        for (int r = 0; r < doc.height; ++r) {
            for (int c = 0; c < doc.width; ++c)
                out << static_cast<int>((*grid)[CellIndex(r, c)]) << ' ';
            out << '\n';
        }
}

void DumpCounters(std::ostream& out, const SolveState& s) {
    out << "lines " << s.linesSolved << " push " << s.pushTrials << ' ' << s.failedPushTrials << " growth "
        << s.growthMany << ' ' << s.growthFew << " attributions " << s.attributions << " merges " << s.merges
        << " unique " << s.uniqueCellsFound << " phase " << s.runPhase << '\n';
}

struct Outcome {
    std::string full, steps; // the dumps
    int result = 0, variants = 0;
    bool cutOff = false; // a deadline stopped a run
};

// Runs one kind on a fresh copy of the puzzle; `limit` seconds (0: none).
// Makes a fresh copy of the puzzle for each run.
using Maker = std::function<std::unique_ptr<PuzzleDocument>()>;

std::string Dump(const Maker& make, RunKind kind, double limit, Outcome& o) {
    auto doc = make();
    RunFixture* fixture = nullptr;
    std::unique_ptr<RunFixture> holder;
    {
        Deadline deadline(doc->stopRequested, limit);
        holder = std::make_unique<RunFixture>(*doc, kind);
        fixture = holder.get();
    }
    const SolveState& state = *fixture->state;
    std::ostringstream out;
    out << "result " << fixture->outcome.result << " status " << fixture->status << '\n';
    DumpCounters(out, state);
    out << "level " << ComputeLevel(*fixture->state, *doc) << '\n';
    const int variants = fixture->variantCount();
    out << "variants " << variants << '\n';
    for (int n = 1; n <= variants; ++n)
        for (const std::string& row : state.variants->VariantText(n))
            out << row << '\n';
    if (kind == RunKind::Steps && state.steps) {
        out << "steps " << state.steps->Count() << '\n';
        for (int n = 1; n <= state.steps->Count(); ++n) {
            const HANDATOM step = state.steps->Step(n);
            out << step.kind << ' ' << step.lineIndex << ' ' << step.direction << ' ' << step.blockCount
                << ' ' << step.lineLength << ':';
            for (int i = 0; i < step.lineLength; ++i)
                out << ' ' << step.cells[i];
            out << " | " << step.uniqueRow << ' ' << step.uniqueColumn << ' ' << step.uniqueValue << ':';
            for (const StepConsequence& c : step.consequences)
                out << ' ' << int{c.code} << '@' << int{c.row} << ',' << int{c.column};
            out << '\n';
        }
    }
    DumpGrids(out, *doc);
    const bool storeFull = variants >= kMaxVariants;
    if (fixture->outcome.result == RunResult::Stopped && !storeFull) o.cutOff = true;
    if (kind == RunKind::Full) {
        o.result = static_cast<int>(fixture->outcome.result);
        o.variants = variants;
    }
    return out.str();
}

Outcome RunBoth(const Maker& make, double limit) {
    Outcome o;
    o.full = Dump(make, RunKind::Full, limit, o);
    o.steps = Dump(make, RunKind::Steps, limit, o);
    return o;
}

std::string GoldenLine(const std::string& name, const Outcome& o, long ms) {
    return name + " full=" + Hex(Fnv(o.full)) + " steps=" + Hex(Fnv(o.steps)) +
           " result=" + std::to_string(o.result) + " variants=" + std::to_string(o.variants) +
           " ms=" + std::to_string(ms);
}

struct Golden {
    std::string line;
    long ms = 0;
};

std::map<std::string, Golden> ReadGolden(const fs::path& file) {
    std::map<std::string, Golden> table;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string name;
        words >> name;
        const auto ms = line.rfind(" ms=");
        table[name] = {line.substr(0, ms), ms == std::string::npos ? 0 : std::atol(line.c_str() + ms + 4)};
    }
    return table;
}

// Random pictures, 8x8 to 14x14, dense enough that most have several solutions and the search
// goes through every path: unique cells, contradictions, branches, duplicates.
std::vector<std::pair<std::string, Maker>> MadePuzzles() {
    std::vector<std::pair<std::string, Maker>> out;
    std::mt19937 random(20261214);
    for (int n = 0; n < 36; ++n) {
        const int width = 8 + n % 7, height = 8 + (n * 5) % 7;
        const int percent = 35 + (n * 7) % 25;
        std::vector<std::string> picture(static_cast<std::size_t>(height));
        for (auto& row : picture)
            for (int c = 0; c < width; ++c)
                row += static_cast<int>(random() % 100) < percent ? '#' : '.';
        out.emplace_back("made-" + std::to_string(n), [picture] { return PuzzleFromPicture(picture); });
    }
    return out;
}

// The public corpus puzzles of the table: every set but taai2011, whose every tenth board stands
// for it.
std::vector<CorpusPuzzle> PublicPuzzles() {
    std::vector<CorpusPuzzle> files;
    int taai = 0;
    for (CorpusPuzzle& puzzle :
         CorpusPuzzles(PublicCorpus(), {"survey-free", "dom", "wilk", "nonogram-db", "other", "taai2011"}))
        if (puzzle.name.rfind("taai2011/", 0) != 0 || taai++ % 10 == 0) files.push_back(std::move(puzzle));
    return files;
}

Maker CorpusMaker(const fs::path& file) {
    return [file] {
        auto doc = std::make_unique<PuzzleDocument>();
        EXPECT_TRUE(ReadPuzzleTable(file.string(), *doc).ok()) << file;
        return doc;
    };
}

// Writes the table when asked to; true if it did.
bool WriteGolden() {
    const char* target = std::getenv("TG_GOLDEN_WRITE");
    if (!target) return false;
    const char* limitText = std::getenv("TG_GOLDEN_LIMIT");
    const double limit = limitText ? std::atof(limitText) : 20;
    std::ofstream out(target);
    auto one = [&](const std::string& name, const Maker& make) {
        const auto start = std::chrono::steady_clock::now();
        const Outcome o = RunBoth(make, limit);
        const long ms = static_cast<long>(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (o.cutOff) {
            std::fprintf(stderr, "%s: cut off, left out\n", name.c_str());
            return;
        }
        out << GoldenLine(name, o, ms) << '\n' << std::flush;
        std::fprintf(stderr, "%s %ld ms\n", name.c_str(), ms);
    };
    for (const auto& [name, make] : MadePuzzles())
        one(name, make);
    // A puzzle of the repository's corpus that is also in the public one is written once.
    std::set<std::string> written;
    std::vector<CorpusPuzzle> corpus = CorpusPuzzles(RepoCorpus());
    for (CorpusPuzzle& puzzle : PublicPuzzles())
        corpus.push_back(std::move(puzzle));
    for (const CorpusPuzzle& puzzle : corpus) {
        auto doc = std::make_unique<PuzzleDocument>();
        if (!written.insert(puzzle.name).second) continue;
        if (!ReadPuzzleTable(puzzle.path.string(), *doc) || CheckRunStart(*doc)) continue;
        one(puzzle.name, CorpusMaker(puzzle.path));
    }
    return true;
}

TEST(SearchGolden, MadePuzzlesAnswerAsBefore) {
    if (WriteGolden()) GTEST_SKIP() << "golden table written";
    const auto golden = ReadGolden(kData / "golden.txt");
    int compared = 0;
    for (const auto& [name, make] : MadePuzzles()) {
        const auto it = golden.find(name);
        ASSERT_NE(it, golden.end()) << name;
        EXPECT_EQ(GoldenLine(name, RunBoth(make, 0), 0).substr(0, it->second.line.size()), it->second.line);
        ++compared;
    }
    EXPECT_GE(compared, 30);
}

// Every puzzle of the repository's corpus has its line, so a puzzle added without one fails.
TEST(SearchGolden, RepoCorpusAnswersAsBefore) {
    if (std::getenv("TG_GOLDEN_WRITE")) GTEST_SKIP() << "writing";
    const auto golden = ReadGolden(kData / "golden.txt");
    const auto puzzles = CorpusPuzzles(RepoCorpus());
    ASSERT_GE(puzzles.size(), 20u) << RepoCorpus();
    for (const CorpusPuzzle& puzzle : puzzles) {
        const auto it = golden.find(puzzle.name);
        ASSERT_NE(it, golden.end()) << puzzle.name << " has no line in golden.txt";
        EXPECT_EQ(GoldenLine(puzzle.name, RunBoth(CorpusMaker(puzzle.path), 0), 0)
                      .substr(0, it->second.line.size()),
                  it->second.line);
    }
}

TEST(SearchGolden, PublicCorpusAnswersAsBefore) {
    if (std::getenv("TG_GOLDEN_WRITE")) GTEST_SKIP() << "writing";
    if (PublicCorpus().empty()) GTEST_SKIP() << "no public corpus here (TG_CORPUS names one)";
    const bool all = std::getenv("TG_GOLDEN_ALL") != nullptr;
    const auto golden = ReadGolden(kData / "golden.txt");
    int compared = 0;
    for (const CorpusPuzzle& puzzle : PublicPuzzles()) {
        const auto it = golden.find(puzzle.name);
        if (it == golden.end() || (!all && it->second.ms > 1000)) continue;
        EXPECT_EQ(GoldenLine(puzzle.name, RunBoth(CorpusMaker(puzzle.path), 0), 0)
                      .substr(0, it->second.line.size()),
                  it->second.line);
        ++compared;
    }
    EXPECT_GT(compared, 0) << "no puzzle of " << PublicCorpus() << " has a line in golden.txt";
    RecordProperty("compared", compared);
}

} // namespace
} // namespace tg::test
