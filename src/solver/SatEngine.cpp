/*
 * Turns a puzzle into clauses when constructed, can fix cells a logic run already knows as unit
 * clauses, and in Solve loads everything into a fresh CaDiCaL solver. Solutions are counted by a
 * loop: solve, read the cell values, add a clause that rules out that filling of the open cells,
 * then solve again. The caller's stop check reaches the solver through a terminator that is
 * connected only for the loop, and the verdict follows from the count found and whether the search
 * ran out.
 */
#include "solver/SatEngine.h"

#include "solver/Row.h"

#include <cadical.hpp>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace tg {

namespace {

// CaDiCaL asks this between its steps; it only forwards to the caller's check.
class StopBridge : public CaDiCaL::Terminator {
  public:
    // Holds a reference, so the StopCheck must outlive the bridge. Solve keeps both on its stack
    // and disconnects it before returning. An empty check never stops.
    explicit StopBridge(const SatEngine::StopCheck& stop) : stop_(stop) {}
    bool terminate() override { return stop_ && stop_(); }

  private:
    const SatEngine::StopCheck& stop_;
};

} // namespace

struct SatEngine::Solver {
    CaDiCaL::Solver cadical;
};

SatEngine::SatEngine(const PuzzleDocument& doc, SatEncoding encoding) {
    EncodePuzzle(doc, encoding, formula_);
}

SatEngine::~SatEngine() = default;

// Replaces any earlier seeds. The row grid wins, and the column grid is read only where the row
// grid is unknown. Any known code other than CellEmpty becomes a filled literal.
void SatEngine::SeedFromSolveGrids(const PuzzleDocument& doc) {
    seeds_.clear();
    for (int r = 0; r < formula_.height; ++r)
        for (int c = 0; c < formula_.width; ++c) {
            std::int8_t code = doc.RowSolveGrid[CellIndex(r, c)];
            if (code == CellUnknown) code = doc.ColumnSolveGrid[CellIndex(r, c)];
            if (code == CellUnknown) continue;
            const int x = formula_.CellVariable(r, c);
            seeds_.push_back(code == CellEmpty ? -x : x);
        }
}

SatAnswer SatEngine::Solve(int maxSolutions, const StopCheck& stop) {
    SatAnswer answer;
    answer.variables = formula_.variables;
    answer.clauses = formula_.clauses;
    answer.seededCells = static_cast<int>(seeds_.size());
    if (formula_.declined) {
        answer.verdict = SatVerdict::Declined;
        return answer;
    }
    if (formula_.impossible) {
        answer.verdict = SatVerdict::None;
        answer.complete = true;
        return answer;
    }
    if (stop && stop()) return answer;

    // Each call builds a new solver, so the clauses that blocked an earlier call's solutions do
    // not carry over.
    solver_ = std::make_unique<Solver>();
    CaDiCaL::Solver& s = solver_->cadical;
    s.set("quiet", 1); // an empty clause is no news here
    for (const int literal : formula_.literals)
        s.add(literal);
    for (const int literal : seeds_) {
        s.add(literal);
        s.add(0);
    }
    // Only the cells the seeds leave open can differ between two solutions.
    const int cells = formula_.width * formula_.height;
    std::vector<char> seeded(static_cast<std::size_t>(cells) + 1, 0);
    for (const int literal : seeds_)
        seeded[static_cast<std::size_t>(std::abs(literal))] = 1;

    StopBridge bridge(stop);
    s.connect_terminator(&bridge);
    // With maxSolutions 1 the loop still looks for two, so Unique and Multiple can be told apart.
    const int wanted = std::max(maxSolutions, 2);
    while (static_cast<int>(answer.solutions.size()) < wanted) {
        const int result = s.solve();
        if (result == 20) {
            answer.complete = true;
            break;
        }
        // CaDiCaL answers 10 for satisfiable and 20 for unsatisfiable. Any other result means the
        // terminator ended the search, and the verdict stays Stopped unless two solutions are
        // already in.
        if (result != 10) break; // stopped
        std::vector<std::uint8_t> solution(static_cast<std::size_t>(cells));
        for (int x = 1; x <= cells; ++x)
            solution[static_cast<std::size_t>(x - 1)] = s.val(x) > 0 ? 1 : 0;
        // Forbid this solution: the values can only be read before the next clause is added.
        for (int x = 1; x <= cells; ++x)
            if (!seeded[static_cast<std::size_t>(x)])
                s.add(solution[static_cast<std::size_t>(x - 1)] ? -x : x);
        // Seeded cells are left out of the clause because they cannot change. When every cell is
        // seeded the clause is empty, so the next solve answers 20 and the single solution is
        // proved unique.
        s.add(0);
        answer.solutions.push_back(std::move(solution));
    }
    s.disconnect_terminator();

    const std::size_t found = answer.solutions.size();
    if (found >= 2)
        answer.verdict = SatVerdict::Multiple;
    else if (answer.complete)
        answer.verdict = found == 1 ? SatVerdict::Unique : SatVerdict::None;
    return answer;
}

std::vector<std::string> SolutionText(const std::vector<std::uint8_t>& cells, int width, int height) {
    std::vector<std::string> rows;
    for (int r = 0; r < height; ++r) {
        std::string row;
        for (int c = 0; c < width; ++c)
            row += cells[static_cast<std::size_t>(r * width + c)] ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

} // namespace tg
