/*
 * Tests the closed record: a certificate taken from a puzzle's width, height, symbol count and
 * clue checks, written as digit text. MakeClosedRecord builds it from a document, and
 * ReadClosedRecord parses the text and refuses malformed input. ClosedRecordMatches compares a
 * record with a document's clues. The tests cover the text round trip, changes to the puzzle or to
 * the record, clue slots the check leaves out, damaged text and random bytes.
 */
#include "DocumentFixture.h"

#include "model/ClosedRecord.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace tg {
namespace {

using test::NewDocument;
using test::SetClues;

// Six column lines and five row lines make a 6-wide, 5-high puzzle. Its eight symbols are <3, X,
// 3&7, -2, +4, 2.5, * and %+-. Recount runs before any record is made from it.
std::unique_ptr<PuzzleDocument> SymbolicPuzzle() {
    auto doc = NewDocument();
    SetClues(*doc, {"<3 1 X", "3&7", "", "-2 +4", "2.5 1"}, {"1 1", "*", "%+-", "2", "1 1 1", "4"});
    Recount(*doc);
    return doc;
}

TEST(ClosedRecordTest, TextReadsBackToTheSameCertificate) {
    const auto doc = SymbolicPuzzle();
    const ClosedRecord made = MakeClosedRecord(*doc);
    EXPECT_EQ(made.width, 6);
    EXPECT_EQ(made.height, 5);
    EXPECT_EQ(made.symbolCount, 8);
    EXPECT_TRUE(ClosedRecordMatches(made, *doc));

    const auto read = ReadClosedRecord(made.text);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->text, made.text);
    EXPECT_EQ(read->width, made.width);
    EXPECT_EQ(read->height, made.height);
    EXPECT_EQ(read->symbolCount, made.symbolCount);
    EXPECT_EQ(read->checks, made.checks);
    EXPECT_TRUE(ClosedRecordMatches(*read, *doc));

    // a line ending as read from a file is no part of the text
    const auto withLineEnd = ReadClosedRecord(made.text + "\r\n");
    ASSERT_TRUE(withLineEnd);
    EXPECT_EQ(withLineEnd->text, made.text);
}

TEST(ClosedRecordTest, CheckFailsOnAnyChange) {
    // Each change starts from a fresh puzzle, and SCOPED_TRACE names the one that failed.
    const std::vector<std::pair<std::string, std::function<void(PuzzleDocument&)>>> changes = {
        {"row token", [](PuzzleDocument& d) { d.RowClues[0][1] = 2; }},
        {"column token", [](PuzzleDocument& d) { d.ColumnClues[5][0] = 5; }},
        {"symbol kind", [](PuzzleDocument& d) { d.RowClues[0][2] = TokenStar; }},
        {"group total", [](PuzzleDocument& d) { d.RowClues[1][0] += 1; }},
        {"token swapped", [](PuzzleDocument& d) { std::swap(d.RowClues[3][0], d.RowClues[3][1]); }},
        {"token moved to the next line",
         [](PuzzleDocument& d) {
             // Moving X to the start of row 1 keeps the same tokens in the same order and changes
             // only which line holds them.
             test::SetClues(d, {"<3 1", "X 3&7", "", "-2 +4", "2.5 1"},
                            {"1 1", "*", "%+-", "2", "1 1 1", "4"});
         }},
        {"token added", [](PuzzleDocument& d) { test::SetLine(d.RowClues[2], "1"); }},
        {"line shortened", [](PuzzleDocument& d) { d.ColumnClues[4][2] = EndOfLine; }},
        {"width", [](PuzzleDocument& d) { d.width = 7; }},
        {"height", [](PuzzleDocument& d) { d.height = 6; }},
        {"rows and columns exchanged", [](PuzzleDocument& d) { std::swap(d.RowClues, d.ColumnClues); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        auto doc = SymbolicPuzzle();
        const ClosedRecord closed = MakeClosedRecord(*doc);
        change(*doc);
        EXPECT_FALSE(ClosedRecordMatches(closed, *doc));
    }
}

TEST(ClosedRecordTest, CheckFailsWhenTheCertificateItselfDiffers) {
    const auto doc = SymbolicPuzzle();
    // Fields 0 to 2 change width, height and symbol count. Fields 3 to 9 flip bit "field" in
    // checks[0] to checks[6], so checks has at least seven entries.
    for (int field = 0; field < 10; ++field) {
        ClosedRecord closed = MakeClosedRecord(*doc);
        if (field == 0)
            closed.width += 1;
        else if (field == 1)
            closed.height -= 1;
        else if (field == 2)
            closed.symbolCount += 1;
        else
            closed.checks[static_cast<std::size_t>(field - 3)] ^= 1u << field;
        EXPECT_FALSE(ClosedRecordMatches(closed, *doc)) << "field " << field;
    }
}

// Row 4 ended with EndOfLastLine and now ends with 0. Column 0's slot after its two numbers now
// holds EndOfLastLine. Row 20 lies past the height of 5. The record still matches after all three
// changes.
TEST(ClosedRecordTest, CheckIgnoresWhichEndValueALineCarries) {
    auto doc = SymbolicPuzzle();
    const ClosedRecord closed = MakeClosedRecord(*doc);
    doc->RowClues[4][2] = 0; // was EndOfLastLine
    doc->ColumnClues[0][2] = EndOfLastLine;
    doc->RowClues[20][0] = 9; // beyond the height
    EXPECT_TRUE(ClosedRecordMatches(closed, *doc));
}

TEST(ClosedRecordTest, RandomSingleTokenChangesAreCaught) {
    std::mt19937 rng(20240611);
    auto doc = NewDocument(30, 30);
    for (int line = 0; line < 30; ++line)
        for (int k = 0; k < 6; ++k) {
            // Every slot gets a token from 1 to 123, so none holds 0 or an end marker.
            doc->RowClues[line][k] = static_cast<ClueToken>(1 + rng() % 123);
            doc->ColumnClues[line][k] = static_cast<ClueToken>(1 + rng() % 123);
        }
    const ClosedRecord closed = MakeClosedRecord(*doc);
    for (int trial = 0; trial < 2000; ++trial) {
        ClueTable& table = trial % 2 ? doc->RowClues : doc->ColumnClues;
        ClueToken& slot = table[rng() % 30][rng() % 6];
        const ClueToken old = slot;
        // With r from 0 to 121, 1 + (old + r) % 123 equals old only when r is 122. Every new value
        // is therefore a different token in 1..123, as the next assert confirms.
        slot = static_cast<ClueToken>(1 + (old + rng() % 122) % 123); // any other token
        ASSERT_NE(slot, old);
        EXPECT_FALSE(ClosedRecordMatches(closed, *doc)) << "trial " << trial;
        // The old token is put back, so each trial holds exactly one change, and the final check
        // confirms the document is whole again.
        slot = old;
    }
    EXPECT_TRUE(ClosedRecordMatches(closed, *doc));
}

TEST(ClosedRecordTest, ReaderRefusesMalformedText) {
    const std::string good = MakeClosedRecord(*SymbolicPuzzle()).text;
    std::string nonDigit = good;
    nonDigit[10] = 'a';
    // One digit dropped or added, a letter or space inside, and texts of all zeros or all nines
    // must each be refused.
    const std::vector<std::string> bad = {
        "",
        "0",
        "abc",
        good.substr(1),
        good + "1",
        nonDigit,
        good.substr(0, 40) + " " + good.substr(40),
        std::string(good.size(), '0'),
        std::string(good.size(), '9'),
    };
    for (const auto& text : bad)
        EXPECT_FALSE(ReadClosedRecord(text)) << "\"" << text << "\"";
}

// Every position is set to each of the nine other digits, which is 9 variants per digit of the
// text.
TEST(ClosedRecordTest, DamagedTextNeverVouchesForThePuzzle) {
    const auto doc = SymbolicPuzzle();
    const std::string good = MakeClosedRecord(*doc).text;
    for (std::size_t i = 0; i < good.size(); ++i)
        for (char d = '0'; d <= '9'; ++d) {
            if (d == good[i]) continue;
            std::string text = good;
            text[i] = d;
            // A damaged digit may by chance still pass the reader's own sum; it must then still fail
            // the check against the clues.
            const auto read = ReadClosedRecord(text);
            if (read) {
                EXPECT_FALSE(ClosedRecordMatches(*read, *doc)) << "digit " << i << " set to " << d;
            }
        }
}

// Odd trials use digits only, so they get past the first character checks, and even trials use any
// byte; lengths run from 0 to 99. Any text the reader accepts must give a width and height within
// their limits and a symbol count that is not negative.
TEST(ClosedRecordTest, ReaderSurvivesArbitraryBytes) {
    std::mt19937 rng(7);
    for (int trial = 0; trial < 20000; ++trial) {
        std::string text(rng() % 100, '\0');
        for (auto& c : text)
            c = trial % 2 ? static_cast<char>('0' + rng() % 10) : static_cast<char>(rng() % 256);
        if (const auto read = ReadClosedRecord(text)) {
            EXPECT_GE(read->width, 1);
            EXPECT_LE(read->width, kMaxWidth);
            EXPECT_GE(read->height, 1);
            EXPECT_LE(read->height, kMaxHeight);
            EXPECT_GE(read->symbolCount, 0);
        }
    }
}

} // namespace
} // namespace tg
