#include "model/HelpFile.h"

#include "PuzzleFileFixture.h" // TempFolder

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace tg::test {
namespace {

namespace fs = std::filesystem;

void Page(const fs::path& path) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "<html></html>";
}

TEST(HelpFile, TheInterfaceLanguageFirstThenTheOther) {
    struct Case {
        bool russian, english; // which pages ship
        bool wantEnglish;
        const char* expected; // language folder of the page found, "" for none
    };
    const Case cases[] = {
        {true, true, true, "en"},  {true, true, false, "ru"}, {false, true, false, "en"},
        {true, false, true, "ru"}, {false, false, true, ""},  {false, false, false, ""},
    };
    for (const Case& c : cases) {
        TempFolder data;
        if (c.russian) Page(data / "help/ru/index.html");
        if (c.english) Page(data / "help/en/index.html");
        SettingsFolders folders;
        folders.dataDir = data.path();
        const fs::path expected = *c.expected ? data.path() / "help" / c.expected / "index.html" : fs::path();
        EXPECT_EQ(HelpFilePath(folders, c.wantEnglish), expected)
            << "ru " << c.russian << " en " << c.english << " want english " << c.wantEnglish;
    }
}

TEST(HelpFile, OnlyARealPageCounts) {
    TempFolder data;
    SettingsFolders folders;
    folders.dataDir = data.path();
    // A folder of that name is no page; the other language's real page is taken instead.
    fs::create_directories(data / "help/en/index.html");
    Page(data / "help/ru/index.html");
    EXPECT_EQ(HelpFilePath(folders, true), data / "help/ru/index.html");

    // No data folder found: nothing, even if the working folder happens to hold a guide.
    folders.dataDir.clear();
    EXPECT_EQ(HelpFilePath(folders, false), fs::path());
}

} // namespace
} // namespace tg::test
