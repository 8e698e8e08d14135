/*
 * Tests reading and writing of puzzle files across every format ParsePuzzle and FormatPuzzle know.
 * Random pictures, with clues derived from them, must survive a write and a read in each writable
 * format, and hand-written samples of each format must sniff to that format and yield the expected
 * clues and comment. Malformed input, puzzles a format cannot hold and oversized files must be
 * refused with a reason while leaving the record or output text untouched. Further checks cover
 * UTF-16 XML, XML puzzle sets picked by index, HTML character references, lossy saves that report
 * what they left out, and reading the puzzle corpora by sniffing.
 */
#include "Corpus.h"

#include "formats/HtmlEntities.h"
#include "formats/PuzzleFormats.h"

#include "model/DocumentOps.h"
#include "model/MessageNumbers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace tg {
namespace {

namespace fs = std::filesystem;

// "3 1|2|" style: the clue lines of a table, "" for an empty line.
std::string TableText(const ClueTable& table, int lines) {
    // Each line's tokens are joined by spaces up to the first line end or kMaxLineTokens, TokenX
    // is shown as "X", and every line is closed by "|". Rows {1,1} and {3} give "1 1|3|", and an
    // empty middle column gives "2||2|", so whole tables compare as one string.
    std::string text;
    for (int i = 0; i < lines; ++i) {
        for (int k = 0; k < kMaxLineTokens && !IsLineEnd(table[i][k]); ++k)
            text += (k ? " " : "") + (table[i][k] == TokenX ? std::string("X") : std::to_string(table[i][k]));
        text += "|";
    }
    return text;
}

// Parses into a fresh record. A failed parse adds a test failure carrying its reason and returns
// nullptr, so every caller must ASSERT_TRUE the pointer before using it.
std::unique_ptr<PuzzleRecord> Read(PuzzleFormat format, std::string_view text) {
    auto record = std::make_unique<PuzzleRecord>();
    const Result<> read = ParsePuzzle(format, text, *record);
    EXPECT_TRUE(read) << read.error().reason;
    return read ? std::move(record) : nullptr;
}

// A random picture and its clues; with `blotted`, some clues become X.
std::unique_ptr<PuzzleRecord> RandomRecord(std::mt19937& random, bool picture, bool blotted) {
    auto doc = std::make_unique<PuzzleDocument>();
    // The document is created before the sizes are set, and the grids are then filled only within
    // the drawn width and height.
    CreateDocument(*doc);
    // Both sides are drawn inclusively from 1 to 40, so one-cell lines and non-square puzzles both
    // occur.
    doc->width = static_cast<std::int16_t>(std::uniform_int_distribution(1, 40)(random));
    doc->height = static_cast<std::int16_t>(std::uniform_int_distribution(1, 40)(random));
    for (int r = 0; r < doc->height; ++r)
        for (int c = 0; c < doc->width; ++c)
            doc->PictureGrid[CellIndex(r, c)] = random() % 3 == 0;
    // The clues are derived from the picture, so the record's clues and picture always agree,
    // which formats that check the goal against the clues require.
    CluesFromPicture(*doc);
    auto record = std::make_unique<PuzzleRecord>();
    record->recordWidth = doc->width;
    record->recordHeight = doc->height;
    record->SolutionRowClues = doc->RowClues;
    record->SolutionColumnClues = doc->ColumnClues;
    // Only XML puzzles are blotted. Only a row whose first token is positive can have that first
    // token replaced by TokenX, for roughly one such row in four.
    if (blotted)
        for (auto& line : record->SolutionRowClues)
            if (line[0] > 0 && random() % 4 == 0) line[0] = TokenX;
    // The picture is copied only when the format is expected to hold one, so hasPicture compares
    // equal after the round trip.
    if (picture) {
        record->SolutionPicture = doc->PictureGrid;
        record->hasPicture = true;
    }
    return record;
}

TEST(Formats, EveryWritableFormatReadsBackWhatItWrote) {
    // The fixed seed makes every run draw the same puzzles, so a failure repeats exactly.
    std::mt19937 random(25);
    for (const PuzzleFormatInfo& info : PuzzleFormats()) {
        if (!info.writable) continue;
        // These four formats are the ones the test expects to carry the picture. Every other
        // writable format gets a record without one.
        const bool holdsPicture = info.format == PuzzleFormat::Xml || info.format == PuzzleFormat::Non ||
                                  info.format == PuzzleFormat::Pbm || info.format == PuzzleFormat::Tsz;
        for (int n = 0; n < 40; ++n) {
            SCOPED_TRACE(std::string(info.name) + " puzzle " + std::to_string(n));
            const bool blotted = info.format == PuzzleFormat::Xml && n % 2 == 1;
            auto record = RandomRecord(random, holdsPicture, blotted);
            if (info.format != PuzzleFormat::Mk && info.format != PuzzleFormat::Nin &&
                info.format != PuzzleFormat::Cwd)
                record->comment = n % 3 == 0
                                      ? "Title: Cat\nAuthor: Ann\nCopyright: 2026 Ann\ndrawn\n\nby hand"
                                      : "a note; \"quoted\" <b> & more";
            std::string text;
            // On failure FormatPuzzle is called a second time, only to put its reason in the
            // failure message.
            ASSERT_TRUE(FormatPuzzle(info.format, *record, text))
                << FormatPuzzle(info.format, *record, text).error().reason;
            const auto again = Read(info.format, text);
            ASSERT_TRUE(again) << text;
            EXPECT_EQ(again->recordWidth, record->recordWidth);
            EXPECT_EQ(again->recordHeight, record->recordHeight);
            // Only the original's recordHeight rows and recordWidth columns are compared, so a
            // format that reads back a different size fails on the size checks above instead.
            EXPECT_EQ(TableText(again->SolutionRowClues, record->recordHeight),
                      TableText(record->SolutionRowClues, record->recordHeight));
            EXPECT_EQ(TableText(again->SolutionColumnClues, record->recordWidth),
                      TableText(record->SolutionColumnClues, record->recordWidth));
            EXPECT_EQ(again->hasPicture, record->hasPicture);
            if (record->hasPicture) {
                // Cells are compared only as filled or empty, so any nonzero stored value counts
                // as filled.
                for (int r = 0; r < record->recordHeight; ++r)
                    for (int c = 0; c < record->recordWidth; ++c)
                        ASSERT_EQ(again->SolutionPicture[CellIndex(r, c)] != 0,
                                  record->SolutionPicture[CellIndex(r, c)] != 0);
            }
            EXPECT_EQ(again->comment, record->comment);
        }
    }
}

TEST(Formats, HandWrittenFilesGiveTheirClues) {
    struct Case {
        const char* name;
        PuzzleFormat format;
        const char* text;
        const char* rows;
        const char* columns;
        const char* comment;
    };
    // Each case gives the input text, the format sniffing must pick, the expected rows and columns
    // in TableText form, and the expected comment. For the .non case, the title's inner quotes
    // survive, "BY" becomes an Author line, and the "#" line and the catalogue are left out.
    const Case cases[] = {
        {"nin", PuzzleFormat::Nin, "# a comment\n 3  2 \n1 1\r\n3\n\t2\n0\n2\n\n", "1 1|3|", "2||2|", ""},
        {"mk", PuzzleFormat::Mk, "2 3\n1 1\n3\n#\n2\n 0 \n2\n\n  \n", "1 1|3|", "2||2|", ""},
        {"cwd", PuzzleFormat::Cwd, "2\n3\n\n1 1\n3\n\n2\n0\n2\n", "1 1|3|", "2||2|", ""},
        {"g", PuzzleFormat::G,
         "This text is the file's own\n# Two rows\n#\n: rows\n1 1\n3\n: columns\n2\n\n2\n\n\n", "1 1|3|",
         "2||2|", "Two rows\n"},
        {"non", PuzzleFormat::Non,
         "catalogue \"x\"\ntitle \"Two \"rows\"\"\nBY Ann\n# hidden\nwidth 3\nheight "
         "2\n\nrows\n1,1\n3\n\ncolumns\n2\n1\n2\n"
         "goal\n 101\n 111\n",
         "1 1|3|", "2|1|2|", "Title: Two \"rows\"\nAuthor: Ann"},
        {"g with an empty last column before its closing colon", PuzzleFormat::G,
         ": rows\n1\n\n: columns\n1\n\n:\n", "1||", "1||", ""},
        {"non without clues", PuzzleFormat::Non, "width 3\nheight 2\ngoal \"101111\"\n", "1 1|3|", "2|1|2|",
         ""},
        {"xml", PuzzleFormat::Xml,
         "<?xml version=\"1.0\"?>\n<puzzleset><puzzle type=\"grid\" "
         "defaultcolor=\"black\">\n<title>Two</title>"
         "<description>line</description><color name=\"white\" char=\".\">fff</color><color name=\"black\" "
         "char=\"#\">000</color>\n<clues "
         "type=\"columns\"><line><count>2</count></line><line><count>\n1\n</count></line><line><count>0</"
         "count>"
         "</line></clues>\n<clues type=\"rows\"><line> <count>1</count> "
         "<count>1</count></line><line><count>3</count>"
         "</line></clues>\n<solution "
         "type=\"goal\"><image>\n|#.#|\n|###|\n</image></solution></puzzle></puzzleset>",
         "1 1|3|", "2|1|X|", "Title: Two\nline"},
        {"pbm plain", PuzzleFormat::Pbm, "P1\n# drawn\n3 # width\n2\n1 0 1\n111\n", "1 1|3|", "2|1|2|",
         "drawn\nwidth"},
        {"pbm raw", PuzzleFormat::Pbm, "P4\n3 2\n\xA0\xE0", "1 1|3|", "2|1|2|", ""},
        {"json", PuzzleFormat::Json, " { \"row\": [[1, 1], [3]],\n \"column\" : [[2], [0], [2]] } ", "1 1|3|",
         "2||2|", ""},
        // Control characters never reach the comment, or an export could not be read back.
        {"json with unused keys and a control-laden comment", PuzzleFormat::Json,
         "{\"meta\": {\"a\": [[[[1e3]]]], \"b\": \"x\"}, \"rows\": [[1]], \"columns\": [[1]], "
         "\"comment\": \"a\\u0000b\\u001b[31mc\\r\\nd\\re\\tf\\u007f\"}",
         "1|", "1|", "ab[31mc\nd\ne\tf"},
        {"non with an empty goal beside its clues", PuzzleFormat::Non,
         "width 2\nheight 1\nrows\n1\ncolumns\n1\n0\ngoal 00\n", "1|", "1||", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sniffing must name the format from the text alone before the text is parsed as that
        // format.
        const Result<PuzzleFormat> sniffed = SniffFormat(c.text);
        ASSERT_TRUE(sniffed) << sniffed.error().reason;
        EXPECT_EQ(sniffed.value(), c.format);
        const auto record = Read(c.format, c.text);
        ASSERT_TRUE(record);
        EXPECT_EQ(TableText(record->SolutionRowClues, record->recordHeight), c.rows);
        EXPECT_EQ(TableText(record->SolutionColumnClues, record->recordWidth), c.columns);
        // A record without a comment compares as "", so the cases that expect no comment pass
        // whether the parser left it unset or empty.
        EXPECT_EQ(record->comment.value_or(""), c.comment);
    }
}

TEST(Formats, BadInputIsRefusedWithItsReason) {
    // The header asks for 121 by 121, followed by 242 empty lines, one per row and column, so the
    // size is the only fault for the parser to report.
    const std::string big = "121 121\n" + std::string(242, '\n');
    struct Case {
        PuzzleFormat format;
        std::string text;
        const char* reason;
    };
    // Each case gives the format, the text, and a fragment that must appear somewhere in the
    // refusal's reason.
    const Case cases[] = {
        {PuzzleFormat::Nin, "3 2\n1 1\n3\n2\n", "ends after 3 of 5"},
        {PuzzleFormat::Nin, "3 2\n4\n3\n2\n0\n2\n", "need 4 cells"},
        {PuzzleFormat::Nin, big, "width 121 is outside 1..120"},
        {PuzzleFormat::Nin, "3 2\n1 -1\n3\n2\n0\n2\n", "negative number -1"},
        {PuzzleFormat::Nin, "3 2\n1 a\n3\n2\n0\n2\n", "not a clue number"},
        {PuzzleFormat::Mk, "2 3\n1 1\n3\n2\n0\n2\n", "no \"#\" line"},
        {PuzzleFormat::Mk, "2 130\n", "width 130"},
        {PuzzleFormat::Cwd, "2\n", "no height and width"},
        {PuzzleFormat::G, "#d\n: rows\n", "colour puzzle"},
        {PuzzleFormat::G, ": rows\n1a\n: columns\n1\n", "colour"},
        {PuzzleFormat::Non, "width 3\nheight 2\nrows\n1\n", "ends after 1 of 2"},
        {PuzzleFormat::Non, "width 3\nheight 2\ngoal 10111\n", "5 of 6 cells"},
        {PuzzleFormat::Non, "width 2\nheight 1\nrows\n1 red\ncolumns\n1 red\n0\n", "a colour puzzle"},
        {PuzzleFormat::Non, "width 2\nheight 1\ncolor red r\nrows\n1\ncolumns\n1\n0\n", "a colour puzzle"},
        {PuzzleFormat::Pbm, "P1\n3 2\n1 0 1\n1", "ends after 4 of 6"},
        {PuzzleFormat::Pbm, "P4\n200 1\n", "width 200"},
        {PuzzleFormat::Pbm, "P1\n-3 2\n", "negative width"},
        {PuzzleFormat::Json, "{\"rows\": [[1]], \"columns\": [[1]", "not valid JSON"},
        {PuzzleFormat::Json, "{\"rows\": [[-1]], \"columns\": [[1]]}", "negative number"},
        {PuzzleFormat::Json, "{\"rows\": [[1e400]], \"columns\": [[1]]}", "number too large"},
        {PuzzleFormat::Json, "1E414E", "number too large"},
        {PuzzleFormat::Json, "{\"rows\": [[18446744073709551615]], \"columns\": [[1]]}",
         "clue 18446744073709551615 is longer"},
        {PuzzleFormat::Json, "{\"rows\": [[{\"a\": 1}]], \"columns\": [[1]]}", "nested deeper"},
        {PuzzleFormat::Json, "{\"rows\": [[\"1\"]], \"columns\": [[1]]}", "holds the text \"1\", which"},
        {PuzzleFormat::Json,
         "{\"rows\": [[" + std::string(70000, '[') + "1" + std::string(70000, ']') + "]]}", "nested deeper"},
        {PuzzleFormat::Json, "{\"x\": " + std::string(70000, '[') + std::string(70000, ']') + "}",
         "nested deeper"},
        {PuzzleFormat::Non, "width 2\nheight 1\nrows\n1\ncolumns\n1\n0\ngoal 01\n",
         "the goal picture does not match the clues (column 1)"},
        {PuzzleFormat::Xml,
         "<puzzle><color name=\"white\" char=\".\">fff</color><color name=\"black\" char=\"#\">000</color>"
         "<clues type=\"rows\"><line><count>2</count></line></clues><clues type=\"columns\">"
         "<line><count>1</count></line><line><count>1</count></line></clues><solution><image>|#.|"
         "</image></solution></puzzle>",
         "the goal picture does not match the clues (row 1)"},
        {PuzzleFormat::Xml, "<puzzleset><puzzle>", "not valid XML"},
        {PuzzleFormat::Xml,
         "<puzzleset><puzzle><color name=\"white\"/><color name=\"black\"/><color "
         "name=\"red\"/></puzzle></puzzleset>",
         "colour puzzle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        auto record = std::make_unique<PuzzleRecord>();
        // Width 7 is a marker. The check at the end of the loop proves a refused read leaves the
        // record as it was.
        record->recordWidth = 7;
        const Result<> read = ParsePuzzle(c.format, c.text, *record);
        ASSERT_FALSE(read);
        // Every refusal shares the unreadable-file message. Only the reason tells the cases apart.
        EXPECT_EQ(read.error().message, msg::kUnreadableFile);
        EXPECT_NE(read.error().reason.find(c.reason), std::string::npos) << read.error().reason;
        EXPECT_EQ(record->recordWidth, 7); // nothing taken
    }
    // Empty text, plain prose and control bytes must all be refused as not a puzzle file. The
    // explicit length lets the third view run past its embedded NUL.
    for (const char* text : {"", "hello world\n", "\x01\x02\x00 binary"}) {
        const Result<PuzzleFormat> sniffed = SniffFormat(std::string_view(text, text[0] ? 16 : 0));
        ASSERT_FALSE(sniffed);
        EXPECT_NE(sniffed.error().reason.find("not a puzzle file"), std::string::npos);
    }
}

// XML saved by a Windows tool is often UTF-16: with a byte order mark, or without one.
TEST(Formats, Utf16XmlIsRead) {
    const std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<puzzle><clues type=\"rows\">"
                            "<line><count>1</count></line></clues><clues type=\"columns\"><line><count>1"
                            "</count></line><line/></clues></puzzle>";
    // Each character is widened to two bytes. The little-endian text puts the character first and
    // starts with the FF FE mark, while the big-endian text puts the zero byte first and has no
    // mark.
    for (const bool little : {true, false}) {
        std::string bytes = little ? "\xFF\xFE" : "";
        for (const char c : xml)
            bytes += little ? std::string{c, '\0'} : std::string{'\0', c};
        const Result<PuzzleFormat> sniffed = SniffFormat(bytes);
        ASSERT_TRUE(sniffed) << sniffed.error().reason;
        EXPECT_EQ(sniffed.value(), PuzzleFormat::Xml);
        const auto record = Read(PuzzleFormat::Xml, bytes);
        ASSERT_TRUE(record);
        // The second column is the empty element <line/>, which must read as an empty line, giving
        // "1||".
        EXPECT_EQ(TableText(record->SolutionColumnClues, record->recordWidth), "1||");
    }
}

// Other solvers refuse a "0" clue in a .g file: an empty line is written empty, and a closing ":"
// keeps an empty last column from being taken for trailing whitespace.
TEST(Formats, GWritesEmptyLinesEmpty) {
    // The second row and the second column are empty, written as 0 in the .nin text.
    const auto record = Read(PuzzleFormat::Nin, "2 2\n1\n0\n1\n0\n");
    ASSERT_TRUE(record);
    std::string text;
    ASSERT_TRUE(FormatPuzzle(PuzzleFormat::G, *record, text));
    // Each empty line becomes an empty text line rather than "0", and the final ":" follows the
    // empty last column.
    EXPECT_EQ(text, ": rows\n1\n\n: columns\n1\n\n:\n");
}

TEST(Formats, SeveralXmlPuzzlesOpenTheFirstWithANote) {
    const std::string one = "<puzzle><clues type=\"rows\"><line><count>1</count></line></clues>"
                            "<clues type=\"columns\"><line><count>1</count></line></clues></puzzle>";
    // The set holds three identical puzzles. Reading it gives the first one together with exactly
    // one note naming the count.
    const auto record = Read(PuzzleFormat::Xml, "<puzzleset>" + one + one + one + "</puzzleset>");
    ASSERT_TRUE(record);
    ASSERT_EQ(record->notes.size(), 1u);
    EXPECT_EQ(record->notes[0].message, msg::kFirstOfPuzzles);
    EXPECT_NE(record->notes[0].reason.find("3 puzzles"), std::string::npos);
}

TEST(Formats, AnIndexPicksOneOfSeveralXmlPuzzles) {
    // Puzzle n has one row with the clue n and n columns with clue 1, so the width read back tells
    // which puzzle was opened.
    const auto puzzle = [](int width) {
        std::string columns;
        for (int c = 0; c < width; ++c)
            columns += "<line><count>1</count></line>";
        return "<puzzle><clues type=\"rows\"><line><count>" + std::to_string(width) +
               "</count></line></clues><clues type=\"columns\">" + columns + "</clues></puzzle>";
    };
    const std::string set = "<puzzleset>" + puzzle(1) + puzzle(2) + puzzle(3) + "</puzzleset>";
    // Indices count from 1, and a puzzle picked by its index carries no note, unlike the unindexed
    // read in the previous test.
    for (int index = 1; index <= 3; ++index) {
        PuzzleRecord record;
        ASSERT_TRUE(ReadPuzzleBytes(set, "set.xml", record, nullptr, index));
        EXPECT_EQ(record.recordWidth, index);
        EXPECT_TRUE(record.notes.empty()) << "a puzzle picked by its index needs no note";
    }
    PuzzleRecord record;
    // An index past the end is refused with a reason naming how many puzzles the file holds.
    const Result<> past = ReadPuzzleBytes(set, "set.xml", record, nullptr, 4);
    ASSERT_FALSE(past);
    EXPECT_EQ(past.error().reason, "no puzzle 4: the file holds 3");
    // An index above 1 is refused for a single-puzzle file as well, with "one" in place of a
    // count.
    const Result<> single = ReadPuzzleBytes("1 1\n1\n1\n", "one.nin", record, nullptr, 2);
    ASSERT_FALSE(single);
    EXPECT_EQ(single.error().reason, "no puzzle 2: the file holds one");
}

TEST(Formats, HtmlCharacterReferencesAreDecoded) {
    // Named, decimal and hex references are decoded. Unknown names, a bare or empty "&", a missing
    // ";", and numeric references to 0, a surrogate, a value past U+10FFFF or with stray
    // characters are all left exactly as written.
    const std::pair<const char*, const char*> cases[] = {
        {"&copy; 2026 Ann &amp; Bob", "\u00a9 2026 Ann & Bob"},
        {"Caf&eacute; &laquo;x&raquo;", "Caf\u00e9 \u00abx\u00bb"},
        {"&#169;&#xA9;&#x1F600;", "\u00a9\u00a9\U0001F600"},
        {"AT&T; &unknown; & &;", "AT&T; &unknown; & &;"},
        {"&#0; &#xD800; &#x110000; &#12a;", "&#0; &#xD800; &#x110000; &#12a;"},
        {"&amp", "&amp"},
    };
    for (const auto& [text, decoded] : cases)
        EXPECT_EQ(formats::DecodeHtmlEntities(text), decoded) << text;
    // The .non title passes through the decoder, so "&amp;" reaches the comment as "&".
    const auto record =
        Read(PuzzleFormat::Non, "title \"Tom &amp; Jerry\"\nwidth 1\nheight 1\nrows\n1\ncolumns\n1\n");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->comment, "Title: Tom & Jerry");
}

// --lossy: only what stands in the way is left out, and what cannot be left out is still refused.
TEST(Formats, LossyWritesLeaveOutOnlyWhatStandsInTheWay) {
    std::mt19937 random(11);
    auto record = RandomRecord(random, false, false);
    record->comment = "mine";
    record->type = ModeGame;
    // The saved game text is "0," followed by the cell count, for example "0,20" for a 5 by 4
    // puzzle.
    record->gameText = "0," + std::to_string(record->recordWidth * record->recordHeight);
    std::string text;
    std::vector<DroppedPart> dropped;
    // Nin leaves out both the comment and the saved game and reports them in that order.
    ASSERT_TRUE(FormatPuzzleLossy(PuzzleFormat::Nin, *record, text, dropped));
    EXPECT_EQ(dropped, (std::vector<DroppedPart>{DroppedPart::Comment, DroppedPart::SavedGame}));
    ASSERT_TRUE(FormatPuzzleLossy(PuzzleFormat::Json, *record, text, dropped));
    EXPECT_EQ(dropped, std::vector<DroppedPart>{DroppedPart::SavedGame}) << "JSON keeps the comment";
    EXPECT_NE(text.find("mine"), std::string::npos);
    // .non keeps both, so nothing is reported as dropped.
    ASSERT_TRUE(FormatPuzzleLossy(PuzzleFormat::Non, *record, text, dropped));
    EXPECT_TRUE(dropped.empty());

    // Row 1 now holds the star symbol, which no lossy save may leave out.
    record->SolutionRowClues[0][0] = TokenStar;
    record->SolutionRowClues[0][1] = 0;
    // The text and the dropped list are checked after the refusal: a refused lossy save must leave
    // the text as it was and report nothing as dropped.
    text = "unchanged";
    const Result<> symbols = FormatPuzzleLossy(PuzzleFormat::Mk, *record, text, dropped);
    ASSERT_FALSE(symbols);
    EXPECT_NE(symbols.error().reason.find("holds the symbol *"), std::string::npos);
    EXPECT_EQ(text, "unchanged");
    EXPECT_TRUE(dropped.empty());
}

// A save into a format that cannot hold the puzzle names the first thing that does not fit and
// writes nothing.
TEST(Formats, WhatAFormatCannotHoldIsRefusedOnSave) {
    std::mt19937 random(7);
    auto record = RandomRecord(random, false, false);
    record->SolutionRowClues[0][0] = TokenStar;
    record->SolutionRowClues[0][1] = 0;
    std::string text = "unchanged";
    struct Case {
        PuzzleFormat format;
        const char* names;
    };
    // XML, Nin and Cwd must all refuse the star symbol, naming row 1, under the cannot-hold
    // message.
    for (const Case& c : {Case{PuzzleFormat::Xml, "row 1 holds the symbol *"},
                          Case{PuzzleFormat::Nin, "row 1 holds the symbol *"},
                          Case{PuzzleFormat::Cwd, "row 1 holds the symbol *"}}) {
        const Result<> written = FormatPuzzle(c.format, *record, text);
        ASSERT_FALSE(written);
        EXPECT_EQ(written.error().message, msg::kFormatCannotHold);
        EXPECT_NE(written.error().reason.find(c.names), std::string::npos) << written.error().reason;
    }
    // A fresh record without the star symbol, so each later refusal names only the comment, the
    // missing picture or the saved game.
    record = RandomRecord(random, false, false);
    record->comment = "mine";
    EXPECT_NE(FormatPuzzle(PuzzleFormat::Mk, *record, text).error().reason.find("the comment"),
              std::string::npos);
    EXPECT_NE(FormatPuzzle(PuzzleFormat::Pbm, *record, text).error().reason.find("without its picture"),
              std::string::npos);
    // The comment is removed so that the JSON refusal can only name the saved game.
    record->comment.reset();
    record->type = ModeGame;
    record->gameText = "0," + std::to_string(record->recordWidth * record->recordHeight);
    EXPECT_NE(FormatPuzzle(PuzzleFormat::Json, *record, text).error().reason.find("saved game"),
              std::string::npos);
    // None of the refused saves above wrote anything into the text.
    EXPECT_EQ(text, "unchanged");

    // .non and XML keep the game.
    for (const PuzzleFormat format : {PuzzleFormat::Non, PuzzleFormat::Xml}) {
        // Both formats must write the saved game and give back its type and text unchanged.
        ASSERT_TRUE(FormatPuzzle(format, *record, text));
        const auto again = Read(format, text);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->type, ModeGame);
        EXPECT_EQ(again->gameText, record->gameText);
    }
}

TEST(Formats, FilesAreReadBySniffingAndTooLargeOnesAreRefused) {
    // The process id in the folder name keeps parallel test runs from sharing files.
    const fs::path folder = fs::temp_directory_path() / ("tg-formats-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string path = (folder / "puzzle.txt").string();
    std::mt19937 random(3);
    auto record = RandomRecord(random, false, false);
    // An Mk file is written under a .txt name, so reading it back must find the format from the
    // content.
    ASSERT_TRUE(WriteAnyPuzzle(*record, path, PuzzleFormat::Mk));
    auto again = std::make_unique<PuzzleRecord>();
    // Presetting Tsz lets the next check prove that ReadAnyPuzzle wrote the detected format back.
    PuzzleFormat format = PuzzleFormat::Tsz;
    ASSERT_TRUE(ReadAnyPuzzle(path, *again, &format));
    EXPECT_EQ(format, PuzzleFormat::Mk);
    // The record read from a path takes that path as its name.
    EXPECT_EQ(again->name, path);
    FileSummary summary;
    ASSERT_TRUE(ReadAnySummary(path, summary));
    EXPECT_TRUE(summary.valid);
    EXPECT_EQ(summary.width, record->recordWidth);

    {
        // Seeking one byte past kMaxPuzzleFileBytes and writing one byte makes the file two bytes
        // over the limit without writing the bytes in between.
        std::FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_TRUE(file);
        ASSERT_EQ(std::fseek(file, static_cast<long>(kMaxPuzzleFileBytes) + 1, SEEK_SET), 0); // sparse
        std::fputc('1', file);
        std::fclose(file);
    }
    // The oversized file must be refused with a reason that says it is larger.
    const Result<> huge = ReadAnyPuzzle(path, *again);
    ASSERT_FALSE(huge);
    EXPECT_NE(huge.error().reason.find("larger"), std::string::npos) << huge.error().reason;
    // The temporary folder is removed only when the test gets this far, since a failed ASSERT
    // returns early.
    fs::remove_all(folder);
}

// Every puzzle of the corpus reads as .nin: the repository's own always, the public one where it
// is there.
void CheckCorpusReads(const std::vector<test::CorpusPuzzle>& puzzles) {
    // Each corpus file is read by sniffing and must both succeed and be detected as .nin. Tsz is
    // preset so that the format check proves detection happened.
    for (const test::CorpusPuzzle& puzzle : puzzles) {
        auto record = std::make_unique<PuzzleRecord>();
        PuzzleFormat format = PuzzleFormat::Tsz;
        const Result<> read = ReadAnyPuzzle(puzzle.path.string(), *record, &format);
        ASSERT_TRUE(read) << puzzle.path << ": " << read.error().reason;
        EXPECT_EQ(format, PuzzleFormat::Nin) << puzzle.path;
    }
}

TEST(Formats, CorpusReads) {
    const auto puzzles = test::CorpusPuzzles(test::RepoCorpus());
    // The repository corpus must hold at least 20 puzzles, so a wrong or empty folder fails rather
    // than passing with nothing checked.
    ASSERT_GE(puzzles.size(), 20u) << test::RepoCorpus();
    CheckCorpusReads(puzzles);
}

TEST(Formats, PublicCorpusReads) {
    const fs::path corpus = test::PublicCorpus();
    // An empty path from PublicCorpus skips the test. A corpus that is present but holds no
    // puzzles fails instead.
    if (corpus.empty()) GTEST_SKIP() << "no public corpus here (TG_CORPUS names one)";
    const auto puzzles = test::CorpusPuzzles(corpus);
    ASSERT_FALSE(puzzles.empty()) << "no puzzles in " << corpus;
    CheckCorpusReads(puzzles);
}

} // namespace
} // namespace tg
