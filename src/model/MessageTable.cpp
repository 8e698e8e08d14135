#include "model/MessageTable.h"

#include "model/MessageNumbers.h"
#include "model/TextCodec.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <mutex>
#include <utility>

namespace tg {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) { return AsciiUpper(x) == AsciiUpper(y); });
}

// Only the number's own spelling finds a line: "7" is message 7, "07" and "+7" are not.
bool ParseNumberKey(std::string_view key, int& number) {
    int value = 0;
    const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), value);
    if (ec != std::errc{} || end != key.data() + key.size()) return false;
    if (std::to_string(value) != key) return false;
    number = value;
    return true;
}

// One pass replaces all three escapes; since a replacement never produces a backslash, this is
// the same as replacing "\n", then "\r", then "\t" over the whole text.
std::string ExpandEscapes(std::string_view raw) {
    std::string out;
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\\' && i + 1 < raw.size()) {
            const char next = raw[i + 1];
            const char replacement = next == 'n' ? '\n' : next == 'r' ? '\r' : next == 't' ? '\t' : 0;
            if (replacement != 0) {
                out += replacement;
                ++i;
                continue;
            }
        }
        out += raw[i];
    }
    return out;
}

const MessageList& RussianList() {
    static const MessageList list = MessageList::Russian();
    return list;
}

} // namespace

MessageList MessageList::Russian() {
    MessageList list;
    for (const CatalogueEntry& entry : RussianCatalogue())
        list.texts_.try_emplace(entry.number, entry.text);
    return list;
}

MessageList MessageList::Parse(std::string_view bytes) {
    if (bytes.starts_with(kUtf8Bom)) bytes.remove_prefix(kUtf8Bom.size());
    std::string converted;
    // Old language files were written in code page 1251; Cyrillic text in that code page is
    // almost never well-formed UTF-8 by accident.
    if (!IsWellFormedUtf8(bytes)) {
        converted = Cp1251ToUtf8(bytes);
        bytes = converted;
    }

    MessageList list;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = bytes.size();
        list.Add(bytes.substr(start, end - start));
        start = end;
        if (start < bytes.size() && bytes[start] == '\r') ++start;
        if (start < bytes.size() && bytes[start] == '\n') ++start;
    }
    return list;
}

void MessageList::Add(std::string_view line) {
    const auto firstKept =
        std::ranges::find_if(line, [](char c) { return static_cast<unsigned char>(c) > 32; });
    line.remove_prefix(static_cast<std::size_t>(firstKept - line.begin()));
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return;
    const std::string_view key = line.substr(0, equals);
    const std::string_view value = line.substr(equals + 1);

    int number;
    if (ParseNumberKey(key, number)) {
        texts_.try_emplace(number, value);
    } else if (EqualsIgnoreCase(key, "MainMenuName")) {
        if (!hasMainMenuName_) mainMenuName_ = value;
        hasMainMenuName_ = true;
    } else if (EqualsIgnoreCase(key, "HelpFileName")) {
        if (!hasHelpFileName_) helpFileName_ = value;
        hasHelpFileName_ = true;
    }
}

std::string_view MessageList::Raw(int number) const {
    const auto it = texts_.find(number);
    return it == texts_.end() ? std::string_view() : std::string_view(it->second);
}

Result<> ReadLanguageFile(const fs::path& path, MessageList& list) {
    const auto failure = [&](std::string why) {
        return Refusal(msg::kCannotOpenFile, 0, path.string() + ": " + why);
    };
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec) return failure(ec.message());
    if (size > kMaxLanguageFileBytes) return failure("too large for a language file");

    std::ifstream in(path, std::ios::binary);
    if (!in) return failure("cannot be opened");
    std::string bytes(std::istreambuf_iterator<char>(in), {});
    if (in.bad()) return failure("cannot be read");
    list = MessageList::Parse(bytes);
    return {};
}

fs::path LanguageFile::FlagPath() const {
    fs::path flag = path;
    return flag.replace_extension(".bmp");
}

std::vector<LanguageFile> ScanLanguageFolder(const fs::path& dir) {
    std::vector<fs::path> candidates;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        if (!EqualsIgnoreCase(it->path().extension().string(), ".txt")) continue;
        candidates.push_back(it->path());
    }
    const auto sortKey = [](const fs::path& p) {
        std::string name = p.filename().string(), folded = name;
        std::ranges::transform(folded, folded.begin(), AsciiUpper);
        return std::pair(std::move(folded), std::move(name));
    };
    std::ranges::sort(candidates,
                      [&](const fs::path& a, const fs::path& b) { return sortKey(a) < sortKey(b); });

    std::vector<LanguageFile> languages;
    for (const fs::path& candidate : candidates) {
        MessageList list;
        if (!ReadLanguageFile(candidate, list) || list.MainMenuName().empty()) continue;
        languages.push_back({candidate, list.MainMenuName(), list.HelpFileName()});
    }
    return languages;
}

std::string StartLanguageName(std::string_view storedLanguage, std::string_view localeLanguage) {
    if (!storedLanguage.empty()) return std::string(storedLanguage);
    std::string code;
    for (std::size_t i = 0; i < 2 && i < localeLanguage.size(); ++i)
        code += AsciiUpper(localeLanguage[i]);
    return code == "RU" ? std::string() : std::string("English");
}

int FindLanguage(std::span<const LanguageFile> files, std::string_view name) {
    int found = kBuiltinLanguage;
    if (name.empty()) return found;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (files[i].mainMenuName == name) found = static_cast<int>(i);
    }
    return found;
}

int FindLanguageByName(std::span<const LanguageFile> files, std::string_view name) {
    if (EqualsIgnoreCase(name, kBuiltinLanguageName)) return kBuiltinLanguage;
    int found = kNoLanguage;
    for (std::size_t i = 0; i < files.size(); ++i)
        if (EqualsIgnoreCase(files[i].mainMenuName, name)) found = static_cast<int>(i);
    return found;
}

int PickStartLanguage(std::string_view storedLanguage, std::string_view localeLanguage,
                      std::span<const LanguageFile> files) {
    return FindLanguage(files, StartLanguageName(storedLanguage, localeLanguage));
}

MessageTable::MessageTable() : list_(RussianList()) {}

std::string MessageTable::Message(int number, int /*slot*/) const {
    std::shared_lock lock(mutex_);
    std::string text = ExpandEscapes(list_.Raw(number));
    // Escaped so that no compiler reads the question marks as a trigraph.
    if (text.empty()) return "\?\?\?-" + std::to_string(number);
    return text;
}

bool MessageTable::Has(int number) const {
    std::shared_lock lock(mutex_);
    return !list_.Raw(number).empty();
}

Result<> MessageTable::LoadLanguageFile(const fs::path& path) {
    MessageList list;
    if (Result<> read = ReadLanguageFile(path, list); !read) return read;
    if (list.MainMenuName().empty())
        return Refusal(msg::kUnreadableFile, 0, path.string() + ": no MainMenuName, not a language file");
    std::unique_lock lock(mutex_);
    Use(std::move(list));
    return {};
}

void MessageTable::SetLanguageFiles(std::vector<LanguageFile> files) {
    std::unique_lock lock(mutex_);
    files_ = std::move(files);
}

std::vector<LanguageFile> MessageTable::LanguageFiles() const {
    std::shared_lock lock(mutex_);
    return files_;
}

Result<> MessageTable::ChooseLanguage(int index) {
    if (index == kBuiltinLanguage) {
        std::unique_lock lock(mutex_);
        UseRussian();
        return {};
    }
    fs::path path;
    {
        std::shared_lock lock(mutex_);
        if (index < 0 || static_cast<std::size_t>(index) >= files_.size())
            return Refusal(0, 0, "no language with index " + std::to_string(index));
        path = files_[static_cast<std::size_t>(index)].path;
    }
    // Read outside the lock, so lookups from workers never wait on the disk.
    MessageList list;
    if (Result<> read = ReadLanguageFile(path, list); !read) return read;

    std::unique_lock lock(mutex_);
    if (list.MainMenuName().empty()) {
        UseRussian();
        return Refusal(msg::kUnreadableFile, 0,
                       path.string() + ": no MainMenuName any more, Russian is used");
    }
    Use(std::move(list));
    return {};
}

bool MessageTable::IsBuiltin() const {
    std::shared_lock lock(mutex_);
    return builtin_;
}

std::string MessageTable::LanguageName() const {
    std::shared_lock lock(mutex_);
    return builtin_ ? std::string() : list_.MainMenuName();
}

std::string MessageTable::HelpFile() const {
    std::shared_lock lock(mutex_);
    return builtin_ ? std::string(kRussianHelpFile) : list_.HelpFileName();
}

std::string MessageTable::ProductName() const {
    std::shared_lock lock(mutex_);
    return std::string(builtin_ ? kRussianProductName : kLanguageFileProductName);
}

std::string MessageTable::Title() const {
    return ProductName() + std::string(kVersionText);
}

void MessageTable::UseRussian() {
    list_ = RussianList();
    builtin_ = true;
}

void MessageTable::Use(MessageList list) {
    list_ = std::move(list);
    builtin_ = false;
}

} // namespace tg
