/*
 * Round-trip tests driven by a seeded generator of random records in three shapes: plain puzzles
 * whose clues are the runs of their picture, clue-only tables full of symbolic tokens, and
 * symbolic puzzles with a picture. Each record is formatted and parsed back in memory, or written
 * to disk and read back through its summary. The shipped examples are read, rewritten and compared
 * byte for byte. RunsOf counts runs independently of the reader, and the fixed seeds make every
 * failure repeat.
 */
#include "PuzzleFileFixture.h"

#include <gtest/gtest.h>

namespace tg::test {
namespace {

// The runs of one line of a picture: an oracle independent of the reader's own.
void RunsOf(const CellGrid& picture, int lines, int length, bool columns, ClueTable& table) {
    // Every line, including those past `lines`, starts at zero, so nothing from an earlier record
    // remains in the table.
    table.fill({});
    for (int l = 0; l < lines; ++l) {
        int k = 0, run = 0;
        // The loop runs one step past the end, so a run that touches the line's end is stored by
        // the same branch as a run ended by an empty cell. For cells "#.##", run 1 is stored at i
        // = 1 and run 2 at i = 4.
        for (int i = 0; i <= length; ++i) {
            // For columns, line l is column l, and i walks down its rows.
            const bool filled = i < length && picture[columns ? CellIndex(i, l) : CellIndex(l, i)] != 0;
            if (filled) {
                ++run;
            } else if (run > 0) {
                table[l][k++] = run;
                run = 0;
            }
        }
        // A line of kMaxLineTokens runs has no room for an end value. Every other line, an empty
        // one included, ends with EndOfLine.
        if (k < kMaxLineTokens) table[l][k] = EndOfLine;
    }
}

// Every record comes from one std::mt19937 seeded in the constructor, so a seed gives the same
// sequence of records and each Next call depends on all the calls before it.
class RandomRecords {
  public:
    explicit RandomRecords(unsigned seed) : rng_(seed) {}

    std::unique_ptr<PuzzleRecord> Next() {
        auto record = NewRecord();
        PuzzleRecord& r = *record;
        // Mostly small puzzles, now and then the largest.
        const auto side = [&] { return Pick(4) == 0 ? Between(100, 120) : Between(1, 40); };
        // Width and height are drawn separately, with a quarter in 100..120 and the rest in 1..40,
        // so wide, tall and square shapes all occur.
        r.recordWidth = static_cast<std::int16_t>(side());
        r.recordHeight = static_cast<std::int16_t>(side());
        const int width = r.recordWidth, height = r.recordHeight;

        const int shape = Pick(3); // 0 plain with picture, 1 clues alone, 2 symbolic with picture
        if (shape != 1) RandomPicture(r.SolutionPicture, width, height);
        if (shape == 0) {
            // Plain clues are the picture's own runs, so a reader that derives clues from a
            // picture must agree with this count.
            RunsOf(r.SolutionPicture, height, width, false, r.SolutionRowClues);
            RunsOf(r.SolutionPicture, width, height, true, r.SolutionColumnClues);
        } else {
            for (int i = 0; i < height; ++i)
                RandomLine(r.SolutionRowClues[i]);
            for (int i = 0; i < width; ++i)
                RandomLine(r.SolutionColumnClues[i]);
            if (shape == 2) {
                // Symbolic clues are what keeps the tables in a file that has a picture.
                r.SolutionRowClues[0][0] = TokenX;
                // TokenX followed by EndOfLine guarantees row 0 holds a symbolic token even when
                // every random token is a plain number.
                r.SolutionRowClues[0][1] = EndOfLine;
            }
        }
        r.hasPicture = shape != 1;
        // Counts the tokens before each line's end that lie outside 1..MaxBlockLength, the same
        // rule SetRecordClues uses.
        for (const auto& [table, lines] :
             {std::pair{&r.SolutionRowClues, height}, {&r.SolutionColumnClues, width}})
            for (int i = 0; i < lines; ++i)
                for (int k = 0; k < LineTokenCount((*table)[i]); ++k)
                    if ((*table)[i][k] < 1 || (*table)[i][k] > MaxBlockLength) ++r.symbolCount;

        const std::int16_t types[] = {ModeTable, ModePicture, ModeGame};
        r.type = types[Pick(3)];
        // Picture mode needs a picture, so a clue-only record that drew it is stored as table mode
        // instead.
        if (r.type == ModePicture && !r.hasPicture) r.type = ModeTable;
        if (r.type == ModeGame) {
            CellGrid board{};
            // Each cell gets a random code 0..9 with probability density/4, so density 0 leaves
            // the board empty.
            const int density = Pick(4);
            for (int row = 0; row < height; ++row)
                for (int c = 0; c < width; ++c)
                    if (Pick(4) < density) board[CellIndex(row, c)] = static_cast<std::uint8_t>(Pick(10));
            r.gameText = EncodeGameLine(board, width, height);
        }
        r.runKind = static_cast<std::int16_t>(Pick(4));
        r.runResult = static_cast<std::int16_t>(Pick(4));
        // Only puzzles without symbols get a random level. Symbolic ones keep 0.
        r.level = static_cast<std::int16_t>(r.symbolCount == 0 ? Pick(40) : 0);
        // A quarter of records carry a certificate of 1 to 90 random digits.
        if (Pick(4) == 0) {
            r.closed = ClosedRecord{};
            for (int i = Between(1, 90); i > 0; --i)
                r.closed->text += static_cast<char>('0' + Pick(10));
        }
        if (Pick(3) != 0) r.comment = RandomComment();
        return record;
    }

  private:
    // Pick draws 0..n-1 and Between draws a..b, both inclusive.
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    int Between(int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng_); }

    void RandomPicture(CellGrid& picture, int width, int height) {
        const int density = Between(1, 9);
        for (int row = 0; row < height; ++row)
            for (int c = 0; c < width; ++c)
                picture[CellIndex(row, c)] = Pick(10) < density ? WorkFilled : 0;
        // Forcing one filled cell keeps the picture from being empty, because an empty picture
        // beside clues is read back as no picture.
        picture[CellIndex(Pick(height), Pick(width))] = WorkFilled;
    }

    // One token of any kind the tables can hold, typed ones through the parser.
    ClueToken RandomToken() {
        const auto n = [&] { return std::to_string(Between(1, 120)); };
        // Draws 0..4 return fixed kinds, and the other 7 of 12 fall through to the typed list
        // below.
        switch (Pick(12)) {
        case 0:
            return TokenX;
        case 1:
            return TokenStar;
        case 2:
            return TokenDot;
        case 3:
            // The block count is shifted up by 8 bits and the total sits in the low byte, both
            // kept inside 1..15 and 1..120, the ranges the reader accepts.
            return GroupFlag + GroupIndefiniteFlag * Pick(2) + Between(1, 15) * 256 + Between(1, 120);
        case 4:
            return PositionLessFlag + PositionGreaterFlag + PositionPercentFlag; // typed "<>%"
        default:
            break;
        }
        const std::string typed[] = {"+" + n(),
                                     "-" + n(),
                                     n() + "." + n(),
                                     std::to_string(Between(1, 15)) + "&" + n(),
                                     std::to_string(Between(1, 15)) + "&*" + n(),
                                     "<",
                                     ">",
                                     "%",
                                     "<" + std::to_string(Between(1, 9)),
                                     "%" + std::to_string(Between(1, 9)),
                                     "+-",
                                     ".+",
                                     "=.",
                                     "-=",
                                     "<+-",
                                     ">3.5",
                                     n()};
        ClueToken token = 0;
        // If the parser refuses the typed text, a plain number takes its place, so every token is
        // one the parser produced.
        if (!ParseToken(typed[Pick(std::size(typed))], token)) token = Between(1, 120);
        return token;
    }

    // A line of 0..60 tokens within the 300 characters a file line may take, with any end value.
    void RandomLine(ClueLine& line) {
        line.fill(0);
        // A third of lines try for 60 tokens, and the others for 0..12.
        const int wanted = Pick(3) == 0 ? 60 : Between(0, 12);
        std::size_t length = 0;
        int k = 0;
        for (; k < wanted; ++k) {
            const ClueToken token = Pick(2) == 0 ? Between(1, 120) : RandomToken();
            // Adds the stored integer's digits plus a comma before every token but the first. With
            // tokens 5 and 120 the length goes to 1, then 5. The token that would pass
            // kMaxPuzzleLineLength is not stored.
            length += std::to_string(token).size() + (k > 0 ? 1 : 0);
            if (length > kMaxPuzzleLineLength) break;
            line[k] = token;
        }
        const ClueToken ends[] = {0, EndOfLine, EndOfLastLine};
        // ExpectSameRecord compares only the tokens before the end, so the end value drawn here
        // does not need to come back the same. A full line gets no end value.
        if (k < kMaxLineTokens) line[k] = ends[Pick(3)];
    }

    std::string RandomComment() {
        // Mixes scripts, an emoji, text shaped like character references, section keys and bare
        // line breaks. This exercises how comments are encoded and whether keys inside a comment
        // stay comment text.
        static const char* const pieces[] = {"Привет",     "ёЁ",        "Abc",   "€",       "😀",     "中文",
                                             "&",          "&#",        "&#38;", "&#1234;", "&#65;", ";",
                                             "#",          "12",        "\n",    " ",       "\t",    "≈",
                                             "[TYPE]=103", "[COMMENT]", "\n\n",  "Ω",       "№"};
        std::string text;
        for (int i = Between(1, 14); i > 0; --i)
            text += pieces[Pick(std::size(pieces))];
        return text;
    }

    std::mt19937 rng_;
};

TEST(PuzzleFileRoundTrip, RandomRecordsComeBackEqual) {
    RandomRecords random(20240613);
    // One record receives every parse, so a field the parser fails to reset from the previous
    // record shows up as a mismatch.
    auto back = NewRecord();
    for (int i = 0; i < 400; ++i) {
        const auto record = random.Next();
        SCOPED_TRACE("record " + std::to_string(i) + ", " + std::to_string(record->recordWidth) + "x" +
                     std::to_string(record->recordHeight));
        std::string text;
        ASSERT_TRUE(FormatPuzzleText(*record, text));
        const Result<> read = ParsePuzzleText(text, *back);
        ASSERT_TRUE(read) << read.error().reason << " at line " << read.error().line;
        ExpectSameRecord(*record, *back);
        // Stops at the first failing record, so the trace names it and no cascade follows.
        if (testing::Test::HasFailure()) break;
    }
}

TEST(PuzzleFileRoundTrip, RandomRecordsThroughFilesOnDisk) {
    RandomRecords random(7);
    TempFolder folder;
    const std::string path = (folder / "random.tsz").string();
    auto back = NewRecord();
    for (int i = 0; i < 25; ++i) {
        const auto record = random.Next();
        SCOPED_TRACE("record " + std::to_string(i));
        // Writing to disk, the summary read back must report the record's size, type and symbol
        // count before the whole record is read through it.
        ASSERT_TRUE(WritePuzzleFile(*record, path));
        FileSummary summary;
        ASSERT_TRUE(ReadFileSummary(path, summary));
        EXPECT_EQ(record->recordWidth, summary.width);
        EXPECT_EQ(record->recordHeight, summary.height);
        EXPECT_EQ(record->type, summary.type);
        EXPECT_EQ(record->symbolCount, summary.symbolCount);
        ASSERT_TRUE(ReadPuzzleFile(summary, *back));
        ExpectSameRecord(*record, *back);
    }
    EXPECT_EQ(std::vector<std::string>{"random.tsz"}, folder.Names()) << "no temporary file stays behind";
}

TEST(PuzzleFileRoundTrip, EveryExampleIsWrittenBackByteForByte) {
    // The shipped examples are found relative to the test data folder.
    const std::filesystem::path examples =
        std::filesystem::path(TG_TEST_DATA) / ".." / ".." / "resources" / "examples";
    TempFolder folder;
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(examples)) {
        if (entry.path().extension() != ".tsz") continue;
        ++count;
        SCOPED_TRACE(entry.path().filename().string());
        FileSummary summary;
        ASSERT_TRUE(ReadFileSummary(entry.path().string(), summary));
        auto record = NewRecord();
        ASSERT_TRUE(ReadPuzzleFile(summary, *record));
        const std::string copy = (folder / entry.path().filename().string()).string();
        ASSERT_TRUE(WritePuzzleFile(*record, copy));
        EXPECT_EQ(ReadBytes(entry.path()), ReadBytes(copy));
        auto back = NewRecord();
        FileSummary copySummary;
        ASSERT_TRUE(ReadFileSummary(copy, copySummary));
        ASSERT_TRUE(ReadPuzzleFile(copySummary, *back));
        ExpectSameRecord(*record, *back);
    }
    // The folder must hold at least 10 examples, so a missing or emptied folder cannot pass
    // without checking anything.
    EXPECT_GE(count, 10);
}

} // namespace
} // namespace tg::test
