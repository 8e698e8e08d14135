#include "model/MessageTable.h"

#include "PuzzleFileFixture.h" // TempFolder

#include "model/InputErrorText.h"
#include "model/MessageNumbers.h"
#include "model/TextCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace tg::test {
namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The text of a number the language has no text for.
std::string Missing(int number) {
    return "\?\?\?-" + std::to_string(number);
}

struct Case {
    int number;
    std::string expected;
};

TEST(MessageTable, BuiltinRussianTexts) {
    const MessageTable table;
    EXPECT_TRUE(table.IsBuiltin());
    EXPECT_EQ(table.Title(), "Тесель 3.01");
    EXPECT_EQ(table.LanguageName(), "");
    EXPECT_EQ(table.HelpFile(), "help_rus.chm");

    const std::vector<Case> cases = {
        {245, "Ошибка в условии"},
        {200, "Завершение "}, // the trailing blank is part of the text
        {207, "Используйте \"Полное решение\""},
        {268,
         "В режиме Игра размер не меняется. \n\rСовет: размер можно изменить в режиме Таблица или Рисунок"},
        {289,
         "Настройки недоступны. Откройте окно \"Настройка\" и сделайте выбор на странице \"Конвертация\""},
        {290,
         "Настройки недоступны. Откройте окно \"Настройка\" и сделайте выбор на странице \"Игра (Play)\""},
        {334, "Настройка используется для режима \"Игра (Play) - Пользователь\""},
        {530, "Рисунок из :"},
        {10, Missing(10)}, // captions have no built-in text: windows keep their own
        {208, Missing(208)},
        {0, Missing(0)},
        {-7, Missing(-7)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(table.Message(c.number), c.expected) << c.number;

    // The backslashes before the quotes in 280 are stored and shown.
    EXPECT_NE(table.Message(280).find("(кнопка \\\"Полное решение\\\").\n\r 2.В Настройках"),
              std::string::npos);
    EXPECT_EQ(table.Message(245, 1), table.Message(245));
}

TEST(MessageTable, CatalogueNumbersAreUniqueAndFilled) {
    std::set<int> seen;
    for (const CatalogueEntry& entry : RussianCatalogue()) {
        EXPECT_TRUE(seen.insert(entry.number).second) << entry.number;
        EXPECT_FALSE(entry.text.empty()) << entry.number;
    }
    // The 111 texts of the catalogue, the two notes about a damaged saved game (318, 319) and the
    // two questions before writing a read-only file or writing in place (320, 321), the note
    // that a save will change the file (322), the refusal of a format that cannot hold the puzzle
    // (345) and the note that only the first of several puzzles opened (346), the 121 texts of the
    // settings dialog (700-825), the six texts of the print window (900-905) and the file
    // browser's 15 captions and messages (570 to 587) with the eight of its context menu
    // (1010-1017), the three kinds of clue marks (591-593), the tuner's Apply limit (1040), the
    // 30 texts of the picture tools, the size dialog, the tuner and an undecided search (920-960),
    // and the print window's theme-colours item with its hint and the frame's background note
    // (906-908), and the command line's 17 texts of usage errors, help, check and export
    // (1100-1134).
    EXPECT_EQ(seen.size(), 322u);
}

// How lines of a language file are found, or deliberately not found.
TEST(MessageTable, LanguageFileLines) {
    TempFolder folder;
    const fs::path file = folder / "test.txt";
    WriteFile(file, "[Section]\r\n"
                    "   MainMenuName=Test\r\n"
                    "helpfilename=help_test.chm\n"
                    "// 245=commented out\n"
                    "\t \x01"
                    "245=Indented with blanks, a tab and a control byte\n"
                    "246=  value keeps its own blanks  \n"
                    "247=Line\\n\\rbreak\\tand tab, \\x and \\\\n stay\r"
                    "248=\n"
                    "248=second 248 is never reached\n"
                    "249 =key with a blank\n"
                    "0250=leading zero\n"
                    "+251=plus sign\n"
                    "252\n"
                    "253=a=b\n"
                    "MainMenuName=ignored second name");
    MessageTable table;
    ASSERT_TRUE(table.LoadLanguageFile(file));
    EXPECT_FALSE(table.IsBuiltin());
    EXPECT_EQ(table.LanguageName(), "Test");
    EXPECT_EQ(table.HelpFile(), "help_test.chm");
    EXPECT_EQ(table.Title(), "Teselgrid 3.01");

    const std::vector<Case> cases = {
        {245, "Indented with blanks, a tab and a control byte"},
        {246, "  value keeps its own blanks  "},
        {247, "Line\n\rbreak\tand tab, \\x and \\\n stay"},
        {248, Missing(248)},
        {249, Missing(249)},
        {250, Missing(250)},
        {251, Missing(251)},
        {252, Missing(252)},
        {253, "a=b"},
        {31, Missing(31)}, // a language file replaces the whole catalogue
    };
    for (const Case& c : cases)
        EXPECT_EQ(table.Message(c.number), c.expected) << c.number;
}

TEST(MessageTable, LanguageFileEncodings) {
    TempFolder folder;
    std::string cp1251;
    ASSERT_TRUE(Utf8ToCp1251("MainMenuName=Русский\n245=Ошибка в условии\n", cp1251));
    const std::vector<std::pair<std::string, std::string>> files = {
        {"utf8.txt", "MainMenuName=Русский\n245=Ошибка в условии\n"},
        {"bom.txt", "\xEF\xBB\xBFMainMenuName=Русский\n245=Ошибка в условии\n"},
        {"cp1251.txt", cp1251},
    };
    for (const auto& [name, bytes] : files) {
        WriteFile(folder / name, bytes);
        MessageTable table;
        ASSERT_TRUE(table.LoadLanguageFile(folder / name)) << name;
        EXPECT_EQ(table.LanguageName(), "Русский") << name;
        EXPECT_EQ(table.Message(245), "Ошибка в условии") << name;
    }
}

TEST(MessageTable, RefusedFilesChangeNothing) {
    TempFolder folder;
    WriteFile(folder / "nameless.txt", "245=Error in the clues\n");
    WriteFile(folder / "empty-name.txt", "MainMenuName=\n245=Error in the clues\n");
    // 286: the file cannot be read; 288: it reads but is no language.
    const std::vector<std::pair<fs::path, int>> cases = {
        {folder / "missing.txt", msg::kCannotOpenFile},
        {folder.path(), msg::kCannotOpenFile},
        {folder / "nameless.txt", msg::kUnreadableFile},
        {folder / "empty-name.txt", msg::kUnreadableFile},
    };
    for (const auto& [path, message] : cases) {
        MessageTable table;
        const Result<> result = table.LoadLanguageFile(path);
        EXPECT_FALSE(result) << path;
        EXPECT_EQ(result.error().message, message) << path;
        EXPECT_NE(result.error().reason.find(path.string()), std::string::npos) << result.error().reason;
        EXPECT_TRUE(table.IsBuiltin()) << path;
        EXPECT_EQ(table.Message(245), "Ошибка в условии") << path;
    }
}

// A language file holds a few kilobytes of short lines; junk beyond the limits is refused whole,
// so it can neither slow the start nor stretch the window with its captions.
TEST(MessageTable, LanguageFileLimits) {
    const std::string cyrillicLetter = "Я";
    const auto repeat = [](std::string_view text, std::size_t times) {
        std::string out;
        for (std::size_t i = 0; i < times; ++i)
            out += text;
        return out;
    };
    const std::string head = "MainMenuName=Limits\n";
    struct Case {
        const char* name;
        std::string bytes;
        std::string refusal; // empty: the file is a language
    };
    // Pads a file with comment lines to exactly `size` bytes.
    const auto padded = [&](std::size_t size) {
        std::string bytes = head;
        const std::string comment = "// " + repeat("x", 96) + "\n";
        while (bytes.size() + comment.size() <= size)
            bytes += comment;
        bytes += repeat("/", size - bytes.size() - 1) + "\n";
        return bytes;
    };
    const Case cases[] = {
        {"size-at-limit.txt", padded(kMaxLanguageFileBytes), ""},
        {"size-over.txt", padded(kMaxLanguageFileBytes + 1), "larger than 256 KB"},
        {"line-at-limit.txt", head + "//" + repeat("x", kMaxLanguageLineBytes - 2) + "\n", ""},
        {"line-over.txt", head + "//" + repeat("x", kMaxLanguageLineBytes - 1) + "\n",
         "line 2 is longer than 1 KB"},
        // Characters count, not bytes: sixty Cyrillic letters are 120 bytes.
        {"name-at-limit.txt", "MainMenuName=" + repeat(cyrillicLetter, kMaxCaptionLength) + "\n", ""},
        {"name-over.txt", "MainMenuName=" + repeat("N", kMaxCaptionLength + 1) + "\n",
         "MainMenuName is longer than 60 characters"},
        {"caption-over.txt", head + "10=" + repeat("F", kMaxCaptionLength + 1) + "\n",
         "the caption 10 is longer than 60 characters"},
        {"hint-over.txt", head + "614=" + repeat("F", kMaxCaptionLength + 1) + "\n", "the caption 614"},
        // Messages are not captions: a long one is a long message box.
        {"message-long.txt", head + "281=" + repeat("m", 900) + "\n", ""},
    };
    TempFolder folder;
    for (const Case& c : cases)
        WriteFile(folder / c.name, c.bytes);
    const std::vector<LanguageFile> listed = ScanLanguageFolder(folder.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageTable table;
        const Result<> result = table.LoadLanguageFile(folder / c.name);
        const bool isListed = std::ranges::any_of(
            listed, [&](const LanguageFile& file) { return file.path.filename() == c.name; });
        if (c.refusal.empty()) {
            EXPECT_TRUE(result) << result.error().reason;
            EXPECT_TRUE(isListed);
            continue;
        }
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().message, msg::kCannotOpenFile);
        EXPECT_NE(result.error().reason.find((folder / c.name).string()), std::string::npos)
            << result.error().reason;
        EXPECT_NE(result.error().reason.find(c.refusal), std::string::npos) << result.error().reason;
        EXPECT_TRUE(table.IsBuiltin());
        EXPECT_FALSE(isListed);
    }
}

TEST(MessageTable, ScanAndChooseLanguage) {
    TempFolder folder;
    WriteFile(folder / "b.txt", "MainMenuName=Deutsch\nHelpFileName=help_ger.chm\n245=Fehler\n");
    WriteFile(folder / "A.TXT", "MainMenuName=English\nHelpFileName=help_eng.chm\n245=Error in the clues\n");
    WriteFile(folder / "c.txt", "245=no MainMenuName, so no language\n");
    WriteFile(folder / "d.bmp", "MainMenuName=not a text file\n");
    fs::create_directory(folder / "e.txt");

    EXPECT_TRUE(ScanLanguageFolder(folder / "missing").empty());
    const std::vector<LanguageFile> files = ScanLanguageFolder(folder.path());
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].mainMenuName, "English");
    EXPECT_EQ(files[0].helpFileName, "help_eng.chm");
    EXPECT_EQ(files[0].FlagPath(), folder / "A.bmp");
    EXPECT_EQ(files[1].mainMenuName, "Deutsch");

    MessageTable table;
    table.SetLanguageFiles(files);
    ASSERT_TRUE(table.ChooseLanguage(1));
    EXPECT_EQ(table.Message(245), "Fehler");
    EXPECT_EQ(table.LanguageName(), "Deutsch");
    EXPECT_EQ(table.HelpFile(), "help_ger.chm");
    EXPECT_EQ(table.ProductName(), "Teselgrid ");

    for (int bad : {2, -2}) {
        const Result<> refused = table.ChooseLanguage(bad);
        EXPECT_FALSE(refused) << "no such language";
        EXPECT_EQ(refused.error().message, 0);
        EXPECT_EQ(table.Message(245), "Fehler");
    }

    ASSERT_TRUE(table.ChooseLanguage(kBuiltinLanguage));
    EXPECT_TRUE(table.IsBuiltin());
    EXPECT_EQ(table.Message(245), "Ошибка в условии");
    EXPECT_EQ(table.ProductName(), "Тесель ");
    EXPECT_EQ(table.HelpFile(), "help_rus.chm");

    // The files change on disk after the menu was built.
    ASSERT_TRUE(table.ChooseLanguage(1));
    fs::remove(folder / "b.txt");
    EXPECT_EQ(table.ChooseLanguage(1).error().message, msg::kCannotOpenFile) << "unreadable";
    EXPECT_EQ(table.Message(245), "Fehler");

    WriteFile(folder / "A.TXT", "245=Error in the clues, name lost\n");
    EXPECT_EQ(table.ChooseLanguage(0).error().message, msg::kUnreadableFile) << "not a language";
    EXPECT_TRUE(table.IsBuiltin());
    EXPECT_EQ(table.Message(245), "Ошибка в условии");
    EXPECT_EQ(table.LanguageName(), "");
}

TEST(MessageTable, StartLanguagePick) {
    const std::vector<LanguageFile> files = {{"a.txt", "Deutsch", ""},
                                             {"b.txt", "English", ""},
                                             {"c.txt", "Français", ""},
                                             {"d.txt", "English", ""}};
    const std::vector<LanguageFile> noEnglish = {files[0], files[2]};
    struct Pick {
        std::string stored, locale;
        const std::vector<LanguageFile>* files;
        int expected;
    };
    const std::vector<Pick> picks = {
        {"", "en_US.UTF-8", &files, 3}, // two files of one name: the later one
        {"", "de_DE", &files, 3},       // any locale but Russian asks for English
        {"", "C", &files, 3},
        {"", "", &files, 3},
        {"", "ru_RU.UTF-8", &files, kBuiltinLanguage},
        {"", "RUS", &files, kBuiltinLanguage},
        {"", "de_DE", &noEnglish, kBuiltinLanguage},
        {"Deutsch", "ru_RU", &files, 0},
        {"Français", "en_GB", &files, 2},
        {"english", "en_GB", &files, kBuiltinLanguage}, // names compare exactly
        {"Klingon", "en_GB", &files, kBuiltinLanguage},
    };
    for (const Pick& p : picks)
        EXPECT_EQ(PickStartLanguage(p.stored, p.locale, *p.files), p.expected)
            << p.stored << " / " << p.locale;
}

// The command line's --lang: a name as the Language menu shows it, case ignored.
TEST(MessageTable, LanguageByName) {
    const std::vector<LanguageFile> files = {
        {"a.txt", "Deutsch", ""}, {"b.txt", "English", ""}, {"c.txt", "English", ""}};
    const std::vector<std::pair<std::string, int>> cases = {
        {"English", 2},
        {"english", 2},
        {"DEUTSCH", 0},
        {"Russian", kBuiltinLanguage},
        {"rUSSIAN", kBuiltinLanguage},
        {"Engl", kNoLanguage},
        {"", kNoLanguage},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(FindLanguageByName(files, name), expected) << name;
}

TEST(MessageTable, UnreadableFileTextNamesTheFileTheLineAndTheReason) {
    MessageTable table;
    const std::string m288 = "Не удается прочитать файл. Возможно несовместимый формат.";
    EXPECT_EQ(
        UnreadableFileText(table, "/p/house.tsz", {msg::kUnreadableFile, 7, "clue that is not a number"}),
        m288 + "\n/p/house.tsz:7: clue that is not a number");
    EXPECT_EQ(UnreadableFileText(table, "/p/x.tsz", {msg::kUnreadableFile, 0, "not a puzzle file"}),
              m288 + "\n/p/x.tsz: not a puzzle file");
    EXPECT_EQ(UnreadableFileText(table, "/p/x.tsz", {0, 0, "disk full"}), "/p/x.tsz: disk full");
}

// The shipped English file must serve every number the built-in catalogue has.
TEST(MessageTable, ShippedEnglishCoversTheCatalogue) {
    const fs::path folder = fs::path(TG_TEST_DATA) / ".." / ".." / "resources" / "language";
    const std::vector<LanguageFile> files = ScanLanguageFolder(folder);
    const int english = FindLanguage(files, "English");
    ASSERT_NE(english, kBuiltinLanguage) << folder;

    MessageTable table;
    table.SetLanguageFiles(files);
    ASSERT_TRUE(table.ChooseLanguage(english));
    EXPECT_EQ(table.Title(), "Teselgrid 3.01");
    EXPECT_FALSE(table.HelpFile().empty());
    for (const CatalogueEntry& entry : RussianCatalogue()) {
        EXPECT_TRUE(table.Has(entry.number)) << "English.txt has no text for " << entry.number;
        // Texts that are followed by a name or a count keep their separating blank.
        if (entry.text.ends_with(' ')) {
            EXPECT_TRUE(table.Message(entry.number).ends_with(' ')) << entry.number;
        }
    }
    EXPECT_NE(table.Message(268).find("\n\r"), std::string::npos); // two lines, as in Russian
}

// Workers look texts up while the interface switches languages; run under ThreadSanitizer.
TEST(MessageTable, LookupsDuringLanguageSwitch) {
    TempFolder folder;
    WriteFile(folder / "en.txt", "MainMenuName=English\n245=Error in the clues\n");
    MessageTable table;
    table.SetLanguageFiles(ScanLanguageFolder(folder.path()));

    std::atomic<bool> done = false;
    std::atomic<int> wrong = 0;
    std::thread reader([&] {
        while (!done) {
            const std::string text = table.Message(245);
            if (text != "Error in the clues" && text != "Ошибка в условии") ++wrong;
        }
    });
    for (int i = 0; i < 200; ++i)
        static_cast<void>(table.ChooseLanguage(i % 2 == 0 ? 0 : kBuiltinLanguage));
    done = true;
    reader.join();
    EXPECT_EQ(wrong, 0);
}

} // namespace
} // namespace tg::test
