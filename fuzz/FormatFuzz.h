#pragma once

// The body every format reader's fuzz target shares. Besides crashes and sanitizer reports it
// checks that whatever the reader accepts is within the program's limits, and that a writable
// format writes it and reads back the same puzzle: the size, every clue line up to its end, the
// picture where the format has a place for it, the comment and the saved game.

#include "formats/PlainPuzzle.h"
#include "formats/PuzzleFormats.h"
#include "model/ClueToken.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tg::fuzz {

inline void Require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "format fuzz: %s\n", what);
        std::abort();
    }
}

// Whether a format writes the solution picture; the others leave it out and keep the clues.
inline bool KeepsPicture(PuzzleFormat format) {
    return format == PuzzleFormat::Xml || format == PuzzleFormat::Non || format == PuzzleFormat::Pbm;
}

// The tables are fixed blocks whose slots past a line's end mean nothing: clues worked out from a
// picture end their lines with -1 and -2, a reader that fills a zeroed table leaves 0 there. Only
// the lines of the puzzle's size, each up to its end, are the clues.
inline bool SameClues(const ClueTable& a, const ClueTable& b, int lines) {
    for (int i = 0; i < lines; ++i) {
        const ClueLine& x = a[static_cast<std::size_t>(i)];
        const ClueLine& y = b[static_cast<std::size_t>(i)];
        for (std::size_t k = 0; k < x.size(); ++k) {
            if (IsLineEnd(x[k]) || IsLineEnd(y[k])) {
                if (IsLineEnd(x[k]) != IsLineEnd(y[k])) return false;
                break;
            }
            if (x[k] != y[k]) return false;
        }
    }
    return true;
}

inline bool SamePicture(const PuzzleRecord& a, const PuzzleRecord& b) {
    for (int r = 0; r < a.recordHeight; ++r)
        for (int c = 0; c < a.recordWidth; ++c) {
            const auto cell = static_cast<std::size_t>(CellIndex(r, c));
            if ((a.SolutionPicture[cell] != 0) != (b.SolutionPicture[cell] != 0)) return false;
        }
    return true;
}

inline bool BlankPicture(const PuzzleRecord& record) {
    for (int r = 0; r < record.recordHeight; ++r)
        for (int c = 0; c < record.recordWidth; ++c)
            if (record.SolutionPicture[static_cast<std::size_t>(CellIndex(r, c))] != 0) return false;
    return true;
}

// The comment as a format gives it back. XML keeps the properties and the free text in elements
// whose text, when it is nothing but white space, is layout rather than content, so such a part
// reads back as absent. Every other format keeps the comment as it stands.
inline std::optional<std::string> KeptComment(PuzzleFormat format,
                                              const std::optional<std::string>& comment) {
    if (format != PuzzleFormat::Xml) return comment;
    const auto blank = [](const std::string& text) {
        return std::all_of(text.begin(), text.end(),
                           [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
    };
    formats::CommentParts parts =
        formats::SplitComment(comment, {.title = true, .author = true, .copyright = true});
    for (std::string* field : {&parts.title, &parts.author, &parts.copyright})
        if (blank(*field)) field->clear();
    if (std::all_of(parts.text.begin(), parts.text.end(), blank)) parts.text.clear();
    return formats::JoinComment(parts);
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
    Require(again->recordWidth == record->recordWidth && again->recordHeight == record->recordHeight,
            "the size changed on writing");
    Require(SameClues(again->SolutionRowClues, record->SolutionRowClues, record->recordHeight),
            "the row clues changed on writing");
    Require(SameClues(again->SolutionColumnClues, record->SolutionColumnClues, record->recordWidth),
            "the column clues changed on writing");
    if (KeepsPicture(format) && record->hasPicture) {
        // Beside clues an all-empty goal reads as no goal; the empty clues still say it all.
        Require(again->hasPicture || BlankPicture(*record), "the picture was lost on writing");
        Require(!again->hasPicture || SamePicture(*again, *record), "the picture changed on writing");
    }
    // A writer refuses a comment or a saved game its format has no place for, so whatever was
    // written holds them.
    Require(again->comment == KeptComment(format, record->comment), "the comment changed on writing");
    Require(again->type == record->type && again->gameText == record->gameText,
            "the saved game changed on writing");
    return 0;
}

} // namespace tg::fuzz
