#include "model/MessageTable.h"
#include "model/PuzzleFile.h"
#include "model/TextLines.h"
#include "model/ThemeRecord.h"

#include "PuzzleFileFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tg::test {
namespace {

namespace fs = std::filesystem;

TEST(LineBreaks, EveryBreakOtherEditorsWriteEndsALine) {
    const std::string bom(kUtf8ByteOrderMark);
    struct Case {
        std::string text;
        std::vector<std::string> lines;
        bool endsWithBreak;
    };
    const Case cases[] = {
        {"a\nb\n", {"a", "b"}, true},
        {"a\r\nb\r\n", {"a", "b"}, true},
        {"a\rb\r", {"a", "b"}, true},
        {"a\r\r\nb\r\r\n", {"a", "b"}, true},
        {bom + "a\r\nb", {"a", "b"}, false},
        // Longest first: CR CR LF is one break, CR LF CR LF two, CR CR CR LF a CR and a CR CR LF.
        {"a\r\n\r\nb", {"a", "", "b"}, false},
        {"a\r\r\r\nb", {"a", "", "b"}, false},
        {"a\n\rb\n", {"a", "", "b"}, true},
        // Marks count only at the very start, however many there are.
        {bom + bom + "a\n" + bom + "b\n", {"a", bom + "b"}, true},
        {bom, {}, false},
        {"", {}, false},
        // A CR at the end of a file that has LFs is a CR LF cut short.
        {"a\r\nb\r", {"a", "b"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        const std::vector<std::string_view> lines = SplitTextLines(c.text);
        EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end()), c.lines);
        EXPECT_EQ(EndsWithLineBreak(c.text), c.endsWithBreak);
    }
}

// The text's lines joined again with `lineBreak`, behind a byte-order mark when asked.
std::string Rebroken(std::string_view text, std::string_view lineBreak, bool bom) {
    std::string out = bom ? std::string(kUtf8ByteOrderMark) : std::string();
    for (const std::string_view line : SplitTextLines(text)) {
        out += line;
        out += lineBreak;
    }
    return out;
}

struct Style {
    const char* name;
    std::string_view lineBreak;
    bool bom;
};

constexpr Style kStyles[] = {
    {"LF", "\n", false},           {"CR LF", "\r\n", false},         {"CR", "\r", false},
    {"CR CR LF", "\r\r\n", false}, {"BOM LF", "\n", true},           {"BOM CR LF", "\r\n", true},
    {"BOM CR", "\r", true},        {"BOM CR CR LF", "\r\r\n", true},
};

TEST(LineBreaks, APuzzleReadsTheSameWhateverItsBreaks) {
    // A game with a two-line comment in code page 1251: every part of the file is in use.
    const std::string original =
        ReadBytes(fs::path(TG_TEST_DATA) / ".." / ".." / "resources" / "examples" / "05-letter-ya-game.tsz");
    auto expected = NewRecord();
    ASSERT_TRUE(ParsePuzzleText(original, *expected));
    std::string expectedText;
    ASSERT_TRUE(FormatPuzzleText(*expected, expectedText));
    ASSERT_TRUE(expected->comment && expected->comment->find('\n') != std::string::npos);

    for (const Style& style : kStyles) {
        SCOPED_TRACE(style.name);
        const std::string bytes = Rebroken(original, style.lineBreak, style.bom);
        FileSummary summary;
        ASSERT_TRUE(ParseFileSummary(bytes, summary)) << ParseFileSummary(bytes, summary).error().reason;
        EXPECT_TRUE(summary.valid);
        auto record = NewRecord();
        ASSERT_TRUE(ParsePuzzleText(bytes, *record)) << ParsePuzzleText(bytes, *record).error().reason;
        EXPECT_EQ(record->comment, expected->comment);
        EXPECT_EQ(record->gameText, expected->gameText);
        std::string text;
        ASSERT_TRUE(FormatPuzzleText(*record, text));
        EXPECT_EQ(text, expectedText); // writing stays CR LF
    }
}

TEST(LineBreaks, AThemeAndALanguageReadTheSameWhateverTheirBreaks) {
    ThemeRecord theme;
    theme.linewid = 3;
    theme.figbusy = 5;
    theme.font = "Arial";
    theme.picture = "/styles/stone.bmp";
    const std::string themeText = FormatThemeText(theme);
    const std::string language =
        ReadBytes(fs::path(TG_TEST_DATA) / ".." / ".." / "resources" / "language" / "English.txt");
    const MessageList english = MessageList::Parse(language);
    ASSERT_EQ(english.MainMenuName(), "English");

    for (const Style& style : kStyles) {
        SCOPED_TRACE(style.name);
        ThemeRecord read;
        ASSERT_TRUE(ParseThemeText(Rebroken(themeText, style.lineBreak, style.bom), "/styles", read));
        EXPECT_EQ(FormatThemeText(read), themeText);

        const Result<MessageList> list =
            MessageList::ParseWithinLimits(Rebroken(language, style.lineBreak, style.bom));
        ASSERT_TRUE(list) << list.error().reason;
        EXPECT_EQ(list.value().MainMenuName(), "English");
        EXPECT_EQ(list.value().Size(), english.Size());
        for (int number = 0; number < 1000; ++number)
            EXPECT_EQ(list.value().Raw(number), english.Raw(number)) << number;
    }
}

} // namespace
} // namespace tg::test
