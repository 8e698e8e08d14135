/*
 * Builds the per-clue marks of every board line from a line solve, and keeps the group replacement
 * lists the clue areas draw. UpdateClueMarks picks the lines whose known cells changed since the
 * saved board and passes each line's clue and board cells to MarkLine, then stores the mark words
 * and replacements it returns. MarkLine solves the line and lets WalkMarks mark the clues whose
 * run the solution fixes. It then tests each such symbol clue as X by solving the same GRow again,
 * so any row data needed after the tests is copied out before they start.
 */
#include "game/ClueMarks.h"

#include <algorithm>

namespace tg {

// Linear search of the line's list for the entry at a group's first block position; null when that
// group has no replacement. `line` must be below kMaxLines.
const Replacement* ReplacementLists::Find(int line, int position) const {
    for (const Replacement& r : lines_[static_cast<std::size_t>(line)])
        if (r.position == position) return &r;
    return nullptr;
}

namespace {

// Step one of a line's marks: walks the solved line and marks every clue whose extent the line
// pins down.
void WalkMarks(const GRow& row, const std::int8_t* cells, std::array<std::int32_t, kMaxLineTokens>& marks) {
    const int n = row.length();
    for (int i = 0; i < n;) {
        const std::int8_t code = row.solved(i);
        // Solver codes: a positive value is a block number plus one, -1 is empty, 0 is unknown and
        // -2 is filled with no single owning block. Only the two filled kinds can start a run.
        if (code != -2 && code <= 0) {
            ++i;
            continue;
        }
        int t = -1;
        if (code > 0) {
            t = row.tokenOfBlock(code - 1);
        } else {
            // A shared filled cell takes the token of the first block that can cover it, and only
            // a group clue may own such a cell.
            for (int b = 0; b < row.blockCount() && t < 0; ++b)
                if (row.Covers(i, b)) t = row.tokenOfBlock(b);
            if (t < 0 || !row.info(t).isGroup) {
                ++i;
                continue;
            }
        }
        const int first = row.firstBlock(t), last = first + row.tokenBlocks(t);
        auto member = [&](int b) { return b >= first && b < last; };
        int count = 0, lastCell = -1;
        for (int j = i; j < n; ++j) {
            const std::int8_t s = row.solved(j);
            bool belongs = s > 0 && member(s - 1);
            // A shared cell belongs only if at least one block covers it and every block covering
            // it belongs to this clue.
            if (s == -2) {
                bool any = false, all = true;
                for (int b = 0; b < row.blockCount(); ++b)
                    if (row.Covers(j, b)) any = true, all = all && member(b);
                belongs = any && all;
            }
            if (belongs) ++count, lastCell = j;
        }
        int needed = 0;
        if (row.info(t).isGroup) {
            needed = row.info(t).groupTotal;
        } else {
            // A single-block clue is complete when it owns as many cells as its block can cover at
            // all. E.g. a block that can cover only cells 3..5 needs 3 owned cells, and the mark
            // gets value 3.
            for (int j = 0; j < n; ++j)
                needed += row.Covers(j, first);
        }
        // Marks are indexed by the clue's first block position, so a clue starting at
        // kMaxLineTokens or later gets no mark.
        if (count == 0 || count != needed || first >= kMaxLineTokens) {
            ++i;
            continue;
        }
        int filled = 0;
        for (int j = i; j <= lastCell; ++j)
            filled += cells[j] == -2;
        const int value = row.info(t).isGroup ? row.info(t).groupCount : count;
        // Established when every board cell from i to the last counted cell is filled, else
        // KnownLength.
        marks[first] =
            MarkWord(value, filled == count ? MarkState::Established : MarkState::KnownLength, false);
        // Resumes after the run so that its later cells don't start a second mark.
        i = lastCell + 1;
    }
}

// Compares two solved lines only as filled, empty or unknown and ignores which block owns a filled
// cell. Reading a symbol as X therefore passes when no cell moves between these three classes.
bool SameSolution(const GRow& row, const std::array<std::int8_t, kMaxWidth>& reference) {
    for (int i = 0; i < row.length(); ++i) {
        const bool a = row.solved(i) != 0 && row.solved(i) != -1, b = reference[i] != 0 && reference[i] != -1;
        if (a != b || (row.solved(i) == -1) != (reference[i] == -1)) return false;
    }
    return true;
}

} // namespace

bool MarkLine(GRow& row, const ClueLine& clue, const std::int8_t* cells, int n, const AidOptions& options,
              std::array<std::int32_t, kMaxLineTokens>& marks, std::vector<Replacement>* replacements,
              const StopPoll* stop) {
    ClueLine work = clue; // symbols tested as X live here; the table itself never changes
    marks.fill(0);
    // The whole pass repeats with the symbols kept as X so far, because a symbol that failed next
    // to one that passed may pass once the other reads as X. Each pass starts with cleared marks
    // and replacements.
    for (bool again = true; again;) {
        again = false;
        if (replacements) replacements->clear();
        marks.fill(0);
        if (!row.Load(work.data(), cells, n) || row.Solve(stop) == LineVerdict::Wrong || row.stopped())
            return false;
        std::array<std::int8_t, kMaxWidth> reference{};
        for (int i = 0; i < n; ++i)
            reference[i] = row.solved(i);
        WalkMarks(row, cells, marks);
        // Copies of what the tests below need: the row is solved again for every test.
        const int tokens = row.tokenCount();
        std::array<std::int16_t, kMaxLineTokens> firstBlock{};
        std::array<TokenInfo, kMaxLineTokens> infos{};
        for (int t = 0; t < tokens; ++t)
            firstBlock[t] = static_cast<std::int16_t>(row.firstBlock(t)), infos[t] = row.info(t);
        // The number of cells each block can cover in the solved line, used as the block lengths
        // of a replaced group.
        std::array<std::int16_t, kGameBlocks> coverCounts{};
        for (int b = 0; b < row.blockCount(); ++b)
            for (int i = 0; i < n; ++i)
                coverCounts[b] += row.Covers(i, b);
        bool kept = false, failed = false;
        for (int t = 0; t < tokens; ++t) {
            const int position = firstBlock[t];
            if (position >= kMaxLineTokens) continue;
            std::int32_t& word = marks[position];
            const TokenInfo& info = infos[t];
            if (info.isGroup) {
                if (MarkStateOf(word) == MarkState::Established && options.markReplace && replacements) {
                    Replacement r;
                    r.position = position;
                    // Entries: the block count, the indefinite flag, then one length per block of
                    // the group.
                    r.entries.push_back(info.groupCount);
                    r.entries.push_back(info.groupIndefinite ? 1 : 0);
                    std::vector<std::int16_t> lengths;
                    for (int b = position; b < position + info.groupCount && b < kGameBlocks; ++b)
                        lengths.push_back(coverCounts[b]);
                    // Zero lengths move to the front and the others keep their order. E.g. 3,0,2
                    // becomes 0,3,2 and is stored as dot,3,2.
                    std::stable_partition(lengths.begin(), lengths.end(),
                                          [](std::int16_t l) { return l == 0; });
                    for (std::int16_t l : lengths)
                        r.entries.push_back(l == 0 ? static_cast<std::int16_t>(TokenDot) : l);
                    replacements->push_back(std::move(r));
                    // Keeps the value and the shown bit; only the state becomes Replaced.
                    word = MarkWord(MarkValue(word), MarkState::Replaced, MarkShown(word));
                }
            } else if (work[t] < 124 || info.positionNumber) {
                // Bit 16 is the shown flag of MarkWord.
                word |= 1 << 16;
            } else if (MarkStateOf(word) == MarkState::Established) {
                // A symbol whose run the board pins down counts as shown when reading it as X
                // leaves the line's solution as it is.
                const ClueToken original = work[t];
                work[t] = TokenX;
                const bool same = row.Load(work.data(), cells, n) && row.Solve(stop) != LineVerdict::Wrong &&
                                  !row.stopped() && SameSolution(row, reference);
                // A stop during the test ends the line at once, without restoring the token.
                if (row.stopped()) return false;
                if (same) {
                    word |= 1 << 16;
                    kept = true;
                } else {
                    // Restored so that later tests and the next pass see the symbol as given.
                    work[t] = original;
                    failed = true;
                }
            }
        }
        again = kept && failed;
    }
    return true;
}

namespace {

// Only whether a cell is known counts, so a cell changed straight from filled to empty doesn't
// make its line differ. Lines below height are rows; the rest are columns counted from height.
bool LineDiffers(const PuzzleDocument& doc, int line) {
    auto known = [](std::uint8_t code) { return code != GameUnknown; };
    if (line < doc.height) {
        for (int c = 0; c < doc.width; ++c)
            if (known(doc.WorkGrid[CellIndex(line, c)]) != known(doc.SavedWorkGrid[CellIndex(line, c)]))
                return true;
        return false;
    }
    const int column = line - doc.height;
    for (int r = 0; r < doc.height; ++r)
        if (known(doc.WorkGrid[CellIndex(r, column)]) != known(doc.SavedWorkGrid[CellIndex(r, column)]))
            return true;
    return false;
}

} // namespace

int UpdateClueMarks(PuzzleDocument& doc, GRow& row, const AidOptions& options, ReplacementLists& lists,
                    const StopPoll* stop) {
    int updated = 0;
    std::vector<Replacement> replacements;
    for (int line = 0; line < doc.height + doc.width; ++line) {
        if (!LineDiffers(doc, line)) continue;
        const bool isRow = line < doc.height;
        const int index = isRow ? line : line - doc.height;
        const ClueLine& clue = isRow ? doc.RowClues[index] : doc.ColumnClues[index];
        (isRow ? doc.GameRowClueCopy : doc.GameColumnClueCopy)[index] = clue;
        auto& marks = isRow ? doc.GameRowTokenState[index] : doc.GameColumnTokenState[index];
        // Cleared before MarkLine so that a wrong line keeps no stale replacements.
        lists.ClearLine(line);
        std::array<std::int8_t, kMaxWidth> cells{};
        const int n = isRow ? doc.width : doc.height;
        for (int i = 0; i < n; ++i)
            cells[i] = BoardLineCode(doc.WorkGrid[isRow ? CellIndex(index, i) : CellIndex(i, index)]);
        const bool done = MarkLine(row, clue, cells.data(), n, options, marks, &replacements, stop);
        // Returning here skips the saved-board copy at the end, so every changed line is taken up
        // again by the next update.
        if (row.stopped()) return -1;
        if (!done) {
            marks.fill(0); // a wrong line is skipped
            continue;
        }
        // The moved-from entries left in the vector are cleared by the next MarkLine call.
        for (Replacement& r : replacements)
            lists.Set(line, std::move(r));
        ++updated;
    }
    doc.SavedWorkGrid = doc.WorkGrid;
    return updated;
}

} // namespace tg
