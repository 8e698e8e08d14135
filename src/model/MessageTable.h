#pragma once

#include "model/Result.h"

#include <cstdint>
#include <filesystem>
#include <shared_mutex>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tg {

// Every caption and message of the program is looked up by number, so that a language file can
// replace all of them at once. Without a language file the built-in Russian catalogue speaks.
//
// Language files are text files of "key=value" lines:
//   MainMenuName=English        the name in the Language menu; a file without it is no language
//   HelpFileName=help_eng.chm   the help file, relative to the program folder
//   245=Error in the clues      the text of message 245
// Leading characters up to and including blanks (every byte of code 32 or below) are removed from
// each line before it is looked at, so lines may be indented; the value itself keeps its blanks.
// A line is found only by its exact key: "245=" is message 245, "0245=", "245 =" or "// 245="
// never are, so section labels and commented-out lines are simply never looked up. When a key
// occurs twice the first line wins, even if its value is empty. Keys compare without regard to
// ASCII case. In a value "\n", "\r" and "\t" stand for a line feed, a carriage return and a tab.
//
// Lines end in LF, CR LF, CR or CR CR LF, whichever the translator's editor wrote.
// Files are read as UTF-8 (a leading byte order mark is skipped). A file that is not well-formed
// UTF-8 is taken to be an older file in code page 1251 and converted.

struct CatalogueEntry {
    int number;
    std::string_view text; // as stored: escapes not yet replaced
};

// The built-in Russian catalogue in its own order. Numbers not in it show as "???-" and the number.
std::span<const CatalogueEntry> RussianCatalogue();

inline constexpr std::string_view kVersionText = "3.01";
inline constexpr std::string_view kRussianProductName = "Тесель ";
inline constexpr std::string_view kLanguageFileProductName = "Teselgrid ";
inline constexpr std::string_view kRussianHelpFile = "help_rus.chm";
// The language index of the built-in Russian in ChooseLanguage and PickStartLanguage.
inline constexpr int kBuiltinLanguage = -1;
// What a language file may hold. Our English file is 6.5 KB with lines of at most 350 bytes, and
// a translation in UTF-8 takes up to twice the bytes; much more is junk, which would slow the
// start or, in captions, widen the main window beyond the screen.
inline constexpr std::size_t kMaxLanguageFileBytes = 256u << 10;
inline constexpr std::size_t kMaxLanguageLineBytes = 1024; // after conversion to UTF-8
// Characters of MainMenuName and of a caption (see IsCaptionNumber); our longest has 37.
inline constexpr std::size_t kMaxCaptionLength = 60;

// Whether a number's text becomes a menu item, a button or a tool tip of the main or a puzzle
// window: the numbers below 200, and 613 and 614.
bool IsCaptionNumber(int number);

// The texts of one language: the numbered ones and the two named keys.
class MessageList {
  public:
    MessageList() = default;
    static MessageList Russian();
    // Reads the bytes of a language file with the rules above. Never fails: a text without any
    // usable line gives an empty list.
    static MessageList Parse(std::string_view bytes);
    // Parse within the limits of a language file: fails (286) for a line longer than
    // kMaxLanguageLineBytes, or a MainMenuName or caption longer than kMaxCaptionLength.
    static Result<MessageList> ParseWithinLimits(std::string_view bytes);

    // The stored text of a number, escapes not yet replaced; empty when the number is absent.
    std::string_view Raw(int number) const;
    bool Has(int number) const { return !Raw(number).empty(); }
    std::size_t Size() const { return texts_.size(); }
    const std::string& MainMenuName() const { return mainMenuName_; }
    const std::string& HelpFileName() const { return helpFileName_; }

  private:
    static Result<MessageList> Read(std::string_view bytes, bool limited);
    void Add(std::string_view line);

    std::unordered_map<int, std::string> texts_;
    std::string mainMenuName_;
    std::string helpFileName_;
    bool hasMainMenuName_ = false;
    bool hasHelpFileName_ = false;
};

// Language files that are not taken fail with the message number that says how (the reason
// names the file and why):
//   286 (msg::kCannotOpenFile)  the file cannot be opened or read (a pipe or a device never is),
//                               or breaks a limit of a language file
//   288 (msg::kUnreadableFile)  the file reads but has no (or an empty) MainMenuName
//   0                           ChooseLanguage got an index outside the list

// Reads one language file into `list` (ParseWithinLimits); a file larger than
// kMaxLanguageFileBytes is refused unread. On failure (286) `list` is left untouched.
// Whether the file is a language at all (its MainMenuName) is for the caller to judge.
Result<> ReadLanguageFile(const std::filesystem::path& path, MessageList& list);

// A language offered in the Language menu.
struct LanguageFile {
    std::filesystem::path path;
    std::string mainMenuName;
    std::string helpFileName;

    // The menu's flag picture: the same name with ".bmp". It may not exist.
    std::filesystem::path FlagPath() const;
};

// The "*.txt" files of a folder that are languages (non-empty MainMenuName), in listing order.
// Directory order on Linux is arbitrary, so the listing is sorted by file name (ASCII case
// ignored) as the folder listings the files were written for were. A missing or unreadable folder
// offers no languages; a file that cannot be read or breaks a limit is skipped.
std::vector<LanguageFile> ScanLanguageFolder(const std::filesystem::path& dir);

// The language asked for at start: the stored "Language" value, or "English" when nothing is
// stored and the first two letters of the locale's language code, in capitals, are not "RU".
// An empty result asks for the built-in Russian.
std::string StartLanguageName(std::string_view storedLanguage, std::string_view localeLanguage);

// The index of the file whose MainMenuName equals `name` exactly, or kBuiltinLanguage when none
// does. The Language menu remembers the last match, so with two files of one name the later wins.
int FindLanguage(std::span<const LanguageFile> files, std::string_view name);

// The name of the built-in Russian in the Language menu.
inline constexpr std::string_view kBuiltinLanguageName = "Russian";
// What FindLanguageByName gives for a name that no language has.
inline constexpr int kNoLanguage = -2;

// A language as a user names it: the MainMenuName of a file or kBuiltinLanguageName, ASCII case
// ignored ("english" is English); kNoLanguage when none has that name. The later of two files of
// one name wins, as in FindLanguage.
int FindLanguageByName(std::span<const LanguageFile> files, std::string_view name);

// StartLanguageName followed by FindLanguage.
int PickStartLanguage(std::string_view storedLanguage, std::string_view localeLanguage,
                      std::span<const LanguageFile> files);

// The current language of the program. Lookups may come from any thread (a worker composing its
// status text) while the interface switches the language; each call sees one language whole.
class MessageTable {
  public:
    MessageTable(); // the built-in Russian

    MessageTable(const MessageTable&) = delete;
    MessageTable& operator=(const MessageTable&) = delete;

    // The text of a number with the escapes replaced, or "???-" and the number when the current
    // language has no text for it. Texts come back by value, so a message box may hold its title
    // and its text at once whatever the slot; the slot is kept for callers that name one.
    std::string Message(int number, int slot = 0) const;
    // Whether the current language has a text for the number (captions keep their own otherwise).
    bool Has(int number) const;

    // Uses a language file directly, outside the scanned list (the command line's --lang). On any
    // failure, a file without MainMenuName included, nothing changes.
    Result<> LoadLanguageFile(const std::filesystem::path& path);

    // The languages ChooseLanguage picks from, normally the result of ScanLanguageFolder.
    void SetLanguageFiles(std::vector<LanguageFile> files);
    std::vector<LanguageFile> LanguageFiles() const;

    // kBuiltinLanguage selects the built-in Russian; any other index a file of the list. An index
    // outside the list changes nothing (NoSuchLanguage). A file that cannot be read changes
    // nothing (Unreadable). A file that reads but has lost its MainMenuName falls back to the
    // built-in Russian and reports NotALanguage.
    Result<> ChooseLanguage(int index);

    bool IsBuiltin() const;
    // The value stored as "Language": the MainMenuName in use, empty for the built-in Russian.
    std::string LanguageName() const;
    std::string HelpFile() const;
    std::string ProductName() const;
    std::string VersionText() const { return std::string(kVersionText); }
    // Product name followed by the version text, e.g. "Teselgrid 3.01".
    std::string Title() const;

  private:
    void UseRussian();          // lock held
    void Use(MessageList list); // lock held

    mutable std::shared_mutex mutex_;
    MessageList list_;
    bool builtin_ = true;
    std::vector<LanguageFile> files_;
};

} // namespace tg
