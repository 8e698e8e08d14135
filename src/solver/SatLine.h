#pragma once

#include "model/ClueToken.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace tg {

// A line's clue as a machine that reads the line one cell at a time, from the first cell on. A state
// is a packed number whose meaning belongs to the machine; a machine may be non-deterministic.
class LineRules {
  public:
    static constexpr int kMaxNext = 66; // the current token and every later one of the longest clue

    virtual ~LineRules() = default;
    virtual std::uint64_t Start() const = 0;
    // The states reachable from `state` by reading one cell (filled or empty) into `next`; their
    // count, 0 when the clue forbids the cell's value here.
    virtual int Next(std::uint64_t state, bool filled, std::uint64_t* next) const = 0;
    // The whole line has been read: does it satisfy the clue?
    virtual bool Accepts(std::uint64_t state) const = 0;
};

// The machine of a plain clue: blocks of the given lengths in order, one empty cell at least
// between two of them. Deterministic: a state is (blocks finished, cells of the current block).
class NumericLineRules final : public LineRules {
  public:
    explicit NumericLineRules(const std::vector<int>& blocks) : blocks_(blocks) {}
    std::uint64_t Start() const override { return 0; }
    int Next(std::uint64_t state, bool filled, std::uint64_t* next) const override;
    bool Accepts(std::uint64_t state) const override;

  private:
    std::vector<int> blocks_;
};

// A machine unrolled over the cells of one line: layer i holds the states the machine can be in
// after reading i cells on some way to an accepting state, and the edges between layers say
// which cell value leads from which state to which. States are numbered through all layers.
struct LineGraph {
    struct Edge {
        std::int32_t from = 0;
        std::int32_t to = 0;
        bool filled = false;
    };
    int cells = 0;
    std::vector<std::int32_t> layerFirst; // cells + 2 entries: layer i is [layerFirst[i], layerFirst[i + 1])
    std::vector<Edge> edges;              // the edges out of layer i are [edgeFirst[i], edgeFirst[i + 1])
    std::vector<std::int32_t> edgeFirst;  // cells + 1 entries

    int stateCount() const { return layerFirst.empty() ? 0 : layerFirst.back(); }
    // No line satisfies the clue.
    bool impossible() const { return stateCount() == 0; }
};

// Unrolls `rules` over `cells` cells and keeps only the states that lie on an accepted line.
// False (and `graph` unspecified) when some layer would hold more than `layerLimit` states.
bool UnrollLine(const LineRules& rules, int cells, LineGraph& graph, std::size_t layerLimit = 1 << 16);

// The lengths of a line's blocks when every token of `line` is a plain number (the line's end and
// undecodable tokens left out); false when some token is a symbol.
bool NumericBlocks(const ClueToken* line, int tokens, std::vector<int>& blocks);

// The machine of a clue with symbols over a line of `cells` cells, or null when the clue holds a
// symbol that has no machine here.
std::unique_ptr<LineRules> SymbolicLineRules(const ClueToken* line, int tokens, int cells);

} // namespace tg
