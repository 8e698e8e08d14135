// Every numbered text the program can show must exist in English, with the same placeholders as
// the Russian, or an English-speaking user meets "???-" and a number. The numbers are gathered
// from the sources themselves, so that a new text without its English line fails here.

// GCC 12 warns of a "maybe uninitialized" std::function deep inside <regex> when it optimises
// with the sanitizers on; the warning is about the library's own code, not ours.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "model/MessageTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace tg {
namespace {

namespace fs = std::filesystem;

const fs::path kSourceRoot = fs::path(TG_TEST_DATA).parent_path().parent_path();

std::string FileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Number -> the first source file that uses it.
std::map<int, std::string> NumbersUsedInCode() {
    // The ways a number reaches the message table: a lookup, a row of the command, menu and
    // toolbar tables, a preset menu entry, and the named numbers.
    static const std::regex kUses[] = {
        std::regex(R"(Message\((\d+))"),
        std::regex(R"(\.(?:number|hint|toggleNumber|captionNumber|note) = (\d+))"),
        std::regex(R"(Row\{"[^"]*", "[^"]*", (\d+))"),
        std::regex(R"(Item\([^,()]+, "[^"]*", "[^"]*", (\d+)\))"),
        std::regex(R"(TextNumber\{(\d+))"),
    };
    std::map<int, std::string> used;
    for (const char* folder : {"src", "cli"}) {
        for (const auto& entry : fs::recursive_directory_iterator(kSourceRoot / folder)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".h") continue;
            const std::string text = FileText(entry.path());
            if (entry.path().filename() == "MessageNumbers.h") {
                static const std::regex kNamed(R"(inline constexpr int k\w+ = (\d+);)");
                for (std::sregex_iterator it(text.begin(), text.end(), kNamed), end; it != end; ++it)
                    used.try_emplace(std::stoi((*it)[1].str()), "model/MessageNumbers.h");
            }
            for (const std::regex& use : kUses) {
                for (std::sregex_iterator it(text.begin(), text.end(), use), end; it != end; ++it) {
                    const int number = std::stoi((*it)[1].str());
                    if (number > 0)
                        used.try_emplace(number, fs::relative(entry.path(), kSourceRoot).string());
                }
            }
        }
    }
    for (const CatalogueEntry& entry : RussianCatalogue())
        used.try_emplace(entry.number, "the Russian catalogue");
    return used;
}

// Placeholders a text is completed with at run time: %1..%9 and printf's %s and %d.
std::multiset<std::string> Placeholders(std::string_view text) {
    static const std::regex kPlaceholder(R"(%(?:[1-9]|s|d))");
    std::multiset<std::string> found;
    const std::string s(text);
    for (std::sregex_iterator it(s.begin(), s.end(), kPlaceholder), end; it != end; ++it)
        found.insert(it->str());
    return found;
}

MessageList English() {
    return MessageList::Parse(FileText(kSourceRoot / "resources/language/English.txt"));
}

TEST(EnglishCoverage, EveryNumberUsedInTheCodeHasAnEnglishText) {
    const MessageList english = English();
    ASSERT_EQ(english.MainMenuName(), "English");
    std::string missing;
    for (const auto& [number, where] : NumbersUsedInCode())
        if (!english.Has(number)) missing += "\n  " + std::to_string(number) + "=   (used in " + where + ")";
    EXPECT_TRUE(missing.empty()) << "add these lines to resources/language/English.txt:" << missing;
}

TEST(EnglishCoverage, EnglishTextsHaveTheRussianPlaceholders) {
    const MessageList english = English();
    for (const CatalogueEntry& entry : RussianCatalogue()) {
        if (!english.Has(entry.number)) continue;
        EXPECT_EQ(Placeholders(english.Raw(entry.number)), Placeholders(entry.text))
            << "message " << entry.number;
    }
}

TEST(EnglishCoverage, TheGathererFindsEveryKindOfUse) {
    const std::map<int, std::string> used = NumbersUsedInCode();
    for (const int number : {10, 27, 116, 245, 266, 295, 333})
        EXPECT_TRUE(used.contains(number)) << number;
}

} // namespace
} // namespace tg
