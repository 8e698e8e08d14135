/*
 * Finds, over every row and column clue line of a record's solution tables, the largest count of
 * each symbol kind in one line, and turns these maxima into a label. BrowserStatus and
 * StatusPicture derive a list entry's status and its picture number from such counts and from the
 * file's kind and status.
 */
#include "browse/SymbolsText.h"

#include "model/ClueToken.h"
#include "model/PuzzleFile.h"

#include <algorithm>

namespace tg {
namespace {

void CountTable(const ClueTable& table, int lines, SymbolMaxima& maxima) {
    for (int i = 0; i < lines; ++i) {
        SymbolMaxima line;
        for (const ClueToken token : table[static_cast<std::size_t>(i)]) {
            // Counting stops at the first token IsLineEnd accepts.
            if (IsLineEnd(token)) break;
            if (token == TokenX) {
                ++line.x;
            } else if (token == TokenStar) {
                ++line.star;
            } else if (token > TokenStar) {
                TokenInfo info;
                // A token that does not decode adds to no count.
                if (!DecodeToken(info, token)) continue;
                // A numbered position counts only as numbered, never also as a plain position;
                // size is counted apart from both, so one token can add to a position count and to
                // size.
                if (info.positionNumber)
                    ++line.numberedPosition;
                else if (info.hasPosition)
                    ++line.position;
                if (info.hasSize) ++line.size;
            }
        }
        maxima.x = std::max(maxima.x, line.x);
        maxima.position = std::max(maxima.position, line.position);
        maxima.size = std::max(maxima.size, line.size);
        maxima.numberedPosition = std::max(maxima.numberedPosition, line.numberedPosition);
        maxima.star = std::max(maxima.star, line.star);
    }
}

} // namespace

SymbolMaxima CountSymbolMaxima(const PuzzleRecord& record) {
    SymbolMaxima maxima;
    // The record's height bounds the row table and its width the column table, clamped so that
    // out-of-range record sizes never index past the tables.
    CountTable(record.SolutionRowClues, std::clamp<int>(record.recordHeight, 0, kMaxHeight), maxima);
    CountTable(record.SolutionColumnClues, std::clamp<int>(record.recordWidth, 0, kMaxWidth), maxima);
    return maxima;
}

std::string SymbolsText(const SymbolMaxima& maxima) {
    std::string text;
    const auto add = [&](int count, const char* label) {
        if (count != 0) text += std::to_string(count) + label;
    };
    add(maxima.x, "X, ");
    add(maxima.position, "P, ");
    add(maxima.size, "S, ");
    add(maxima.numberedPosition, "PD, ");
    // The star label has a leading space and no comma: x 3 and star 2 give "3X, 2 *".
    add(maxima.star, " *");
    return text;
}

int BrowserStatus(const FileSummary& summary, const PuzzleRecord& record, const SymbolMaxima& maxima) {
    constexpr int kFreeSize = 20;
    const bool large = summary.width > kFreeSize || summary.height > kFreeSize;
    const bool beyondXAndStar = maxima.position + maxima.size + maxima.numberedPosition > 0;
    // Example: a 25 x 10 puzzle with symbols, one size symbol and record.closed false gets 8; at
    // 20 x 20 it keeps its run mark.
    if (summary.symbolCount != 0 && large && beyondXAndStar && !record.closed) return 8;
    return summary.runMark;
}

int StatusPicture(int kind, int status) {
    if (status == 8 || kind == 8) return 7;
    if (kind == 2) return status == 5 || status == 6 ? 6 : status == 4 ? 5 : 4;
    switch (status) {
    case 3:
        return 0;
    case 4:
        return 1;
    case 6:
    case 7:
        return 3;
    default:
        return 2;
    }
}

} // namespace tg
