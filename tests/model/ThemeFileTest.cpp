/*
 * Checks the theme file format end to end. ParseThemeText and FormatThemeText convert between text
 * and a ThemeRecord, resolving bare picture names against a styles folder. ReadThemeFile and
 * WriteThemeFile add the disk and the copying of pictures into that folder. The key tables and
 * their Field accessors let a test set or compare every key without naming each one. Written text
 * ends lines with CRLF.
 */
#include "PuzzleFileFixture.h"

#include "model/ThemeRecord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tg::test {
namespace {

// Styles folder handed to the parser: a picture name is joined to it after its own folder is
// dropped, e.g. "C:\themes\wood.bmp" becomes "/cfg/styles/wood.bmp".
const std::string kStyles = "/cfg/styles";

// Splits on CRLF only and drops any text after the last CRLF, which fits FormatThemeText output
// because every line ends with one.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// Records a parse failure against its text but still returns the record, so the caller's
// comparison runs.
ThemeRecord Parsed(const std::string& text) {
    ThemeRecord theme;
    EXPECT_TRUE(ParseThemeText(text, kStyles, theme)) << text;
    return theme;
}

// Parsing zeroes every key and clears every text, rather than starting from defaults; horstyle 4
// without its picture then falls back to 1.
TEST(ThemeFile, OnlyAPictureStyleWithoutItsPictureReadsAsOneColourAndEverythingElseZero) {
    const ThemeRecord theme = Parsed("horstyle=4\n");
    ThemeRecord expected;
    for (int i = 0; i < ThemeIntegerKeyCount(); ++i)
        *ThemeIntegerField(expected, ThemeIntegerKeyName(i)) = 0;
    for (int i = 0; i < ThemeTextKeyCount(); ++i)
        ThemeTextField(expected, ThemeTextKeyName(i))->clear();
    expected.horstyle = 1;
    EXPECT_EQ(theme, expected);
}

TEST(ThemeFile, PictureStylesFallBackOnlyWhenTheirPictureIsMissing) {
    struct Case {
        std::string text;
        std::string key;
        int expected;
    };
    // Without its picture, style 4 drops to 0 for mainstyle and childstyle but to 1 for taskstyle,
    // verstyle and horstyle. taskstyle 5 also needs taskpic, while verstyle 5 stays, and styles
    // needing no picture, like horstyle 2, are kept.
    const std::vector<Case> cases = {
        {"mainstyle=4", "mainstyle", 0},
        {"mainstyle=4\npicture=sky.jpg", "mainstyle", 4},
        {"childstyle=1540", "childstyle", 0}, // 0x604: picture, tiled
        {"taskstyle=4", "taskstyle", 1},
        {"taskstyle=5", "taskstyle", 1},
        {"taskstyle=5\ntaskpic=all.png", "taskstyle", 5},
        {"verstyle=4", "verstyle", 1},
        {"verstyle=5", "verstyle", 5}, // the common picture is the grid's style only
        {"horstyle=2", "horstyle", 2},
    };
    for (const Case& c : cases) {
        ThemeRecord theme = Parsed(c.text);
        EXPECT_EQ(*ThemeIntegerField(theme, c.key), c.expected) << c.text;
    }
}

// One text covers blanks and case around keys, a repeated key, hex given with "$" or "0x",
// non-numeric and overflowing numbers that read as 0, the -1 no-colour value, and text values
// holding "=" or blanks.
TEST(ThemeFile, ReadsKeysIgnoringCaseOrderBlanksAndUnknownLines) {
    const ThemeRecord theme = Parsed("; a note\r\n"
                                     "[whatever]\r\n"
                                     "  SEPSTEP = 3 \r\n"
                                     "linewid=2\r\n"
                                     "linewid=7\r\n" // the first line of a key counts
                                     "busyin=$FF\r\n"
                                     "busyline=0x00FF0000\r\n"
                                     "emptyin=-1\r\n"
                                     "figbusy=five\r\n"
                                     "figempty=99999999999\r\n"
                                     "maincolor=-2147483633\r\n"
                                     "fonthor=  Courier New  \r\n"
                                     "fontver=Arial=Bold\r\n"
                                     "horpic=C:\\themes\\wood.bmp\r\n");
    EXPECT_EQ(theme.sepstep, 3);
    EXPECT_EQ(theme.linewid, 2);
    EXPECT_EQ(theme.busyin, 255);
    EXPECT_EQ(theme.busyline, 0xFF0000);
    EXPECT_EQ(theme.emptyin, kNoColour);
    EXPECT_EQ(theme.figbusy, 0);
    EXPECT_EQ(theme.figempty, 0);
    EXPECT_EQ(theme.maincolor, kButtonFace);
    EXPECT_EQ(theme.fonthor, "Courier New");
    EXPECT_EQ(theme.fontver, "Arial=Bold");
    EXPECT_EQ(theme.horpic, kStyles + "/wood.bmp");
}

TEST(ThemeFile, EmptyTextFailsAndChangesNothing) {
    ThemeRecord theme;
    theme.linewid = 3;
    // Both the empty text and one of only blanks and line breaks fail and leave linewid at 3, so a
    // failed parse writes nothing into the record.
    for (const std::string text : {"", " \r\n\r\n"}) {
        EXPECT_FALSE(ParseThemeText(text, kStyles, theme));
        EXPECT_EQ(theme.linewid, 3);
    }
}

TEST(ThemeFile, WritesEveryIntegerKeyInOrderThenTheTextKeysThatAreSet) {
    ThemeRecord theme = DefaultTheme();
    theme.taskpic = "/home/u/pictures/grass.png";
    const std::vector<std::string> lines = Lines(FormatThemeText(theme));
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(ThemeIntegerKeyCount() + 4));
    EXPECT_EQ(lines.front(), "mainstyle=1");
    EXPECT_EQ(lines[1], "maincolor=-2147483633");
    EXPECT_EQ(lines[75], "emptyHSV=0");
    EXPECT_EQ(lines[76], "font=Tahoma");
    EXPECT_EQ(lines[77], "fonthor=Tahoma");
    EXPECT_EQ(lines[78], "fontver=Tahoma");
    // A picture is written as its file name alone.
    EXPECT_EQ(lines[79], "taskpic=grass.png");
}

TEST(ThemeFile, EveryKeySurvivesAWriteAndARead) {
    ThemeRecord theme;
    for (int i = 0; i < ThemeIntegerKeyCount(); ++i)
        *ThemeIntegerField(theme, ThemeIntegerKeyName(i)) = -1000 + 37 * i;
    for (int i = 0; i < ThemeTextKeyCount(); ++i)
        *ThemeTextField(theme, ThemeTextKeyName(i)) = kStyles + "/Кот " + std::to_string(i) + ".bmp";
    // The fonts are reset to plain names because the loop gave every text key a path under
    // kStyles.
    theme.font = "Tahoma";
    theme.fonthor = "Courier New";
    theme.fontver = "PT Sans";
    EXPECT_EQ(Parsed(FormatThemeText(theme)), theme);
}

TEST(ThemeFile, NamesInCodePage1251OrUtf8AreRead) {
    EXPECT_EQ(Parsed("verpic=\xCA\xEE\xF2.bmp\n").verpic, kStyles + "/Кот.bmp");
    // Ours are UTF-8, which reads back as it was.
    ThemeRecord theme;
    theme.verpic = "/x/Кот.bmp";
    // Names are written in UTF-8 and without their folder.
    EXPECT_NE(FormatThemeText(theme).find("verpic=Кот.bmp"), std::string::npos);
}

TEST(ThemeFile, OverlongNamesAreCutAtACharacterBoundary) {
    // Forty-eight ASCII bytes then a two-byte letter: the cut falls before the letter, never
    // inside its two bytes.
    const ThemeRecord theme = Parsed("fonthor=" + std::string(48, 'a') + "Ж\n");
    EXPECT_EQ(theme.fonthor, std::string(48, 'a'));
}

TEST(ThemeFile, WritingCopiesPicturesIntoTheStylesFolderAndReadsBack) {
    TempFolder folder;
    const auto styles = folder / "styles";
    std::filesystem::create_directories(styles);
    WriteBytes(folder / "moon.png", "picture bytes");
    WriteBytes(styles / "kept.png", "already here");

    ThemeRecord theme = DefaultTheme();
    theme.picture = (folder / "moon.png").string();
    theme.horpic = (styles / "kept.png").string();
    theme.horstyle = 4;
    const std::string path = (styles / "night.tsm").string();
    // A picture outside the styles folder is copied into it; one already there is left as it was.
    // Both are written as bare names.
    ASSERT_TRUE(WriteThemeFile(theme, path, styles.string()));

    EXPECT_EQ(ReadBytes(styles / "moon.png"), "picture bytes");
    EXPECT_EQ(ReadBytes(styles / "kept.png"), "already here");
    const std::string text = ReadBytes(path);
    EXPECT_NE(text.find("\r\npicture=moon.png\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nhorpic=kept.png\r\n"), std::string::npos);

    ThemeRecord back;
    ASSERT_TRUE(ReadThemeFile(path, styles.string(), back));
    // Reading also sets fileName to the last part of the path.
    EXPECT_EQ(back.fileName, "night.tsm");
    EXPECT_EQ(back.picture, (styles / "moon.png").string());
    EXPECT_EQ(back.horstyle, 4);
}

TEST(ThemeFile, AFailedWriteReportsAndAMissingFileLeavesTheThemeAlone) {
    TempFolder folder;
    // The target folder does not exist, so the write fails.
    EXPECT_FALSE(WriteThemeFile(DefaultTheme(), (folder / "no-such-folder" / "a.tsm").string(),
                                folder.path().string()));
    ThemeRecord theme;
    theme.sepstep = 9;
    // The file is missing, so the read fails and sepstep keeps 9, showing a failed read changes
    // nothing.
    EXPECT_FALSE(ReadThemeFile((folder / "absent.tsm").string(), folder.path().string(), theme));
    EXPECT_EQ(theme.sepstep, 9);
}

TEST(ThemeFile, NewClearsTheLookButKeepsPicturesAndGradients) {
    ThemeRecord theme = DefaultTheme();
    theme.taskpic = "/p/a.png";
    theme.horcolfrom = 0x123456;
    theme.emptycolor = 77;
    theme.figbusy = 9;
    // Styles, colours such as taskcolor, fonts and figbusy take ClearThemeForNew's values, while
    // pictures, gradient colours and emptycolor are kept.
    ClearThemeForNew(theme);
    EXPECT_EQ(theme.mainstyle, 0);
    EXPECT_EQ(theme.taskcolor, kButtonFace);
    EXPECT_EQ(theme.fonthor, "Courier New");
    EXPECT_EQ(theme.fontverbold, 1);
    EXPECT_EQ(theme.figbusy, 0);
    EXPECT_EQ(theme.taskpic, "/p/a.png");
    EXPECT_EQ(theme.horcolfrom, 0x123456);
    EXPECT_EQ(theme.emptycolor, 77);
}

} // namespace
} // namespace tg::test
