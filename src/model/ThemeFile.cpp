/*
 * Reads and writes theme files, which are lines of key=value text, and maps each key to a field of
 * ThemeRecord. Two fixed tables of member pointers drive all the work: parsing, formatting and
 * lookup by name all walk them, so the table order is the written order. Parsing matches keys
 * ignoring case and turns bad or missing numbers into 0. It also moves picture names into the
 * styles folder and drops picture styles whose picture is missing. Writing first copies the
 * pictures into the styles folder and then replaces the theme file atomically.
 */
#include "model/ThemeRecord.h"

#include "model/AtomicFile.h"
#include "model/MessageNumbers.h"
#include "model/RegularFile.h"
#include "model/TextCodec.h"
#include "model/TextLines.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace tg {
namespace {

namespace fs = std::filesystem;

// Binds a key name to the ThemeRecord field it fills, so one loop can read, write or look up every
// integer key.
struct IntegerKey {
    std::string_view name;
    std::int32_t ThemeRecord::*field;
};

// isPicture marks keys whose value is a file. These are stored as bare names, held in memory as
// paths under the styles folder, limited to kMaxThemeFileName instead of kMaxThemeFontName, and
// copied when the theme is written.
struct TextKey {
    std::string_view name;
    std::string ThemeRecord::*field;
    bool isPicture;
};

// The order in which the old program writes them; files made by it and by us compare line by line.
constexpr std::array<IntegerKey, 76> kIntegerKeys{{
    {"mainstyle", &ThemeRecord::mainstyle},
    {"maincolor", &ThemeRecord::maincolor},
    {"maincolfrom", &ThemeRecord::maincolfrom},
    {"maincolto", &ThemeRecord::maincolto},
    {"childstyle", &ThemeRecord::childstyle},
    {"childcolor", &ThemeRecord::childcolor},
    {"childcolfrom", &ThemeRecord::childcolfrom},
    {"childcolto", &ThemeRecord::childcolto},
    {"linewid", &ThemeRecord::linewid},
    {"sepwid", &ThemeRecord::sepwid},
    {"sepstep", &ThemeRecord::sepstep},
    {"dxfont", &ThemeRecord::dxfont},
    {"linecolor", &ThemeRecord::linecolor},
    {"sepcolor", &ThemeRecord::sepcolor},
    {"taskstyle", &ThemeRecord::taskstyle},
    {"horstyle", &ThemeRecord::horstyle},
    {"verstyle", &ThemeRecord::verstyle},
    {"taskcolor", &ThemeRecord::taskcolor},
    {"taskcolfrom", &ThemeRecord::taskcolfrom},
    {"taskcolto", &ThemeRecord::taskcolto},
    {"horcolor", &ThemeRecord::horcolor},
    {"horcolfrom", &ThemeRecord::horcolfrom},
    {"horcolto", &ThemeRecord::horcolto},
    {"vercolor", &ThemeRecord::vercolor},
    {"vercolfrom", &ThemeRecord::vercolfrom},
    {"vercolto", &ThemeRecord::vercolto},
    {"figbusy", &ThemeRecord::figbusy},
    {"figempty", &ThemeRecord::figempty},
    {"figramka", &ThemeRecord::figramka},
    {"figcontrast", &ThemeRecord::figcontrast},
    {"figramkaempty", &ThemeRecord::figramkaempty},
    {"figcontrastempty", &ThemeRecord::figcontrastempty},
    {"busyline", &ThemeRecord::busyline},
    {"busyin", &ThemeRecord::busyin},
    {"emptyline", &ThemeRecord::emptyline},
    {"emptyin", &ThemeRecord::emptyin},
    {"digcolor", &ThemeRecord::digcolor},
    {"symcolor", &ThemeRecord::symcolor},
    {"fontcolor", &ThemeRecord::fontcolor},
    {"fontitalic", &ThemeRecord::fontitalic},
    {"fontbold", &ThemeRecord::fontbold},
    {"ramkabefore", &ThemeRecord::ramkabefore},
    {"ramkaafter", &ThemeRecord::ramkaafter},
    {"emptycolor", &ThemeRecord::emptycolor},
    {"busycolor", &ThemeRecord::busycolor},
    {"handbusyin", &ThemeRecord::handbusyin},
    {"handemptyin", &ThemeRecord::handemptyin},
    {"fonthoritalic", &ThemeRecord::fonthoritalic},
    {"fontveritalic", &ThemeRecord::fontveritalic},
    {"fonthorbold", &ThemeRecord::fonthorbold},
    {"fontverbold", &ThemeRecord::fontverbold},
    {"fonthorcolor", &ThemeRecord::fonthorcolor},
    {"fontvercolor", &ThemeRecord::fontvercolor},
    {"symhorcolor", &ThemeRecord::symhorcolor},
    {"symvercolor", &ThemeRecord::symvercolor},
    {"bigline", &ThemeRecord::bigline},
    {"bigsep", &ThemeRecord::bigsep},
    {"taskline", &ThemeRecord::taskline},
    {"tasksep", &ThemeRecord::tasksep},
    {"horline", &ThemeRecord::horline},
    {"horsep", &ThemeRecord::horsep},
    {"verline", &ThemeRecord::verline},
    {"versep", &ThemeRecord::versep},
    {"fonthordynamic", &ThemeRecord::fonthordynamic},
    {"fontverdynamic", &ThemeRecord::fontverdynamic},
    {"taskdynamic", &ThemeRecord::taskdynamic},
    {"trans_task", &ThemeRecord::trans_task},
    {"trans_hor", &ThemeRecord::trans_hor},
    {"trans_ver", &ThemeRecord::trans_ver},
    {"mainHSV", &ThemeRecord::mainHSV},
    {"childHSV", &ThemeRecord::childHSV},
    {"taskHSV", &ThemeRecord::taskHSV},
    {"horHSV", &ThemeRecord::horHSV},
    {"verHSV", &ThemeRecord::verHSV},
    {"busyHSV", &ThemeRecord::busyHSV},
    {"emptyHSV", &ThemeRecord::emptyHSV},
}};

// Text keys are written after all integer keys, in this order, and only when they are not empty.
constexpr std::array<TextKey, 10> kTextKeys{{
    {"font", &ThemeRecord::font, false},
    {"fonthor", &ThemeRecord::fonthor, false},
    {"fontver", &ThemeRecord::fontver, false},
    {"picture", &ThemeRecord::picture, true},
    {"childpicture", &ThemeRecord::childpicture, true},
    {"taskpic", &ThemeRecord::taskpic, true},
    {"horpic", &ThemeRecord::horpic, true},
    {"verpic", &ThemeRecord::verpic, true},
    {"picfigbusy", &ThemeRecord::picfigbusy, true},
    {"picfigempty", &ThemeRecord::picfigempty, true},
}};

// Lowers ASCII bytes only, through unsigned char so that bytes above 127 are not negative; so
// "MainStyle" matches "mainstyle".
bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// A decimal integer that fits 32 bits, optionally signed; "$FF" and "0xFF" are read as hexadecimal
// too, as the old program's conversion did. Anything else is not a number.
std::optional<std::int32_t> ToInteger(std::string_view text) {
    // Blanks are trimmed, then an optional sign is taken before any base prefix. So "-$10" reads
    // as -16.
    text = Trim(text, Blanks::ControlSpace);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    if (!text.empty() && text.front() == '$') {
        base = 16;
        text.remove_prefix(1);
    } else if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty()) return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // The whole rest must be digits: "12px" is refused, not read as 12.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    // Parsing into 64 bits lets "$FFFFFFFF" (4294967295) pass from_chars. The line after wraps it
    // to -1; a decimal 4294967295 is not wrapped and fails the range check.
    if (negative) value = -value;
    // Hexadecimal colours are written unsigned by some tools; they mean the same 32 bits.
    if (base == 16 && value > std::numeric_limits<std::int32_t>::max() && value <= 0xFFFFFFFFLL)
        value -= 0x100000000LL;
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// At most `limit` bytes, cut at a character boundary so that UTF-8 stays well formed.
std::string Truncate(std::string text, std::size_t limit) {
    // Cut positions step back over UTF-8 continuation bytes (10xxxxxx). For example, with a limit
    // of 3 on "ab" followed by a two-byte letter, text[3] is the letter's second byte, so the cut
    // moves to 2 and the letter is dropped whole.
    if (text.size() <= limit) return text;
    std::size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    text.resize(cut);
    return text;
}

// The old program wrote its themes in code page 1251; we write UTF-8 and read either.
std::string ToUtf8(std::string_view text) {
    // Text that is valid UTF-8 is kept as it is; anything else is taken as code page 1251 and
    // converted.
    return IsWellFormedUtf8(text) ? std::string(text) : Cp1251ToUtf8(text);
}

// Backslashes become slashes first, so that a stored Windows path such as "C:\Pics\Sky.bmp" yields
// "Sky.bmp" on any platform.
std::string PictureFileName(std::string_view stored) {
    std::string name(stored);
    for (char& c : name)
        if (c == '\\') c = '/';
    return fs::path(name).filename().string();
}

struct Line {
    std::string_view key;
    std::string_view value;
};

// Splits at the first '='. Lines without one are skipped, and a value may itself hold '='. The
// views point into `text`, so the lines must not outlive it.
std::vector<Line> KeyLines(std::string_view text) {
    std::vector<Line> lines;
    for (const std::string_view line : SplitTextLines(text)) {
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        lines.push_back({Trim(line.substr(0, eq), Blanks::ControlSpace),
                         Trim(line.substr(eq + 1), Blanks::ControlSpace)});
    }
    return lines;
}

// Returns the first line with that key, so when a key repeats the earliest line wins.
const Line* Find(const std::vector<Line>& lines, std::string_view key) {
    for (const Line& line : lines)
        if (EqualNoCase(line.key, key)) return &line;
    return nullptr;
}

} // namespace

// Sets a fixed subset of fields, several to values other than ThemeRecord's defaults: mainstyle 0,
// the area colours the button face, clue fonts "Courier New" in bold. Gradient ends, HSV words,
// transparency, dynamic flags, emptycolor, busycolor and all pictures keep their values.
void ClearThemeForNew(ThemeRecord& t) {
    t.mainstyle = 0;
    t.maincolor = kButtonFace;
    t.childstyle = 0;
    t.childcolor = kButtonFace;
    t.childcolfrom = 0x808080;
    t.childcolto = 0xFF0000;
    t.linewid = 1;
    t.sepwid = 2;
    t.sepstep = 5;
    t.dxfont = 0;
    t.linecolor = t.sepcolor = t.bigline = t.bigsep = 0;
    t.taskline = t.tasksep = t.horline = t.horsep = t.verline = t.versep = 0;
    t.taskstyle = t.horstyle = t.verstyle = 0;
    t.taskcolor = t.horcolor = t.vercolor = kButtonFace;
    t.figbusy = 0;
    t.figempty = 2;
    t.figramka = t.figramkaempty = 0;
    t.figcontrast = t.figcontrastempty = 0;
    t.busyline = t.busyin = t.emptyline = t.emptyin = 0;
    t.handbusyin = t.handemptyin = 128;
    t.ramkabefore = 255;
    t.ramkaafter = 0x800000;
    t.fonthor = t.fontver = "Courier New";
    t.fonthorbold = t.fontverbold = 1;
    t.fonthoritalic = t.fontveritalic = 0;
    t.fonthorcolor = t.fontvercolor = 0;
    t.symhorcolor = t.symvercolor = 0;
    t.font = "Tahoma";
    t.fontcolor = 0;
    t.fontitalic = 0;
    t.fontbold = 1;
    t.digcolor = t.symcolor = 0;
}

int ThemeIntegerKeyCount() {
    return static_cast<int>(kIntegerKeys.size());
}
int ThemeTextKeyCount() {
    return static_cast<int>(kTextKeys.size());
}
// at() throws std::out_of_range for an index outside the table; a negative index becomes a huge
// size_t and throws too.
std::string_view ThemeIntegerKeyName(int index) {
    return kIntegerKeys.at(static_cast<std::size_t>(index)).name;
}
std::string_view ThemeTextKeyName(int index) {
    return kTextKeys.at(static_cast<std::size_t>(index)).name;
}

// Unlike parsing, this compares spellings exactly, so "MainStyle" finds nothing.
std::int32_t* ThemeIntegerField(ThemeRecord& theme, std::string_view key) {
    for (const IntegerKey& k : kIntegerKeys)
        if (k.name == key) return &(theme.*k.field);
    return nullptr;
}

std::string* ThemeTextField(ThemeRecord& theme, std::string_view key) {
    for (const TextKey& k : kTextKeys)
        if (k.name == key) return &(theme.*k.field);
    return nullptr;
}

Result<> ParseThemeText(std::string_view text, const std::string& stylesDir, ThemeRecord& theme) {
    // The emptiness test skips a leading byte order mark, so a file holding only a mark and blanks
    // is refused as empty.
    if (Trim(SkipByteOrderMark(text), Blanks::ControlSpace).empty())
        return Refusal(msg::kUnreadableFile, 0, "the theme file is empty");
    const std::vector<Line> lines = KeyLines(text);
    // Text without a single theme key is some other file (or a damaged one): taking it would
    // paint every window black on black.
    const bool anyKey = std::ranges::any_of(lines, [](const Line& line) {
        return std::ranges::any_of(kIntegerKeys,
                                   [&](const IntegerKey& k) { return EqualNoCase(line.key, k.name); }) ||
               std::ranges::any_of(kTextKeys,
                                   [&](const TextKey& k) { return EqualNoCase(line.key, k.name); });
    });
    if (!anyKey) return Refusal(msg::kUnreadableFile, 0, "the file holds no theme key");

    // Every integer and text key is assigned below, so only fileName keeps its default (empty).
    // The caller's theme is replaced whole and loses its own fileName.
    ThemeRecord read;
    for (const IntegerKey& key : kIntegerKeys) {
        const Line* line = Find(lines, key.name);
        // A missing key and a value that is not a number both give 0, not the ThemeRecord default.
        read.*key.field = line ? ToInteger(line->value).value_or(0) : 0;
    }
    for (const TextKey& key : kTextKeys) {
        const Line* line = Find(lines, key.name);
        std::string value = line ? ToUtf8(line->value) : std::string();
        // Control characters mean nothing in a font or file name; what is left is cut to size
        // and trimmed again, so that the written value reads back the same.
        std::erase_if(value, [](char c) { return static_cast<unsigned char>(c) < ' '; });
        // Picture values go through three steps. First the name is taken from the stored path, so
        // a folder in the file never leaves the styles folder. Then it is cut to the limit, and
        // trimmed again because a cut can leave a trailing blank. Only then is it joined to
        // stylesDir.
        if (key.isPicture) value = PictureFileName(value);
        value = Truncate(std::move(value), key.isPicture ? kMaxThemeFileName : kMaxThemeFontName);
        value = std::string(Trim(value, Blanks::ControlSpace));
        if (key.isPicture && !value.empty()) value = (fs::path(stylesDir) / value).string();
        read.*key.field = std::move(value);
    }
    // A picture style without its picture falls back to what can still be drawn.
    if (read.picture.empty() && (read.mainstyle & 0xFF) == 4) read.mainstyle = 0;
    if (read.childpicture.empty() && (read.childstyle & 0xFF) == 4) read.childstyle = 0;
    if (read.taskpic.empty() && ((read.taskstyle & 0xFF) == 4 || (read.taskstyle & 0xFF) == 5))
        read.taskstyle = 1;
    if (read.horpic.empty() && (read.horstyle & 0xFF) == 4) read.horstyle = 1;
    if (read.verpic.empty() && (read.verstyle & 0xFF) == 4) read.verstyle = 1;
    // The theme is assigned only after every check has passed, so a refused text leaves `theme` as
    // it was.
    theme = std::move(read);
    return {};
}

Result<> ReadThemeFile(const std::string& path, const std::string& stylesDir, ThemeRecord& theme) {
    // A file over kMaxThemeFileBytes is reported as unreadable; any other read failure is reported
    // as a file that cannot be opened.
    FileBytes file = ReadRegularFile(path, kMaxThemeFileBytes);
    if (!file)
        return Refusal(file.status == FileRead::TooLarge ? msg::kUnreadableFile : msg::kCannotOpenFile, 0,
                       path + ": " + file.why);
    // Parsing works on a copy so that a failure leaves the caller's theme as it was; fileName is
    // set after parsing because parsing clears it.
    ThemeRecord read = theme;
    if (Result<> result = ParseThemeText(file.bytes, stylesDir, read); !result) return result;
    read.fileName = fs::path(path).filename().string();
    theme = std::move(read);
    return {};
}

std::string FormatThemeText(const ThemeRecord& theme) {
    std::string text;
    // Every integer is written in signed decimal, even when read as hex. For example, the button
    // face is written as "maincolor=-2147483633", and lines end in CRLF.
    for (const IntegerKey& key : kIntegerKeys) {
        text += key.name;
        text += '=';
        text += std::to_string(theme.*key.field);
        text += "\r\n";
    }
    for (const TextKey& key : kTextKeys) {
        const std::string& value = theme.*key.field;
        if (value.empty()) continue;
        text += key.name;
        text += '=';
        // Picture paths are stored as bare names, matching where WriteThemeFile copies them; text
        // is written as held in memory, UTF-8.
        text += key.isPicture ? PictureFileName(value) : value;
        text += "\r\n";
    }
    return text;
}

Result<> WriteThemeFile(const ThemeRecord& theme, const std::string& path, const std::string& stylesDir) {
    for (const TextKey& key : kTextKeys) {
        const std::string& source = theme.*key.field;
        if (!key.isPicture || source.empty()) continue;
        const fs::path target = fs::path(stylesDir) / PictureFileName(source);
        std::error_code ec;
        // With the error_code form, a target that does not exist yet gives false instead of
        // throwing, so the copy goes ahead.
        if (fs::equivalent(source, target, ec)) continue;
        // A picture that cannot be copied still leaves its name in the theme: the old program
        // did the same, and the theme stays usable wherever the picture turns up.
        const FileBytes picture = ReadRegularFile(source, kMaxThemePictureBytes);
        if (!picture) continue;
        // A failed picture copy is ignored here, and pictures are copied before the theme file
        // itself.
        WriteFileAtomically(target.string(), picture.bytes);
    }
    const std::string failure = WriteFileAtomically(path, FormatThemeText(theme));
    // The failure text from WriteFileAtomically is the reason; message number 0 is passed.
    if (!failure.empty()) return Refusal(0, 0, path + ": " + failure);
    return {};
}

} // namespace tg
