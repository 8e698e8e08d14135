// Feeds arbitrary bytes to the theme file reader. Besides crashes and sanitizer reports it checks
// that whatever the reader accepts is written and read back to the same text.

#include "model/ThemeRecord.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    tg::ThemeRecord theme;
    if (!tg::ParseThemeText(bytes, "/styles", theme)) return 0;
    const std::string first = tg::FormatThemeText(theme);
    tg::ThemeRecord again;
    const std::string second = tg::ParseThemeText(first, "/styles", again) ? tg::FormatThemeText(again) : "";
    if (first != second) {
        std::fprintf(stderr, "theme_file fuzz: a theme read does not read back the same\n");
        std::abort();
    }
    return 0;
}
