#include "PuzzleFileFixture.h"

#include "model/ThemeRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tg::test {
namespace {

namespace fs = std::filesystem;

// A settings folder with its styles folder and three favourite themes told apart by linewid.
struct ThemeFolders {
    TempFolder root;
    fs::path config = root / "config";
    fs::path styles = config / "styles";

    ThemeFolders() {
        fs::create_directories(styles);
        for (const auto& [name, width] : {std::pair{"one", 1}, {"two", 2}, {"three", 3}}) {
            ThemeRecord theme = DefaultTheme();
            theme.linewid = width;
            EXPECT_TRUE(
                WriteThemeFile(theme, (styles / (std::string(name) + ".tsm")).string(), styles.string()));
        }
        WriteBytes(styles / "favorite.lst", "one\r\ntwo\r\nthree\r\n");
        ThemeRecord start = DefaultTheme();
        start.linewid = 7;
        EXPECT_TRUE(WriteStartTheme(start, config, styles));
    }
    WindowThemeRule Rule(bool random) const { return {random, false, -2, styles}; }
};

TEST(ThemeRules, FavouritesAreTrimmedLowerCaseNamesWithoutRepeatsOrFolders) {
    EXPECT_EQ(ParseFavourites("\xEF\xBB\xBFNight\r\n  dark \n\n../evil\nnight\r\nsub/x\nOcean"),
              (std::vector<std::string>{"night", "dark", "ocean"}));
    EXPECT_EQ(FormatFavourites({"Sea", "", "sea", "a/b", "Dark"}), "sea\r\ndark\r\n");
    // Byte order marks a line starts with, past the file's own, are no part of a name: written
    // first, one would open the file and the name would be lost on reading it back.
    const std::string mark = "\xEF\xBB\xBF";
    EXPECT_EQ(ParseFavourites("\x1D" + mark + "\n" + mark + mark + " Sea\n"),
              (std::vector<std::string>{"sea"}));
    EXPECT_EQ(FormatFavourites({mark, mark + "Dark"}), "dark\r\n");
}

TEST(ThemeRules, RandomThemesWalkTheFavouritesInTurnFromTheIndex) {
    ThemeFolders folders;
    ProgramTheme program;
    ASSERT_TRUE(ReadStartTheme(program, folders.config, folders.Rule(false), 0));
    EXPECT_EQ(program.theme.linewid, 7);
    program.favouriteIndex = 0;
    std::vector<int> widths;
    for (int window = 0; window < 4; ++window) {
        const WindowTheme got = ThemeForWindow(program, folders.Rule(true));
        EXPECT_FALSE(got.keep);
        EXPECT_EQ(got.theme.dxfont, -2); // the main setting, not the theme's own
        widths.push_back(got.theme.linewid);
    }
    EXPECT_EQ(widths, (std::vector<int>{2, 3, 1, 2}));
    EXPECT_EQ(program.theme.linewid, 7); // the frame keeps its theme unless its background follows
}

TEST(ThemeRules, WhichThemeANewWindowGets) {
    ThemeFolders folders;
    ProgramTheme program;
    ASSERT_TRUE(ReadStartTheme(program, folders.config, folders.Rule(false), 0));

    const WindowTheme copy = ThemeForWindow(program, folders.Rule(false));
    EXPECT_EQ(copy.theme.linewid, 7);
    EXPECT_EQ(copy.theme.fileName, "init.tsm");

    WindowThemeRule follows = folders.Rule(true);
    follows.backgroundFollows = true;
    const WindowTheme random = ThemeForWindow(program, follows);
    EXPECT_TRUE(random.programChanged);
    EXPECT_EQ(program.theme.linewid, random.theme.linewid);

    // An empty favourite list: the window keeps what it has.
    WriteBytes(folders.styles / "favorite.lst", "");
    EXPECT_TRUE(ThemeForWindow(program, folders.Rule(true)).keep);

    // A start theme that could not be read: every window gets the built-in default.
    ProgramTheme unread;
    EXPECT_EQ(ThemeForWindow(unread, folders.Rule(true)).theme, DefaultTheme());
}

TEST(ThemeRules, BadThemeFilesGiveTheBuiltInDefaultAndStayAsTheyWere) {
    ThemeFolders folders;
    const std::string garbage = std::string("\x00\xFF\x13 no theme here", 17);
    WriteBytes(folders.config / "init.tsm", "");
    WriteBytes(folders.styles / "two.tsm", garbage);
    WriteBytes(folders.styles / "favorite.lst", "two\r\nmissing\r\n");

    ProgramTheme program;
    EXPECT_FALSE(ReadStartTheme(program, folders.config, folders.Rule(false), 0));
    EXPECT_FALSE(program.read);
    EXPECT_EQ(program.theme, DefaultTheme());

    program.read = true; // as if the start theme had been read: now the favourites decide
    for (int window = 0; window < 2; ++window) {
        const WindowTheme got = ThemeForWindow(program, folders.Rule(true));
        EXPECT_EQ(got.theme.linewid, DefaultTheme().linewid);
        EXPECT_FALSE(got.problem.empty());
    }
    EXPECT_EQ(ReadBytes(folders.styles / "two.tsm"), garbage);
    EXPECT_EQ(ReadBytes(folders.config / "init.tsm"), "");
}

TEST(ThemeRules, RandomStartPicksTheFavouriteAfterTheDrawnOne) {
    ThemeFolders folders;
    ProgramTheme program;
    ASSERT_TRUE(ReadStartTheme(program, folders.config, folders.Rule(true), 4)); // 4 % 3 = 1, then 2
    EXPECT_EQ(program.favouriteIndex, 2);
    EXPECT_EQ(program.theme.linewid, 3);
    EXPECT_EQ(FirstFavourite(12345, 0), 0);
    EXPECT_EQ(NextFavourite(2, 3), 0);
}

TEST(ThemeRules, ThemesAreListedByLowerCaseNameAndStartThemeGoesToBothFolders) {
    ThemeFolders folders;
    WriteBytes(folders.styles / "Ocean.TSM", "linewid=2\r\n");
    WriteBytes(folders.styles / "notes.txt", "x");
    EXPECT_EQ(ListThemes(folders.styles), (std::vector<std::string>{"init", "ocean", "one", "three", "two"}));
    EXPECT_EQ(ReadBytes(folders.config / "init.tsm"), ReadBytes(folders.styles / "init.tsm"));
    // A folder that cannot take the file: refused, the other copy still written.
    ThemeRecord theme = DefaultTheme();
    theme.sepstep = 9;
    EXPECT_FALSE(WriteStartTheme(theme, folders.root / "absent", folders.styles));
    EXPECT_NE(ReadBytes(folders.styles / "init.tsm").find("sepstep=9"), std::string::npos);
}

TEST(ThemeRules, EveryShippedFavouriteReadsWithItsPictures) {
    const fs::path shipped = fs::path(TG_TEST_DATA).parent_path().parent_path() / "resources/styles";
    std::vector<std::string> favourites;
    ASSERT_TRUE(ReadFavourites(shipped, favourites));
    std::ranges::sort(favourites);
    EXPECT_EQ(favourites, ListThemes(shipped)); // every shipped theme is a favourite, and no other
    for (const std::string& name : favourites) {
        ThemeRecord theme;
        ASSERT_TRUE(ReadThemeFile((shipped / (name + ".tsm")).string(), shipped.string(), theme)) << name;
        for (const std::string* picture : {&theme.picture, &theme.childpicture, &theme.taskpic, &theme.horpic,
                                           &theme.verpic, &theme.picfigbusy, &theme.picfigempty})
            EXPECT_TRUE(picture->empty() || fs::is_regular_file(*picture)) << name << ": " << *picture;
    }
}

} // namespace
} // namespace tg::test
