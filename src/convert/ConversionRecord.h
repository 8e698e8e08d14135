#pragma once

#include <cstdint>

namespace tg {

// The per-line limits that steer a symbol conversion and a symbolic new game. Limit fields hold
// 0 (the kind is forbidden), 1..6 (at most that many in any one line) or 7 (any number); a field a
// profile file lacked holds -1, which is below every count and so forbids the kind as well. The
// field order is the order of a profile file.
struct ConversionRecord {
    std::int16_t TotalDefined = 0;      // X, position symbols without number, size symbols, G groups
    std::int16_t Defined = 0;           // X
    std::int16_t PrefixPlace = 0;       // position symbols < % > without number
    std::int16_t PrefixSize = 0;        // size symbols (+ - = pairs)
    std::int16_t PrefixSize_single = 0; // one-sided size symbols allowed (non-zero: yes)
    std::int16_t PrefixSize_double = 0; // two-sided size symbols allowed (non-zero: yes)
    std::int16_t Groupdef = 0;          // G groups
    std::int16_t TotalUndefined = 0;    // stars; 0 also turns star insertion and replacement off
    std::int16_t Groupundef = 0;        // *G groups
    std::int16_t DigitPlace = 0;        // numbered position symbols; 0 also forbids making a puzzle logical
    std::int16_t TotalLimit = 0;        // all symbols together
    std::int16_t SortMode = 0;          // candidate order: 0 large numbers first, 1 small first, 2 random
    std::int16_t ReplaceMode = 0;       // 0 random, 1 in turn

    bool operator==(const ConversionRecord&) const = default;
};

inline constexpr int kConversionFieldCount = 13;
inline constexpr std::int16_t kAnyNumber = 7; // a limit field's "no limit"

} // namespace tg
