/*
 * Manages the list of favourite themes and picks the theme each puzzle window gets. Favourite
 * names are normalised to lower case and stored without folder or extension, and the list is read
 * and written as CRLF lines in the styles folder. ReadStartTheme runs first: it loads the start
 * theme into ProgramTheme, records whether that worked, and seeds favouriteIndex. After that, each
 * ThemeForWindow call moves favouriteIndex on and can replace the program theme. WriteStartTheme
 * saves the start theme into both folders.
 */
#include "model/ThemeRules.h"

#include "model/AtomicFile.h"
#include "model/MessageNumbers.h"
#include "model/RegularFile.h"
#include "model/TextLines.h"

#include <algorithm>
#include <system_error>

namespace tg {
namespace {

namespace fs = std::filesystem;

// A favourites list is a few dozen short lines.
constexpr std::size_t kMaxFavouritesBytes = 64u << 10;

// Only A to Z are lowered, so UTF-8 bytes of other letters pass through unchanged whatever the
// locale is.
std::string LowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// Byte order marks in front of a name are no part of it either. Only the one that opens the file
// is dropped before the lines are split, so a list whose first line is blank or holds a control
// byte before a mark would otherwise keep a name that starts with one: written first, it opens the
// file and is taken for the file's own mark, and the name is lost on the next read.
std::string ThemeName(std::string_view entry) {
    // Repeated marks and the blanks between them all go. For example, a blank, a mark and then
    // "Sky" give "sky".
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    entry = Trim(entry, Blanks::ControlSpace);
    while (entry.starts_with(kByteOrderMark))
        entry = Trim(entry.substr(kByteOrderMark.size()), Blanks::ControlSpace);
    return LowerAscii(entry);
}

} // namespace

std::vector<std::string> ParseFavourites(std::string_view text) {
    std::vector<std::string> names;
    for (const std::string_view line : SplitTextLines(text)) {
        std::string name = ThemeName(line);
        // Names holding a slash or backslash are dropped; case is already folded, so "Sky" and
        // "sky" are one name, and the first place is kept.
        if (name.empty() || name.find_first_of("/\\") != std::string::npos) continue;
        if (std::ranges::find(names, name) == names.end()) names.push_back(std::move(name));
    }
    return names;
}

std::string FormatFavourites(const std::vector<std::string>& names) {
    std::vector<std::string> kept;
    for (const std::string& entry : names) {
        std::string name = ThemeName(entry);
        // CR and LF are refused here as well, because an entry in memory holding one would be
        // split into two names on the next read.
        if (name.empty() || name.find_first_of("/\\\r\n") != std::string::npos) continue;
        if (std::ranges::find(kept, name) == kept.end()) kept.push_back(std::move(name));
    }
    std::string text;
    for (const std::string& name : kept)
        text += name + "\r\n";
    return text;
}

Result<> ReadFavourites(const fs::path& stylesDir, std::vector<std::string>& names) {
    // The list is cleared first, so on any failure the caller sees an empty list.
    names.clear();
    const fs::path path = stylesDir / kFavouritesFile;
    const FileBytes file = ReadRegularFile(path.string(), kMaxFavouritesBytes);
    if (file.status == FileRead::Missing) return {};
    if (!file) return Refusal(msg::kCannotOpenFile, 0, path.string() + ": " + file.why);
    names = ParseFavourites(file.bytes);
    return {};
}

Result<> WriteFavourites(const fs::path& stylesDir, const std::vector<std::string>& names) {
    const fs::path path = stylesDir / kFavouritesFile;
    if (std::string failure = WriteFileAtomically(path.string(), FormatFavourites(names)); !failure.empty())
        return Refusal(0, 0, path.string() + ": " + failure);
    return {};
}

std::vector<std::string> ListThemes(const fs::path& stylesDir) {
    std::vector<std::string> names;
    std::error_code ec;
    // A directory error ends the listing quietly, with the names found so far.
    for (fs::directory_iterator it(stylesDir, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& path = it->path();
        // The extension is compared in lower case, so "Sky.TSM" counts. The stem is lowered too,
        // so "Sky.tsm" and "sky.tsm" on a case-sensitive disk give one name.
        if (LowerAscii(path.extension().string()) != kThemeExtension) continue;
        if (!it->is_regular_file(ec)) continue;
        std::string name = LowerAscii(path.stem().string());
        if (!name.empty() && std::ranges::find(names, name) == names.end()) names.push_back(std::move(name));
    }
    std::ranges::sort(names);
    return names;
}

int FirstFavourite(std::uint32_t randomValue, int count) {
    // For example, randomValue 10 with 4 favourites gives 2.
    return count > 0 ? static_cast<int>(randomValue % static_cast<std::uint32_t>(count)) : 0;
}

int NextFavourite(int index, int count) {
    if (count <= 0) return 0;
    // Wraps at the end and resets an index outside the list. With 4 entries, 3 goes to 0, -1 goes
    // to 0, and 5 goes to 0.
    return index + 1 >= count || index < 0 ? 0 : index + 1;
}

WindowTheme ThemeForWindow(ProgramTheme& program, const WindowThemeRule& rule) {
    WindowTheme result;
    if (!program.read) {
        result.theme = DefaultTheme();
        return result;
    }
    // The list is read again on each call, so edits to it take effect at once; the index is kept
    // in range by NextFavourite.
    if (rule.randomThemes) {
        std::vector<std::string> favourites;
        if (Result<> read = ReadFavourites(rule.stylesDir, favourites); !read)
            result.problem = read.error().reason;
        const int count = static_cast<int>(favourites.size());
        // A list that is empty or unreadable keeps the window's current theme, and a read failure
        // still reports its reason.
        if (count == 0) {
            result.keep = true;
            return result;
        }
        // The index moves on before it is used, so the entry FirstFavourite picks is skipped and
        // the next one is handed out first.
        program.favouriteIndex = NextFavourite(program.favouriteIndex, count);
        const fs::path path = rule.stylesDir / (favourites[static_cast<std::size_t>(program.favouriteIndex)] +
                                                std::string(kThemeExtension));
        ThemeRecord theme = DefaultTheme();
        if (Result<> read = ReadThemeFile(path.string(), rule.stylesDir.string(), theme); !read) {
            // A favourite that cannot be read gives the default theme; the program theme stays,
            // but the index has already moved on.
            result.theme = DefaultTheme();
            result.problem = read.error().reason;
            return result;
        }
        result.theme = std::move(theme);
        if (rule.backgroundFollows) {
            program.theme = result.theme;
            result.programChanged = true;
        }
    } else {
        result.theme = program.theme;
        result.theme.fileName = std::string(kStartThemeFile);
    }
    // The main setting always replaces the theme's own dxfont, in the program theme too, except
    // when the start theme was never read.
    result.theme.dxfont = rule.dxfont;
    program.theme.dxfont = rule.dxfont;
    return result;
}

Result<> ReadStartTheme(ProgramTheme& program, const fs::path& configDir, const WindowThemeRule& rule,
                        std::uint32_t randomValue) {
    const fs::path path = configDir / kStartThemeFile;
    Result<> read = ReadThemeFile(path.string(), rule.stylesDir.string(), program.theme);
    program.read = read.ok();
    // ReadThemeFile leaves the theme unchanged on failure, so it is reset to the default here.
    if (!program.read) program.theme = DefaultTheme();
    if (program.read && rule.randomThemes) {
        std::vector<std::string> favourites;
        // No readable list: no favourites to choose from.
        static_cast<void>(ReadFavourites(rule.stylesDir, favourites));
        const int count = static_cast<int>(favourites.size());
        program.favouriteIndex = FirstFavourite(randomValue, count);
        if (count > 0) {
            WindowThemeRule startRule = rule;
            // Forcing backgroundFollows makes the first favourite become the program theme; a
            // favourite that cannot be read sets the default instead.
            startRule.backgroundFollows = true;
            WindowTheme first = ThemeForWindow(program, startRule);
            if (!first.keep) program.theme = first.theme;
        }
    }
    // Only the start theme's result is returned; problems with favourites are not reported.
    return read;
}

Result<> WriteStartTheme(const ThemeRecord& theme, const fs::path& configDir, const fs::path& stylesDir) {
    Result<> first;
    // Both files are attempted even if the first fails. The styles folder is written last, and its
    // picture copies find themselves already in place.
    for (const fs::path& folder : {configDir, stylesDir}) {
        Result<> written = WriteThemeFile(theme, (folder / kStartThemeFile).string(), stylesDir.string());
        if (!written && first) first = written;
    }
    return first;
}

} // namespace tg
