// What a puzzle file may hold that the program cannot take as it stands: clue values no typing
// gives are refused, and whatever is opened but would not be saved back as it was is noted.

#include "PuzzleFileFixture.h"

#include "model/MessageNumbers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tg::test {
namespace {

const std::string kMagic = "KW tesel data file. ver.3  ";

// A 2 x 1 puzzle whose row line (line 5) and second column line (line 8) are given.
std::string TwoByOne(const std::string& row, const std::string& column = "1") {
    return FileText(
        {kMagic, "[SIZE HORIZONTAL]=2", "[SIZE VERTICAL]=1", "[DIGIT MONO]", row, " ", "1", column});
}

struct DamagedTokenCase {
    const char* name;
    ClueToken value;
    const char* reason; // a piece of what the refusal says
};

// Values the clue notation never gives, as a damaged file or another program might store them.
TEST(PuzzleFileTokens, ValuesNoTypingGivesAreRefusedNamingTheLine) {
    const DamagedTokenCase cases[] = {
        {"group of 32 blocks", GroupFlag + 32 * 256 + 40, "more than 15 blocks"},
        {"group of 239 blocks", GroupFlag + 0xEF * 256 + 120, "more than 15 blocks"},
        {"group totalling 121", GroupFlag + 3 * 256 + 121, "total outside 1..120"},
        {"group totalling 255", GroupFlag + GroupIndefiniteFlag + 3 * 256 + 255, "total outside 1..120"},
        {"group without a total", GroupFlag + 3 * 256, "total outside 1..120"},
        {"group without blocks", GroupFlag + GroupIndefiniteFlag + 7, "no blocks"},
        {"group with a position", GroupFlag + PositionLessFlag + 3 * 256 + 7, "mixed with other symbols"},
        {"group with at least", GroupFlag + AtLeastFlag + 3 * 256 + 7, "mixed with other symbols"},
        {"plain value 124", 124, "number over 120"},
        {"position with 200", PositionLessFlag + 200, "number over 120"},
        {"at least 200", AtLeastFlag + 200, "number over 120"},
        {"range 200.3", RangeFlag + 200 * 256 + 3, "number over 120"},
        {"range 3.0", RangeFlag + 3 * 256, "range without two numbers"},
        {"range 0.5", RangeFlag + 5, "range without two numbers"},
        {"second number alone", PositionLessFlag + 3 * 256 + 5, "second number without a range"},
        {"position number alone", PositionNumberFlag + 3, "without a position symbol"},
        {"numbered position without number", PositionLessFlag + PositionNumberFlag, "without its number"},
        {"at least and at most", AtLeastFlag + AtMostFlag + 4, "both at least and at most"},
        {"+ without N", AtLeastFlag, "without its number"},
        {"- without N beside a position", PositionGreaterFlag + AtMostFlag, "without its number"},
        {"bit 30", 0x40000000 + 5, "bits no symbol uses"},
        {"negative value", -5, "not a clue value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TokenInfo info;
        EXPECT_FALSE(DecodeToken(info, c.value)) << "nothing downstream may take it either";
        for (const bool inColumn : {false, true}) {
            const std::string value = std::to_string(c.value);
            auto record = NewRecord();
            record->recordWidth = 77;
            const Result<> read =
                ParsePuzzleText(inColumn ? TwoByOne("1", "1,2," + value) : TwoByOne("1,2," + value), *record);
            ASSERT_FALSE(read);
            EXPECT_EQ(msg::kUnreadableFile, read.error().message);
            EXPECT_EQ(inColumn ? 8 : 5, read.error().line);
            EXPECT_NE(std::string::npos, read.error().reason.find("clue 3 (" + value + ")"))
                << read.error().reason;
            EXPECT_NE(std::string::npos, read.error().reason.find(c.reason)) << read.error().reason;
            EXPECT_EQ(77, record->recordWidth) << "a refused file leaves the record alone";
        }
    }
}

// The largest and smallest of every kind the notation gives read back as they were written, and
// are typed the same way.
TEST(PuzzleFileTokens, ExtremesOfEveryKindAreRead) {
    const char* const typed[] = {"1",       "120",          "X",       "*",      "1&1",  "15&120",
                                 "15&*120", "1&*1",         "+1",      "+120",   "-1",   "-120",
                                 "1.120",   "120.1",        "120.120", "<120",   "%1",   ">120+-",
                                 "<>%",     "+.-.=..+.-.=", "+-+",     "<3.5+7", "<3x5", "<120.1-120"};
    std::vector<ClueToken> tokens;
    std::string row;
    for (const char* text : typed) {
        ClueToken token = 0;
        ASSERT_TRUE(ParseToken(text, token)) << text;
        tokens.push_back(token);
        row += (row.empty() ? "" : ",") + std::to_string(token);
    }
    tokens.push_back(TokenDot); // the game's placeholder, no typed text, but a defined value
    row += "," + std::to_string(TokenDot);

    auto record = NewRecord();
    const Result<> read = ParsePuzzleText(TwoByOne(row), *record);
    ASSERT_TRUE(read) << read.error().reason;
    EXPECT_EQ(tokens, Tokens(record->SolutionRowClues[0]));
    EXPECT_TRUE(record->notes.empty());
    std::string written;
    ASSERT_TRUE(FormatPuzzleText(*record, written));
    EXPECT_NE(std::string::npos, written.find("\r\n" + row + "\r\n"));
}

struct NoteCase {
    const char* name;
    std::string row;
    std::vector<ClueToken> kept;
    const char* note; // the reason of the one note, empty for none
};

std::string Ones(int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += i == 0 ? "1" : ",1";
    return text;
}

// Whatever the table cannot hold is left out on reading, and the record says so for the line it
// came from; saved, the file holds what was kept and reads without a note.
TEST(PuzzleFileTokens, WhatASaveWouldNotWriteBackIsNoted) {
    const NoteCase cases[] = {
        {"75 clues", Ones(75), std::vector<ClueToken>(60, 1),
         "75 clues on the line; only the first 60 are kept"},
        {"61 clues", Ones(61), std::vector<ClueToken>(60, 1),
         "61 clues on the line; only the first 60 are kept"},
        {"60 clues and an end value", Ones(60) + ",0", std::vector<ClueToken>(60, 1), ""},
        {"a clue after the end value", "3,0,5", {3}, "1 value after the line's end value is not kept"},
        {"two after the end value", "3,-1,5,0,121", {3}, "2 values after the line's end value are not kept"},
        {"only end values after the end", "3,-1,0,-2", {3}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto record = NewRecord();
        const Result<> read = ParsePuzzleText(TwoByOne(c.row), *record);
        ASSERT_TRUE(read) << read.error().reason;
        EXPECT_EQ(c.kept, Tokens(record->SolutionRowClues[0]));
        if (*c.note == '\0') {
            EXPECT_TRUE(record->notes.empty());
        } else {
            ASSERT_EQ(1u, record->notes.size());
            EXPECT_EQ(msg::kChangedOnSave, record->notes[0].message);
            EXPECT_EQ(5, record->notes[0].line);
            EXPECT_EQ(c.note, record->notes[0].reason);
        }

        std::string written;
        ASSERT_TRUE(FormatPuzzleText(*record, written));
        auto back = NewRecord();
        ASSERT_TRUE(ParsePuzzleText(written, *back));
        EXPECT_EQ(c.kept, Tokens(back->SolutionRowClues[0]));
        EXPECT_TRUE(back->notes.empty());
    }
}

// Every byte of a comment comes back from a read and a save, 0x98 (no character in the code page)
// included. The exceptions are the line breaks: a lone LF or CR ends a comment line like CR LF,
// and every comment line is written back ending in CR LF.
TEST(PuzzleFileTokens, EveryCommentByteSurvivesOpenAndSave) {
    auto puzzle = NewRecord();
    SetRecordClues(*puzzle, {"1"}, {"1"});
    std::string head;
    ASSERT_TRUE(FormatPuzzleText(*puzzle, head));

    std::string comment;
    for (int b = 0; b < 256; ++b)
        if (b != '\n' && b != '\r') comment += static_cast<char>(b);
    const std::string file = head + "[COMMENT]\r\n" + comment + "\r\n" + comment + "\r\n";
    auto record = NewRecord();
    ASSERT_TRUE(ParsePuzzleText(file, *record));
    EXPECT_TRUE(record->notes.empty());
    std::string written;
    ASSERT_TRUE(FormatPuzzleText(*record, written));
    EXPECT_EQ(file, written);

    const std::pair<std::string, std::string> lineBreaks[] = {
        {"a\nb", "a\r\nb"},
        {"a\rb", "a\r\nb"},
    };
    for (const auto& [stored, saved] : lineBreaks) {
        ASSERT_TRUE(ParsePuzzleText(head + "[COMMENT]\r\n" + stored + "\r\n", *record));
        ASSERT_TRUE(FormatPuzzleText(*record, written));
        EXPECT_EQ(head + "[COMMENT]\r\n" + saved + "\r\n", written);
    }
}

} // namespace
} // namespace tg::test
