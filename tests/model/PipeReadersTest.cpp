#include "model/MessageNumbers.h"
#include "model/MessageTable.h"
#include "model/PuzzleFile.h"
#include "model/ThemeRecord.h"

#include "PuzzleFileFixture.h" // TempFolder

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace tg::test {
namespace {

namespace fs = std::filesystem;

// A pipe with no writer would keep an ordinary open waiting forever, and a device may never end:
// every reader refuses both at once, with its usual message, naming why.
TEST(PipeReaders, EveryReaderRefusesAPipeAtOnce) {
    TempFolder folder;
    const std::string pipe = (folder / "pipe").string();
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);

    struct Case {
        const char* reader;
        std::function<Result<>(const std::string&)> read;
        int message;
    };
    const Case cases[] = {
        {"puzzle summary",
         [](const std::string& path) {
             FileSummary summary;
             return ReadFileSummary(path, summary);
         },
         msg::kUnreadableFile},
        {"puzzle",
         [](const std::string& path) {
             FileSummary summary;
             summary.path = path;
             summary.sizeText = "5x5";
             summary.width = summary.height = 5;
             summary.valid = true;
             return ReadPuzzleFile(summary, *NewRecord());
         },
         msg::kUnreadableFile},
        {"theme",
         [](const std::string& path) {
             ThemeRecord theme;
             return ReadThemeFile(path, "/styles", theme);
         },
         msg::kCannotOpenFile},
        {"language",
         [](const std::string& path) {
             MessageTable table;
             return table.LoadLanguageFile(path);
         },
         msg::kCannotOpenFile},
    };
    for (const std::string& path : {pipe, std::string("/dev/zero")}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.reader) + " " + path);
            const Result<> result = c.read(path);
            ASSERT_FALSE(result);
            EXPECT_EQ(result.error().message, c.message);
            EXPECT_NE(result.error().reason.find("not a regular file"), std::string::npos)
                << result.error().reason;
        }
    }
}

// Saving a theme copies its pictures beside it; a picture that is a pipe is left where it is.
TEST(PipeReaders, AThemeWithAPipeForAPictureIsStillWritten) {
    TempFolder folder;
    const std::string pipe = (folder / "stone.bmp").string();
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    fs::create_directory(folder / "styles");
    ThemeRecord theme;
    theme.picture = pipe;
    ASSERT_TRUE(
        WriteThemeFile(theme, (folder / "styles" / "stone.tsm").string(), (folder / "styles").string()));
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"stone.bmp", "styles"}));
    EXPECT_FALSE(fs::exists(folder / "styles" / "stone.bmp"));
}

} // namespace
} // namespace tg::test
