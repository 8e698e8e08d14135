#include "convert/OptimizePass.h"

#include <algorithm>
#include <array>

namespace tg {
namespace {

// One working object per token of a line.
struct OPTIMIZE {
    int element = kNoElement; // the element of the token's slot (a group's first member)
    TokenInfo info;
    int lo = 1;
    int hi = MaxBlockLength;
    bool known = false; // a plain number or a numbered position symbol: its length is lo
    bool takesPart = false;
};

// Narrows the length of clue k from its neighbour j on one side, by the size character's
// relation `equal`, `plus` (larger than the neighbour) or `minus` (smaller).
void Narrow(const OPTIMIZE& j, bool equal, bool plus, bool minus, int& lo, int& hi) {
    if (j.known) {
        const int e = j.lo;
        if (equal) {
            lo = hi = e;
        } else if (plus) {
            lo = e + 1;
            if (e >= hi) hi = e + 1;
        } else if (minus && e > 1) {
            hi = e - 1;
            if (lo >= e) lo = e - 1;
        }
    } else if (minus) {
        hi = std::min(hi, j.hi - 1);
    }
}

int OptimizeLine(ConversionElements& elements, PuzzleDocument& doc, int lineNumber,
                 std::array<OPTIMIZE, kMaxLineTokens>& w) {
    int n = 0;
    for (int e = elements.First(lineNumber); e != kNoElement; e = elements[e].next) {
        if (elements[e].clueIndex != n) continue; // a later member of a group
        OPTIMIZE& o = w[static_cast<std::size_t>(n++)];
        o = OPTIMIZE{};
        o.element = e;
        DecodeToken(o.info, elements[e].current);
        if (o.info.isNumber) {
            o.lo = o.hi = o.info.code;
            o.known = true;
        } else if (o.info.hasPosition && o.info.positionNumber) {
            o.lo = o.hi = o.info.number;
            o.known = true;
        } else if (o.info.isRange) {
            o.lo = o.info.second;
            o.hi = o.info.number;
        }
    }
    const auto at = [&w](int k) -> OPTIMIZE& { return w[static_cast<std::size_t>(k)]; };
    for (int k = 0; k < n; ++k) {
        OPTIMIZE& o = at(k);
        // Larger than a block that is present means at least 2; a star before it may be absent.
        if (o.info.firstPlus && k > 0 && at(k - 1).info.code != TokenStar) o.lo = std::max(o.lo, 2);
        if (o.info.secondPlus && k + 1 < n && at(k + 1).info.code != TokenStar) o.lo = std::max(o.lo, 2);
        o.takesPart = o.info.hasSize && !(o.info.hasFirst && k > 0 && at(k - 1).info.isGroup) &&
                      !(o.info.hasSecond && k + 1 < n && at(k + 1).info.isGroup);
    }

    int made = 0;
    const auto visit = [&](int k) {
        OPTIMIZE& o = at(k);
        if (!o.takesPart || o.known) return;
        int lo1 = o.lo, hi1 = o.hi, lo2 = o.lo, hi2 = o.hi;
        bool blocked = false;
        if (o.info.hasFirst && k > 0) {
            Narrow(at(k - 1), o.info.firstEqual, o.info.firstPlus, o.info.firstMinus, lo1, hi1);
            blocked = blocked || !at(k - 1).known;
        }
        if (o.info.hasSecond && k + 1 < n) {
            Narrow(at(k + 1), o.info.secondEqual, o.info.secondPlus, o.info.secondMinus, lo2, hi2);
            blocked = blocked || !at(k + 1).known;
        }
        o.lo = std::max(lo1, lo2);
        o.hi = std::min(hi1, hi2);
        if (blocked || o.lo != o.hi) return;
        Celem& c = elements[o.element];
        // The relations hold in the solution, so the length they pin is the clue's own number.
        if (o.lo != c.value) return;
        c.current = c.value;
        o.known = true;
        o.info.isNumber = true;
        o.info.code = c.value;
        ++made;
    };
    for (int sweep = 0; sweep < 4; ++sweep)
        for (int i = 0; i < n; ++i)
            visit(sweep % 2 == 0 ? i : n - 1 - i);
    if (made > 0) elements.WriteLine(doc, lineNumber);
    return made;
}

} // namespace

int OptimizePass(ConversionElements& elements, PuzzleDocument& doc) {
    std::array<OPTIMIZE, kMaxLineTokens> working{};
    int made = 0;
    for (int ln = 0; ln < doc.height + doc.width; ++ln)
        made += OptimizeLine(elements, doc, ln, working);
    return made;
}

} // namespace tg
