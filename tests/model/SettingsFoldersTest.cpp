/*
 * Tests how the settings folders are chosen and filled. `ResolveSettingsFolders` turns a
 * `FolderEnvironment` into the config, styles, convert, language, examples and data folders. A
 * "config" folder beside the program makes the setup portable, and the data folder is found from
 * an override, an installed share folder or a build folder. `CreateSettingsFolders` must run
 * before `InstallShippedFiles`, which copies shipped files in and reports what it copied and what
 * failed. Files the user has edited are never overwritten, and what the user deleted on purpose is
 * not brought back.
 */
#include "model/SettingsFolders.h"

#include "PuzzleFileFixture.h" // TempFolder

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace tg::test {
namespace {

namespace fs = std::filesystem;

// Creates the parent folders first, so any nested path can be written in one call.
void WriteAll(const fs::path& path, std::string_view bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Reads the whole file as raw bytes.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(SettingsFolders, WhereTheSettingsLive) {
    TempFolder root;
    const fs::path program = root / "opt/tg/bin";
    fs::create_directories(program);

    // The positional fields hold the program folder, XDG_CONFIG_HOME, the home folder, a
    // data-folder override and a build resources folder.
    FolderEnvironment env{program, "/xdg", "/home/u", "", ""};
    SettingsFolders f = ResolveSettingsFolders(env);
    EXPECT_FALSE(f.portable);
    EXPECT_EQ(f.configDir, fs::path("/xdg/teselgrid"));
    EXPECT_EQ(f.stylesDir, fs::path("/xdg/teselgrid/styles"));
    EXPECT_EQ(f.convertDir, fs::path("/xdg/teselgrid/convert"));
    EXPECT_EQ(f.languageDir, fs::path("/xdg/teselgrid/language"));
    // Outside a portable setup the examples live inside the config folder.
    EXPECT_EQ(f.examplesDir, fs::path("/xdg/teselgrid/Examples"));
    EXPECT_EQ(f.File("main.ini"), fs::path("/xdg/teselgrid/main.ini"));

    // No (or a relative) XDG_CONFIG_HOME: ~/.config.
    env.xdgConfigHome = "";
    EXPECT_EQ(ResolveSettingsFolders(env).configDir, fs::path("/home/u/.config/teselgrid"));
    // A relative value is ignored like an empty one, and the home folder's `.config` is used
    // instead.
    env.xdgConfigHome = "relative/dir";
    EXPECT_EQ(ResolveSettingsFolders(env).configDir, fs::path("/home/u/.config/teselgrid"));

    // A "config" folder beside the program makes it portable, whatever the environment says.
    fs::create_directories(program / "config");
    f = ResolveSettingsFolders(env);
    EXPECT_TRUE(f.portable);
    EXPECT_EQ(f.configDir, program / "config");
    EXPECT_EQ(f.languageDir, program / "config" / "language");
    // In a portable setup the examples sit beside the program, not inside its config folder.
    EXPECT_EQ(f.examplesDir, program / "Examples");

    // A file named "config" is not the folder.
    fs::remove(program / "config");
    WriteAll(program / "config", "x");
    // Only a folder named "config" counts, so a plain file of that name leaves the setup
    // non-portable.
    EXPECT_FALSE(ResolveSettingsFolders(env).portable);
}

TEST(SettingsFolders, WhereTheShippedFilesAre) {
    TempFolder root;
    const fs::path program = root / "usr/bin";
    const fs::path build = root / "src/resources";
    fs::create_directories(program);
    fs::create_directories(build);
    FolderEnvironment env{program, "", "/home/u", "", build};

    // No share folder exists yet, so the build's resource folder is used.
    EXPECT_EQ(ResolveSettingsFolders(env).dataDir, build); // a build that was never installed
    fs::create_directories(root / "usr/share/teselgrid");
    // With the program in `usr/bin`, the share folder `usr/share/teselgrid` found beside it wins
    // over the build folder.
    EXPECT_EQ(ResolveSettingsFolders(env).dataDir, root / "usr/share/teselgrid"); // installed
    env.dataDirOverride = "/somewhere/else";
    // The override wins over both and is taken without checking that it exists.
    EXPECT_EQ(ResolveSettingsFolders(env).dataDir, fs::path("/somewhere/else"));

    env = {program / "nowhere", "", "/home/u", "", root / "missing"};
    // When no candidate folder exists, the data folder stays empty.
    EXPECT_TRUE(ResolveSettingsFolders(env).dataDir.empty());
}

TEST(SettingsFolders, FirstStartCreatesFoldersAndCopiesShippedFiles) {
    TempFolder root;
    const fs::path data = root / "data";
    WriteAll(data / "language/English.txt", "MainMenuName=English\n");
    WriteAll(data / "language/English.bmp", "BM");
    WriteAll(data / "language/notes.md", "not shipped to the user");
    WriteAll(data / "examples/01-house.tsz", "house");
    WriteAll(data / "examples/02-boat.TSZ", "boat");

    // The home folder is empty here, since an absolute XDG folder is enough.
    FolderEnvironment env{root / "bin", root / "xdg", "", data.string(), ""};
    const SettingsFolders f = ResolveSettingsFolders(env);
    ASSERT_TRUE(CreateSettingsFolders(f));
    for (const fs::path& folder : {f.configDir, f.stylesDir, f.convertDir, f.languageDir})
        EXPECT_TRUE(fs::is_directory(folder)) << folder;

    ShippedFilesResult first = InstallShippedFiles(f);
    EXPECT_TRUE(first.failures.empty());
    // Four copies: the two language files and both examples. `notes.md` is skipped, and the
    // upper-case `.TSZ` example still counts.
    EXPECT_EQ(first.copied, 4);
    EXPECT_EQ(ReadAll(f.languageDir / "English.txt"), "MainMenuName=English\n");
    EXPECT_TRUE(fs::exists(f.languageDir / "English.bmp"));
    EXPECT_FALSE(fs::exists(f.languageDir / "notes.md"));
    EXPECT_EQ(ReadAll(f.examplesDir / "02-boat.TSZ"), "boat");

    // Later starts: the user's own edits stay, a lost language file returns, deleted examples
    // stay deleted.
    WriteAll(f.languageDir / "English.txt", "MainMenuName=English (mine)\n");
    fs::remove(f.languageDir / "English.bmp");
    fs::remove(f.examplesDir / "01-house.tsz");
    const ShippedFilesResult later = InstallShippedFiles(f);
    // Only the lost `English.bmp` returns; the edited text stays, and the deleted example is not
    // restored.
    EXPECT_EQ(later.copied, 1);
    EXPECT_EQ(ReadAll(f.languageDir / "English.txt"), "MainMenuName=English (mine)\n");
    EXPECT_TRUE(fs::exists(f.languageDir / "English.bmp"));
    EXPECT_FALSE(fs::exists(f.examplesDir / "01-house.tsz"));
}

TEST(SettingsFolders, ShippedThemesArriveOnceWithTheirFavourites) {
    TempFolder root;
    const fs::path data = root / "data";
    WriteAll(data / "styles/dark.tsm", "mainstyle=1\n");
    WriteAll(data / "styles/paper.png", "png");
    WriteAll(data / "styles/favorite.lst", "dark\n");
    const SettingsFolders f = ResolveSettingsFolders({root / "bin", root / "xdg", "", data.string(), ""});
    ASSERT_TRUE(CreateSettingsFolders(f));
    // A user theme with a shipped theme's name is not overwritten.
    WriteAll(f.stylesDir / "dark.tsm", "mainstyle=2\n"); // a theme of the user's of that name stays

    // Two copies: `paper.png` and `favorite.lst`; `dark.tsm` is skipped because the user's copy
    // exists.
    EXPECT_EQ(InstallShippedFiles(f).copied, 2);
    EXPECT_EQ(ReadAll(f.stylesDir / "dark.tsm"), "mainstyle=2\n");
    EXPECT_EQ(ReadAll(f.stylesDir / "favorite.lst"), "dark\n");

    fs::remove(f.stylesDir / "paper.png");
    // The user deleted `paper.png` after it was installed, so it is not copied again.
    EXPECT_EQ(InstallShippedFiles(f).copied, 0); // deleted by the user: stays deleted
}

TEST(SettingsFolders, FailuresAreReported) {
    TempFolder root;
    // The settings folder cannot be made where a file stands.
    WriteAll(root / "xdg/teselgrid", "a file, not a folder");
    const SettingsFolders f = ResolveSettingsFolders({root / "bin", root / "xdg", "", "", ""});
    const Result<> result = CreateSettingsFolders(f);
    EXPECT_FALSE(result);
    // The failure reason names the folder it could not make.
    EXPECT_NE(result.error().reason.find("teselgrid"), std::string::npos);

    // No shipped files at all: nothing to copy, nothing fails.
    const ShippedFilesResult shipped = InstallShippedFiles(f);
    EXPECT_EQ(shipped.copied, 0);
    EXPECT_TRUE(shipped.failures.empty());
}

} // namespace
} // namespace tg::test
