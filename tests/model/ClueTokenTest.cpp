/*
 * Tests typed clue text, ClueToken values and the TokenInfo decoded from them. ParseToken builds a
 * token from flag bits plus bytes: the number in the low byte, and a range's first number or a
 * group's count in the byte above it (times 256). FormatToken turns a token back into text, and
 * DecodeToken fills TokenInfo with the kind and numbers. Every token the editor can produce is
 * checked to survive formatting and parsing unchanged.
 */
#include "model/ClueToken.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tg {
namespace {

struct ParseCase {
    std::string text;
    bool ok;
    // The token is compared only for cases that parse.
    ClueToken token;   // checked when ok
    // The text is shown with the group count, in FormatToken's default form.
    std::string shown; // FormatToken with the group count shown
};

// Short names that keep the position cases in the table readable.
constexpr ClueToken Less = PositionLessFlag;
constexpr ClueToken Num = PositionNumberFlag;

// Ranges store the first typed number in the upper byte, so "5.3" and "3.5" are different tokens
// that show the same. Group counts run from 1 to 15 and totals from 1 to 120.
const std::vector<ParseCase> kParseCases = {
    // plain numbers: rule 1 takes 1..119, the scan takes 120, nothing takes 0 or 121
    {"1", true, 1, "1"},
    {"119", true, 119, "119"},
    {"120", true, 120, "120"},
    {"007", true, 7, "7"},
    {"121", false, 0, ""},
    {"0", false, 0, ""},
    {"200", false, 0, ""},
    {"99999999999999999999", false, 0, ""},
    {"", false, 0, ""},
    // X in every spelling; the rest of the text does not matter
    {"X", true, TokenX, "X"},
    {"x", true, TokenX, "X"},
    {"X5", true, TokenX, "X"},
    {"x&3", true, TokenX, "X"},
    {"\xD0\xA5", true, TokenX, "X"}, // Cyrillic capital Ha, UTF-8
    {"\xD1\x85", true, TokenX, "X"}, // Cyrillic small ha, UTF-8
    {"\xD5", true, TokenX, "X"},     // capital Ha, code page 1251
    {"\xF5"
     "7",
     true, TokenX, "X"},        // small ha, code page 1251
    {"\xD5\x85", false, 0, ""}, // an Armenian letter in UTF-8, not Ha
    {"\xD0\xA6", false, 0, ""}, // Cyrillic Tse
    {"*", true, TokenStar, "*"},
    {"*5", true, TokenStar, "*"},
    // groups
    {"3&7", true, GroupFlag + 3 * 256 + 7, "3&7"},
    {"3&*7", true, GroupFlag + GroupIndefiniteFlag + 3 * 256 + 7, "3&*7"},
    {"15&120", true, GroupFlag + 15 * 256 + 120, "15&120"},
    {"1&1", true, GroupFlag + 256 + 1, "1&1"},
    {"0&7", false, 0, ""},
    {"3&0", false, 0, ""},
    {"16&7", false, 0, ""},
    {"3&121", false, 0, ""},
    {"3&*0", false, 0, ""},
    {"a&7", false, 0, ""},
    {"3&7x", false, 0, ""},
    {"3&", false, 0, ""},
    {"&7", false, 0, ""},
    {"3&**7", false, 0, ""},
    {"3&7&2", false, 0, ""},
    // ranges keep the typed order in the bytes and show the smaller number first
    {"5.3", true, RangeFlag + 5 * 256 + 3, "3.5"},
    {"3.5", true, RangeFlag + 3 * 256 + 5, "3.5"},
    {"4.4", true, RangeFlag + 4 * 256 + 4, "4.4"},
    {"1.120", true, RangeFlag + 1 * 256 + 120, "1.120"},
    {"3.121", true, 3, "3"}, // the out-of-range run is dropped, leaving a plain 3
    {"..", false, 0, ""},
    // at least / at most
    {"+4", true, AtLeastFlag + 4, "+4"},
    {"-4", true, AtMostFlag + 4, "-4"},
    {"+120", true, AtLeastFlag + 120, "+120"},
    {"+", false, 0, ""},
    {"-", false, 0, ""},
    {"+0", false, 0, ""},
    {"+121", false, 0, ""},
    {"-121", false, 0, ""},
    // size pairs
    {"+-", true, FirstPlusFlag + SecondMinusFlag, "+-"},
    {".+", true, SecondPlusFlag, ".+"},
    {"=.", true, FirstEqualFlag, "=."},
    {"==", true, FirstEqualFlag + SecondEqualFlag, "=="},
    {"=", false, 0, ""},
    // position symbols
    {"<", true, Less, "<"},
    {">", true, PositionGreaterFlag, ">"},
    {"%", true, PositionPercentFlag, "%"},
    {"<3", true, Less + Num + 3, "<3"},
    {"%12", true, PositionPercentFlag + Num + 12, "%12"},
    {"<3.5", true, Less + RangeFlag + 3 * 256 + 5, "<3.5"},
    {"<12.5", true, Less + RangeFlag + 12 * 256 + 5, "<5.12"},
    {"<+-", true, Less + FirstPlusFlag + SecondMinusFlag, "<+-"},
    {"%+-", true, PositionPercentFlag + FirstPlusFlag + SecondMinusFlag, "%+-"},
    {"<3+-", true, Less + Num + FirstPlusFlag + SecondMinusFlag + 3, "<3+-"},
    {"<3+.", true, Less + Num + FirstPlusFlag + 3, "<3+."},
    {"<100.120", true, Less + RangeFlag + 100 * 256 + 120, "<100.120"},
    {">+4", true, PositionGreaterFlag + AtLeastFlag + 4, ">+4"},
    {"<0", false, 0, ""},
    {"<200", false, 0, ""},
    // text that names no token at all
    {"abc", false, 0, ""},
    {"?", false, 0, ""},
};

TEST(ClueTokenTest, ParsesTypedTextAndShowsIt) {
    for (const auto& c : kParseCases) {
        SCOPED_TRACE("text \"" + c.text + "\"");
        ClueToken token = -99;
        // Failing cases stop after the return value check, so what ParseToken leaves in token on
        // failure is not tested.
        ASSERT_EQ(ParseToken(c.text, token), c.ok);
        if (!c.ok) continue;
        EXPECT_EQ(token, c.token);
        EXPECT_EQ(FormatToken(token), c.shown);
    }
}

TEST(ClueTokenTest, GridOmitsTheGroupCount) {
    // The second argument selects the grid form, which drops the group count with its "&".
    EXPECT_EQ(FormatToken(GroupFlag + GroupIndefiniteFlag + 3 * 256 + 7, true), "*7");
    EXPECT_EQ(FormatToken(GroupFlag + 3 * 256 + 7, true), "7");
    // only groups lose anything
    EXPECT_EQ(FormatToken(Less + Num + 3, true), "<3");
}

// Every token kind the editor can produce; a line pulled into the editor as text and committed
// again must give back the very same tokens.
std::vector<ClueToken> AllTypableTokens() {
    // Numbers, X, star, 15x120 definite and indefinite groups, and, for no position and each of
    // the three positions, size pairs, at-least and at-most values and ranges are all built here.
    std::vector<ClueToken> tokens;
    for (int n = 1; n <= 120; ++n)
        tokens.push_back(n);
    tokens.push_back(TokenX);
    tokens.push_back(TokenStar);
    for (int g = 1; g <= 15; ++g)
        for (int h = 1; h <= 120; ++h) {
            tokens.push_back(GroupFlag + g * 256 + h);
            tokens.push_back(GroupFlag + GroupIndefiniteFlag + g * 256 + h);
        }
    const ClueToken firsts[] = {0, FirstPlusFlag, FirstMinusFlag, FirstEqualFlag};
    const ClueToken seconds[] = {0, SecondPlusFlag, SecondMinusFlag, SecondEqualFlag};
    const ClueToken positions[] = {0, PositionLessFlag, PositionGreaterFlag, PositionPercentFlag};
    for (const ClueToken p : positions) {
        if (p != 0) {
            tokens.push_back(p);
            for (int n = 1; n <= 120; ++n)
                tokens.push_back(p + Num + n);
        }
        for (const ClueToken f : firsts)
            for (const ClueToken s : seconds) {
                if (f == 0 && s == 0) continue;
                tokens.push_back(p + f + s);
                // "<7.+" reads as the start of a range, so a numbered pair needs its first side
                if (p != 0 && f != 0) tokens.push_back(p + Num + f + s + 7);
            }
        for (int n = 1; n <= 120; ++n) {
            tokens.push_back(p + AtLeastFlag + n);
            tokens.push_back(p + AtMostFlag + n);
        }
        // Only a <= b is built, because FormatToken shows the smaller number first. "5.3" would
        // come back as "3.5", which parses to 3*256+5, a different token.
        for (int a = 1; a <= 120; ++a)
            for (int b = a; b <= 120; ++b)
                tokens.push_back(p + RangeFlag + a * 256 + b);
    }
    return tokens;
}

TEST(ClueTokenTest, EveryTypableTokenSurvivesFormatAndParse) {
    int failures = 0;
    for (const ClueToken t : AllTypableTokens()) {
        TokenInfo info;
        ASSERT_TRUE(DecodeToken(info, t)) << std::hex << t;
        // Decoding first and formatting from TokenInfo tests DecodeToken as well.
        const std::string text = FormatToken(info, false, false);
        ClueToken back = 0;
        if (!ParseToken(text, back) || back != t) {
            ADD_FAILURE() << std::hex << "token 0x" << t << " shown as \"" << text << "\" parses to 0x"
                          << back;
            // Stops after 11 failures so that one broken kind does not flood the output with
            // thousands of failures.
            if (++failures > 10) return;
        }
    }
}

struct FamilyCase {
    std::string text;
    bool definite, indefinite, relational, size, position;
};

// Every case is a symbol and not a number, with reserved 255. X, +4, ranges and definite groups
// are definite. Star, -4 and indefinite groups are indefinite. Position and size pair tokens are
// also relational.
TEST(ClueTokenTest, DecodesSymbolFamilies) {
    const std::vector<FamilyCase> cases = {
        {"X", true, false, false, false, false},    {"*", false, true, false, false, false},
        {"+4", true, false, false, false, false},   {"-4", false, true, false, false, false},
        {"3.5", true, false, false, false, false},  {"3&7", true, false, false, false, false},
        {"3&*7", false, true, false, false, false}, {"<3", true, false, true, false, true},
        {"+-", true, false, true, true, false},     {"%+-", true, false, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ClueToken t = 0;
        ASSERT_TRUE(ParseToken(c.text, t));
        TokenInfo info;
        ASSERT_TRUE(DecodeToken(info, t));
        EXPECT_TRUE(info.isSymbol);
        EXPECT_FALSE(info.isNumber);
        EXPECT_EQ(info.isDefinite, c.definite);
        EXPECT_EQ(info.isIndefinite, c.indefinite);
        EXPECT_EQ(info.isRelational, c.relational);
        EXPECT_EQ(info.hasSize, c.size);
        EXPECT_EQ(info.hasPosition, c.position);
        EXPECT_EQ(info.reserved, 255);
    }

    TokenInfo dot;
    ASSERT_TRUE(DecodeToken(dot, TokenDot)); // the game's placeholder
    EXPECT_TRUE(dot.isIndefinite);
    EXPECT_EQ(FormatToken(dot, false, false), ".");
}

TEST(ClueTokenTest, DecodesNumbersOfRangesGroupsAndSizePairs) {
    TokenInfo info;
    // number is the first typed value (5) and second the later one (3), not the smaller or larger.
    ASSERT_TRUE(DecodeToken(info, RangeFlag + 5 * 256 + 3)); // typed "5.3"
    EXPECT_EQ(info.second, 3);
    EXPECT_EQ(info.number, 5);

    ASSERT_TRUE(DecodeToken(info, GroupFlag + GroupIndefiniteFlag + 12 * 256 + 40));
    EXPECT_EQ(info.groupCount, 12);
    EXPECT_EQ(info.groupTotal, 40);
    EXPECT_TRUE(info.groupIndefinite);
    EXPECT_TRUE(info.isGroup);

    ASSERT_TRUE(DecodeToken(info, FirstMinusFlag + FirstPlusFlag + SecondEqualFlag));
    EXPECT_TRUE(info.firstMinus); // minus wins over plus on a damaged pair
    EXPECT_FALSE(info.firstPlus);
    EXPECT_TRUE(info.hasFirst);
    EXPECT_TRUE(info.secondEqual);

    // When both position flags are set, the decoded token reports greater only.
    ASSERT_TRUE(DecodeToken(info, PositionGreaterFlag + PositionLessFlag));
    EXPECT_TRUE(info.positionGreater); // greater is checked first
    EXPECT_FALSE(info.positionLess);
}

TEST(ClueTokenTest, RejectsTokensThatHoldNoMeaning) {
    // Bad tokens include non-positive values and end markers, a bare 124 with no flag, zero or
    // out-of-range numbers, groups lacking a count or total, "<0" and an unused high bit. Each
    // fails to decode and formats as empty text.
    const ClueToken invalid[] = {
        0,
        EndOfLine,
        EndOfLastLine,
        -5,
        124,                       // no flag at all
        AtLeastFlag,               // +0
        AtMostFlag + 200,          // -200
        RangeFlag + 5,             // 0.5
        RangeFlag + 3 * 256 + 121, // 3.121
        GroupFlag + 7,             // no count
        GroupFlag + 3 * 256,       // no total
        GroupFlag + GroupIndefiniteFlag + 7,
        PositionLessFlag + PositionNumberFlag, // "<0"
        0x40000000 + PositionLessFlag,         // a bit no token uses
    };
    for (const ClueToken t : invalid) {
        TokenInfo info;
        EXPECT_FALSE(DecodeToken(info, t)) << std::hex << t;
        EXPECT_EQ(FormatToken(t), "") << std::hex << t;
    }
}

// A token that is not positive makes DecodeToken return false before it writes to info, so code
// keeps its 77.
TEST(ClueTokenTest, NonPositiveTokenLeavesInfoUntouched) {
    TokenInfo info;
    info.code = 77;
    EXPECT_FALSE(DecodeToken(info, EndOfLine));
    EXPECT_EQ(info.code, 77);
}

} // namespace
} // namespace tg
