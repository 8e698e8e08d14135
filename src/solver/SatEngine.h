#pragma once

#include "model/PuzzleDocument.h"
#include "solver/SatFormula.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tg {

// What the clause engine found out about a puzzle.
enum class SatVerdict {
    Stopped,  // asked to stop before the question was answered
    Declined, // some clue has no encoding here
    None,     // no solution
    Unique,   // exactly one solution
    Multiple, // two solutions at least
};

struct SatAnswer {
    SatVerdict verdict = SatVerdict::Stopped;
    // The solutions found, in the order found: width x height bytes each, row by row, 1 filled.
    std::vector<std::vector<std::uint8_t>> solutions;
    // Every solution is in the list: the search proved that no other one exists.
    bool complete = false;
    int variables = 0;
    int clauses = 0;
    int seededCells = 0;
};

// The second engine beside the search: the puzzle as clauses for a CDCL solver (CaDiCaL). It
// finds a solution, forbids it, and looks again, until the requested number of solutions is found
// or no other exists. Answers the uniqueness question with two solutions, and lists up to any
// number of them.
class SatEngine {
  public:
    // Asked often while the solver searches; true ends the search (within a few milliseconds).
    using StopCheck = std::function<bool()>;

    explicit SatEngine(const PuzzleDocument& doc, SatEncoding encoding = SatEncoding::BlockStarts);
    ~SatEngine();
    SatEngine(const SatEngine&) = delete;
    SatEngine& operator=(const SatEngine&) = delete;

    // Fixes every cell that either solve grid of `doc` knows (a logic run's deductions). `doc`
    // must have the size and clues the engine was made for. Call before Solve.
    void SeedFromSolveGrids(const PuzzleDocument& doc);

    // Looks for up to `maxSolutions` solutions (at least two, so that the verdict is known).
    // The verdict is Multiple as soon as two are found, Unique or None when the search ended,
    // Stopped when `stop` ended it first (the solutions found so far are kept).
    SatAnswer Solve(int maxSolutions = 2, const StopCheck& stop = {});

    bool declined() const { return formula_.declined; }
    const SatFormula& formula() const { return formula_; }

  private:
    struct Solver;
    SatFormula formula_;
    std::vector<int> seeds_; // unit literals
    std::unique_ptr<Solver> solver_;
};

// The solution as rows of '#' and '.'.
std::vector<std::string> SolutionText(const std::vector<std::uint8_t>& cells, int width, int height);

} // namespace tg
