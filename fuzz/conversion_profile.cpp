// Feeds arbitrary bytes to the reader of conversion profiles (.tsc). Besides crashes and sanitizer
// reports it checks that every field it takes is a limit the conversion understands and that a
// profile written from a complete record reads back as the same record.

#include "convert/ConversionFields.h"
#include "convert/ConversionProfile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

void Require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "conversion_profile fuzz: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const tg::Result<tg::ConversionRecord> read = tg::ParseConversionProfile(bytes);
    if (!read) return 0;
    bool complete = true;
    for (const tg::ConversionField& field : tg::kConversionFields) {
        const int value = read.value().*field.field;
        Require(value >= -1 && value <= 7, "a field outside -1..7");
        complete = complete && value >= 0;
    }
    // A missing key (-1) is written as a number outside the range, which reads as 0.
    if (!complete) return 0;
    const tg::Result<tg::ConversionRecord> again =
        tg::ParseConversionProfile(tg::ConversionProfileText(read.value()));
    Require(again && again.value() == read.value(), "a written profile does not read back");
    return 0;
}
