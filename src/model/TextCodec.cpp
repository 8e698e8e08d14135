#include "model/TextCodec.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>

#include <iconv.h>

namespace tg {
namespace {

constexpr char32_t kNoCharacter = 0xFFFFFFFF;
constexpr std::string_view kReplacement = "\xEF\xBF\xBD"; // U+FFFD
// The code page leaves byte 0x98 undefined, yet it turns up in comments (it is the second byte of a
// UTF-8 "И" read as code page 1251). It stands for the control character of the same number, as
// in Latin-1, so that opening and saving a file gives the byte back.
constexpr char kUndefinedByte = '\x98';
constexpr char32_t kUndefinedByteCharacter = 0x98;

// Owns one conversion descriptor; descriptors are not shared between threads.
class Converter {
  public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (valid()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts `in` and appends to `out`. Stops at the first byte that cannot be converted and
    // returns the number of input bytes consumed.
    std::size_t Convert(std::string_view in, std::string& out) {
        char* src = const_cast<char*>(in.data());
        std::size_t srcLeft = in.size();
        std::array<char, 1024> buffer;
        while (srcLeft > 0) {
            char* dst = buffer.data();
            std::size_t dstLeft = buffer.size();
            const std::size_t rc = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            out.append(buffer.data(), buffer.size() - dstLeft);
            if (rc == static_cast<std::size_t>(-1) && errno != E2BIG) break;
        }
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        return in.size() - srcLeft;
    }

  private:
    iconv_t cd_;
};

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes one well-formed UTF-8 sequence at `pos`; returns its length, 0 when malformed
// (overlong forms, surrogates and values past U+10FFFF included).
std::size_t DecodeUtf8(std::string_view s, std::size_t pos, char32_t& c) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char b0 = byte(pos);
    std::size_t length;
    char32_t min;
    if (b0 < 0x80) {
        c = b0;
        return 1;
    } else if ((b0 & 0xE0) == 0xC0) {
        length = 2, c = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3, c = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4, c = b0 & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (pos + length > s.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80) return 0;
        c = (c << 6) | (byte(pos + i) & 0x3F);
    }
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    return length;
}

// The code points of the 256 bytes, as the system's converter defines the code page, sorted for
// lookup. Built once.
const std::array<char32_t, 256>& SortedCodePage() {
    static const std::array<char32_t, 256> table = [] {
        std::array<char32_t, 256> t;
        t.fill(kNoCharacter);
        Converter toUtf8("UTF-8", "CP1251");
        if (toUtf8.valid()) {
            for (int b = 0; b < 256; ++b) {
                const char in = static_cast<char>(b);
                std::string out;
                if (toUtf8.Convert(std::string_view(&in, 1), out) == 1 && !out.empty()) {
                    char32_t c;
                    if (DecodeUtf8(out, 0, c) == out.size()) t[b] = c;
                }
            }
        }
        std::sort(t.begin(), t.end());
        return t;
    }();
    return table;
}

bool IsScalarValue(std::uint32_t v) {
    return v <= 0x10FFFF && (v < 0xD800 || v > 0xDFFF);
}

// A reference the reader resolves: "&#" + 1..7 digits + ";" naming "&" or a character the code
// page cannot hold. Writer and reader share this one test, which keeps the round trip exact.
std::size_t MatchReference(std::string_view s, std::size_t pos, char32_t& c) {
    if (s.compare(pos, 2, "&#") != 0) return 0;
    std::size_t i = pos + 2;
    std::uint32_t value = 0;
    std::size_t digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9' && digits < 8) {
        value = value * 10 + static_cast<std::uint32_t>(s[i] - '0');
        ++i, ++digits;
    }
    if (digits == 0 || digits > 7 || i >= s.size() || s[i] != ';') return 0;
    if (!IsScalarValue(value)) return 0;
    c = static_cast<char32_t>(value);
    if (c != U'&' && Cp1251CanHold(c)) return 0;
    return i + 1 - pos;
}

void AppendReference(std::string& out, char32_t c) {
    out += "&#";
    out += std::to_string(static_cast<std::uint32_t>(c));
    out += ';';
}

} // namespace

bool Cp1251CanHold(char32_t c) {
    const auto& table = SortedCodePage();
    return c == kUndefinedByteCharacter ||
           (c != kNoCharacter && std::binary_search(table.begin(), table.end(), c));
}

bool Utf8ToCp1251(std::string_view utf8, std::string& out) {
    for (std::size_t pos = 0; pos < utf8.size();) {
        char32_t c;
        const std::size_t length = DecodeUtf8(utf8, pos, c);
        if (length == 0) return false;
        pos += length;
    }

    Converter toCodePage("CP1251", "UTF-8");
    if (!toCodePage.valid()) return false;
    std::string result;
    result.reserve(utf8.size());
    std::size_t runStart = 0; // start of the pending run of characters the code page holds
    const auto flush = [&](std::size_t end) {
        const std::string_view run = utf8.substr(runStart, end - runStart);
        return toCodePage.Convert(run, result) == run.size();
    };
    for (std::size_t pos = 0; pos < utf8.size();) {
        char32_t c;
        const std::size_t length = DecodeUtf8(utf8, pos, c);
        char32_t referenced;
        const bool escapeAmpersand = c == U'&' && MatchReference(utf8, pos, referenced) != 0;
        if (escapeAmpersand || c == kUndefinedByteCharacter || !Cp1251CanHold(c)) {
            if (!flush(pos)) return false;
            if (c == kUndefinedByteCharacter)
                result += kUndefinedByte; // the converter has no byte for it
            else
                AppendReference(result, c);
            runStart = pos + length;
        }
        pos += length;
    }
    if (!flush(utf8.size())) return false;
    out = std::move(result);
    return true;
}

std::string Cp1251ToUtf8(std::string_view cp1251) {
    std::string plain;
    plain.reserve(cp1251.size() * 2);
    Converter toUtf8("UTF-8", "CP1251");
    std::size_t pos = 0;
    while (pos < cp1251.size()) {
        pos += toUtf8.valid() ? toUtf8.Convert(cp1251.substr(pos), plain) : 0;
        if (pos < cp1251.size()) {
            if (cp1251[pos] == kUndefinedByte)
                AppendUtf8(plain, kUndefinedByteCharacter);
            else
                plain += kReplacement;
            ++pos;
        }
    }

    std::string result;
    result.reserve(plain.size());
    for (std::size_t i = 0; i < plain.size();) {
        char32_t c;
        const std::size_t length = plain[i] == '&' ? MatchReference(plain, i, c) : 0;
        if (length != 0) {
            AppendUtf8(result, c);
            i += length;
        } else {
            result += plain[i++];
        }
    }
    return result;
}

bool IsWellFormedUtf8(std::string_view text) {
    char32_t c;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = DecodeUtf8(text, i, c);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

} // namespace tg
