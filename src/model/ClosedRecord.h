#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tg {

struct PuzzleDocument;

// The certificate of an "exclusive" symbolic puzzle: size, symbol count and check values over the
// clue tables, with its own text form that is written back to the file unchanged.
struct ClosedRecord {
    std::int16_t width = 0;
    std::int16_t height = 0;
    std::int16_t symbolCount = 0;
    std::array<std::uint32_t, 7> checks{};
    std::string text; // the scrambled digit string as read or made
};

// Makes the certificate of the document's current clues (the program itself never attaches one
// to a puzzle; this serves tools and tests).
ClosedRecord MakeClosedRecord(const PuzzleDocument& doc);

// Decodes a certificate's text; nothing when the text is not a well-formed certificate.
std::optional<ClosedRecord> ReadClosedRecord(std::string_view text);

// True when the certificate matches the document's size, symbol count and clue tables.
bool ClosedRecordMatches(const ClosedRecord& closed, const PuzzleDocument& doc);

} // namespace tg
