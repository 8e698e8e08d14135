#pragma once

// The body every format reader's fuzz target shares. Besides crashes and sanitizer reports it
// checks that whatever the reader accepts is within the program's limits, and that a writable
// format writes it and reads back the same clues.

#include "formats/PuzzleFormats.h"
#include "model/ClueToken.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace tg::fuzz {

inline void Require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "format fuzz: %s\n", what);
        std::abort();
    }
}

inline int FuzzFormat(PuzzleFormat format, const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    (void)SniffFormat(bytes, "fuzz");
    static auto record = std::make_unique<PuzzleRecord>();
    if (!ParsePuzzle(format, bytes, *record)) return 0;
    Require(record->recordWidth >= 1 && record->recordWidth <= kMaxWidth,
            "a width outside the limits was read");
    Require(record->recordHeight >= 1 && record->recordHeight <= kMaxHeight,
            "a height outside the limits was read");
    if (!FormatInfo(format).writable) return 0;
    std::string text;
    if (!FormatPuzzle(format, *record, text)) return 0;
    static auto again = std::make_unique<PuzzleRecord>();
    Require(static_cast<bool>(ParsePuzzle(format, text, *again)), "a written puzzle cannot be read");
    Require(again->SolutionRowClues == record->SolutionRowClues, "the row clues changed on writing");
    Require(again->SolutionColumnClues == record->SolutionColumnClues, "the column clues changed on writing");
    return 0;
}

} // namespace tg::fuzz
