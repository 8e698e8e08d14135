/*
 * Derives the play aids of one line from a GRow that is already loaded and solved: the clue a clue
 * cell shows, the flags display of a pointed clue, applying a clue to the board, the block frames
 * of a pointed cell and its fragment. SolveBoardLine is one way to prepare the row. The other
 * functions only read the row's board input, solved codes and coverage.
 */
#include "game/GameAids.h"

namespace tg {

int ClueAtPosition(int tokenCount, int depth, int position) {
    // E.g. 3 tokens in an area of depth 5: positions 2, 3 and 4 show tokens 0, 1 and 2, and
    // positions 0 and 1 get -1.
    const int index = tokenCount - (depth - position);
    return index >= 0 && index < tokenCount ? index : -1;
}

namespace {

bool OwnedBy(const GRow& row, int i, int clue) {
    const std::int8_t s = row.solved(i);
    return s > 0 && row.tokenOfBlock(s - 1) == clue;
}

// A filled cell of the board that no single clue owns and that the clue can cover.
bool SharedFilled(const GRow& row, int i, int clue) {
    return row.input(i) == -2 && row.solved(i) == -2 && row.TokenCovers(i, clue);
}

} // namespace

FlagsDisplay ComputeFlags(const GRow& row, LineVerdict verdict, int clue) {
    FlagsDisplay d;
    const int n = row.length();
    if (verdict == LineVerdict::Wrong) {
        d.error = true;
        for (int i = 0; i < n; ++i)
            d.cells[i] = FlagPicture::Error;
        return d;
    }
    if (clue < 0 || clue >= row.tokenCount()) return d;
    bool news = false;
    for (int i = 0; i < n; ++i) {
        FlagPicture p = FlagPicture::None;
        // Each later test overrides the earlier one, so an owned cell is GreenFlag even though it
        // is also coverable. GreenEmpty holds for any cell solved empty that the board doesn't
        // mark empty, whichever clue is pointed.
        if (row.TokenCovers(i, clue)) p = FlagPicture::Yellow;
        if (row.solved(i) == -1 && row.input(i) != -1) p = FlagPicture::GreenEmpty;
        if (OwnedBy(row, i, clue) || SharedFilled(row, i, clue)) p = FlagPicture::GreenFlag;
        d.cells[i] = p;
        // Something is new when a board-unknown cell is solved empty or owned by this clue.
        if (row.input(i) == 0 && (row.solved(i) == -1 || OwnedBy(row, i, clue))) news = true;
    }
    if (news) {
        d.redFrames.push_back(clue);
        for (int t = 0; t < row.tokenCount(); ++t) {
            if (t == clue) continue;
            for (int i = 0; i < n; ++i)
                if (SharedFilled(row, i, clue) && row.TokenCovers(i, t)) {
                    d.redFrames.push_back(t);
                    break;
                }
        }
    }
    return d;
}

bool ApplyClue(const GRow& row, int clue, std::uint8_t* line) {
    if (clue < 0 || clue >= row.tokenCount()) return false;
    bool changed = false;
    for (int i = 0; i < row.length(); ++i) {
        // Only unknown board cells change, and cells solved empty become empty whichever clue is
        // applied.
        if (line[i] != GameUnknown) continue;
        const std::int8_t s = row.solved(i);
        if (OwnedBy(row, i, clue) || (s == -2 && row.TokenCovers(i, clue))) {
            line[i] = GameFilled;
            changed = true;
        } else if (s == -1) {
            line[i] = GameEmpty;
            changed = true;
        }
    }
    return changed;
}

std::vector<BlockFrame> PositionFrames(const GRow& row, int cell, bool groupReplaced) {
    std::vector<BlockFrame> frames;
    if (cell < 0 || cell >= row.length()) return frames;
    for (int b = 0; b < row.blockCount(); ++b) {
        if (!row.Covers(cell, b)) continue;
        BlockFrame f;
        f.block = b;
        f.token = row.tokenOfBlock(b);
        f.red = row.solved(cell) == b + 1;
        const TokenInfo& info = row.info(f.token);
        if (info.isGroup && info.groupCount % 2 == 0 && !groupReplaced) {
            // E.g. a group of 4 blocks starting at block 2 gives middle 4, so block 3 is open
            // after and block 4 open before.
            const int middle = row.firstBlock(f.token) + info.groupCount / 2;
            f.openAfter = b == middle - 1;
            f.openBefore = b == middle;
        }
        frames.push_back(f);
    }
    return frames;
}

Fragment ComputeFragment(const GRow& row, int cell) {
    Fragment f;
    // On a cell marked empty, the defaults first 0 and last -1 make empty() true.
    if (cell < 0 || cell >= row.length() || row.input(cell) == -1) return f;
    f.first = f.last = cell;
    while (f.first > 0 && row.input(f.first - 1) != -1)
        --f.first;
    while (f.last + 1 < row.length() && row.input(f.last + 1) != -1)
        ++f.last;
    f.tokenCanCover.assign(static_cast<std::size_t>(row.tokenCount()), false);
    for (int t = 0; t < row.tokenCount(); ++t)
        for (int i = f.first; i <= f.last && !f.tokenCanCover[static_cast<std::size_t>(t)]; ++i)
            f.tokenCanCover[static_cast<std::size_t>(t)] = row.TokenCovers(i, t);
    return f;
}

LineVerdict SolveBoardLine(const PuzzleDocument& doc, GRow& row, int line, const StopPoll* stop) {
    // A board line that can't be loaded counts as wrong.
    if (!row.LoadBoard(doc, line)) return LineVerdict::Wrong;
    return row.Solve(stop);
}

} // namespace tg
