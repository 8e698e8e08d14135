#include "solver/Row.h"

#include <algorithm>
#include <bit>

namespace tg {

// The blocks one token makes. False when the line has no room left for another block record.
bool Row::AddTokenBlocks(const TokenInfo& info) {
    auto add = [&](const ClueBlock& block) {
        if (clueBlockCount_ == kMaxBlocks) return false;
        clueBlocks_[clueBlockCount_++] = block;
        return true;
    };
    if (info.isNumber) {
        const auto n = static_cast<std::int16_t>(info.code);
        return add(ClueBlock{n, n, n});
    }
    if (info.isGroup) {
        GroupRecord& group = groups_[groupCount_];
        group = GroupRecord{clueBlockCount_, info.groupCount, info.groupTotal, info.groupIndefinite};
        ClueBlock member;
        member.group = static_cast<std::int8_t>(groupCount_);
        member.constrained = true;
        member.optional = group.indefinite;
        member.lowest = member.initial = group.indefinite ? 0 : 1;
        member.highest =
            static_cast<std::int16_t>(group.indefinite ? group.total : group.total - group.count + 1);
        for (int m = 0; m < group.count; ++m)
            if (!add(member)) return false;
        ++groupCount_;
        return true;
    }
    ClueBlock block;
    block.constrained = true;
    if (info.code == TokenX) {
        block.lowest = block.initial = 1;
        block.open = true;
    } else if (info.code == TokenDot || info.code == TokenStar) {
        block.optional = block.open = true;
    } else if (info.isAtMost) {
        block.optional = true;
        block.highest = static_cast<std::int16_t>(info.number);
    } else if (info.isAtLeast) {
        block.lowest = static_cast<std::int16_t>(info.number);
        block.initial = 1;
        block.open = true;
    } else if (info.isRange) {
        block.lowest = block.initial = static_cast<std::int16_t>(info.second);
        block.highest = static_cast<std::int16_t>(info.number);
    } else if (info.hasSize || !info.positionNumber) {
        // A size pair leaves the length to the relations, even beside a numbered position.
        block.lowest = block.initial = 1;
        block.open = true;
    } else {
        block.lowest = block.highest = block.initial = static_cast<std::int16_t>(info.number);
    }
    if (info.hasFirst) block.first = info.firstEqual ? '=' : info.firstPlus ? '+' : '-';
    if (info.hasSecond) block.second = info.secondEqual ? '=' : info.secondPlus ? '+' : '-';
    if (info.hasPosition) block.position = info.positionGreater ? '>' : info.positionLess ? '<' : '%';
    return add(block);
}

void Row::FinishSymbolBlocks() {
    int initialSum = 0;
    for (int b = 0; b < clueBlockCount_; ++b) {
        const ClueBlock& block = clueBlocks_[b];
        constraintCount_ = static_cast<std::int16_t>(constraintCount_ + block.constrained);
        optionalBlockCount_ = static_cast<std::int16_t>(optionalBlockCount_ + block.optional);
        enumerationCount_ = static_cast<std::int16_t>(enumerationCount_ + (block.position != 0));
        sizeBlockCount_ = static_cast<std::int16_t>(sizeBlockCount_ + (block.first || block.second));
        initialSum += block.initial;
    }
    // The longest an open block can be: the line less what every other block needs at least.
    const int highest = length_ + optionalBlockCount_ - initialSum - clueBlockCount_ + 2;
    for (int b = 0; b < clueBlockCount_; ++b) {
        ClueBlock& block = clueBlocks_[b];
        if (block.open) block.highest = static_cast<std::int16_t>(std::min<int>(highest, length_));
    }
}

// Position symbols at the line's ends leave the end cells empty. Only blocks that are certainly
// present can say so: an absent block has no gaps.
void Row::ApplyEdgeRules() {
    if (enumerationCount_ == 0 || clueBlockCount_ == 0) return;
    const int real = clueBlockCount_ - optionalBlockCount_;
    auto empty = [&](int i) {
        if (i >= 0 && i < length_ && cells_[i] == CellUnknown) cells_[i] = CellEmpty;
    };
    auto carries = [&](int b, char position) {
        return b >= 0 && b < clueBlockCount_ && !clueBlocks_[b].optional &&
               clueBlocks_[b].position == position;
    };
    const int last = clueBlockCount_ - 1;
    if (carries(0, '%') && real > 1) {
        empty(0);
        if (carries(1, '>') && real > 2) empty(1);
    }
    if (carries(0, '>')) {
        empty(0);
        if (real > 1) empty(1);
        if (real > 2 && carries(1, '>')) empty(2);
    }
    if (carries(last, '%') && real > 1) {
        empty(length_ - 1);
        if (carries(last - 1, '<') && real > 2) empty(length_ - 2);
    }
    if (carries(last, '<')) {
        empty(length_ - 1);
        if (real > 1) empty(length_ - 2);
        if (real > 2 && carries(last - 1, '<')) empty(length_ - 3);
    }
}

void Row::CountWork() {
    if (complexityLimit_ <= 0) return;
    const std::int32_t score = owner_.enumConstraintWork / 50 + owner_.enumSteps / 80 +
                               owner_.checkSteps / 200 + (enumerationCount_ ? 0 : iterations_);
    if (score > complexityLimit_) {
        owner_.tooComplexLine = line_;
        Abort(AbortCode::TooComplex);
    }
}

// Tries every admissible combination of block lengths and keeps what all of them deduce.
int Row::SolveSymbolic() {
    for (int i = 0; i < length_; ++i)
        if (cells_[i] > 0) cells_[i] = written_[i] = CellFilled;
    entry_ = cells_;
    entryFilled_ = entryEmpty_ = 0;
    for (int i = 0; i < length_; ++i) {
        entryFilled_ = static_cast<std::int16_t>(entryFilled_ + (entry_[i] == CellFilled));
        entryEmpty_ = static_cast<std::int16_t>(entryEmpty_ + (entry_[i] == CellEmpty));
    }
    alternativesFolded_ = 0;
    enumerationAbandoned_ = false;
    PrepareLengthPruning();
    NextLengths(0, 0);

    blockCount_ = 0;
    cells_ = entry_;
    CountWork();
    if (alternativesFolded_ == 0) return enumerationAbandoned_ ? ScanIdle : ScanContradiction;
    std::copy_n(agreement_.begin(), length_, cells_.begin());
    return ScanOpen;
}

// Chooses the length of clue block b and goes on with the next; at the end, tries the combination.
// `used` is the room the blocks before b take, each with the gap after it. False ends the search.
// A choice after which the known cells can no longer be placed is dropped at once: without that,
// a line of many optional blocks tries every combination of their lengths before finding out.
bool Row::NextLengths(int b, int used) {
    // However many choices a line has, the stop must be answered promptly.
    if ((++lengthNodes_ & 1023) == 0 && owner_.StopRequested()) Abort(AbortCode::Stopped);
    if (b == clueBlockCount_) {
        if (!LengthsAdmissible()) return true;
        return TryAlternative();
    }
    const ClueBlock& block = clueBlocks_[b];
    int lowest = block.lowest, highest = block.highest;
    if (block.group >= 0) {
        const GroupRecord& group = groups_[block.group];
        // The members before this one, which are the clue blocks just before it.
        int sum = 0;
        for (int m = b - 1; m >= 0 && clueBlocks_[m].group == block.group; --m)
            sum += lengths_[m];
        if (b == group.first + group.count - 1) {
            lowest = std::max(lowest, group.total - sum); // the last member takes the rest
            highest = std::min(highest, group.total - sum);
        } else {
            highest = std::min(highest, group.total - sum);
        }
    }
    // Room the later blocks need at least.
    int later = 0;
    for (int k = b + 1; k < clueBlockCount_; ++k)
        if (clueBlocks_[k].lowest > 0) later += clueBlocks_[k].lowest + 1;
    for (int length = lowest; length <= highest; ++length) {
        const int room = used + (length > 0 ? length + 1 : 0);
        if (room + later - 1 > length_ && length > 0) break;
        if (!ReachAfter(b, length)) continue;
        lengths_[b] = static_cast<std::int16_t>(length);
        if (!NextLengths(b + 1, room)) return false;
    }
    return true;
}

// The tables the pruning reads, from the entry cells.
void Row::PrepareLengthPruning() {
    nextFilled_[length_] = nextEmpty_[length_] = length_;
    stretchesFrom_[length_] = 0;
    for (int i = length_ - 1; i >= 0; --i) {
        nextFilled_[i] = entry_[i] == CellFilled ? static_cast<std::int16_t>(i) : nextFilled_[i + 1];
        nextEmpty_[i] = entry_[i] == CellEmpty ? static_cast<std::int16_t>(i) : nextEmpty_[i + 1];
        // A stretch between empty cells is counted at its last filled cell.
        const bool lastFilledOfStretch = entry_[i] == CellFilled && (nextFilled_[i + 1] == length_ ||
                                                                     nextEmpty_[i + 1] < nextFilled_[i + 1]);
        stretchesFrom_[i] = static_cast<std::int16_t>(stretchesFrom_[i + 1] + lastFilledOfStretch);
    }
    laterPresent_[clueBlockCount_] = 0;
    for (int b = clueBlockCount_ - 1; b >= 0; --b)
        laterPresent_[b] = static_cast<std::int16_t>(laterPresent_[b + 1] + (clueBlocks_[b].highest > 0));
    reach_[0] = ReachSet{1, 0};
}

// Gives clue block b the length and works out where the blocks so far can end (reach_[b + 1]).
// False when no combination starting so could be placed: the blocks so far cannot be placed over
// the known cells, or the blocks left are too few for the stretches of filled cells still to cover
// (a block lies between two empty cells, so it covers filled cells of one stretch only).
bool Row::ReachAfter(int b, int length) {
    const ReachSet& from = reach_[b];
    ReachSet& to = reach_[b + 1];
    if (length == 0) {
        to = from;
    } else {
        to = ReachSet{0, 0};
        int untried = 0; // the starts below this were examined for an earlier state
        for (int word = 0; word < 2; ++word) {
            for (std::uint64_t bits = from[word]; bits; bits &= bits - 1) {
                const int q = word * 64 + std::countr_zero(bits);
                // Starting past the next filled cell would leave that cell outside every block.
                const int last = std::min(nextFilled_[std::min<int>(q, length_)],
                                          static_cast<std::int16_t>(length_ - length));
                for (int s = std::max(q, untried); s <= last; ++s) {
                    const int end = s + length;
                    if (nextEmpty_[s] < end || (end < length_ && entry_[end] == CellFilled)) continue;
                    to[(end + 1) >> 6] |= std::uint64_t{1} << ((end + 1) & 63);
                }
                untried = std::max(untried, last + 1);
            }
        }
        if (!to[0] && !to[1]) return false;
    }
    const int furthest = to[1] ? 127 - std::countl_zero(to[1]) : 63 - std::countl_zero(to[0]);
    return laterPresent_[b + 1] >= stretchesFrom_[std::min<int>(furthest, length_)];
}

bool Row::SizesHold() const {
    for (int b = 0; b < clueBlockCount_; ++b) {
        const ClueBlock& block = clueBlocks_[b];
        if (!block.first && !block.second) continue;
        const int a = lengths_[b];
        int before = 0, after = 0;
        for (int k = b - 1; k >= 0 && !before; --k)
            before = lengths_[k];
        for (int k = b + 1; k < clueBlockCount_ && !after; ++k)
            after = lengths_[k];
        auto holds = [a](char relation, int other) {
            return relation == 0 || (relation == '=' && a == other) || (relation == '+' && other < a) ||
                   (relation == '-' && a < other);
        };
        if (!holds(block.first, before) || !holds(block.second, after)) return false;
    }
    return true;
}

bool Row::LengthsAdmissible() {
    if (sizeBlockCount_ > 0 || groupCount_ > 0) ++owner_.enumConstraintWork;
    if (!SizesHold()) return false;
    int total = 0, present = 0;
    for (int b = 0; b < clueBlockCount_; ++b) {
        total += lengths_[b];
        present += lengths_[b] > 0;
    }
    if (total < entryFilled_) return false;
    return length_ >= total + std::max<int>(present, entryEmpty_) - 1;
}

// Solves the line for the current lengths and folds what it deduces into the agreement. False when
// the agreement can learn nothing more.
bool Row::TryAlternative() {
    ++iterations_;
    if (owner_.StopRequested()) Abort(AbortCode::Stopped);
    CountWork();

    blockCount_ = 0;
    clueSum_ = longestBlock_ = 0;
    for (int b = 0; b < clueBlockCount_; ++b) {
        if (lengths_[b] == 0) continue; // an absent block leaves the list while this combination is solved
        Block& block = blocks_[blockCount_];
        block = Block{};
        block.length = lengths_[b];
        clueIndex_[blockCount_++] = static_cast<std::int16_t>(b);
        clueSum_ = static_cast<std::int16_t>(clueSum_ + block.length);
        longestBlock_ = std::max(longestBlock_, block.length);
    }
    cells_ = entry_;

    bool solved;
    if (enumerationCount_ > 0) {
        solved = EnumeratePlacements();
    } else {
        // With its lengths fixed the line is a numeric one.
        const std::int16_t constraints = constraintCount_, sizes = sizeBlockCount_;
        constraintCount_ = sizeBlockCount_ = 0;
        solved = SolveNumeric() != ScanContradiction;
        constraintCount_ = constraints;
        sizeBlockCount_ = sizes;
        owner_.lineChanged[line_] = 0;
    }
    if (!solved) return !enumerationAbandoned_;

    bool learnt = false;
    for (int i = 0; i < length_; ++i) {
        const std::int8_t value = cells_[i] > 0 ? CellFilled : cells_[i];
        if (alternativesFolded_ == 0)
            agreement_[i] = value;
        else if (agreement_[i] != value)
            agreement_[i] = CellUnknown;
        learnt = learnt || agreement_[i] != entry_[i];
    }
    ++alternativesFolded_;
    return learnt;
}

// Every placement of the present blocks that fits the known cells and the position symbols. The
// complete enumeration makes each block's extreme starts exact; only they are deduced from.
bool Row::EnumeratePlacements() {
    std::fill_n(coverage_.begin(), length_, NotCovered);
    placementsAccepted_ = 0;
    tailSpace_[blockCount_] = 0;
    for (int k = blockCount_ - 1; k >= 0; --k)
        tailSpace_[k] =
            static_cast<std::int16_t>(tailSpace_[k + 1] + blocks_[k].length + (k + 1 < blockCount_));
    if (!EnumerateFrom(0, 0) || placementsAccepted_ == 0) return false;
    return MarkExtremeStarts();
}

bool Row::EnumerateFrom(int k, int from) {
    if ((++owner_.enumSteps & 1023) == 0) {
        if (owner_.StopRequested()) Abort(AbortCode::Stopped);
        if (complexityLimit_ > 0 &&
            owner_.enumConstraintWork / 50 + owner_.enumSteps / 80 + owner_.checkSteps / 200 >= 2001) {
            enumerationAbandoned_ = true;
            return false;
        }
    }
    if (k == blockCount_) {
        for (int i = from; i < length_; ++i)
            if (cells_[i] == CellFilled) return true;
        ++owner_.checkSteps;
        if (!PositionsHold()) return true;
        ++placementsAccepted_;
        RecordAccepted();
        return true;
    }
    const int length = blocks_[k].length;
    for (int s = from; s + tailSpace_[k] <= length_; ++s) {
        if (s > from && cells_[s - 1] == CellFilled) break; // that cell would be left outside every block
        bool fits = cells_[s + length] != CellFilled || s + length >= length_;
        for (int i = s; fits && i < s + length; ++i)
            fits = cells_[i] != CellEmpty;
        if (!fits) continue;
        blocks_[k].position = static_cast<std::int16_t>(s);
        if (!EnumerateFrom(k + 1, s + length + 1)) return false;
    }
    return true;
}

bool Row::PositionsHold() const {
    for (int k = 0; k < blockCount_; ++k) {
        const char position = clueBlocks_[clueIndex_[k]].position;
        if (!position) continue;
        const Block& b = blocks_[k];
        const int before =
            k == 0 ? b.position : b.position - (blocks_[k - 1].position + blocks_[k - 1].length);
        const int after = (k + 1 < blockCount_ ? blocks_[k + 1].position : length_) - (b.position + b.length);
        if ((position == '%' && before != after) || (position == '<' && before >= after) ||
            (position == '>' && before <= after))
            return false;
    }
    return true;
}

} // namespace tg
