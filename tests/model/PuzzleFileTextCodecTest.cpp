/*
 * Checks the conversion between UTF-8 text and code page 1251 bytes for puzzle files, where
 * characters the code page lacks travel as decimal `&#N;` references. Each test encodes with
 * `Utf8ToCp1251`, decodes with `Cp1251ToUtf8` and expects the original text back. Another test
 * expects malformed input to leave the output untouched. A random test repeats the round trip over
 * texts built from characters that can form references.
 */
#include "model/TextCodec.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace tg {
namespace {

// One round-trip pair: the text as UTF-8 and the exact bytes the encoder must write for it.
struct CodecCase {
    std::string utf8;
    std::string cp1251;
};

// Each case is checked both ways: the encoder must give exactly the listed bytes, and decoding
// those bytes must give the original text back.
TEST(PuzzleFileTextCodec, WritesCodePageBytesAndReferencesForTheRest) {
    const CodecCase cases[] = {
        {"Привет, мир", "\xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0"},
        {"Ёж № €", "\xA8\xE6 \xB9 \x88"},
        {"😀", "&#128512;"},
        {"中 ≈ Ω", "&#20013; &#8776; &#937;"},
        {"a & b &c &#x; &#;", "a & b &c &#x; &#;"}, // an ampersand that starts no reference stays
        {"&#65; &#1040;", "&#65; &#1040;"},         // references to characters the code page holds stay text
        {"&#1234; &#38;", "&#38;#1234; &#38;#38;"}, // ones the reader would resolve are protected
        {"&#12345678;", "&#12345678;"},             // too many digits for a code point
        {"", ""},
    };
    for (const auto& c : cases) {
        // Starts non-empty, so the check below also proves the encoder replaces the output rather
        // than appending to it.
        std::string out = "?";
        ASSERT_TRUE(Utf8ToCp1251(c.utf8, out)) << c.utf8;
        EXPECT_EQ(c.cp1251, out) << c.utf8;
        EXPECT_EQ(c.utf8, Cp1251ToUtf8(out)) << c.utf8;
    }
}

// Decoding must also accept bytes this encoder would never write, such as a byte with no code page
// letter or a reference typed by hand.
TEST(PuzzleFileTextCodec, ReadsForeignBytes) {
    EXPECT_EQ("a\xC2\x98"
              "b",
              Cp1251ToUtf8("a\x98"
                           "b"))
        << "the one undefined byte stands for U+0098";
    EXPECT_EQ("Ӓ", Cp1251ToUtf8("&#1234;")) << "a file from elsewhere with a reference in it";
    // U+D800 (decimal 55296) is a surrogate, so the decoder leaves the reference as literal text.
    EXPECT_EQ("&#55296;", Cp1251ToUtf8("&#55296;")) << "a surrogate is no character";
    EXPECT_TRUE(Cp1251CanHold(U'Я'));
    EXPECT_FALSE(Cp1251CanHold(U'≈'));
}

TEST(PuzzleFileTextCodec, RefusesMalformedUtf8AndChangesNothing) {
    for (const std::string bad :
         {"\xC3\x28", "\xE2\x82", "\xF8\x88\x80\x80\x80", "\xC0\xAF", "\xED\xA0\x80"}) {
        // The sentinel must survive every failed conversion, so a caller's buffer is never left
        // half written.
        std::string out = "kept";
        // Valid text comes first, so a converter that wrote as it went would already have output
        // to leave behind.
        EXPECT_FALSE(Utf8ToCp1251("ok " + bad, out));
        EXPECT_EQ("kept", out);
    }
}

// Random strings mix `&`, `#`, digits, `x` and `;` with letters inside and outside the code page,
// to hit accidental references the encoder must protect.
TEST(PuzzleFileTextCodec, AnyTextComesBack) {
    const char32_t alphabet[] = {U'&', U'#', U'0', U'3', U'8', U';',  U'x',
                                 U'Ж', U'ё', U'€', U'≈', U'😀', U'\n', U'\x98'};
    // A fixed seed makes every run use the same 2000 texts.
    std::mt19937 rng(5);
    for (int i = 0; i < 2000; ++i) {
        std::u32string text;
        // Lengths run from 0 to 12 characters, so empty text is covered too.
        for (int n = std::uniform_int_distribution<int>(0, 12)(rng); n > 0; --n)
            text += alphabet[std::uniform_int_distribution<std::size_t>(0, std::size(alphabet) - 1)(rng)];
        std::string utf8;
        // The UTF-8 is built by hand from code points, one to four bytes by range; for example,
        // U+20AC falls below 0x10000 and takes the three-byte branch.
        for (char32_t c : text) {
            if (c < 0x80) {
                utf8 += static_cast<char>(c);
            } else if (c < 0x800) {
                utf8 += static_cast<char>(0xC0 | (c >> 6));
                utf8 += static_cast<char>(0x80 | (c & 0x3F));
            } else if (c < 0x10000) {
                utf8 += static_cast<char>(0xE0 | (c >> 12));
                utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                utf8 += static_cast<char>(0x80 | (c & 0x3F));
            } else {
                utf8 += static_cast<char>(0xF0 | (c >> 18));
                utf8 += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
                utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                utf8 += static_cast<char>(0x80 | (c & 0x3F));
            }
        }
        std::string cp1251;
        ASSERT_TRUE(Utf8ToCp1251(utf8, cp1251));
        ASSERT_EQ(utf8, Cp1251ToUtf8(cp1251));
    }
}

} // namespace
} // namespace tg
