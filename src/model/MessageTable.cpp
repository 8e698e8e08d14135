/*
 * Holds the program's message texts: a built-in Russian catalogue and language files of
 * number=text lines, each read into a MessageList. Read converts non-UTF-8 bytes from code page
 * 1251, splits them into lines and passes each to Add; the limited form also caps line bytes and
 * caption lengths. ScanLanguageFolder reads every .txt file in a folder and keeps those that have
 * a MainMenuName, and FindLanguage and PickStartLanguage turn a stored name or the locale into an
 * index into that list. MessageTable guards its current list and its file list with a shared
 * mutex: lookups share the lock, while ChooseLanguage and LoadLanguageFile read the file without
 * the lock and then swap the list under an exclusive lock.
 */
#include "model/MessageTable.h"

#include "model/MessageNumbers.h"
#include "model/RegularFile.h"
#include "model/TextCodec.h"
#include "model/TextLines.h"

#include <algorithm>
#include <charconv>
#include <mutex>
#include <utility>

namespace tg {
namespace {

namespace fs = std::filesystem;

// ASCII only: bytes of UTF-8 multi-byte characters are 0x80 or above and pass through unchanged,
// so Cyrillic is never folded.
char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// ranges::equal returns false when the lengths differ, so only whole keys match.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) { return AsciiUpper(x) == AsciiUpper(y); });
}

// Only the number's own spelling finds a line: "7" is message 7, "07" and "+7" are not.
bool ParseNumberKey(std::string_view key, int& number) {
    int value = 0;
    const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), value);
    if (ec != std::errc{} || end != key.data() + key.size()) return false;
    // from_chars already refuses a leading '+' and any trailing text, and the round trip refuses
    // leading zeros: "07" parses to 7, but to_string(7) is "7". A minus sign survives both checks,
    // so "-7" becomes key -7.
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
        // A backslash that is the last byte, or that comes before any other character, is copied
        // as it is: "a\q" stays four bytes.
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

// Characters of UTF-8 text: every byte but the continuation bytes starts one.
std::size_t CharacterCount(std::string_view text) {
    // "Да" is four bytes, and two of them are continuation bytes (10xxxxxx), so the count is 2.
    return static_cast<std::size_t>(
        std::ranges::count_if(text, [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

const MessageList& RussianList() {
    // The function-local static is built once, on first use, with thread-safe initialisation;
    // every switch to Russian copies it.
    static const MessageList list = MessageList::Russian();
    return list;
}

} // namespace

bool IsCaptionNumber(int number) {
    // These numbers are the captions whose length the limited read checks; every other number is
    // free in length.
    return number < 200 || number == 613 || number == 614;
}

MessageList MessageList::Russian() {
    MessageList list;
    // try_emplace keeps the first text if the catalogue repeats a number.
    for (const CatalogueEntry& entry : RussianCatalogue())
        list.texts_.try_emplace(entry.number, entry.text);
    return list;
}

MessageList MessageList::Parse(std::string_view bytes) {
    // With limited false, Read has no refusal path, so value() always holds a list.
    return std::move(Read(bytes, false).value());
}

Result<MessageList> MessageList::ParseWithinLimits(std::string_view bytes) {
    return Read(bytes, true);
}

Result<MessageList> MessageList::Read(std::string_view bytes, bool limited) {
    // The byte order mark is removed before the UTF-8 test, so it is never converted as code page
    // 1251 text.
    bytes = SkipByteOrderMark(bytes);
    std::string converted;
    // Old language files were written in code page 1251; Cyrillic text in that code page is
    // almost never well-formed UTF-8 by accident.
    if (!IsWellFormedUtf8(bytes)) {
        converted = Cp1251ToUtf8(bytes);
        // bytes now views converted, which lives until the function returns, so the line views
        // split from it stay valid.
        bytes = converted;
    }

    MessageList list;
    const std::vector<std::string_view> lines = SplitTextLines(bytes);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The index counts from 0, and the refusal reports the line counting from 1.
        if (limited && lines[i].size() > kMaxLanguageLineBytes)
            return Refusal(msg::kCannotOpenFile, static_cast<int>(i) + 1,
                           "line " + std::to_string(i + 1) + " is longer than " +
                               ByteSizeText(kMaxLanguageLineBytes));
        list.Add(lines[i]);
    }
    // An unlimited read skips the caption checks.
    if (!limited) return list;
    const auto tooLong = [](std::string_view what) {
        return Refusal(msg::kCannotOpenFile, 0,
                       std::string(what) + " is longer than " + std::to_string(kMaxCaptionLength) +
                           " characters");
    };
    // Characters, not bytes, are counted, so a 30-letter Cyrillic name of 60 bytes counts as 30.
    if (CharacterCount(list.mainMenuName_) > kMaxCaptionLength) return tooLong("MainMenuName");
    for (const auto& [number, text] : list.texts_)
        if (IsCaptionNumber(number) && CharacterCount(text) > kMaxCaptionLength)
            return tooLong("the caption " + std::to_string(number));
    return list;
}

void MessageList::Add(std::string_view line) {
    // Leading bytes up to 32 (spaces, tabs, control characters) are dropped; the unsigned cast
    // keeps UTF-8 bytes, which are above 127.
    const auto firstKept =
        std::ranges::find_if(line, [](char c) { return static_cast<unsigned char>(c) > 32; });
    line.remove_prefix(static_cast<std::size_t>(firstKept - line.begin()));
    // The first '=' splits the line, so a value may itself contain '='. Neither side is trimmed:
    // "7 =x" has the key "7 ", which is no number, so the line is ignored, as is any line without
    // '='.
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return;
    const std::string_view key = line.substr(0, equals);
    const std::string_view value = line.substr(equals + 1);

    int number;
    if (ParseNumberKey(key, number)) {
        // The first line for a number wins, and later duplicates are dropped.
        texts_.try_emplace(number, value);
    } else if (EqualsIgnoreCase(key, "MainMenuName")) {
        // The flag is set even when the value is empty, so "MainMenuName=" followed by
        // "MainMenuName=English" leaves the name empty.
        if (!hasMainMenuName_) mainMenuName_ = value;
        hasMainMenuName_ = true;
    } else if (EqualsIgnoreCase(key, "HelpFileName")) {
        if (!hasHelpFileName_) helpFileName_ = value;
        hasHelpFileName_ = true;
    }
}

// A missing number and an empty text both give an empty view, which Message shows as a placeholder
// and Has reports as false.
std::string_view MessageList::Raw(int number) const {
    const auto it = texts_.find(number);
    return it == texts_.end() ? std::string_view() : std::string_view(it->second);
}

Result<> ReadLanguageFile(const fs::path& path, MessageList& list) {
    // Limits first: a file far too large is never read at all.
    const FileBytes file = ReadRegularFile(path.string(), kMaxLanguageFileBytes);
    // The message number stays the same whether the file is missing, too large or unreadable; only
    // the reason differs.
    if (!file) return Refusal(msg::kCannotOpenFile, 0, path.string() + ": " + file.why);
    Result<MessageList> read = MessageList::ParseWithinLimits(file.bytes);
    if (!read) {
        InputError error = read.error();
        // The path is put in front of the reason, and the message number and line of the error are
        // kept.
        error.reason = path.string() + ": " + error.reason;
        return error;
    }
    list = std::move(read.value());
    return {};
}

fs::path LanguageFile::FlagPath() const {
    fs::path flag = path;
    // The extension is replaced on a copy: "de.txt" gives "de.bmp" next to it.
    return flag.replace_extension(".bmp");
}

std::vector<LanguageFile> ScanLanguageFolder(const fs::path& dir) {
    std::vector<fs::path> candidates;
    std::error_code ec;
    // An error while opening or stepping through the folder ends the loop, so a folder that cannot
    // be read gives no languages.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        // A separate error code means a failed type check skips only that entry.
        if (!it->is_regular_file(typeError)) continue;
        if (!EqualsIgnoreCase(it->path().extension().string(), ".txt")) continue;
        candidates.push_back(it->path());
    }
    // Sorting uses the upper-cased name and then the exact name, so the order does not depend on
    // the directory order, and "A.txt" comes before "a.txt" because 'A' < 'a'.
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
        // Each candidate is read in full, with the limits applied; files that fail to read or have
        // no MainMenuName are left out.
        if (!ReadLanguageFile(candidate, list) || list.MainMenuName().empty()) continue;
        languages.push_back({candidate, list.MainMenuName(), list.HelpFileName()});
    }
    return languages;
}

std::string StartLanguageName(std::string_view storedLanguage, std::string_view localeLanguage) {
    // A stored name wins even if no file carries it; FindLanguage then falls back to the built-in
    // language.
    if (!storedLanguage.empty()) return std::string(storedLanguage);
    std::string code;
    // "ru_RU.UTF-8" gives "RU", and so the empty name of the built-in Russian. Any other locale,
    // including an empty one, gives "English".
    for (std::size_t i = 0; i < 2 && i < localeLanguage.size(); ++i)
        code += AsciiUpper(localeLanguage[i]);
    return code == "RU" ? std::string() : std::string("English");
}

int FindLanguage(std::span<const LanguageFile> files, std::string_view name) {
    // The match is exact and case-sensitive. The last file with the name wins, and an empty or
    // unmatched name gives the built-in language.
    int found = kBuiltinLanguage;
    if (name.empty()) return found;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (files[i].mainMenuName == name) found = static_cast<int>(i);
    }
    return found;
}

int FindLanguageByName(std::span<const LanguageFile> files, std::string_view name) {
    // The match ignores case, and the built-in name is tested first, so no file can be found by
    // it. Unlike FindLanguage, an unmatched name gives kNoLanguage.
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

// The slot argument is ignored; escapes are expanded on every lookup, and the list keeps the raw
// text.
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
    // A file that reads without error but has no MainMenuName is refused, and the current list
    // stays in use.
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
    // The built-in language needs no file, so the only lock taken is the exclusive one for the
    // swap.
    if (index == kBuiltinLanguage) {
        std::unique_lock lock(mutex_);
        UseRussian();
        return {};
    }
    fs::path path;
    {
        std::shared_lock lock(mutex_);
        // The index is checked and the path copied under the shared lock, so a later
        // SetLanguageFiles cannot change what is read below.
        if (index < 0 || static_cast<std::size_t>(index) >= files_.size())
            return Refusal(0, 0, "no language with index " + std::to_string(index));
        path = files_[static_cast<std::size_t>(index)].path;
    }
    // Read outside the lock, so lookups from workers never wait on the disk.
    MessageList list;
    // If the read fails, the current list stays in use.
    if (Result<> read = ReadLanguageFile(path, list); !read) return read;

    std::unique_lock lock(mutex_);
    // A file that has lost its MainMenuName since the scan switches the table to Russian instead
    // of keeping the old list.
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
    // The built-in language gives an empty name, the same empty name that StartLanguageName uses
    // for Russian.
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
    // Only ProductName takes the lock; the version text is a constant appended after it.
    return ProductName() + std::string(kVersionText);
}

void MessageTable::UseRussian() {
    // The shared static list is copied, so the table never changes the list it starts from.
    list_ = RussianList();
    builtin_ = true;
}

void MessageTable::Use(MessageList list) {
    list_ = std::move(list);
    builtin_ = false;
}

} // namespace tg
