#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tg {

// One clue entry: 1..120 a block length, 121 "X", 122 ".", 123 "*", larger values a composite
// symbol built from the flag bits below; 0, -1 and -2 end a line's list.
using ClueToken = std::int32_t;

inline constexpr ClueToken EndOfLine = -1;
inline constexpr ClueToken EndOfLastLine = -2;
inline constexpr ClueToken MaxBlockLength = 120;
inline constexpr ClueToken TokenX = 121;
inline constexpr ClueToken TokenDot = 122;
inline constexpr ClueToken TokenStar = 123;
// A group g&h counts at most this many blocks: g has four bits of the second byte.
inline constexpr int MaxGroupCount = 15;

inline constexpr ClueToken GroupIndefiniteFlag = 0x1000;
inline constexpr ClueToken SecondMinusFlag = 0x10000;
inline constexpr ClueToken SecondPlusFlag = 0x20000;
inline constexpr ClueToken SecondEqualFlag = 0x40000;
inline constexpr ClueToken FirstMinusFlag = 0x80000;
inline constexpr ClueToken FirstPlusFlag = 0x100000;
inline constexpr ClueToken FirstEqualFlag = 0x200000;
inline constexpr ClueToken PositionGreaterFlag = 0x400000;
inline constexpr ClueToken PositionLessFlag = 0x800000;
inline constexpr ClueToken PositionPercentFlag = 0x1000000;
inline constexpr ClueToken AtLeastFlag = 0x2000000;
inline constexpr ClueToken AtMostFlag = 0x4000000;
inline constexpr ClueToken RangeFlag = 0x8000000;
inline constexpr ClueToken PositionNumberFlag = 0x10000000;
inline constexpr ClueToken GroupFlag = 0x20000000;

inline constexpr ClueToken SizeFlags =
    SecondMinusFlag | SecondPlusFlag | SecondEqualFlag | FirstMinusFlag | FirstPlusFlag | FirstEqualFlag;
inline constexpr ClueToken PositionFlags = PositionGreaterFlag | PositionLessFlag | PositionPercentFlag;

// True for the values that end a clue line's list.
constexpr bool IsLineEnd(ClueToken t) {
    return t == 0 || t == EndOfLine || t == EndOfLastLine;
}

// The decoded attributes of a token. The field order is fixed: the solver's per-block symbol
// object starts with this record.
struct TokenInfo {
    std::int32_t code = 0;
    std::int32_t second = 0;
    std::int32_t number = 0;
    std::uint8_t groupCount = 0;
    std::uint8_t groupTotal = 0;
    bool groupIndefinite = false;
    std::uint8_t reserved = 0;
    bool isNumber = false;
    bool isSymbol = false;
    bool isDefinite = false;
    bool isIndefinite = false;
    bool isAtLeast = false;
    bool isAtMost = false;
    bool isRange = false;
    bool isRelational = false;
    bool hasSize = false;
    bool hasPosition = false;
    bool isGroup = false;
    bool firstEqual = false;
    bool firstPlus = false;
    bool firstMinus = false;
    bool hasFirst = false;
    bool secondEqual = false;
    bool secondPlus = false;
    bool secondMinus = false;
    bool hasSecond = false;
    bool positionPercent = false;
    bool positionLess = false;
    bool positionGreater = false;
    bool positionNumber = false;
};

// Reads one token as the user typed it (UTF-8; a lone code page 1251 byte for the Cyrillic Ha is
// accepted too). Returns false when the text gives no valid token; `token` is then unspecified.
bool ParseToken(std::string_view text, ClueToken& token);

// Why `token` is no value the clue notation can give, or an empty text when it is one: a number
// 1..120, X, ".", "*" or a symbol as ParseToken builds it. This is the one test of a token: typing
// builds nothing it refuses, decoding takes nothing it refuses, and a puzzle file holding such a
// value is refused, because the grid and the solver cannot make sense of it (a group of 200
// blocks, a total past the line, bits no symbol uses).
std::string_view TokenFault(ClueToken token);

// Fills `info` from `token`; false for tokens that are not valid (TokenFault names them).
bool DecodeToken(TokenInfo& info, ClueToken token);

// The display text of a decoded token.
std::string FormatToken(const TokenInfo& info, bool positionVariant, bool omitGroupCount);

// Convenience: decode and format; an invalid token gives an empty text.
std::string FormatToken(ClueToken token, bool omitGroupCount = false);

} // namespace tg
