#pragma once

#include "model/Result.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tg {

// Colours are 0x00BBGGRR (red in the low byte). -1 is "no colour": whatever lies below shows.
// Values with the top bit set name a system colour by index in the low byte, as themes from the
// old program store the button face.
using ThemeColour = std::int32_t;
inline constexpr ThemeColour kNoColour = -1;
inline constexpr ThemeColour kButtonFace = -2147483633; // system colour 15
inline constexpr std::size_t kMaxThemeFontName = 49;
inline constexpr std::size_t kMaxThemeFileName = 249;
// A theme is a page of short lines; anything much larger is not a theme.
inline constexpr std::size_t kMaxThemeFileBytes = 1u << 20;
// Background and cell pictures: a photo of a large screen, uncompressed, stays well below this.
inline constexpr std::size_t kMaxThemePictureBytes = 64u << 20;

// All appearance settings of one theme, one field per key of the theme file. The field names are
// the keys. Style words, adjustment words, contrast pairs and transparency points are packed as
// the theme file stores them; LayoutStyle.h unpacks them.
struct ThemeRecord {
    // Main window background.
    std::int32_t mainstyle = 1;
    ThemeColour maincolor = kButtonFace;
    ThemeColour maincolfrom = 0;
    ThemeColour maincolto = 0;
    std::int32_t mainHSV = 0;
    // Puzzle window background.
    std::int32_t childstyle = 0;
    ThemeColour childcolor = kButtonFace;
    ThemeColour childcolfrom = 0x808080;
    ThemeColour childcolto = 0xFF0000;
    std::int32_t childHSV = 0;
    // Grid lines.
    std::int32_t linewid = 1;
    std::int32_t sepwid = 2;
    std::int32_t sepstep = 5;
    std::int32_t dxfont = 0;
    ThemeColour linecolor = 0;
    ThemeColour sepcolor = 0;
    ThemeColour bigline = 0;
    ThemeColour bigsep = 0;
    ThemeColour taskline = 0;
    ThemeColour tasksep = 0;
    ThemeColour horline = 0;
    ThemeColour horsep = 0;
    ThemeColour verline = 0;
    ThemeColour versep = 0;
    // Area backgrounds.
    std::int32_t taskstyle = 0;
    std::int32_t horstyle = 0;
    std::int32_t verstyle = 0;
    ThemeColour taskcolor = 0x808080;
    ThemeColour taskcolfrom = 0;
    ThemeColour taskcolto = 0;
    ThemeColour horcolor = 255;
    ThemeColour horcolfrom = 0;
    ThemeColour horcolto = 0;
    ThemeColour vercolor = 0xFFFF;
    ThemeColour vercolfrom = 0;
    ThemeColour vercolto = 0;
    std::int32_t trans_task = 0;
    std::int32_t trans_hor = 0;
    std::int32_t trans_ver = 0;
    std::int32_t taskHSV = 0;
    std::int32_t horHSV = 0;
    std::int32_t verHSV = 0;
    // Figures of filled and empty cells.
    std::int32_t figbusy = 0;
    std::int32_t figempty = 2;
    std::int32_t figramka = 0;
    std::int32_t figramkaempty = 0;
    std::int32_t figcontrast = 0;
    std::int32_t figcontrastempty = 0;
    ThemeColour busyline = 0;
    ThemeColour busyin = 0;
    ThemeColour emptyline = 0;
    ThemeColour emptyin = 0;
    ThemeColour handbusyin = 128;
    ThemeColour handemptyin = 128;
    ThemeColour ramkabefore = 255;
    ThemeColour ramkaafter = 0x800000;
    std::int32_t busyHSV = 0;
    std::int32_t emptyHSV = 0;
    // Clue fonts.
    std::int32_t fonthorbold = 0;
    std::int32_t fontverbold = 0;
    std::int32_t fonthoritalic = 0;
    std::int32_t fontveritalic = 0;
    ThemeColour fonthorcolor = 0;
    ThemeColour fontvercolor = 0;
    ThemeColour symhorcolor = 0;
    ThemeColour symvercolor = 0;
    std::int32_t fonthordynamic = 0;
    std::int32_t fontverdynamic = 0;
    // Kept in the file for the old program; nothing draws with them.
    std::int32_t taskdynamic = 0;
    ThemeColour fontcolor = 0;
    std::int32_t fontitalic = 0;
    std::int32_t fontbold = 0;
    ThemeColour digcolor = 0;
    ThemeColour symcolor = 0;
    ThemeColour emptycolor = 0;
    ThemeColour busycolor = 0;

    // Text keys. Picture keys hold a full path in memory and a bare file name in the file.
    std::string font = "Tahoma";
    std::string fonthor = "Tahoma";
    std::string fontver = "Tahoma";
    std::string picture;
    std::string childpicture;
    std::string taskpic;
    std::string horpic;
    std::string verpic;
    std::string picfigbusy;
    std::string picfigempty;

    // The name of the file the theme was read from (not stored in the file).
    std::string fileName;

    bool operator==(const ThemeRecord&) const = default;
};

// The theme used when no theme file can be read.
inline ThemeRecord DefaultTheme() {
    return ThemeRecord{};
}

// What the settings dialog's "clear everything" sets; keys it leaves alone keep their values.
void ClearThemeForNew(ThemeRecord& theme);

// The names of the integer keys in the order the theme file lists them, then the text keys.
int ThemeIntegerKeyCount();
int ThemeTextKeyCount();
std::string_view ThemeIntegerKeyName(int index);
std::string_view ThemeTextKeyName(int index);
// Field access by key name (exact spelling); nullptr for an unknown key.
std::int32_t* ThemeIntegerField(ThemeRecord& theme, std::string_view key);
std::string* ThemeTextField(ThemeRecord& theme, std::string_view key);

// Reads theme file text. Keys are matched ignoring case; a missing key or one that is not a
// number reads as 0 (text keys as empty), unknown lines are ignored. Picture names are taken as
// files of `stylesDir`. Fails, leaving `theme` untouched, when the text holds no theme key at all.
Result<> ParseThemeText(std::string_view text, const std::string& stylesDir, ThemeRecord& theme);

// Reads the theme file at `path`; on success the theme's fileName is the file's name.
Result<> ReadThemeFile(const std::string& path, const std::string& stylesDir, ThemeRecord& theme);

// The theme file text: every integer key in decimal in the file's order, then the text keys that
// are set; picture keys as bare file names.
std::string FormatThemeText(const ThemeRecord& theme);

// Writes the theme file to `path` atomically and copies each set picture into `stylesDir` under
// its own name (pictures already there are left alone), so that the theme travels with its
// pictures.
Result<> WriteThemeFile(const ThemeRecord& theme, const std::string& path, const std::string& stylesDir);

} // namespace tg
