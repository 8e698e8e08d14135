/*
 * Supplies the machine of a plain clue, unrolls any LineRules machine into a layered graph, and
 * reads the block lengths of an all-number clue. Unrolling runs forward from the start state,
 * merging equal states within each layer. It then runs backward to mark the states that can reach
 * an accepting end, and renumbers only those states and the edges between them.
 */
#include "solver/SatLine.h"

#include <algorithm>
#include <unordered_map>

namespace tg {

namespace {

// A numeric state: the blocks finished in the high bits, the cells of the current block (0
// outside a block) in the low byte.
constexpr std::uint64_t Pack(std::uint64_t finished, std::uint64_t cells) {
    return finished << 8 | cells;
}

} // namespace

// Example, blocks {2, 1}: from 0, two filled cells give (0, 2). A third filled cell is refused,
// and an empty one gives (1, 0), which is 256. An empty cell after a single filled cell is
// refused. Once all blocks are finished the length is 0, so any filled cell is refused.
int NumericLineRules::Next(std::uint64_t state, bool filled, std::uint64_t* next) const {
    const std::uint64_t finished = state >> 8, cells = state & 0xFF;
    const std::uint64_t blocks = blocks_.size();
    const std::uint64_t length = finished < blocks ? static_cast<std::uint64_t>(blocks_[finished]) : 0;
    if (filled) {
        if (cells >= length) return 0; // no block left, or the block is already whole
        next[0] = Pack(finished, cells + 1);
        return 1;
    }
    if (cells == 0) {
        next[0] = state;
        return 1;
    }
    if (cells < length) return 0; // a block ends short
    next[0] = Pack(finished + 1, 0);
    return 1;
}

bool NumericLineRules::Accepts(std::uint64_t state) const {
    const std::uint64_t finished = state >> 8, cells = state & 0xFF;
    const std::uint64_t blocks = blocks_.size();
    // With no open block, every block must be finished. An open block is accepted only as the last
    // one, and only when it is exactly full at the line's end.
    if (cells == 0) return finished == blocks;
    return finished + 1 == blocks && cells == static_cast<std::uint64_t>(blocks_.back());
}

bool UnrollLine(const LineRules& rules, int cells, LineGraph& graph, std::size_t layerLimit) {
    struct RawEdge {
        std::int32_t from;
        std::int32_t to;
        bool filled;
    };
    const std::size_t layers = static_cast<std::size_t>(cells) + 1;
    std::vector<std::vector<std::uint64_t>> states(layers);
    std::vector<std::vector<RawEdge>> edges(static_cast<std::size_t>(cells));
    states[0].push_back(rules.Start());
    std::unordered_map<std::uint64_t, std::int32_t> index;
    std::uint64_t next[LineRules::kMaxNext];
    for (std::size_t i = 0; i + 1 < layers; ++i) {
        index.clear();
        auto& to = states[i + 1];
        for (std::size_t s = 0; s < states[i].size(); ++s)
            for (const bool filled : {false, true}) {
                const int count = rules.Next(states[i][s], filled, next);
                for (int k = 0; k < count; ++k) {
                    // Equal states reached from different states of a layer share one entry, keyed
                    // to their place in the next layer.
                    const auto [it, added] = index.emplace(next[k], static_cast<std::int32_t>(to.size()));
                    if (added) to.push_back(next[k]);
                    edges[i].push_back({static_cast<std::int32_t>(s), it->second, filled});
                }
            }
        // Returns before any field of graph has been written.
        if (to.size() > layerLimit) return false;
    }

    // Backwards: a state lives when the machine can go on from it to an accepting end.
    std::vector<std::vector<char>> alive(layers);
    alive[cells].resize(states[cells].size());
    for (std::size_t s = 0; s < states[cells].size(); ++s)
        alive[cells][s] = rules.Accepts(states[cells][s]);
    for (std::size_t i = layers - 1; i-- > 0;) {
        alive[i].assign(states[i].size(), 0);
        for (const RawEdge& e : edges[i])
            if (alive[i + 1][static_cast<std::size_t>(e.to)]) alive[i][static_cast<std::size_t>(e.from)] = 1;
    }

    graph.cells = cells;
    graph.layerFirst.assign(layers + 1, 0);
    graph.edgeFirst.assign(layers, 0);
    graph.edges.clear();
    // With all counts zero, stateCount() is 0 and the graph reports impossible.
    if (!alive[0][0]) return true; // nothing is accepted: an empty graph
    std::vector<std::vector<std::int32_t>> number(layers);
    std::int32_t statesSoFar = 0;
    for (std::size_t i = 0; i < layers; ++i) {
        graph.layerFirst[i] = statesSoFar;
        number[i].assign(states[i].size(), -1);
        for (std::size_t s = 0; s < states[i].size(); ++s)
            if (alive[i][s]) number[i][s] = statesSoFar++;
    }
    graph.layerFirst[layers] = statesSoFar;
    for (std::size_t i = 0; i + 1 < layers; ++i) {
        graph.edgeFirst[i] = static_cast<std::int32_t>(graph.edges.size());
        for (const RawEdge& e : edges[i]) {
            const std::int32_t from = number[i][static_cast<std::size_t>(e.from)];
            const std::int32_t to = number[i + 1][static_cast<std::size_t>(e.to)];
            if (from >= 0 && to >= 0) graph.edges.push_back({from, to, e.filled});
        }
    }
    // The final entry closes the edge range of the last cell.
    graph.edgeFirst[layers - 1] = static_cast<std::int32_t>(graph.edges.size());
    return true;
}

bool NumericBlocks(const ClueToken* line, int tokens, std::vector<int>& blocks) {
    blocks.clear();
    for (int t = 0; t < tokens && !IsLineEnd(line[t]); ++t) {
        TokenInfo info;
        if (!DecodeToken(info, line[t])) continue;
        if (!info.isNumber) return false;
        // The block length is the token's own value. A symbol returns false with blocks only
        // partly filled.
        blocks.push_back(line[t]);
    }
    return true;
}

} // namespace tg
