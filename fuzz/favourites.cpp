// Feeds arbitrary bytes to the favourite themes reader. Besides crashes and sanitizer reports it
// checks that a list read, written and read again is the same list.

#include "model/ThemeRules.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto names = tg::ParseFavourites(bytes);
    if (tg::ParseFavourites(tg::FormatFavourites(names)) != names) {
        std::fprintf(stderr, "favourites fuzz: a list read does not read back the same\n");
        std::abort();
    }
    return 0;
}
