// Feeds arbitrary bytes to the .nin reader (see FormatFuzz.h).
#include "FormatFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return tg::fuzz::FuzzFormat(tg::PuzzleFormat::Nin, data, size);
}
