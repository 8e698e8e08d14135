// Feeds arbitrary bytes to the .mk reader (see FormatFuzz.h).
#include "FormatFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return tg::fuzz::FuzzFormat(tg::PuzzleFormat::Mk, data, size);
}
