#pragma once

#include <string>
#include <string_view>

namespace tg {

// Puzzle files keep their comments in code page 1251 while the program works in UTF-8.
//
// Code page 1251 holds Cyrillic and Latin text but not every character a user can type. Such a
// character is written as a numeric reference "&#N;" (N the decimal code point), which the reader
// turns back, so nothing a user typed is lost in a save. An "&" that would otherwise be read back
// as the start of such a reference is itself written as "&#38;". References to characters that
// the code page can hold (other than "&") are never produced, and stay literal text when read.

// Converts UTF-8 text to code page 1251 with the rule above. Returns false, leaving `out`
// untouched, when `utf8` is not well-formed UTF-8.
bool Utf8ToCp1251(std::string_view utf8, std::string& out);

// Converts code page 1251 text to UTF-8 and resolves the numeric references described above. The
// one byte the code page leaves undefined (0x98) becomes U+0098, which Utf8ToCp1251 writes back
// as that byte, so every byte of a comment survives a round trip.
std::string Cp1251ToUtf8(std::string_view cp1251);

// True when code page 1251 has a byte for the code point.
bool Cp1251CanHold(char32_t c);

// True when `text` is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsWellFormedUtf8(std::string_view text);

} // namespace tg
