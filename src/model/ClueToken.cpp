#include "model/ClueToken.h"

namespace tg {

namespace {

constexpr ClueToken NumberByteMask = 0xFF;
constexpr ClueToken SecondByteMask = 0xFF00;
// Every bit a token may carry; anything above GroupFlag has no meaning and marks a damaged value.
constexpr ClueToken KnownBits = 0x3FFFFFFF;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads the digit run starting at `pos` and leaves `pos` behind it. Long runs saturate instead of
// overflowing; every caller only cares whether the value is inside 1..120.
int ReadDigits(std::string_view text, std::size_t& pos) {
    int value = 0;
    while (pos < text.size() && IsDigit(text[pos])) {
        if (value < 100000) value = value * 10 + (text[pos] - '0');
        ++pos;
    }
    return value;
}

// The whole text as a decimal number, or -1 when it holds anything but digits (or nothing).
int WholeNumber(std::string_view text) {
    if (text.empty()) return -1;
    std::size_t pos = 0;
    const int value = ReadDigits(text, pos);
    return pos == text.size() ? value : -1;
}

bool IsCyrillicHa(std::string_view text) {
    const auto byte = [&](std::size_t i) {
        return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u;
    };
    // UTF-8: U+0425 is D0 A5, U+0445 is D1 85.
    if ((byte(0) == 0xD0 && byte(1) == 0xA5) || (byte(0) == 0xD1 && byte(1) == 0x85)) return true;
    // Code page 1251 writes Ha as the single byte D5 or F5. F5 never starts valid UTF-8; D5 does
    // (Armenian letters), so it counts as Ha only when no continuation byte follows.
    if (byte(0) == 0xF5) return true;
    return byte(0) == 0xD5 && (byte(1) & 0xC0) != 0x80;
}

bool IsSizeChar(char c) {
    return c == '+' || c == '-' || c == '=' || c == '.';
}

ClueToken FirstSizeFlag(char c) {
    switch (c) {
    case '+':
        return FirstPlusFlag;
    case '-':
        return FirstMinusFlag;
    case '=':
        return FirstEqualFlag;
    default:
        return 0;
    }
}

ClueToken SecondSizeFlag(char c) {
    switch (c) {
    case '+':
        return SecondPlusFlag;
    case '-':
        return SecondMinusFlag;
    case '=':
        return SecondEqualFlag;
    default:
        return 0;
    }
}

bool ParseGroup(std::string_view text, std::size_t amp, ClueToken& token) {
    std::string_view countText = text.substr(0, amp);
    std::string_view totalText = text.substr(amp + 1);
    const bool indefinite = !totalText.empty() && totalText.front() == '*';
    if (indefinite) totalText.remove_prefix(1);
    // g shares its byte with GroupIndefiniteFlag and h has one byte of its own, so anything
    // beyond these ranges (or not a number at all) cannot be held and is refused.
    const int count = WholeNumber(countText);
    const int total = WholeNumber(totalText);
    if (count < 1 || count > MaxGroupCount || total < 1 || total > MaxBlockLength) return false;
    token = GroupFlag + count * 256 + total + (indefinite ? GroupIndefiniteFlag : 0);
    return TokenFault(token).empty();
}

ClueToken WithNumberByte(ClueToken token, int n) {
    return (token & ~NumberByteMask) | n;
}

bool ScanToken(std::string_view text, ClueToken& token) {
    token = 0;
    std::size_t i = 0;
    const std::size_t size = text.size();
    while (i < size) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        if (IsDigit(text[i])) {
            const int n = ReadDigits(text, i);
            if (n >= 1 && n <= MaxBlockLength) {
                const ClueToken old = token & NumberByteMask;
                if (old == 0) {
                    token = WithNumberByte(token, n);
                } else {
                    token = (token & ~(NumberByteMask | SecondByteMask)) | (old << 8) | n | RangeFlag;
                }
            }
            if (i >= size) break;
        }
        const char c = text[i];
        if (c == '<' || c == '>' || c == '%') {
            token |= c == '<' ? PositionLessFlag : c == '>' ? PositionGreaterFlag : PositionPercentFlag;
            // "<3" numbers the position, "<3.5" is a position followed by a range. The whole digit
            // run is looked past, so "<100.120" stays a range and "<3+." keeps its number.
            if (i + 1 < size && IsDigit(text[i + 1])) {
                std::size_t end = i + 1;
                while (end < size && IsDigit(text[end]))
                    ++end;
                if (end >= size || text[end] != '.') token |= PositionNumberFlag;
            }
            ++i;
        } else if (i + 1 < size && IsSizeChar(c) && IsSizeChar(text[i + 1]) &&
                   !(c == '.' && text[i + 1] == '.')) {
            token |= FirstSizeFlag(c) | SecondSizeFlag(text[i + 1]);
            i += 2;
        } else if (c == '-' || c == '+') {
            token |= c == '-' ? AtMostFlag : AtLeastFlag;
            ++i;
            if (i < size && IsDigit(text[i])) {
                const int n = ReadDigits(text, i);
                if (n < 1 || n > MaxBlockLength) return false;
                token = WithNumberByte(token, n);
            }
            break;
        } else {
            ++i;
        }
    }
    return TokenFault(token).empty();
}

void AppendSizeChar(std::string& text, bool equal, bool plus, bool minus) {
    text += equal ? '=' : plus ? '+' : minus ? '-' : '.';
}

} // namespace

bool ParseToken(std::string_view text, ClueToken& token) {
    if (text.empty()) return false;
    if (IsDigit(text.front())) {
        const int n = WholeNumber(text);
        if (n >= 1 && n <= 119) {
            token = n;
            return true;
        }
    }
    if (text.front() == 'X' || text.front() == 'x' || IsCyrillicHa(text)) {
        token = TokenX;
        return true;
    }
    if (text.front() == '*') {
        token = TokenStar;
        return true;
    }
    if (const auto amp = text.find('&'); amp != std::string_view::npos) return ParseGroup(text, amp, token);
    return ScanToken(text, token);
}

std::string_view TokenFault(ClueToken t) {
    if (t <= 0) return "not a clue value";
    if (t <= TokenStar) return {};
    if ((t & ~KnownBits) != 0) return "bits no symbol uses";
    const int numberByte = t & NumberByteMask;
    const int secondByte = (t & SecondByteMask) >> 8;

    if ((t & GroupFlag) != 0) {
        // A group is its count, its total and "*" alone; the parser never adds anything to it.
        if ((t & ~(GroupFlag | SecondByteMask | NumberByteMask)) != 0)
            return "a group mixed with other symbols";
        const int count = secondByte & ~(GroupIndefiniteFlag >> 8);
        if (count == 0) return "a group of no blocks";
        if (count > MaxGroupCount) return "a group of more than 15 blocks";
        if (numberByte == 0 || numberByte > MaxBlockLength) return "a group total outside 1..120";
        return {};
    }

    // Every number the parser stores is a typed length 1..120, and the second byte only ever holds
    // the first number of a range.
    if (numberByte > MaxBlockLength || secondByte > MaxBlockLength) return "a number over 120";
    if ((t & RangeFlag) != 0 && (secondByte == 0 || numberByte == 0)) return "a range without two numbers";
    if ((t & RangeFlag) == 0 && secondByte != 0) return "a second number without a range";
    if ((t & PositionNumberFlag) != 0 && (t & PositionFlags) == 0)
        return "a position number without a position symbol";
    // "<0" or a lost byte: a numbered position needs a length to stand for.
    if ((t & PositionNumberFlag) != 0 && numberByte == 0) return "a numbered position without its number";
    if ((t & AtLeastFlag) != 0 && (t & AtMostFlag) != 0) return "both at least and at most";
    // Typed after a size pair ("+-+"), a bare "+" or "-" is kept but says nothing; alone it needs N.
    if ((t & SizeFlags) == 0 && (t & (AtLeastFlag | AtMostFlag)) != 0 && numberByte == 0)
        return "+ or - without its number";
    return {};
}

bool DecodeToken(TokenInfo& info, ClueToken t) {
    if (t <= 0) return false;
    info = TokenInfo{};
    info.code = t;
    info.reserved = 255;
    if (!TokenFault(t).empty()) return false;
    if (t <= MaxBlockLength) {
        info.isNumber = true;
        return true;
    }
    if (t == TokenX) {
        info.isDefinite = info.isSymbol = true;
        return true;
    }
    if (t == TokenDot || t == TokenStar) {
        info.isIndefinite = info.isSymbol = true;
        return true;
    }

    const int numberByte = t & NumberByteMask;
    const int secondByte = (t & SecondByteMask) >> 8;

    if ((t & PositionFlags) != 0) {
        info.hasPosition = info.isRelational = info.isDefinite = info.isSymbol = true;
        if (t & PositionGreaterFlag)
            info.positionGreater = true;
        else if (t & PositionLessFlag)
            info.positionLess = true;
        else
            info.positionPercent = true;
        info.positionNumber = (t & PositionNumberFlag) != 0;
    }

    if ((t & SizeFlags) != 0) {
        info.hasSize = info.isRelational = info.isDefinite = info.isSymbol = true;
        if (t & FirstMinusFlag)
            info.firstMinus = true;
        else if (t & FirstPlusFlag)
            info.firstPlus = true;
        else if (t & FirstEqualFlag)
            info.firstEqual = true;
        info.hasFirst = info.firstMinus || info.firstPlus || info.firstEqual;
        if (t & SecondMinusFlag)
            info.secondMinus = true;
        else if (t & SecondPlusFlag)
            info.secondPlus = true;
        else if (t & SecondEqualFlag)
            info.secondEqual = true;
        info.hasSecond = info.secondMinus || info.secondPlus || info.secondEqual;
        // The number of "<3+-" is the block's length; without it here the shown text would be
        // "<0+-" and editing the line would lose the 3.
        if (info.positionNumber) info.number = numberByte;
        return true;
    }

    if (t & AtLeastFlag) {
        info.isAtLeast = info.isDefinite = info.isSymbol = true;
        info.number = numberByte;
        return true;
    }
    if (t & AtMostFlag) {
        info.isAtMost = info.isIndefinite = info.isSymbol = true;
        info.number = numberByte;
        return true;
    }
    if (t & RangeFlag) {
        info.isRange = info.isDefinite = info.isSymbol = true;
        info.number = numberByte > secondByte ? numberByte : secondByte;
        info.second = numberByte > secondByte ? secondByte : numberByte;
        return true;
    }
    if (t & GroupFlag) {
        info.groupIndefinite = (t & GroupIndefiniteFlag) != 0;
        if (info.groupIndefinite)
            info.isIndefinite = true;
        else
            info.isDefinite = true;
        info.groupCount = static_cast<std::uint8_t>(secondByte & ~(GroupIndefiniteFlag >> 8));
        info.groupTotal = static_cast<std::uint8_t>(numberByte);
        info.isSymbol = info.isGroup = true;
        return true;
    }
    // A position symbol alone, with or without its number.
    info.number = numberByte;
    info.second = secondByte;
    return true;
}

std::string FormatToken(const TokenInfo& info, [[maybe_unused]] bool positionVariant, bool omitGroupCount) {
    if (info.code <= MaxBlockLength) return std::to_string(info.code);
    if (info.code == TokenX) return "X";
    if (info.code == TokenDot) return ".";
    if (info.code == TokenStar) return "*";

    std::string text;
    if (info.hasPosition) {
        if (info.positionPercent) text += '%';
        if (info.positionLess) text += '<';
        if (info.positionGreater) text += '>';
        if (info.positionNumber) text += std::to_string(info.number);
    }
    if (info.hasSize) {
        AppendSizeChar(text, info.firstEqual, info.firstPlus, info.firstMinus);
        AppendSizeChar(text, info.secondEqual, info.secondPlus, info.secondMinus);
    } else if (info.isAtLeast) {
        text += '+' + std::to_string(info.number);
    } else if (info.isAtMost) {
        text += '-' + std::to_string(info.number);
    } else if (info.isRange) {
        text += std::to_string(info.second) + '.' + std::to_string(info.number);
    } else if (info.isGroup) {
        text = omitGroupCount ? std::string() : std::to_string(info.groupCount) + '&';
        if (info.groupIndefinite) text += '*';
        text += std::to_string(info.groupTotal);
    }
    return text;
}

std::string FormatToken(ClueToken token, bool omitGroupCount) {
    TokenInfo info;
    if (!DecodeToken(info, token)) return {};
    return FormatToken(info, false, omitGroupCount);
}

} // namespace tg
