#pragma once

#include "model/RegularFile.h"
#include "model/Result.h"

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tg {

// Settings files far larger than this are not ours; reading them would only waste memory.
inline constexpr std::size_t kMaxSettingsFileBytes = 1u << 20;

// A key=value text file kept as its list of lines, so that lines the program does not know (a
// newer version's keys, a user's notes) survive a write. A key is found on the first line whose
// text before the first "=" equals it without regard to ASCII case; a line without "=" has no
// key. Section labels such as "[MruList]" are ordinary lines that are never found.
class KeyValueFile {
  public:
    KeyValueFile() = default;
    explicit KeyValueFile(std::vector<std::string> lines) : lines_(std::move(lines)) {}

    // Replaces the lines by those of the file. A missing file is not a failure: it simply leaves
    // every default in place, so it gives an empty list and succeeds; a file that cannot be read,
    // is no regular file or is far too large gives an empty list and a failure naming the file.
    Result<> Load(const std::string& path);
    // Writes all lines, each ended by a line feed, replacing the file in one step: a failed
    // write leaves the previous file as it was.
    Result<> Save(const std::string& path) const;
    static KeyValueFile Parse(std::string_view text);
    std::string Text() const;

    // The value of a key, or nothing when the key is absent or its value is empty.
    std::optional<std::string> Get(std::string_view key) const;
    // The value as a decimal integer (blanks around it allowed); a value that is not one, or
    // does not fit, counts as absent.
    std::optional<int> GetInt(std::string_view key) const;

    // Replaces the key's line in place, or appends one. A key that is empty or holds "=", or a
    // key or value holding a line break, would not read back as written: it is refused (false)
    // and nothing changes.
    bool Set(std::string_view key, std::string_view value);
    bool SetInt(std::string_view key, int value);

    const std::vector<std::string>& Lines() const { return lines_; }

  private:
    std::vector<std::string>::iterator Find(std::string_view key);
    std::vector<std::string>::const_iterator Find(std::string_view key) const;

    std::vector<std::string> lines_;
};

// Our side of a three-way merge of two key=value files. `base` is the file as this process last
// read or wrote it, `ours` what it would write now, and `current` the file as it is on disk now:
// another copy of the program sharing the settings folder may have written it meanwhile. A key
// takes our value where we changed it since `base` or where `current` lacks it; every other line
// of `current` stays as it is. So the last writer wins per key, never for the whole file.
KeyValueFile MergeKeyValues(const KeyValueFile& base, const KeyValueFile& ours, KeyValueFile current);

// What to make of a settings file after trying to read it.
enum class SettingsFileUse {
    Read,  // its lines are the settings
    Empty, // there is none yet: the defaults, and the file is written when they are saved
    Keep,  // it is there but could not be read: the defaults, and it is never written over,
           // since whatever the user had in it would be lost
};
SettingsFileUse UseOfSettingsFile(FileRead status);

// One settings file of the program's settings folder, which other running copies of the program
// may share. It remembers how it was read, and every write reads it again first, so that neither
// an unreadable file nor another copy's changes are lost.
class SettingsFile {
  public:
    SettingsFile() = default;
    explicit SettingsFile(std::string path) : path_(std::move(path)) {}

    // Reads the file (see SettingsFileUse). A failure names the file and the reason; the file is
    // then kept: Update refuses to write it for the rest of the run.
    Result<> Load();
    // The lines as last read or written.
    const KeyValueFile& Content() const { return content_; }
    bool Kept() const { return kept_; }

    // Reads the file again just before writing, and writes in one step what `change` makes of
    // its current lines. Refused, with the file left as it is, when it was kept at Load or cannot
    // be read now.
    Result<> Update(const std::function<KeyValueFile(KeyValueFile current)>& change);

  private:
    std::string path_;
    KeyValueFile content_;
    bool kept_ = false;
};

// Everything "main.ini" keeps. A key that is absent (or unreadable) leaves the default below.
struct MainSettings {
    // Frame geometry; absent means the window keeps its own. Width -1: the frame was maximized,
    // -2: minimized.
    std::optional<int> width, height, left, top;
    // File browser geometry and sort order.
    int fileLeft = 0, fileTop = 0, fileWid = 0, fileHig = 0, fileSort = 0;
    int scrollBar = 0; // scroll bars in the frame's client area
    int pageSet = 0;   // page last shown in the settings dialog
    int mainFon = 0;   // 2: frame background picture on
    int winStyle = 0;  // puzzle windows open maximized
    int showNew = 0;   // starts left during which the new presets carry their mark
    int scroll = 0, dxpicture = 0;
    std::string language; // MainMenuName of the chosen language; empty for the built-in Russian
    std::string helpFile; // written for other tools; never read back
    int hintflag = 1, hintside = 1, hintfly = 0, hintmark = 1;
    int markgreen = 0, markred = 0, markreplace = 0;
    int playsizehor = 20, playsizever = 20;
    int picmonitor = 0, picmonwid = 5;
    int digmonitor = 0;
    int randomstyle = 0;
    int dxfont = -2;
    // Preferred cell sizes per area class, in the order of kCellSizeKeys.
    std::array<std::optional<int>, 6> cellSizes{};

    bool FrameMaximized() const { return width == -1; }
    bool FrameMinimized() const { return width == -2; }
};

// The keys of "main.ini" in the order they are read and written.
std::vector<std::string_view> MainSettingsKeys();

// Reads every key of "main.ini" in table order. "Height" is taken only with a non-negative
// "Width"; "HelpFile" is never read.
MainSettings ReadMainSettings(const KeyValueFile& file);
// Writes every key (lines of other keys stay as they are). Keys whose value is absent are left
// alone, so a frame that never had its own geometry does not write one.
void WriteMainSettings(const MainSettings& settings, KeyValueFile& file);
// Writes into `current` (the file as it is on disk now) the keys whose value differs between
// `before` (the settings as last read or written) and `now`, and those that `current` lacks.
// Keys that another copy of the program changed meanwhile, and this one did not, survive.
void WriteMainSettingsChanges(const MainSettings& before, const MainSettings& now, KeyValueFile& current);

// The area classes of the preferred cell size: puzzles of at most 400, 625, 900, 1225 and 1600
// cells, and larger ones.
inline constexpr std::array<std::string_view, 6> kCellSizeKeys = {"Cel20", "Cel25", "Cel30",
                                                                  "Cel35", "Cel40", "Celxx"};
int CellSizeClass(int width, int height);
// The stored preference for a puzzle of this size, or 0 when there is none that can be used
// (a usable size lies strictly between 1 and 75).
int PreferredCellSize(const MainSettings& settings, int width, int height);
void StoreCellSize(MainSettings& settings, int width, int height, int cellSize);

// "filedir.ini": the folder of the last puzzle file, with its trailing "/".
inline constexpr std::string_view kFileDirKey = "FileDir";
std::optional<std::string> ReadFileDir(const KeyValueFile& file);
void WriteFileDir(const std::string& folder, KeyValueFile& file);

// The recent-files list of "mru.ini": at most 12 paths, the latest first. The file holds the
// section label "[MruList]" and one "MRU<n>=<path>" line per entry, n counting from 1.
class RecentFiles {
  public:
    static constexpr std::size_t kMax = 12;

    // Puts the path at the top; an entry already in the list moves up, the oldest beyond 12
    // drops out. An empty path or one holding a line break cannot be stored (false).
    bool Add(const std::string& path);
    // True if the path was in the list.
    bool Remove(const std::string& path);
    bool Contains(const std::string& path) const;
    const std::vector<std::string>& Items() const { return items_; }

    // This list's adds and removals replayed, in their order, on `current`: the list as another
    // copy of the program sharing the settings folder may have written it since this one was
    // read. Entries that either copy added survive, and so do removals. The result has no
    // changes of its own to replay.
    RecentFiles MergedInto(const RecentFiles& current) const;

    // Entries MRU1..MRU12 in number order; gaps are skipped, repeats kept once.
    static RecentFiles Read(const KeyValueFile& file);
    KeyValueFile Write() const;

  private:
    struct Change {
        std::string path;
        bool added = false;
    };
    std::vector<std::string> items_;
    // Only the last change of each path counts, so this holds at most one entry per path.
    std::vector<Change> changes_;
};

// "toolbar.ini": the layout of the toolbars as the window toolkit saves it, kept as text with a
// version number, so that a layout from an incompatible version can be told apart and ignored.
struct ToolbarLayout {
    int version = 0;
    std::string state; // the toolkit's own encoding (base64 text)
};
std::optional<ToolbarLayout> ReadToolbarLayout(const KeyValueFile& file);
KeyValueFile WriteToolbarLayout(const ToolbarLayout& layout);

// "tuner.ini": the folder of the last image opened in the tuner and the tuner window's layout.
// A key that is absent (or not a number) leaves the designed layout.
struct TunerSettings {
    std::optional<std::string> dir;              // folder of the last opened image
    std::optional<int> left, top, width, height; // window placement
    std::optional<int> final;                    // height of the result panel
    std::optional<int> dpanel;                   // width of the left panel
    std::optional<int> scale;                    // height of the brightness slider
};
TunerSettings ReadTunerSettings(const KeyValueFile& file);
// Opening an image rewrites the file as the single line dir=<folder>; closing the tuner adds the
// layout keys to the file as it is then, so that the folder stays. Absent values are not written.
KeyValueFile TunerFolderFile(const std::string& folder);
void WriteTunerLayout(const TunerSettings& settings, KeyValueFile& file);

// "sizer.ini": whether the size dialog shows its field to drag (`visual`, 0 or 1); off when the
// file or the key is missing. Written back as that single line.
bool ReadSizerVisual(const KeyValueFile& file);
KeyValueFile WriteSizerVisual(bool visual);

} // namespace tg
