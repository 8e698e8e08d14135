/*
 * Turns HTML character references in a text into UTF-8 and copies everything else byte for byte.
 * DecodeHtmlEntities finds each "&" with a ";" close enough behind it and asks Referenced for the
 * character of the body between them. On success it appends that character through AppendUtf8 and
 * skips past the ";"; a body that yields 0 leaves the "&" in the output, and the scan goes on with
 * the next byte.
 */
#include "formats/HtmlEntities.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace tg::formats {
namespace {

struct Entity {
    std::string_view name;
    char32_t code;
};

// Sorted by name for the binary search.
constexpr Entity kEntities[] = {
    {"AElig", 0xC6},    {"Aacute", 0xC1},  {"Agrave", 0xC0},  {"Auml", 0xC4},    {"Ccedil", 0xC7},
    {"Eacute", 0xC9},   {"Egrave", 0xC8},  {"Iacute", 0xCD},  {"Ntilde", 0xD1},  {"Oacute", 0xD3},
    {"Oslash", 0xD8},   {"Ouml", 0xD6},    {"Uacute", 0xDA},  {"Uuml", 0xDC},    {"aacute", 0xE1},
    {"acirc", 0xE2},    {"aelig", 0xE6},   {"agrave", 0xE0},  {"amp", '&'},      {"apos", '\''},
    {"aring", 0xE5},    {"atilde", 0xE3},  {"auml", 0xE4},    {"bdquo", 0x201E}, {"bull", 0x2022},
    {"ccedil", 0xE7},   {"cent", 0xA2},    {"copy", 0xA9},    {"deg", 0xB0},     {"eacute", 0xE9},
    {"ecirc", 0xEA},    {"egrave", 0xE8},  {"euml", 0xEB},    {"euro", 0x20AC},  {"gt", '>'},
    {"hellip", 0x2026}, {"iacute", 0xED},  {"icirc", 0xEE},   {"iexcl", 0xA1},   {"iquest", 0xBF},
    {"iuml", 0xEF},     {"laquo", 0xAB},   {"ldquo", 0x201C}, {"lsquo", 0x2018}, {"lt", '<'},
    {"mdash", 0x2014},  {"middot", 0xB7},  {"nbsp", 0xA0},    {"ndash", 0x2013}, {"ntilde", 0xF1},
    {"oacute", 0xF3},   {"ocirc", 0xF4},   {"ograve", 0xF2},  {"oslash", 0xF8},  {"ouml", 0xF6},
    {"para", 0xB6},     {"pound", 0xA3},   {"quot", '"'},     {"raquo", 0xBB},   {"rdquo", 0x201D},
    {"reg", 0xAE},      {"rsquo", 0x2019}, {"sect", 0xA7},    {"szlig", 0xDF},   {"times", 0xD7},
    {"trade", 0x2122},  {"uacute", 0xFA},  {"ucirc", 0xFB},   {"ugrave", 0xF9},  {"uuml", 0xFC},
    {"yen", 0xA5},
};

// Encodes a code point in one to four bytes by its size; Referenced hands it only codes up to
// 0x10FFFF without surrogates. Example: 0xE9 is below 0x800, giving 0xC0 | 3 = 0xC3 and 0x80 |
// 0x29 = 0xA9.
void AppendUtf8(char32_t code, std::string& out) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The character of a reference's body (between "&" and ";"), or 0.
char32_t Referenced(std::string_view body) {
    if (body.size() >= 2 && body[0] == '#') {
        const bool hex = body[1] == 'x' || body[1] == 'X';
        const std::string_view digits = body.substr(hex ? 2 : 1);
        // At most 8 digits keeps the value inside 32 bits (99999999 in decimal, 0xFFFFFFFF in
        // hex); a larger code is then refused by the range check.
        if (digits.empty() || digits.size() > 8) return 0;
        std::uint32_t code = 0;
        for (const char c : digits) {
            int digit = c >= '0' && c <= '9' ? c - '0' : -1;
            if (hex && digit < 0 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
            if (hex && digit < 0 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
            if (digit < 0) return 0;
            code = code * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit);
        }
        // No control characters but the line breaks, no surrogates, nothing past Unicode.
        const bool usable = (code >= 0x20 || code == '\t' || code == '\n') && code != 0x7F &&
                            !(code >= 0xD800 && code <= 0xDFFF) && code <= 0x10FFFF;
        // 0 is also the answer for no character, so "&#0;" or "&#13;" stays as written.
        return usable ? code : 0;
    }
    // The search needs kEntities in std::string_view order, which compares bytes, so capitals come
    // before small letters ("Uuml" before "aacute"); an entry out of that order may no longer be
    // found.
    const auto* found =
        std::lower_bound(std::begin(kEntities), std::end(kEntities), body,
                         [](const Entity& e, std::string_view name) { return e.name < name; });
    // Names match exactly, case included: "&AMP;" is not decoded.
    return found != std::end(kEntities) && found->name == body ? found->code : 0;
}

} // namespace

std::string DecodeHtmlEntities(std::string_view text) {
    std::string out;
    // Every decoded reference is at least four bytes long ("&lt;") and becomes at most four, so
    // the output is never longer than the input and this one reservation suffices.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            const std::size_t end = text.find(';', i + 1);
            // The body may be at most 11 characters; a ";" farther on leaves the "&" as plain
            // text. Example: "&#x10FFFF;" has its ";" 9 past the "&".
            if (end != std::string_view::npos && end - i <= 12)
                if (const char32_t code = Referenced(text.substr(i + 1, end - i - 1))) {
                    AppendUtf8(code, out);
                    // With i at the ";", the loop's ++i resumes after it.
                    i = end;
                    continue;
                }
        }
        out += text[i];
    }
    return out;
}

} // namespace tg::formats
