/*
 * Checks how menu choices are remembered. ReadConversionMenuMemory and ReadPlayMenuMemory take
 * convmenu, limited and gamemenu from a KeyValueFile, falling back to 1, 0 and 1. SettingsFile
 * loads a file and, through Update, passes a copy of its content to a callback whose result is
 * written back. CheckedMenuEntry maps a stored position to the menu item to check, or to nothing.
 */
#include "convert/MenuMemory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace tg::test {
namespace {

namespace fs = std::filesystem;

TEST(MenuMemory, MissingOrUnusableKeysKeepTheDefaults) {
    // Both empty text and empty or non-numeric values leave every default in place.
    for (const char* text : {"", "convmenu=\nlimited=two\ngamemenu=x\n"}) {
        const KeyValueFile file = KeyValueFile::Parse(text);
        const ConversionMenuMemory conversion = ReadConversionMenuMemory(file);
        EXPECT_EQ(conversion.convmenu, 1) << text;
        EXPECT_EQ(conversion.limited, 0) << text;
        EXPECT_EQ(ReadPlayMenuMemory(file).gamemenu, 1) << text;
    }
    // Keys are looked up without regard to case, so LIMITED and ConvMenu are found.
    const KeyValueFile file = KeyValueFile::Parse("LIMITED=4\nConvMenu=12\ngamemenu=7\n");
    EXPECT_EQ(ReadConversionMenuMemory(file).convmenu, 12);
    EXPECT_EQ(ReadConversionMenuMemory(file).limited, 4);
    EXPECT_EQ(ReadPlayMenuMemory(file).gamemenu, 7);
}

TEST(MenuMemory, WrittenThroughTheSettingsFileKeepingOtherLines) {
    const fs::path folder = fs::temp_directory_path() / ("tg-menu-memory-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path convmenu = folder / kConvMenuFile;
    // The comment line and the unknown key newer are there to prove that a write keeps lines it
    // does not own.
    std::ofstream(convmenu) << "; kept\nconvmenu=3\nnewer=1\n";

    SettingsFile conversionFile(convmenu.string());
    ASSERT_TRUE(conversionFile.Load());
    ConversionMenuMemory conversion = ReadConversionMenuMemory(conversionFile.Content());
    EXPECT_EQ(conversion.convmenu, 3);
    conversion.convmenu = 9;
    conversion.limited = 6;
    // The callback gets the current content by value and returns the edited copy, which Update
    // then writes.
    ASSERT_TRUE(conversionFile.Update([&](KeyValueFile current) {
        WriteConversionMenuMemory(conversion, current);
        return current;
    }));

    // gamemenu.ini does not exist yet: written on the first close.
    SettingsFile playFile((folder / kGameMenuFile).string());
    // Load succeeds even though gamemenu.ini does not exist yet.
    ASSERT_TRUE(playFile.Load());
    ASSERT_TRUE(playFile.Update([](KeyValueFile current) {
        WritePlayMenuMemory(PlayMenuMemory{15}, current);
        return current;
    }));

    KeyValueFile back;
    ASSERT_TRUE(back.Load(convmenu.string()));
    // An existing key is rewritten in place, and a new key such as limited is appended after all
    // the other lines.
    EXPECT_EQ(back.Lines(), (std::vector<std::string>{"; kept", "convmenu=9", "newer=1", "limited=6"}));
    ASSERT_TRUE(back.Load((folder / kGameMenuFile).string()));
    EXPECT_EQ(ReadPlayMenuMemory(back).gamemenu, 15);
    fs::remove_all(folder);
}

TEST(MenuMemory, StoredPositionChecksAnItemOrNothing) {
    struct Case {
        PresetMenu menu;
        int position;
        const char* checked; // the item's name, or null for nothing checked
    };
    // A position counts separators as items. The default position 1 of convmenu and of gamemenu
    // therefore checks nothing. Negative positions and positions past the last item also give no
    // entry.
    const std::vector<Case> cases = {
        {PresetMenu::Conversion, 0, "ConvUser"},
        {PresetMenu::Conversion, 1, nullptr}, // the default lands on the separator
        {PresetMenu::Conversion, 2, "Conv1"},
        {PresetMenu::Conversion, 5, nullptr}, // a blank separator
        {PresetMenu::Conversion, 6, "Conv11"},
        {PresetMenu::Conversion, 19, "ConvSettings"},
        {PresetMenu::Conversion, 20, nullptr},
        {PresetMenu::Conversion, -1, nullptr},
        {PresetMenu::Limited, 0, "convlim1"},
        {PresetMenu::Limited, 6, "convlimfull"},
        {PresetMenu::Limited, 7, nullptr},
        {PresetMenu::Limited, 8, "convlimUser"},
        {PresetMenu::Play, 1, nullptr},
        {PresetMenu::Play, 4, "GameClassic"},
        {PresetMenu::Play, 5, "Game1"},
        {PresetMenu::Play, 1000, nullptr},
    };
    for (const Case& c : cases) {
        const PresetMenuEntry* entry = CheckedMenuEntry(c.menu, c.position);
        if (c.checked == nullptr) {
            EXPECT_EQ(entry, nullptr) << c.position << ": " << (entry ? entry->name : "");
        } else {
            ASSERT_NE(entry, nullptr) << c.position;
            EXPECT_STREQ(entry->name, c.checked) << c.position;
        }
    }
}

} // namespace
} // namespace tg::test
