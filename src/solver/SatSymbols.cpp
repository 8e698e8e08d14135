// The machine of a clue with symbols. Every token takes whole runs of the line in clue order: a
// number, X, +N, a range or a relational symbol exactly one, * and -N none or one, a group g&h its
// g runs (g&*h one to g) whose lengths add up to h. The relational symbols compare a run with its
// neighbouring runs, whichever tokens own them: a size character with the length of the run
// before or after it (0 when there is none), a position symbol the empty cells before the run
// with those after it.
#include "solver/SatLine.h"

#include "model/Limits.h"

#include <memory>
#include <utility>
#include <vector>

namespace tg {

namespace {

enum Relation : std::uint64_t { RelNone = 0, RelEqual = 1, RelLonger = 2, RelShorter = 3 };
enum Place : std::uint64_t { PlaceNone = 0, PlaceEven = 1, PlaceLess = 2, PlaceGreater = 3 };

struct TokenRule {
    int minRuns = 1;
    int maxRuns = 1;
    int shortest = 1;
    int longest = kMaxWidth;
    int total = 0; // a group's sum, 0 otherwise
    Relation first = RelNone;
    Relation second = RelNone;
    Place place = PlaceNone;
};

// A state, packed into 64 bits.
struct Fields {
    std::uint64_t token = 0;    // the token taking runs now (6 bits)
    std::uint64_t runs = 0;     // runs it has finished (4 bits)
    std::uint64_t inRun = 0;    // inside a run of that token (1 bit)
    std::uint64_t length = 0;   // cells of that run so far (7 bits)
    std::uint64_t sum = 0;      // lengths of the token's finished runs (7 bits)
    std::uint64_t gap = 0;      // empty cells since the last run; inside a run, those before it (7 bits)
    std::uint64_t previous = 0; // length of the last finished run, 0 before the first (7 bits)
    std::uint64_t owed = 0;     // the last run's relation toward the next run (2 bits)
    std::uint64_t place = 0;    // the last run's position symbol (2 bits)
    std::uint64_t placeGap = 0; // the empty cells before the last run (7 bits)

    static Fields Of(std::uint64_t s) {
        Fields f;
        f.token = s & 63;
        f.runs = s >> 6 & 15;
        f.inRun = s >> 10 & 1;
        f.length = s >> 11 & 127;
        f.sum = s >> 18 & 127;
        f.gap = s >> 25 & 127;
        f.previous = s >> 32 & 127;
        f.owed = s >> 39 & 3;
        f.place = s >> 41 & 3;
        f.placeGap = s >> 43 & 127;
        return f;
    }
    std::uint64_t Pack() const {
        return token | runs << 6 | inRun << 10 | length << 11 | sum << 18 | gap << 25 | previous << 32 |
               owed << 39 | place << 41 | placeGap << 43;
    }
};

bool Holds(Relation r, std::uint64_t a, std::uint64_t other) {
    switch (r) {
    case RelEqual:
        return a == other;
    case RelLonger:
        return other < a;
    case RelShorter:
        return a < other;
    default:
        return true;
    }
}

bool PlaceHolds(std::uint64_t place, std::uint64_t before, std::uint64_t after) {
    switch (place) {
    case PlaceEven:
        return before == after;
    case PlaceLess:
        return before < after;
    case PlaceGreater:
        return before > after;
    default:
        return true;
    }
}

class SymbolRules final : public LineRules {
  public:
    SymbolRules(std::vector<TokenRule> tokens, bool gaps, bool lengths)
        : tokens_(std::move(tokens)), gaps_(gaps), lengths_(lengths) {}

    std::uint64_t Start() const override { return 0; }

    int Next(std::uint64_t state, bool filled, std::uint64_t* next) const override {
        Fields f = Fields::Of(state);
        if (filled) {
            if (f.inRun) {
                ++f.length;
                if (!LengthFits(f, f.length)) return 0;
                next[0] = f.Pack();
                return 1;
            }
            // A run starts: the last run's position symbol sees its gap after it.
            if (!PlaceHolds(f.place, f.placeGap, f.gap)) return 0;
            f.place = 0;
            f.placeGap = 0;
            f.inRun = 1;
            f.length = 1;
            int count = 0;
            const std::uint64_t tokens = tokens_.size();
            if (f.token < tokens && f.runs < static_cast<std::uint64_t>(tokens_[f.token].maxRuns) &&
                LengthFits(f, 1))
                next[count++] = f.Pack();
            if (!Finished(f)) return count;
            // Or the run belongs to a later token; the tokens passed over take no run.
            for (std::uint64_t u = f.token + 1; u < tokens; ++u) {
                Fields g = f;
                g.token = u;
                g.runs = 0;
                g.sum = 0;
                if (LengthFits(g, 1)) next[count++] = g.Pack();
                if (tokens_[u].minRuns > 0) break;
            }
            return count;
        }
        if (f.inRun) {
            if (!EndRun(f)) return 0;
            f.gap = gaps_ ? 1 : 0;
        } else if (gaps_) {
            ++f.gap;
        }
        next[0] = f.Pack();
        return 1;
    }

    bool Accepts(std::uint64_t state) const override {
        Fields f = Fields::Of(state);
        if (f.inRun) {
            if (!EndRun(f)) return false;
            f.gap = 0;
        }
        if (!PlaceHolds(f.place, f.placeGap, f.gap)) return false;
        if (!Holds(static_cast<Relation>(f.owed), f.previous, 0)) return false;
        if (!Finished(f)) return false;
        for (std::uint64_t u = f.token + 1; u < tokens_.size(); ++u)
            if (tokens_[u].minRuns > 0) return false;
        return true;
    }

  private:
    // The current token may go on to a run of `length` cells (so far).
    bool LengthFits(const Fields& f, std::uint64_t length) const {
        const TokenRule& t = tokens_[f.token];
        if (t.total) return f.sum + length <= static_cast<std::uint64_t>(t.total);
        return length <= static_cast<std::uint64_t>(t.longest);
    }

    // The token taking runs has all it needs: no further token must follow for it.
    bool Finished(const Fields& f) const {
        if (f.token >= tokens_.size()) return f.runs == 0;
        const TokenRule& t = tokens_[f.token];
        if (f.runs < static_cast<std::uint64_t>(t.minRuns)) return false;
        return !t.total || f.sum == static_cast<std::uint64_t>(t.total);
    }

    // Ends the current run with its checks; the state then stands after it.
    bool EndRun(Fields& f) const {
        const TokenRule& t = tokens_[f.token];
        const std::uint64_t a = f.length;
        if (!t.total && a < static_cast<std::uint64_t>(t.shortest)) return false;
        if (!Holds(t.first, a, f.previous)) return false;
        if (!Holds(static_cast<Relation>(f.owed), f.previous, a)) return false;
        f.owed = t.second;
        f.place = t.place;
        f.placeGap = f.gap;
        f.previous = lengths_ ? a : 0;
        f.sum = t.total ? f.sum + a : 0;
        ++f.runs;
        f.inRun = 0;
        f.length = 0;
        return true;
    }

    std::vector<TokenRule> tokens_;
    bool gaps_;    // some token has a position symbol: gaps are counted
    bool lengths_; // some token has a size pair: the last run's length is kept
};

Relation RelationOf(bool equal, bool plus, bool minus) {
    return equal ? RelEqual : plus ? RelLonger : minus ? RelShorter : RelNone;
}

} // namespace

std::unique_ptr<LineRules> SymbolicLineRules(const ClueToken* line, int tokens, int cells) {
    std::vector<TokenRule> rules;
    bool gaps = false, lengths = false;
    for (int i = 0; i < tokens && !IsLineEnd(line[i]); ++i) {
        TokenInfo info;
        if (!DecodeToken(info, line[i])) continue;
        if (line[i] == TokenDot) return nullptr; // a game's placeholder: no meaning to encode
        TokenRule r;
        r.longest = cells;
        if (info.isNumber) {
            r.shortest = r.longest = line[i];
        } else if (info.isGroup) {
            r.minRuns = info.groupIndefinite ? 1 : info.groupCount;
            r.maxRuns = info.groupCount;
            r.total = info.groupTotal;
        } else {
            if (line[i] == TokenStar || info.isAtMost) r.minRuns = 0;
            if (info.isAtMost) {
                r.longest = info.number;
            } else if (info.isAtLeast) {
                r.shortest = info.number;
            } else if (info.isRange) {
                r.shortest = info.second;
                r.longest = info.number;
            } else if (info.hasPosition && info.positionNumber && !info.hasSize) {
                r.shortest = r.longest = info.number;
            }
            if (info.hasSize) {
                r.first = RelationOf(info.firstEqual, info.firstPlus, info.firstMinus);
                r.second = RelationOf(info.secondEqual, info.secondPlus, info.secondMinus);
                lengths = true;
            }
            if (info.hasPosition) {
                r.place = info.positionPercent ? PlaceEven : info.positionLess ? PlaceLess : PlaceGreater;
                gaps = true;
            }
        }
        if (r.total > 127 || r.maxRuns > 15) return nullptr; // beyond the state's fields
        rules.push_back(r);
        if (rules.size() > 63) return nullptr;
    }
    return std::make_unique<SymbolRules>(std::move(rules), gaps, lengths);
}

} // namespace tg
