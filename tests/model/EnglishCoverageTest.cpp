// Every numbered text the program can show must exist in English, with the same placeholders as
// the Russian, or an English-speaking user meets "???-" and a number. The numbers are gathered
// from the sources themselves, so that a new text without its English line fails here.

// GCC 12 warns of a "maybe uninitialized" std::function deep inside <regex> when it optimises
// with the sanitizers on; the warning is about the library's own code, not ours.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "model/MessageTable.h"
#include "model/PuzzleDocument.h"
#include "model/PuzzleFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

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

// ---------------------------------------------------------------------------------------------
// Russian written into the code instead of the message table

bool WordCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The letters and digits just before `at`: a literal's encoding prefix, or the number a digit
// separator sits in.
std::string_view WordBefore(std::string_view code, std::size_t at) {
    std::size_t start = at;
    while (start > 0 && WordCharacter(code[start - 1]))
        --start;
    return code.substr(start, at - start);
}

bool EncodingPrefix(std::string_view word) {
    return word.empty() || word == "u8" || word == "u" || word == "U" || word == "L";
}

struct Literal {
    std::size_t begin; // the opening quote
    std::size_t end;   // just past the closing quote
    std::string text;
};

// The string and character literals of C++ source text, comments skipped; raw strings too.
std::vector<Literal> Literals(std::string_view code) {
    std::vector<Literal> found;
    std::size_t i = 0;
    while (i < code.size()) {
        if (code.substr(i, 2) == "//") {
            i = code.find('\n', i);
        } else if (code.substr(i, 2) == "/*") {
            i = code.find("*/", i + 2);
            if (i != std::string_view::npos) i += 2;
        } else if (code[i] == 'R' && code.substr(i + 1, 1) == "\"" && EncodingPrefix(WordBefore(code, i))) {
            const std::size_t open = code.find('(', i + 2);
            const std::string close = ")" + std::string(code.substr(i + 2, open - i - 2)) + "\"";
            const std::size_t stop = code.find(close, open);
            found.push_back(
                {i + 1, stop + close.size(), std::string(code.substr(open + 1, stop - open - 1))});
            i = stop + close.size();
        } else if (code[i] == '"' || (code[i] == '\'' && EncodingPrefix(WordBefore(code, i)))) {
            const char quote = code[i];
            std::size_t stop = i + 1;
            while (stop < code.size() && code[stop] != quote)
                stop += code[stop] == '\\' ? 2 : 1;
            found.push_back({i, stop + 1, std::string(code.substr(i + 1, stop - i - 1))});
            i = stop + 1;
        } else {
            ++i;
        }
    }
    return found;
}

// Letters of the Cyrillic block U+0400..U+04FF, in UTF-8.
bool HasCyrillic(std::string_view text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const auto next = static_cast<unsigned char>(text[i + 1]);
        if (lead >= 0xD0 && lead <= 0xD3 && (next & 0xC0) == 0x80) return true;
    }
    return false;
}

std::map<std::string, int> NamedNumbers() {
    static const std::regex kNamed(R"(inline constexpr int (k\w+) = (\d+);)");
    const std::string text = FileText(kSourceRoot / "src/model/MessageNumbers.h");
    std::map<std::string, int> named;
    for (std::sregex_iterator it(text.begin(), text.end(), kNamed), end; it != end; ++it)
        named.emplace((*it)[1].str(), std::stoi((*it)[2].str()));
    return named;
}

// The number beside a built-in caption, as the command, menu and preset tables and the print
// window hold them: the caption shows while the built-in Russian speaks, and any language file
// replaces it by the text of its number. Nothing (or 0) for any other literal.
std::optional<int> CaptionNumber(std::string_view code, const Literal& literal,
                                 const std::map<std::string, int>& named) {
    static const std::regex kCaptionCall(R"(Caption\((\d+|msg::k\w+), $)");
    static const std::regex kBeforeCaption(R"((?:\.builtin = |MenuRow\{"\w+", |Item\([^,()]+, "\w+", )$)");
    static const std::regex kAfterCaption(R"(^,\s*(?:\.number = |\.hint = )?(\d+|msg::k\w+))");
    const std::size_t from = literal.begin > 80 ? literal.begin - 80 : 0;
    const std::string before(code.substr(from, literal.begin - from));
    const std::string after(code.substr(literal.end, 80));
    std::smatch match;
    std::string number;
    if (std::regex_search(before, match, kCaptionCall))
        number = match[1].str();
    else if (std::regex_search(before, kBeforeCaption) && std::regex_search(after, match, kAfterCaption))
        number = match[1].str();
    else
        return std::nullopt;
    if (number.starts_with("msg::")) {
        const auto it = named.find(number.substr(5));
        return it == named.end() ? std::nullopt : std::optional<int>(it->second);
    }
    if (const int n = std::stoi(number); n > 0) return n;
    return std::nullopt;
}

// Russian that is data rather than a text of the interface, each with its reason.
struct AllowedRussian {
    const char* file;
    const char* literal;
    const char* why;
};
constexpr AllowedRussian kAllowedRussian[] = {
    {"src/model/MessageTable.h", "Тесель ", "the product's own name while the built-in Russian speaks"},
};

TEST(EnglishCoverage, NoRussianTextIsWrittenIntoTheCode) {
    const MessageList english = English();
    const std::map<std::string, int> named = NamedNumbers();
    std::string found;
    for (const char* folder : {"src", "cli"}) {
        for (const auto& entry : fs::recursive_directory_iterator(kSourceRoot / folder)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".h") continue;
            const std::string file = fs::relative(entry.path(), kSourceRoot).generic_string();
            if (file == "src/model/RussianCatalogue.cpp") continue;
            const std::string code = FileText(entry.path());
            for (const Literal& literal : Literals(code)) {
                if (!HasCyrillic(literal.text)) continue;
                if (std::ranges::any_of(kAllowedRussian, [&](const AllowedRussian& allowed) {
                        return file == allowed.file && literal.text == allowed.literal;
                    }))
                    continue;
                const std::optional<int> number = CaptionNumber(code, literal, named);
                if (number && english.Has(*number)) continue;
                const auto line =
                    std::count(code.begin(), code.begin() + static_cast<long>(literal.begin), '\n') + 1;
                found += "\n  " + file + ":" + std::to_string(line) + ": \"" + literal.text + "\"";
                if (number) found += " (its number " + std::to_string(*number) + " has no English)";
            }
        }
    }
    EXPECT_TRUE(found.empty()) << "give these texts a message number and their English; the Russian "
                                  "goes into src/model/RussianCatalogue.cpp:"
                               << found;
}

TEST(EnglishCoverage, TheRussianFinderReadsLiteralsNotComments) {
    constexpr std::string_view kCode = R"~~(// "в комментарии"
/* "и здесь" */ auto a = "привет"; auto b = u8R"x(мир)x"; int n = 1'000; char q = '"';
CommandRow{.name = "t", .builtin = "Таблица", .number = 12};
CommandRow{.name = "u", .builtin = "Рисунок", .enabled = Drawing};
MenuRow{"m", "Меню", 0, ""}; auto c = Caption(msg::kCancel, "Отмена");)~~";
    std::vector<std::string> russian;
    std::vector<std::optional<int>> numbers;
    for (const Literal& literal : Literals(kCode)) {
        if (!HasCyrillic(literal.text)) continue;
        russian.push_back(literal.text);
        numbers.push_back(CaptionNumber(kCode, literal, {{"kCancel", 51}}));
    }
    EXPECT_EQ(russian, (std::vector<std::string>{"привет", "мир", "Таблица", "Рисунок", "Меню", "Отмена"}));
    EXPECT_EQ(numbers, (std::vector<std::optional<int>>{std::nullopt, std::nullopt, 12, std::nullopt,
                                                        std::nullopt, 51}));
}

// The examples greet a user of either language: each comment starts with its English line and
// goes on in Russian.
TEST(EnglishCoverage, EveryShippedExampleCommentsInEnglishToo) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(kSourceRoot / "resources/examples")) {
        if (entry.path().extension() != ".tsz") continue;
        ++count;
        SCOPED_TRACE(entry.path().filename().string());
        auto record = std::make_unique<PuzzleRecord>();
        ASSERT_TRUE(ParsePuzzleText(FileText(entry.path()), *record));
        ASSERT_TRUE(record->comment);
        std::vector<std::string> lines;
        std::istringstream comment(*record->comment);
        for (std::string line; std::getline(comment, line);)
            lines.push_back(line);
        ASSERT_FALSE(lines.empty());
        EXPECT_TRUE(std::ranges::any_of(lines.front(),
                                        [](char c) { return std::isalpha(static_cast<unsigned char>(c)); }));
        EXPECT_FALSE(HasCyrillic(lines.front())) << lines.front();
        EXPECT_TRUE(std::ranges::any_of(lines, [](const std::string& line) { return HasCyrillic(line); }));
    }
    EXPECT_GE(count, 10);
}

} // namespace
} // namespace tg
