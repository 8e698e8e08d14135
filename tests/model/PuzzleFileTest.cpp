/*
 * Tests the puzzle file format from end to end: a golden file written and read byte for byte, the
 * layout of clue lines, picture bits and game lines, what the reader tolerates and what it
 * refuses, damaged saved games, files cut short, the summary's derived fields, and how a document
 * is prepared before it is saved. Each refusal must carry msg::kUnreadableFile and the line it
 * points at, with 0 meaning the file as a whole. Several tests first set recordWidth to 77, so a
 * refused read that wrote into the record shows up as a changed width.
 */
#include "PuzzleFileFixture.h"

#include "model/MessageNumbers.h"

#include <gtest/gtest.h>

#include <optional>

namespace tg::test {
namespace {

// The magic first line, trailing blanks included; the reader also takes it in other case and with
// leading blanks, as the tolerance test shows.
const std::string kMagic = "KW tesel data file. ver.3  ";

// The letter T, 5 x 4, with an X and a range among its clues, half a game played, a certificate
// that is kept as it came, and a comment with one character code page 1251 lacks.
std::unique_ptr<PuzzleRecord> LetterT() {
    auto record = NewRecord();
    // The "X" row and the "3.5" column are the two symbolic tokens, which is why the summary of
    // this file reports symbolCount 2.
    SetRecordClues(*record, {"5", "1", "1", "X"}, {"1", "1 1", "3.5", "1 1", "1"});
    SetPicture(record->SolutionPicture, {"#####", "..#..", "..#..", ".###."}, WorkFilled);
    record->hasPicture = true;
    record->type = ModeGame;
    CellGrid game{};
    for (int c = 0; c < 5; ++c)
        game[CellIndex(0, c)] = WorkFilled;
    // Row 1 is all filled, row 2 holds five different codes, and rows 3 and 4 stay 0, which is
    // undecided.
    const std::uint8_t secondRow[] = {0, 1, 4, 3, 7}; // undecided, empty, marked filled, marked empty, marked
    for (int c = 0; c < 5; ++c)
        game[CellIndex(1, c)] = secondRow[c];
    record->gameText = EncodeGameLine(game, 5, 4);
    record->closed = ClosedRecord{};
    // The summary cannot decode this certificate, so it reports kind 8. The writer must still keep
    // its text unchanged.
    record->closed->text = "31415926";
    record->runKind = 1;
    record->runResult = 2;
    // The line break inside the comment is dropped from the summary's preview, as the expected
    // "Буква Т€ и ≈" shows.
    record->comment = "Буква Т\n€ и ≈";
    return record;
}

TEST(PuzzleFileGolden, WriterProducesTheFileByteForByte) {
    const std::string golden = ReadBytes(std::string(TG_TEST_DATA) + "/golden/letter-t.tsz");
    // ReadBytes of a missing file gives an empty string, so this check stops a missing golden file
    // from being compared at all.
    ASSERT_FALSE(golden.empty());
    auto record = LetterT();
    TempFolder folder;
    const auto path = folder / "letter-t.tsz";
    ASSERT_TRUE(WritePuzzleFile(*record, path.string()));
    EXPECT_EQ(golden, ReadBytes(path));
}

TEST(PuzzleFileGolden, ReaderGivesTheRecordBack) {
    FileSummary summary;
    const std::string path = std::string(TG_TEST_DATA) + "/golden/letter-t.tsz";
    ASSERT_TRUE(ReadFileSummary(path, summary));
    EXPECT_EQ(path, summary.path);
    EXPECT_EQ("5x4", summary.sizeText);
    EXPECT_EQ(ModeGame, summary.type);
    EXPECT_EQ(2, summary.symbolCount);
    EXPECT_EQ(8, summary.kind); // the certificate does not decode, so it cannot agree
    // runKind 1 with runResult 2 gives run mark 3, the same pairing as in the KindAndRunMark
    // table.
    EXPECT_EQ(3, summary.runMark);
    EXPECT_TRUE(summary.hasPicture);
    EXPECT_EQ("Буква Т€ и ≈", summary.commentPreview);

    auto read = NewRecord();
    ASSERT_TRUE(ReadPuzzleFile(summary, *read));
    // The record takes its name from the summary's path.
    EXPECT_EQ(path, read->name);
    ExpectSameRecord(*LetterT(), *read);

    auto board = std::make_unique<CellGrid>();
    ASSERT_TRUE(DecodeGameLine(*read->gameText, 5, 4, *board));
    std::string secondRow;
    for (int c = 0; c < 5; ++c)
        secondRow += "?.#"[(*board)[CellIndex(1, c)]];
    EXPECT_EQ("?.#.?", secondRow) << "marked cells keep only their class";
}

// The layout rules of the file, each on the smallest record that shows it.
TEST(PuzzleFileLayout, ClueLinesPictureAndKeys) {
    auto record = NewRecord();
    // Two rows and three columns. The second row and the second column are empty, which shows how
    // an empty line is written.
    SetRecordClues(*record, {"1 1", ""}, {"1", "", "1"});
    std::string text;
    ASSERT_TRUE(FormatPuzzleText(*record, text));
    EXPECT_EQ(FileText({kMagic,
                        "",
                        "[SIZE HORIZONTAL]=3",
                        "[SIZE VERTICAL]=2",
                        " ",
                        "[DIGIT MONO]",
                        "1,1",
                        "0",
                        " ",
                        "1",
                        "0",
                        "1",
                        " ",
                        "",
                        "",
                        "[CURRUN]=0",
                        "[RESULTRUN]=0",
                        "[LEVEL]=0",
                        "[TYPE]=101",
                        "[SYMBOL]=0",
                        " "}),
              text)
        << "an empty line is written as 0; no picture, no game, no certificate, no comment";

    auto back = NewRecord();
    ASSERT_TRUE(ParsePuzzleText(text, *back));
    // A stored 0 reads back as an empty line, not as a clue of value 0.
    EXPECT_TRUE(Tokens(back->SolutionRowClues[1]).empty());
}

TEST(PuzzleFileLayout, TwentyByTwentyPictureTakesTwentySixNumbersOnThreeLines) {
    auto record = NewRecord();
    // 400 cells at 16 per number make 25 full numbers. The writer adds a trailing 0, which gives
    // 26 numbers, at most ten to a line and joined by ",\t ".
    record->recordWidth = record->recordHeight = 20;
    record->hasPicture = true;
    // Every cell beyond 20 x 20 is set too. Any leak would show as a non-zero final number or as
    // extra numbers.
    record->SolutionPicture.fill(1); // cells beyond the size must not leak into the file
    std::string text;
    ASSERT_TRUE(FormatPuzzleText(*record, text));
    const std::string full =
        "65535,\t 65535,\t 65535,\t 65535,\t 65535,\t 65535,\t 65535,\t 65535,\t 65535,\t 65535";
    EXPECT_NE(std::string::npos, text.find("[PICTURE MONO]\r\n" + full + "\r\n" + full + "\r\n" +
                                           "65535,\t 65535,\t 65535,\t 65535,\t 65535,\t 0\r\n\r\n"))
        << text;
    EXPECT_EQ(std::string::npos, text.find("[DIGIT MONO]")) << "a plain puzzle with a picture keeps no clues";
}

TEST(PuzzleFileLayout, PictureBitsRunAcrossRowEnds) {
    // 3 x 3: cells 0, 4 and 8 (the diagonal) are bits 7, 3 of byte 0 and bit 7 of byte 1.
    auto record = NewRecord();
    record->recordWidth = record->recordHeight = 3;
    record->hasPicture = true;
    SetPicture(record->SolutionPicture, {"#..", ".#.", "..#"});
    std::string text;
    ASSERT_TRUE(FormatPuzzleText(*record, text));
    // All 9 cells fit in one 16-bit number, so the picture's first line holds that single number.
    EXPECT_NE(std::string::npos,
              text.find("[PICTURE MONO]\r\n" + std::to_string(0x88 * 256 + 0x80) + "\r\n"));
}

TEST(PuzzleFileLayout, RowOfSixtyTokensIsWrittenAndReadInFull) {
    auto record = NewRecord();
    std::string sixty;
    for (int i = 0; i < 60; ++i)
        sixty += "1 ";
    // Sixty runs of 1 with a gap between each pair need 60 + 59 = 119 cells, hence 119 columns.
    SetRecordClues(*record, {sixty}, std::vector<std::string>(119, "1"));
    // With all 60 slots taken the line has no end value, so the reader must stop at the slot
    // count.
    ASSERT_EQ(60, LineTokenCount(record->SolutionRowClues[0])) << "no end value fits after 60 tokens";
    std::string text;
    ASSERT_TRUE(FormatPuzzleText(*record, text));
    auto back = NewRecord();
    ASSERT_TRUE(ParsePuzzleText(text, *back));
    EXPECT_EQ(std::vector<ClueToken>(60, 1), Tokens(back->SolutionRowClues[0]));
}

TEST(PuzzleFileLayout, LandscapeRowWithMoreTokensThanRowsIsReadCompletely) {
    auto record = NewRecord();
    std::vector<std::string> rows(10, "");
    // Row 0 holds 15 tokens in a puzzle only 10 rows tall, so the reader must not cap a row's
    // tokens by the height.
    rows[0] = "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1";
    SetRecordClues(*record, rows, std::vector<std::string>(30, ""));
    std::string text;
    ASSERT_TRUE(FormatPuzzleText(*record, text));
    auto back = NewRecord();
    ASSERT_TRUE(ParsePuzzleText(text, *back));
    EXPECT_EQ(15u, Tokens(back->SolutionRowClues[0]).size());
}

TEST(PuzzleFileLayout, GameLineIsRunLengthCoded) {
    CellGrid grid{};
    // An empty 5 x 5 board is code 0 with a run of 25.
    EXPECT_EQ("0,25", EncodeGameLine(grid, 5, 5));
    for (int c = 0; c < 5; ++c)
        grid[CellIndex(4, c)] = static_cast<std::uint8_t>(c == 0 ? 9 : 8);
    // After 20 undecided cells, code 9 is written as -1 with run 1 and code 8 as -2 with run 4.
    // Each code is written as a value followed by its run length.
    EXPECT_EQ("0,20,-1,1,-2,4", EncodeGameLine(grid, 5, 5));
}

struct GameLineCase {
    const char* line;
    int width, height;
    std::vector<std::string> board; // '?' undecided, '.' empty, '#' filled; empty when refused
};

TEST(PuzzleFileGameLine, DecodesOrRefusesWithoutTouchingTheGrid) {
    const GameLineCase cases[] = {
        {"0,4", 2, 2, {"??", "??"}},
        {"-2,1,-1,1,-2,2", 2, 2, {"#.", "##"}},
        {"-2 1. -1 , 3", 2, 2, {"#.", ".."}}, // any of comma, period and blank separates
        {"-2,1", 2, 2, {"#?", "??"}},         // a short line leaves the rest undecided
        {"", 2, 2, {"??", "??"}},
        {"-2,5", 2, 2, {}},  // runs past the grid
        {"-2,-3", 2, 2, {}}, // negative run length
        {"-2,x", 2, 2, {}},  // not a number
        {"-2,99999999999", 2, 2, {}},
        {"0,1", 0, 2, {}}, // no such size
        {"0,1", 121, 2, {}},
    };
    for (const auto& c : cases) {
        CellGrid grid;
        // Every cell starts at 7, a value no decoded cell takes here. Finding 7 still in cell 0
        // after a refusal shows the grid was not written.
        grid.fill(7);
        const Result<> result = DecodeGameLine(c.line, c.width, c.height, grid);
        // Cases with an expected board must decode, and cases with an empty board must be refused.
        ASSERT_EQ(!c.board.empty(), result.ok()) << c.line;
        if (!result) {
            EXPECT_EQ(msg::kUnreadableFile, result.error().message);
            EXPECT_EQ(7, grid[0]) << c.line << ": a refused line must not touch the grid";
            continue;
        }
        for (int r = 0; r < c.height; ++r)
            for (int col = 0; col < c.width; ++col)
                EXPECT_EQ(c.board[r][col], "?.#"[grid[CellIndex(r, col)]])
                    << c.line << " at " << r << "," << col;
    }
}

struct DamagedGameCase {
    const char* name;
    std::optional<std::string> line; // the line after [GAME TASK]; none when the file ends there
    int note;                        // 0 when the game is taken as it stands
    std::optional<std::string> kept; // the game the record keeps
};

// A damaged saved game costs the game, or its part beyond the grid, never the puzzle: the file
// opens with its clues and picture, says what became of the game, and a save writes back only
// what was kept.
TEST(PuzzleFileReader, DamagedSavedGameIsCutOrDroppedAndThePuzzleOpens) {
    // The grid is 3 x 2, so it has 6 cells. "-1,9" after four filled cells is cut to the 2 cells
    // left. The huge run after one empty cell is cut to 5. "-2,6" fills the grid, so the run after
    // it is dropped.
    const DamagedGameCase cases[] = {
        {"whole game", "-2,4,-1,2", 0, "-2,4,-1,2"},
        {"short game leaves the rest undecided", "-2,1", 0, "-2,1"},
        {"run past the grid is cut at its end", "-2,4,-1,9", msg::kSavedGameCut, "-2,4,-1,2"},
        {"run after the grid is full", "-2,6,-1,1", msg::kSavedGameCut, "-2,6"},
        {"run too long for any grid", "-1,1,-2,99999999999", msg::kSavedGameCut, "-1,1,-2,5"},
        {"piece that is not a number", "-2,2,x,1", msg::kSavedGameDropped, std::nullopt},
        {"negative run length", "-2,-7", msg::kSavedGameDropped, std::nullopt},
        {"bad piece after a cut", "-2,4,-1,9,y", msg::kSavedGameDropped, std::nullopt},
        {"empty game line", "", msg::kSavedGameDropped, std::nullopt},
        {"game line missing at the end", std::nullopt, msg::kSavedGameDropped, std::nullopt},
    };
    for (const auto& c : cases) {
        std::vector<std::string> lines = {kMagic,
                                          "[SIZE HORIZONTAL]=3",
                                          "[SIZE VERTICAL]=2",
                                          "[DIGIT MONO]",
                                          "3",
                                          "1",
                                          " ",
                                          "2",
                                          "1",
                                          "1",
                                          " ",
                                          "[PICTURE MONO]",
                                          "61440",
                                          "[TYPE]=103",
                                          "[GAME TASK]"};
        // With no game line, the file ends right after [GAME TASK].
        if (c.line) lines.push_back(*c.line);
        auto record = NewRecord();
        const Result<> result = ParsePuzzleText(FileText(lines), *record);
        ASSERT_TRUE(result) << c.name << ": " << result.error().reason;
        EXPECT_EQ((std::vector<ClueToken>{3}), Tokens(record->SolutionRowClues[0])) << c.name;
        EXPECT_EQ((std::vector<ClueToken>{2}), Tokens(record->SolutionColumnClues[0])) << c.name;
        EXPECT_TRUE(record->hasPicture) << c.name;
        EXPECT_EQ((std::vector<std::string>{"###", "#.."}), PictureRows(record->SolutionPicture, 3, 2))
            << c.name;
        EXPECT_EQ(ModeGame, record->type) << c.name;
        EXPECT_EQ(c.kept, record->gameText) << c.name;
        if (c.note == 0) {
            EXPECT_TRUE(record->notes.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(1u, record->notes.size()) << c.name;
        EXPECT_EQ(c.note, record->notes[0].message) << c.name;
        EXPECT_EQ(c.line ? 16 : 15, record->notes[0].line) << c.name;
        EXPECT_FALSE(record->notes[0].reason.empty()) << c.name;

        // Saved from the window it opened in, the file holds the kept game (or a fresh board)
        // and reads back without a note.
        auto doc = NewDocument();
        // Loading, preparing and writing the document is the same path a save from a window takes.
        LoadRecord(*doc, *record);
        PrepareRecord(*doc);
        TempFolder folder;
        const std::string path = (folder / "saved.tsz").string();
        ASSERT_TRUE(WriteDocument(*doc, path)) << c.name;
        FileSummary summary;
        auto back = NewRecord();
        ASSERT_TRUE(ReadFileSummary(path, summary)) << c.name;
        ASSERT_TRUE(ReadPuzzleFile(summary, *back)) << c.name;
        EXPECT_TRUE(back->notes.empty()) << c.name << ": " << back->notes.front().reason;
        // A dropped game is saved as a fresh board: "0,6" is code 0 run over all 6 cells of the 3
        // x 2 grid.
        EXPECT_EQ(c.kept.value_or("0,6"), back->gameText) << c.name;
        EXPECT_EQ((std::vector<std::string>{"###", "#.."}), PictureRows(back->SolutionPicture, 3, 2))
            << c.name;
    }
}

TEST(PuzzleFileWriter, RefusesWhatTheReaderCouldNotReadBack) {
    auto record = NewRecord();
    std::string longLine;
    for (int i = 0; i < 31; ++i)
        longLine += "3&7 "; // 31 group tokens of 9 digits: 309 characters
    SetRecordClues(*record, {longLine}, {"1"});
    // The sentinel shows that a refused format leaves the output string untouched.
    std::string text = "unchanged";
    Result<> result = FormatPuzzleText(*record, text);
    EXPECT_FALSE(result);
    EXPECT_NE(std::string::npos, result.error().reason.find("row 1")) << result.error().reason;
    EXPECT_EQ("unchanged", text);

    SetRecordClues(*record, {"1"}, {"1"});
    // 0xC3 opens a two-byte UTF-8 sequence, but 0x28 is not a continuation byte, so the comment
    // cannot be converted.
    record->comment = "bad \xC3\x28 UTF-8";
    EXPECT_FALSE(FormatPuzzleText(*record, text));
    record->comment.reset();

    record->type = ModeGame;
    // "-2,2" covers two cells, but the record is 1 x 1.
    record->gameText = "-2,2";
    EXPECT_FALSE(FormatPuzzleText(*record, text)) << "a saved game larger than the puzzle";

    // A zero width is outside the sizes the reader accepts.
    record->recordWidth = 0;
    EXPECT_FALSE(FormatPuzzleText(*record, text));
    EXPECT_EQ("unchanged", text);
}

TEST(PuzzleFileWriter, CommentLineBreaksBecomeCrLfAndComeBack) {
    auto record = NewRecord();
    SetRecordClues(*record, {"1"}, {"1"});
    struct Case {
        std::string comment;
        std::string written;
        // readBack is what the reader returns. CR LF and a lone CR both come back as "\n", and an
        // empty comment comes back as no comment at all.
        std::optional<std::string> readBack;
    } cases[] = {
        {"one", "[COMMENT]\r\none\r\n", "one"},
        {"one\ntwo\n", "[COMMENT]\r\none\r\ntwo\r\n\r\n", "one\ntwo\n"},
        {"one\r\ntwo\rthree", "[COMMENT]\r\none\r\ntwo\r\nthree\r\n", "one\ntwo\nthree"},
        {"\n", "[COMMENT]\r\n\r\n\r\n", "\n"},
        {"", "[SYMBOL]=0\r\n \r\n", std::nullopt}, // an empty comment is no comment
    };
    for (const auto& c : cases) {
        record->comment = c.comment;
        std::string text;
        ASSERT_TRUE(FormatPuzzleText(*record, text));
        EXPECT_TRUE(text.ends_with(c.written)) << c.comment;
        auto back = NewRecord();
        ASSERT_TRUE(ParsePuzzleText(text, *back));
        EXPECT_EQ(c.readBack, back->comment);
    }
}

// Files that are read: the text after the magic line, what is checked in the record.
TEST(PuzzleFileReader, ToleratesCaseBlanksMissingKeysAndCommentKeys) {
    const std::vector<std::string> clues = {"[DIGIT MONO]", "1", " ", "1"};
    // Builds a 1 x 1 file with the given magic line and the given keys after the clue section,
    // with size keys in mixed case and a blank around the '='.
    const auto file = [&](std::string magic, std::vector<std::string> rest) {
        std::vector<std::string> lines = {magic, "[size horizontal] = 1", "[Size Vertical]=1"};
        lines.insert(lines.end(), clues.begin(), clues.end());
        lines.insert(lines.end(), rest.begin(), rest.end());
        return FileText(lines);
    };
    for (const std::string& magic :
         std::vector<std::string>{"kw TESEL data FILE. VER.3", "  KW tesel data file. ver.3", kMagic}) {
        auto record = NewRecord();
        EXPECT_TRUE(ParsePuzzleText(file(magic, {}), *record)) << magic;
        // Without a [TYPE] key the record keeps 0, while the summary shows table mode.
        EXPECT_EQ(0, record->type) << "a missing type is 0 in the record";
        EXPECT_EQ(0, record->runKind);
        FileSummary summary;
        ASSERT_TRUE(ParseFileSummary(file(magic, {}), summary));
        EXPECT_EQ(ModeTable, summary.type) << "and table mode in the summary";
    }

    auto record = NewRecord();
    ASSERT_TRUE(ParsePuzzleText(
        file(kMagic, {"[type]=103", "[CURRUN]=", "[COMMENT]", "[TYPE]=102", "[CURRUN]=3"}), *record));
    EXPECT_EQ(ModeGame, record->type);
    EXPECT_EQ(0, record->runKind) << "an empty value leaves the default";
    EXPECT_EQ("[TYPE]=102\n[CURRUN]=3", record->comment);

    // Keys and sections inside the comment are the user's text, never puzzle data.
    ASSERT_TRUE(ParsePuzzleText(file(kMagic, {"[COMMENT]", "[TYPE]=103", "[PICTURE MONO]", "x"}), *record));
    EXPECT_EQ(0, record->type);
    EXPECT_FALSE(record->hasPicture);

    // An LF-only file, such as one edited by hand, reads the same.
    std::string lf = file(kMagic, {"[TYPE]=102"});
    // Removing every CR leaves only LF line ends.
    std::erase(lf, '\r');
    ASSERT_TRUE(ParsePuzzleText(lf, *record));
    EXPECT_EQ(ModePicture, record->type);
}

TEST(PuzzleFileReader, PictureOnlyFileGetsItsCluesFromThePicture) {
    const std::string text =
        FileText({kMagic, "", "[SIZE HORIZONTAL]=3", "[SIZE VERTICAL]=2", " ", " ", "[PICTURE MONO]",
                  std::to_string(0b1011'1000 * 256), "", "", "[TYPE]=102"});
    auto record = NewRecord();
    ASSERT_TRUE(ParsePuzzleText(text, *record));
    EXPECT_TRUE(record->hasPicture);
    EXPECT_EQ((std::vector<std::string>{"#.#", "##."}), PictureRows(record->SolutionPicture, 3, 2));
    EXPECT_EQ((std::vector<ClueToken>{1, 1}), Tokens(record->SolutionRowClues[0]));
    EXPECT_EQ((std::vector<ClueToken>{2}), Tokens(record->SolutionRowClues[1]));
    EXPECT_EQ((std::vector<ClueToken>{2}), Tokens(record->SolutionColumnClues[0]));
    EXPECT_EQ((std::vector<ClueToken>{1}), Tokens(record->SolutionColumnClues[1]));
    EXPECT_EQ((std::vector<ClueToken>{1}), Tokens(record->SolutionColumnClues[2]));
}

struct PictureCase {
    const char* name;
    std::vector<std::string> section; // lines after "[PICTURE MONO]"
    bool withClues;
    bool readOk;
    bool hasPicture;
    std::vector<std::string> picture; // 4 x 4
};

TEST(PuzzleFileReader, PictureSectionsShortLongAndOdd) {
    // One "0" followed by 300 blanks makes a 301-character line.
    const std::string longLine = "0" + std::string(300, ' ');
    const PictureCase cases[] = {
        {"exact", {"65535,\t 0"}, false, true, true, {"####", "####", "####", "####"}},
        {"short section leaves the rest empty",
         {"65280"},
         false,
         true,
         true,
         {"####", "####", "....", "...."}},
        {"short section followed by the next key",
         {"65280", "[CURRUN]=1"},
         false,
         true,
         true,
         {"####", "####", "....", "...."}},
        {"too many values are ignored",
         {"0,1,2,3,4,5,6,7,8,9", "65535"},
         false,
         true,
         true,
         {"....", "....", "....", "...."}},
        {"line over 300 characters: no picture", {longLine}, true, true, false, {}},
        {"line over 300 characters and no clues", {longLine}, false, false, false, {}},
        {"empty picture beside clues is no solution", {"0,\t 0"}, true, true, false, {}},
        {"value over 16 bits", {"65536"}, false, false, false, {}},
        {"negative value", {"-1"}, false, false, false, {}},
        {"not a number", {"12a"}, false, false, false, {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> lines = {kMagic, "[SIZE HORIZONTAL]=4", "[SIZE VERTICAL]=4"};
        // Each line gets clue 4, which fills the 4 x 4 grid, so the file has clues whether or not
        // the picture survives.
        if (c.withClues)
            for (const char* line : {"[DIGIT MONO]", "4", "4", "4", "4", " ", "4", "4", "4", "4"})
                lines.push_back(line);
        lines.push_back("[PICTURE MONO]");
        lines.insert(lines.end(), c.section.begin(), c.section.end());
        auto record = NewRecord();
        const Result<> result = ParsePuzzleText(FileText(lines), *record);
        // The expected result decides the case. An overlong picture line without clues leaves the
        // file with nothing to open, so it is refused.
        ASSERT_EQ(c.readOk, result.ok()) << c.name << ": " << result.error().reason;
        if (!result) continue;
        EXPECT_EQ(c.hasPicture, record->hasPicture) << c.name;
        if (c.hasPicture) {
            EXPECT_EQ(c.picture, PictureRows(record->SolutionPicture, 4, 4)) << c.name;
        }
    }
}

struct RefusedCase {
    const char* name;
    std::vector<std::string> lines; // the whole file
    int line;                       // where the failure is reported, 0 for the file as a whole
};

TEST(PuzzleFileReader, RefusesWhatTheFormatDoesNotAllow) {
    const std::string line300 = "1" + std::string(298, ' ') + "1";
    const RefusedCase cases[] = {
        {"foreign file", {"Some other data file", "[SIZE HORIZONTAL]=1"}, 1},
        {"empty file", {}, 1},
        {"no clues and no picture", {kMagic, "[SIZE HORIZONTAL]=1", "[SIZE VERTICAL]=1", "[TYPE]=101"}, 0},
        {"clue line of 301 characters",
         {kMagic, "[SIZE HORIZONTAL]=1", "[SIZE VERTICAL]=1", "[DIGIT MONO]", line300 + " ", " ", "1"},
         5},
        {"clue that is not a number",
         {kMagic, "[SIZE HORIZONTAL]=1", "[SIZE VERTICAL]=1", "[DIGIT MONO]", "1,a", " ", "1"},
         5},
        {"clue beyond 32 bits",
         {kMagic, "[SIZE HORIZONTAL]=1", "[SIZE VERTICAL]=1", "[DIGIT MONO]", "1", " ", "4294967296"},
         7},
        {"clue section cut short",
         {kMagic, "[SIZE HORIZONTAL]=2", "[SIZE VERTICAL]=1", "[DIGIT MONO]", "1", " ", "1"},
         4},
        {"clue section cut short by the comment",
         {kMagic, "[SIZE HORIZONTAL]=1", "[SIZE VERTICAL]=1", "[DIGIT MONO]", "1", " ", "[COMMENT]", "1"},
         4},
        {"width 0", {kMagic, "[SIZE HORIZONTAL]=0", "[SIZE VERTICAL]=1", "[DIGIT MONO]", "1", " ", "1"}, 0},
        {"width 121",
         {kMagic, "[SIZE HORIZONTAL]=121", "[SIZE VERTICAL]=1", "[DIGIT MONO]", "1", " ", "1"},
         0},
        {"negative height",
         {kMagic, "[SIZE HORIZONTAL]=1", "[SIZE VERTICAL]=-5", "[DIGIT MONO]", "1", " ", "1"},
         0},
        {"size missing", {kMagic, "[DIGIT MONO]", "1", " ", "1"}, 0},
        {"key that is not a number",
         {kMagic, "[SIZE HORIZONTAL]=1", "[SIZE VERTICAL]=1x", "[DIGIT MONO]", "1", " ", "1"},
         3},
        {"key beyond 16 bits",
         {kMagic, "[SIZE HORIZONTAL]=1", "[SIZE VERTICAL]=1", "[TYPE]=70000", "[DIGIT MONO]", "1", " ", "1"},
         4},
    };
    for (const auto& c : cases) {
        auto record = NewRecord();
        record->recordWidth = 77;
        const Result<> result = ParsePuzzleText(FileText(c.lines), *record);
        EXPECT_FALSE(result) << c.name;
        EXPECT_EQ(msg::kUnreadableFile, result.error().message) << c.name;
        EXPECT_EQ(c.line, result.error().line) << c.name << ": " << result.error().reason;
        EXPECT_EQ(77, record->recordWidth) << c.name << ": a refused file must not touch the record";
    }

    // Exactly 300 characters is still a clue line.
    auto record = NewRecord();
    EXPECT_TRUE(ParsePuzzleText(
        FileText({kMagic, "[SIZE HORIZONTAL]=1", "[SIZE VERTICAL]=1", "[DIGIT MONO]", line300, " ", "1"}),
        *record));
    // The blanks between the two 1s separate them, giving two tokens.
    EXPECT_EQ((std::vector<ClueToken>{1, 1}), Tokens(record->SolutionRowClues[0]));
}

// A file cut short, as a broken copy or a full disk leaves it, must never open as some other
// puzzle that a later save would write over the user's file.
struct CutCase {
    std::size_t length; // bytes kept of the house example
    int line;           // where the refusal points, -1 when the cut file still opens
    const char* reason; // a piece of the reason
};

TEST(PuzzleFileReader, HouseCutShortIsRefusedSayingWhere) {
    const std::string house = ReadBytes(std::filesystem::path(TG_TEST_DATA) / ".." / ".." / "resources" /
                                        "examples" / "01-house.tsz");
    // The cut lengths below are byte offsets into this exact file, so its size is pinned first.
    ASSERT_EQ(357u, house.size());
    auto whole = NewRecord();
    ASSERT_TRUE(ParsePuzzleText(house, *whole));
    const CutCase cases[] = {
        {20, 1, "not a puzzle file"}, // the magic line itself
        {71, 4, "middle of line 4"},  // "[SIZE VERTICAL]=1": a 10 x 1 puzzle
        {79, 0, "neither clues"},     // the size and nothing more
        {95, 7, "picture ends with the file"},
        {120, 8, "middle of line 8"},   // inside the picture's numbers
        {148, 8, "middle of line 8"},   // CR without its LF
        {200, 14, "middle of line 14"}, // "[TYPE]=10"
        {225, 17, "middle of line 17"}, // "[COMME"
        {149, -1, ""},                  // the picture whole, the keys lost: the same puzzle
        {229, -1, ""},                  // the comment lost
        {260, -1, ""},                  // half the comment
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        auto record = NewRecord();
        record->recordWidth = 77;
        const Result<> read = ParsePuzzleText(std::string_view(house).substr(0, c.length), *record);
        FileSummary summary;
        const Result<> summarised = ParseFileSummary(std::string_view(house).substr(0, c.length), summary);
        if (c.line < 0) {
            ASSERT_TRUE(read) << read.error().reason;
            EXPECT_TRUE(summarised);
            // A cut that opens must give the whole file's 10 x 10 picture.
            EXPECT_EQ(PictureRows(whole->SolutionPicture, 10, 10),
                      PictureRows(record->SolutionPicture, 10, 10));
            continue;
        }
        ASSERT_FALSE(read);
        EXPECT_EQ(msg::kUnreadableFile, read.error().message);
        EXPECT_EQ(c.line, read.error().line);
        EXPECT_NE(std::string::npos, read.error().reason.find(c.reason)) << read.error().reason;
        EXPECT_EQ(77, record->recordWidth) << "a refused file must not touch the record";
    }
}

// Every cut of every example and test file either is refused or still gives the same puzzle.
TEST(PuzzleFileReader, NoCutOfAShippedFileOpensAsAnotherPuzzle) {
    const std::filesystem::path data(TG_TEST_DATA);
    std::vector<std::filesystem::path> files;
    for (const auto& folder : {data / ".." / ".." / "resources" / "examples", data / "golden", data / "ui"})
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().extension() == ".tsz") files.push_back(entry.path());
    // A folder that moved or was emptied would otherwise let the test pass with nothing checked.
    ASSERT_GE(files.size(), 12u);
    auto whole = NewRecord();
    auto cut = NewRecord();
    for (const auto& path : files) {
        SCOPED_TRACE(path.filename().string());
        const std::string bytes = ReadBytes(path);
        ASSERT_TRUE(ParsePuzzleText(bytes, *whole));
        const int width = whole->recordWidth;
        const int height = whole->recordHeight;
        // Every prefix from 1 byte to one byte short of the whole is parsed into the same reused
        // record. A prefix that opens must match the whole file in size and clues, and in picture
        // if it has one.
        for (std::size_t length = 1; length < bytes.size(); ++length) {
            const Result<> read = ParsePuzzleText(std::string_view(bytes).substr(0, length), *cut);
            if (!read) {
                EXPECT_EQ(msg::kUnreadableFile, read.error().message);
                continue;
            }
            ASSERT_EQ(width, cut->recordWidth) << length;
            ASSERT_EQ(height, cut->recordHeight) << length;
            for (int r = 0; r < height; ++r)
                ASSERT_EQ(Tokens(whole->SolutionRowClues[r]), Tokens(cut->SolutionRowClues[r])) << length;
            for (int c = 0; c < width; ++c)
                ASSERT_EQ(Tokens(whole->SolutionColumnClues[c]), Tokens(cut->SolutionColumnClues[c]))
                    << length;
            // A cut that loses the picture but keeps the clues still gives the same puzzle, so the
            // picture is compared only when the cut has one.
            if (cut->hasPicture) {
                ASSERT_TRUE(whole->hasPicture) << length;
                ASSERT_EQ(PictureRows(whole->SolutionPicture, width, height),
                          PictureRows(cut->SolutionPicture, width, height))
                    << length;
            }
        }
    }
}

// A size no window can hold is listed with the file's own numbers, but is not valid; a number too
// large for the file's fields is not read at all. Both say why.
TEST(PuzzleFileSummary, SizeOutsideTheLimitsIsNotValidAndSaysWhy) {
    struct Case {
        const char* width;
        bool summarised;
        const char* reason;
    } cases[] = {
        {"-5", true, "size -5x3 outside 1..120"},
        {"0", true, "size 0x3 outside"},
        {"121", true, "size 121x3 outside"},
        {"99999", false, "width 99999 outside 1..120"},
        {"ten", false, "[SIZE HORIZONTAL] is not a number: ten"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        const std::string text = FileText({kMagic, std::string("[SIZE HORIZONTAL]=") + c.width,
                                           "[SIZE VERTICAL]=3", "[DIGIT MONO]", "1", "1", "1", " ", "1"});
        FileSummary summary;
        const Result<> summarised = ParseFileSummary(text, summary);
        ASSERT_EQ(c.summarised, summarised.ok());
        // Either CheckSummary's result or the summary's own failure. Both must be a refusal that
        // leaves summary.valid false.
        const Result<> usable = summarised ? CheckSummary(summary) : summarised;
        EXPECT_FALSE(usable);
        EXPECT_FALSE(summary.valid);
        EXPECT_EQ(msg::kUnreadableFile, usable.error().message);
        EXPECT_NE(std::string::npos, usable.error().reason.find(c.reason)) << usable.error().reason;
        auto record = NewRecord();
        // The full reader refuses every one of these files as well.
        EXPECT_FALSE(ParsePuzzleText(text, *record));
    }
}

TEST(PuzzleFileReader, ExtraCluePiecesBeyondSixtyAreDropped) {
    std::string row;
    for (int i = 0; i < 70; ++i)
        row += "1,";
    auto record = NewRecord();
    // Only the first 60 of the 70 pieces are kept. The line after the row only separates it from
    // the column, whatever it holds. In "121.123 -1" the period separates two tokens, and -1 ends
    // the line.
    ASSERT_TRUE(ParsePuzzleText(FileText({kMagic, "[SIZE HORIZONTAL]=1", "[SIZE VERTICAL]=1", "[DIGIT MONO]",
                                          row, "anything at all", "121.123 -1"}),
                                *record));
    EXPECT_EQ(60u, Tokens(record->SolutionRowClues[0]).size());
    EXPECT_EQ((std::vector<ClueToken>{121, 123}), Tokens(record->SolutionColumnClues[0]));
    // The file has no [SYMBOL] key, so the count comes from the tokens read.
    EXPECT_EQ(2, record->symbolCount) << "counted from the tables";
}

// The summary's derived fields, one row per file.
TEST(PuzzleFileSummary, KindAndRunMark) {
    struct Case {
        std::vector<std::string> keys;
        int kind, runMark;
    } cases[] = {
        {{}, 1, 0},
        {{"[CURRUN]=1", "[RESULTRUN]=2"}, 1, 3},
        {{"[CURRUN]=2", "[RESULTRUN]=2"}, 1, 4},
        {{"[CURRUN]=3", "[RESULTRUN]=0"}, 1, 5},
        {{"[CURRUN]=1", "[RESULTRUN]=3"}, 1, 6},
        {{"[CURRUN]=2", "[RESULTRUN]=1"}, 1, 6},
        {{"[CURRUN]=2", "[RESULTRUN]=0"}, 1, 0},
        {{"[SYMBOL]=3"}, 2, 0},
        {{"[SYMBOL]=3", "[CLOSED]=123"}, 8, 0}, // a certificate that does not decode
        {{"[CLOSED]=123"}, 1, 0},               // a certificate on a plain puzzle is not looked at
    };
    for (const auto& c : cases) {
        std::vector<std::string> lines = {kMagic, "[SIZE HORIZONTAL]=25", "[SIZE VERTICAL]=30"};
        lines.insert(lines.end(), c.keys.begin(), c.keys.end());
        FileSummary summary;
        ASSERT_TRUE(ParseFileSummary(FileText(lines), summary));
        EXPECT_EQ(c.kind, summary.kind) << testing::PrintToString(c.keys);
        EXPECT_EQ(c.runMark, summary.runMark) << testing::PrintToString(c.keys);
        EXPECT_EQ("25x30", summary.sizeText);
        EXPECT_FALSE(summary.hasPicture);
        EXPECT_TRUE(summary.valid);
    }
}

TEST(PuzzleFileSummary, CertificateAgreesOrNotWithTheFile) {
    auto doc = NewDocument(25, 25);
    // 25 rows of "<3" and 25 columns of "X" give 50 symbolic tokens, which is the [SYMBOL] value
    // used below.
    SetClues(*doc, std::vector<std::string>(25, "<3"), std::vector<std::string>(25, "X"));
    Recount(*doc);
    const ClosedRecord closed = MakeClosedRecord(*doc);
    const auto summaryOf = [&](int width, int symbols) {
        FileSummary summary;
        EXPECT_TRUE(ParseFileSummary(
            FileText({kMagic, "[SIZE HORIZONTAL]=" + std::to_string(width), "[SIZE VERTICAL]=25",
                      "[SYMBOL]=" + std::to_string(symbols), "[CLOSED]=" + closed.text}),
            summary));
        return summary.kind;
    };
    // Kind 2 only when the width and the symbol count match the document the certificate was made
    // from. A width of 24 or a count of 49 gives kind 8.
    EXPECT_EQ(2, summaryOf(25, 50));
    EXPECT_EQ(8, summaryOf(24, 50));
    EXPECT_EQ(8, summaryOf(25, 49));
}

TEST(PuzzleFileSummary, ReadsFromDiskAndRefusesForeignFiles) {
    TempFolder folder;
    WriteBytes(folder / "foreign.tsz", "GIF89a....");
    FileSummary summary;
    summary.path = "kept";
    Result<> result = ReadFileSummary((folder / "foreign.tsz").string(), summary);
    EXPECT_FALSE(result);
    EXPECT_EQ(msg::kUnreadableFile, result.error().message);
    // A refused read leaves the summary's path as it was.
    EXPECT_EQ("kept", summary.path);
    EXPECT_FALSE(ReadFileSummary((folder / "missing.tsz").string(), summary));
    EXPECT_FALSE(ReadFileSummary(folder.path().string(), summary)) << "a folder";

    auto record = NewRecord();
    // A default summary is not valid, and ReadPuzzleFile refuses it before opening anything.
    EXPECT_FALSE(ReadPuzzleFile(FileSummary{}, *record)) << "a summary that is not valid";
}

// Saving from a window: what the preparation does to the document.
TEST(PuzzleFilePrepare, RunDefaultsAndTheClearingRule) {
    auto doc = NewDocument();
    SetClues(*doc, {"1", "1"}, {"1", "1"});
    doc->mode = ModeTable;
    // The current clues become the record's solution. The picture flag and the size are then set
    // by hand so the first preparation has them to keep.
    RecordSolution(*doc);
    doc->record.hasPicture = true;
    doc->record.recordWidth = doc->record.recordHeight = 2;
    PrepareRecord(*doc);
    EXPECT_EQ(ModeTable, doc->record.type);
    // With the clues unchanged, run kind 0 becomes 2 and run result 0 becomes 1, and the picture
    // stays.
    EXPECT_EQ(2, doc->record.runKind) << "run kind 0 becomes 2";
    EXPECT_EQ(1, doc->record.runResult) << "run result 0 becomes 1";
    EXPECT_TRUE(doc->record.hasPicture);

    doc->record.runKind = 3;
    doc->record.runResult = 2;
    // Changing a row clue after RecordSolution clears the run fields and the picture on the next
    // preparation, whatever they held.
    SetLine(doc->RowClues[0], "2");
    doc->mode = ModeGame;
    PrepareRecord(*doc);
    EXPECT_EQ(ModeGame, doc->record.type);
    EXPECT_EQ(0, doc->record.runKind) << "changed clues clear the run and the picture";
    EXPECT_EQ(0, doc->record.runResult);
    EXPECT_FALSE(doc->record.hasPicture);
}

TEST(PuzzleFilePrepare, PictureModeCommitsTheDrawing) {
    auto doc = NewDocument(10, 1);
    doc->mode = ModePicture;
    // Each code 0..9 is placed in its own cell of the only row, so the committed row shows which
    // codes count as filled.
    for (int code = 0; code < 10; ++code)
        doc->WorkGrid[CellIndex(0, code)] = static_cast<std::uint8_t>(code);
    doc->WorkGrid[CellIndex(1, 0)] = WorkFilled; // outside the puzzle
    PrepareRecord(*doc);
    EXPECT_EQ(ModePicture, doc->record.type);
    EXPECT_TRUE(doc->record.hasPicture);
    EXPECT_EQ((std::vector<std::string>{"..#.##..#."}), PictureRows(doc->record.SolutionPicture, 10, 1))
        << "codes 2, 4, 5 and 8 are filled";
    // The filled cell in row 1 lies outside the 10 x 1 puzzle, and the commit leaves it 0.
    EXPECT_EQ(0, doc->record.SolutionPicture[CellIndex(1, 0)]);
    EXPECT_EQ(doc->PictureGrid, doc->record.SolutionPicture);
}

TEST(PuzzleFilePrepare, PathWithoutFolderIsCompleted) {
    auto doc = NewDocument();
    doc->mode = ModeTable;
    doc->filePath = "Новая 1";
    // A bare name gets the given folder and ".tsz". A path that already has a folder keeps it
    // unchanged, its upper-case extension included.
    PrepareRecord(*doc, "/home/me/puzzles");
    EXPECT_EQ("/home/me/puzzles/Новая 1.tsz", doc->filePath);
    EXPECT_EQ(doc->filePath, doc->record.name);
    doc->filePath = "/tmp/Kept.TSZ";
    PrepareRecord(*doc, "/home/me/puzzles");
    EXPECT_EQ("/tmp/Kept.TSZ", doc->record.name);
}

TEST(PuzzleFilePrepare, StaleCertificateOfALargeSymbolicPuzzleIsDropped) {
    struct Case {
        int size;
        bool changeClues;
        bool kept;
    } cases[] = {{25, false, true}, {25, true, false}, {20, true, true}};
    for (const auto& c : cases) {
        auto doc = NewDocument(c.size, c.size);
        SetClues(*doc, std::vector<std::string>(c.size, "<3"), std::vector<std::string>(c.size, "X"));
        doc->mode = ModeTable;
        Recount(*doc);
        doc->record.closed = MakeClosedRecord(*doc);
        if (c.changeClues) SetLine(doc->RowClues[0], "<4");
        PrepareRecord(*doc);
        EXPECT_EQ(c.kept, doc->record.closed.has_value()) << c.size << " " << c.changeClues;
    }
}

TEST(PuzzleFileDocument, GameIsSavedFromTheBoardOrItsPendingText) {
    TempFolder folder;
    auto doc = NewDocument();
    SetClues(*doc, {"1", ""}, {"1", ""});
    doc->mode = ModeGame;
    // A 2 x 2 board, where code 5 sits in the first cell and code 6 in the last.
    doc->WorkGrid[CellIndex(0, 0)] = 5;
    doc->WorkGrid[CellIndex(1, 1)] = 6;
    PrepareRecord(*doc);
    const std::string path = (folder / "game.tsz").string();
    ASSERT_TRUE(WriteDocument(*doc, path));
    // Writing the document copies its size into the record.
    EXPECT_EQ(2, doc->record.recordWidth);

    FileSummary summary;
    auto record = NewRecord();
    ASSERT_TRUE(ReadFileSummary(path, summary));
    ASSERT_TRUE(ReadPuzzleFile(summary, *record));
    EXPECT_EQ(ModeGame, record->type);
    // "-2,1,0,2,-1,1" is one filled cell, two undecided cells and one empty cell, so code 5 is
    // saved as filled and code 6 as empty.
    EXPECT_EQ("-2,1,0,2,-1,1", record->gameText);

    // Loaded but not resumed yet: the board is not the game, the text still is.
    doc->record.gameText = "-1,4";
    ASSERT_TRUE(WriteDocument(*doc, path));
    ASSERT_TRUE(ReadPuzzleFile(summary, *record));
    EXPECT_EQ("-1,4", record->gameText);

    auto other = NewDocument(2, 2);
    // -1 over one cell and -2 over three leave cell (0,0) empty and every other cell filled.
    ASSERT_TRUE(DecodeGameLine("-1,1,-2,3", *other));
    EXPECT_EQ(WorkEmpty, other->WorkGrid[CellIndex(0, 0)]);
    EXPECT_EQ(WorkFilled, other->WorkGrid[CellIndex(1, 1)]);
}

} // namespace
} // namespace tg::test
