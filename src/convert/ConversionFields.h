#pragma once

#include "convert/ConversionRecord.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace tg {

// One field of the conversion record and its key in a profile file.
struct ConversionField {
    std::string_view key;
    std::int16_t ConversionRecord::*field;
};

// The fields in record order, which is also the line order of a profile file. The reader looks
// every key up here and the writer writes them in this order, so the two cannot drift apart.
inline constexpr std::array<ConversionField, kConversionFieldCount> kConversionFields = {{
    {"TotalDefined", &ConversionRecord::TotalDefined},
    {"Defined", &ConversionRecord::Defined},
    {"PrefixPlace", &ConversionRecord::PrefixPlace},
    {"PrefixSize", &ConversionRecord::PrefixSize},
    {"PrefixSize_single", &ConversionRecord::PrefixSize_single},
    {"PrefixSize_double", &ConversionRecord::PrefixSize_double},
    {"Groupdef", &ConversionRecord::Groupdef},
    {"TotalUndefined", &ConversionRecord::TotalUndefined},
    {"Groupundef", &ConversionRecord::Groupundef},
    {"DigitPlace", &ConversionRecord::DigitPlace},
    {"TotalLimit", &ConversionRecord::TotalLimit},
    {"SortMode", &ConversionRecord::SortMode},
    {"ReplaceMode", &ConversionRecord::ReplaceMode},
}};

} // namespace tg
