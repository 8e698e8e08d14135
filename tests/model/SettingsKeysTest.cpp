#include "model/SettingsKeys.h"
#include "model/Settings.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace tg {
namespace {

TEST(SettingsKeys, EachKeyIsListedOnceAndMainIniIsReadAndWrittenByTheTable) {
    std::set<std::string> seen;
    for (const SettingsKey& row : SettingsKeyTable())
        EXPECT_TRUE(seen.insert(std::string(row.file) + "/" + std::string(row.key)).second) << row.key;

    // An empty file reads as the table's defaults, and writing them back gives every key that
    // has one, with that value.
    const MainSettings read = ReadMainSettings(KeyValueFile());
    KeyValueFile written;
    WriteMainSettings(read, written);
    for (const std::string_view key : MainSettingsKeys()) {
        const std::optional<int> fallback = SettingsDefault("main.ini", key);
        if (fallback) {
            EXPECT_EQ(written.GetInt(key), fallback) << key;
        }
    }
    // The record's own start values agree with the table, so a frame that never read the file
    // behaves as one that read an empty one.
    const MainSettings fresh;
    KeyValueFile freshWritten;
    WriteMainSettings(fresh, freshWritten);
    EXPECT_EQ(freshWritten.Lines(), written.Lines());
}

TEST(SettingsKeys, AMissingOrBrokenKeyKeepsTheTableDefaultAndUnknownLinesSurvive) {
    KeyValueFile file = KeyValueFile::Parse("hintflag=zero\n; my note\nplaysizehor=15\nfuture=1\n");
    const MainSettings read = ReadMainSettings(file);
    EXPECT_EQ(read.hintflag, *SettingsDefault("main.ini", "hintflag"));
    EXPECT_EQ(read.playsizehor, 15);
    EXPECT_EQ(read.playsizever, *SettingsDefault("main.ini", "playsizever"));
    WriteMainSettings(read, file);
    EXPECT_EQ(file.Get("future"), "1");
    EXPECT_EQ(file.Lines()[1], "; my note");
    EXPECT_EQ(SettingsDefault("printer.ini", "font"), std::nullopt); // text, not a number
    EXPECT_EQ(FindSettingsKey("printer.ini", "font")->defaultValue, "Tahoma");
}

} // namespace
} // namespace tg
