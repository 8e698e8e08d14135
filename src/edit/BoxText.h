#pragma once

#include <cstddef>
#include <string_view>

namespace tg {

// The clue editor's box holds UTF-8 text, while the window counts caret and selection positions
// in characters. These convert between the two; the box never holds a character beyond the basic
// plane, so a character is one position of the window's text as well.

// Number of characters of `text`.
inline int CharCount(std::string_view text) {
    int n = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

// Byte offset of character `index` (clamped to the text).
inline std::size_t ByteOffset(std::string_view text, int index) {
    if (index <= 0) return 0;
    std::size_t i = 0;
    for (int n = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (n++ == index) return i;
    }
    return text.size();
}

} // namespace tg
