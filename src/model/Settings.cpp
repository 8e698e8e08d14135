/*
 * Keeps the program's key=value settings files as lists of lines and maps them to typed settings
 * records. ReadSettingsLines reads a file with ReadRegularFile, classifies the outcome with
 * UseOfSettingsFile and parses it only when it was read. SettingsFile::Update reads the file
 * again, hands its lines to a change and saves the result, so MergeKeyValues and
 * RecentFiles::MergedInto can lay this process's changes over another copy's writes. MainKeyTable
 * ties each "main.ini" key to a MainSettings field, and the field's type decides how the value is
 * parsed and written.
 */
#include "model/Settings.h"

#include "model/AtomicFile.h"
#include "model/MessageNumbers.h"
#include "model/SettingsKeys.h"
#include "model/TextLines.h"

#include <algorithm>
#include <charconv>
#include <unordered_map>
#include <variant>

namespace tg {
namespace {

// Only A-Z are folded; every other byte, including those of UTF-8 text, compares exactly.
char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // std::ranges::equal is false for views of different lengths, so "Top" never matches "TopX".
    return std::ranges::equal(a, b, [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

// Both CR and LF are refused, so a value or key can never split into two lines of the file.
bool HasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// from_chars takes no leading '+', so one is removed here: " +42 " trims to "+42", then "42",
// giving 42. "42x" fails because parsing stops before the end, a lone "+" leaves an empty text,
// and a value beyond int gives result_out_of_range; each is nullopt.
std::optional<int> ParseInt(std::string_view text) {
    text = Trim(text, Blanks::SpaceTab);
    if (text.starts_with('+')) text.remove_prefix(1);
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The key of a line, or nothing for a line without "=".
std::optional<std::string_view> LineKey(std::string_view line) {
    // Only the first "=" splits: in "a=b=c" the key is "a" and the value "b=c".
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    return line.substr(0, equals);
}

// A template, so the const and non-const Find share one search and each gets an iterator of its
// own constness.
template <typename Lines> auto FindKey(Lines& lines, std::string_view key) {
    return std::ranges::find_if(lines, [key](const std::string& line) {
        const std::optional<std::string_view> lineKey = LineKey(line);
        // A line without "=" is never matched, which is why section labels are never found.
        return lineKey && EqualsIgnoreCase(*lineKey, key);
    });
}

// One key of "main.ini" and the field it fills.
using MainField =
    std::variant<std::optional<int> MainSettings::*, int MainSettings::*, std::string MainSettings::*>;
// Pairs a key with a member pointer; the variant's alternative selects int, optional-int or string
// handling in ReadMainSettings and WriteMainSettings.
struct MainKey {
    std::string_view key;
    MainField field;
};

// The table of "main.ini" in its order; the "Cel" keys follow it.
const std::vector<MainKey>& MainKeyTable() {
    // Built once on first call. Its order is the order in which keys missing from a file are
    // appended when written.
    static const std::vector<MainKey> table = {
        {"Width", &MainSettings::width},
        {"Height", &MainSettings::height},
        {"Left", &MainSettings::left},
        {"Top", &MainSettings::top},
        {"FileLeft", &MainSettings::fileLeft},
        {"FileTop", &MainSettings::fileTop},
        {"FileWid", &MainSettings::fileWid},
        {"FileHig", &MainSettings::fileHig},
        {"FileSort", &MainSettings::fileSort},
        {"ScrollBar", &MainSettings::scrollBar},
        {"PageSet", &MainSettings::pageSet},
        {"MainFon", &MainSettings::mainFon},
        {"WinStyle", &MainSettings::winStyle},
        {"ShowNew", &MainSettings::showNew},
        {"Scroll", &MainSettings::scroll},
        {"dxpicture", &MainSettings::dxpicture},
        {"Language", &MainSettings::language},
        {"HelpFile", &MainSettings::helpFile},
        {"hintflag", &MainSettings::hintflag},
        {"hintside", &MainSettings::hintside},
        {"hintfly", &MainSettings::hintfly},
        {"hintmark", &MainSettings::hintmark},
        {"markgreen", &MainSettings::markgreen},
        {"markred", &MainSettings::markred},
        {"markreplace", &MainSettings::markreplace},
        {"playsizehor", &MainSettings::playsizehor},
        {"playsizever", &MainSettings::playsizever},
        {"picmonitor", &MainSettings::picmonitor},
        {"picmonwid", &MainSettings::picmonwid},
        {"digmonitor", &MainSettings::digmonitor},
        {"randomstyle", &MainSettings::randomstyle},
        {"dxfont", &MainSettings::dxfont},
    };
    return table;
}

// The lower-case copy is the map key, so lookups by map agree with EqualsIgnoreCase.
std::string LowerKey(std::string_view key) {
    std::string lower(key);
    std::ranges::transform(lower, lower.begin(), AsciiLower);
    return lower;
}

// Where each key's first line is, by its key in lower case; the lookup rule of KeyValueFile.
std::unordered_map<std::string, std::size_t> FirstLines(const std::vector<std::string>& lines) {
    std::unordered_map<std::string, std::size_t> first;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // try_emplace keeps the first index of a key; later lines with the same key are ignored,
        // as Find ignores them.
        if (const auto key = LineKey(lines[i])) first.try_emplace(LowerKey(*key), i);
    }
    return first;
}

// Expects a line that holds "="; every caller passes one found through FirstLines.
std::string_view LineValue(std::string_view line) {
    return line.substr(line.find('=') + 1);
}

// How reading a settings file ended: the failure to report, and what may be done with the file.
struct SettingsRead {
    Result<> result;
    SettingsFileUse use = SettingsFileUse::Empty;
};

// The list is emptied first, so on Empty or Keep the caller holds no lines at all. Only Keep gives
// a failure: a missing file succeeds. TooLarge is reported as an unreadable file, NotRegular and
// Failed as a file that cannot be opened.
SettingsRead ReadSettingsLines(const std::string& path, KeyValueFile& file) {
    file = KeyValueFile();
    const FileBytes bytes = ReadRegularFile(path, kMaxSettingsFileBytes);
    const SettingsFileUse use = UseOfSettingsFile(bytes.status);
    if (use == SettingsFileUse::Read) file = KeyValueFile::Parse(bytes.bytes);
    if (use != SettingsFileUse::Keep) return {{}, use};
    const int message = bytes.status == FileRead::TooLarge ? msg::kUnreadableFile : msg::kCannotOpenFile;
    return {Refusal(message, 0, path + ": " + bytes.why), use};
}

constexpr std::string_view kMruSection = "[MruList]";
constexpr std::string_view kMruPrefix = "MRU";
constexpr std::string_view kToolbarSection = "[Toolbars]";

} // namespace

// The SettingsFileUse is dropped here; SettingsFile::Load keeps it to decide whether the file may
// be written.
Result<> KeyValueFile::Load(const std::string& path) {
    return ReadSettingsLines(path, *this).result;
}

Result<> KeyValueFile::Save(const std::string& path) const {
    // An empty error text from WriteFileAtomically means the write succeeded.
    if (std::string error = WriteFileAtomically(path, Text()); !error.empty())
        return Refusal(0, 0, path + ": " + error);
    return {};
}

KeyValueFile KeyValueFile::Parse(std::string_view text) {
    std::vector<std::string> lines;
    for (const std::string_view line : SplitTextLines(text))
        lines.emplace_back(line);
    return KeyValueFile(std::move(lines));
}

// Every line, the last included, ends with a line feed; an empty list gives empty text.
std::string KeyValueFile::Text() const {
    std::string text;
    for (const std::string& line : lines_) {
        text += line;
        text += '\n';
    }
    return text;
}

std::vector<std::string>::iterator KeyValueFile::Find(std::string_view key) {
    return FindKey(lines_, key);
}

std::vector<std::string>::const_iterator KeyValueFile::Find(std::string_view key) const {
    return FindKey(lines_, key);
}

// An empty value counts as absent, so "Language=" reads as nothing and the field keeps its
// default.
std::optional<std::string> KeyValueFile::Get(std::string_view key) const {
    const auto it = Find(key);
    if (it == lines_.end()) return std::nullopt;
    std::string value = it->substr(it->find('=') + 1);
    if (value.empty()) return std::nullopt;
    return value;
}

std::optional<int> KeyValueFile::GetInt(std::string_view key) const {
    const std::optional<std::string> value = Get(key);
    return value ? ParseInt(*value) : std::nullopt;
}

// Only the first line with the key is replaced; a later duplicate stays and is still never found.
// The key is written as given, so "width" replaces a "Width" line with that spelling.
bool KeyValueFile::Set(std::string_view key, std::string_view value) {
    if (key.empty() || key.find('=') != std::string_view::npos || HasLineBreak(key) || HasLineBreak(value))
        return false;
    std::string line = std::string(key) + "=" + std::string(value);
    if (const auto it = Find(key); it != lines_.end())
        *it = std::move(line);
    else
        lines_.push_back(std::move(line));
    return true;
}

bool KeyValueFile::SetInt(std::string_view key, int value) {
    return Set(key, std::to_string(value));
}

// Example: base Width=800, ours Width=1024, current Width=900 gives 1024, since we changed it;
// with ours Width=800, current's 900 stays. A key absent from current is appended at its end.
KeyValueFile MergeKeyValues(const KeyValueFile& base, const KeyValueFile& ours, KeyValueFile current) {
    const std::vector<std::string>& baseLines = base.Lines();
    const auto baseFirst = FirstLines(baseLines);
    std::vector<std::string> lines = current.Lines();
    auto currentFirst = FirstLines(lines);
    const auto oursFirst = FirstLines(ours.Lines());
    // In our line order, so that keys the file lacks are appended as we would write them.
    for (std::size_t index = 0; index < ours.Lines().size(); ++index) {
        const std::string& line = ours.Lines()[index];
        const auto ourKey = LineKey(line);
        if (!ourKey) continue;
        const std::string key = LowerKey(*ourKey);
        // Only the first line of a key in ours counts, matching the lookup rule.
        if (oursFirst.at(key) != index) continue;
        const auto inBase = baseFirst.find(key);
        // Only values are compared, so a key spelled differently in base still counts as
        // unchanged; a key missing from base counts as changed.
        const bool changed =
            inBase == baseFirst.end() || LineValue(baseLines[inBase->second]) != LineValue(line);
        const auto inCurrent = currentFirst.find(key);
        if (inCurrent == currentFirst.end()) {
            // Recording the appended index keeps currentFirst in step with lines.
            currentFirst.emplace(key, lines.size());
            lines.push_back(line);
        } else if (changed) {
            // Replaces the first line of the key in current, the one Get would read.
            lines[inCurrent->second] = line;
        }
    }
    return KeyValueFile(std::move(lines));
}

// No default: NotRegular, TooLarge and Failed fall through to Keep, and so does any value outside
// the listed ones.
SettingsFileUse UseOfSettingsFile(FileRead status) {
    switch (status) {
    case FileRead::Done:
        return SettingsFileUse::Read;
    case FileRead::Missing:
        return SettingsFileUse::Empty;
    case FileRead::NotRegular:
    case FileRead::TooLarge:
    case FileRead::Failed:
        break;
    }
    return SettingsFileUse::Keep;
}

Result<> SettingsFile::Load() {
    const SettingsRead read = ReadSettingsLines(path_, content_);
    // Set on every Load, so a later successful Load lets Update write again.
    kept_ = read.use == SettingsFileUse::Keep;
    if (kept_) {
        InputError error = read.result.error();
        error.reason += " (left as it is)";
        return error;
    }
    return {};
}

// The change sees the file as it is on disk now; a file that has since vanished reads as empty and
// is written anew.
Result<> SettingsFile::Update(const std::function<KeyValueFile(KeyValueFile current)>& change) {
    if (kept_)
        return Refusal(msg::kCannotOpenFile, 0, path_ + ": could not be read at start (left as it is)");
    KeyValueFile current;
    // Any read failure now stops the save before change is called.
    if (const SettingsRead read = ReadSettingsLines(path_, current); !read.result) {
        InputError error = read.result.error();
        error.reason += " (not written over)";
        return error;
    }
    KeyValueFile next = change(std::move(current));
    if (Result<> saved = next.Save(path_); !saved) return saved;
    // content_ is replaced only after the save succeeded, so it always matches what was last read
    // or written.
    content_ = std::move(next);
    return {};
}

// Filtered from SettingsKeyTable by file name, in that table's order.
std::vector<std::string_view> MainSettingsKeys() {
    std::vector<std::string_view> keys;
    for (const SettingsKey& row : SettingsKeyTable())
        if (row.file == "main.ini") keys.push_back(row.key);
    return keys;
}

MainSettings ReadMainSettings(const KeyValueFile& file) {
    MainSettings settings;
    for (const MainKey& entry : MainKeyTable()) {
        // A missing key leaves the default of the settings table.
        if (const auto* field = std::get_if<int MainSettings::*>(&entry.field))
            settings.** field = SettingsDefault("main.ini", entry.key).value_or(0);
        // Skipped after the default step, so helpFile always stays empty on reading.
        if (entry.key == "HelpFile") continue;
        std::visit(
            [&](auto field) {
                using Field = decltype(field);
                if constexpr (std::is_same_v<Field, std::string MainSettings::*>) {
                    // A key that is absent or empty leaves the field as it was.
                    if (auto value = file.Get(entry.key)) settings.*field = std::move(*value);
                } else {
                    // A key that is absent or not an integer leaves the default set above.
                    if (auto value = file.GetInt(entry.key)) settings.*field = *value;
                }
            },
            entry.field);
    }
    // A maximized or minimized frame has no size of its own to restore.
    if (!settings.width || *settings.width < 0) settings.height.reset();
    // Read without a range check; PreferredCellSize rejects unusable values later.
    for (std::size_t i = 0; i < kCellSizeKeys.size(); ++i)
        settings.cellSizes[i] = file.GetInt(kCellSizeKeys[i]);
    return settings;
}

void WriteMainSettings(const MainSettings& settings, KeyValueFile& file) {
    for (const MainKey& entry : MainKeyTable()) {
        std::visit(
            [&](auto field) {
                using Field = decltype(field);
                if constexpr (std::is_same_v<Field, std::optional<int> MainSettings::*>) {
                    // An unset optional writes nothing, so a line already in the file stays as it
                    // is.
                    if (const auto& value = settings.*field) file.SetInt(entry.key, *value);
                } else if constexpr (std::is_same_v<Field, int MainSettings::*>) {
                    file.SetInt(entry.key, settings.*field);
                } else {
                    // An empty "Language" must be written too: it is how a switch back to the
                    // built-in Russian is remembered. A value with a line break cannot be.
                    file.Set(entry.key, settings.*field);
                }
            },
            entry.field);
    }
    for (std::size_t i = 0; i < kCellSizeKeys.size(); ++i) {
        // Only classes with a stored size are written.
        if (settings.cellSizes[i]) file.SetInt(kCellSizeKeys[i], *settings.cellSizes[i]);
    }
}

void WriteMainSettingsChanges(const MainSettings& before, const MainSettings& now, KeyValueFile& current) {
    // Both sides go through the same writer, so that only a changed value tells them apart, not
    // the way a hand-edited line was spelled.
    KeyValueFile base;
    KeyValueFile ours;
    WriteMainSettings(before, base);
    WriteMainSettings(now, ours);
    // Base and ours are built from empty files, so they hold exactly the table keys and the
    // cell-size keys that are set.
    current = MergeKeyValues(base, ours, std::move(current));
}

// The product is taken as long. Example: 20x20 = 400 gives class 0, 30x31 = 930 gives 3 (above
// 900, within 1225), 50x40 = 2000 gives 5, the "Celxx" class.
int CellSizeClass(int width, int height) {
    constexpr std::array<int, 5> kLimits = {400, 625, 900, 1225, 1600};
    const long cells = static_cast<long>(width) * height;
    for (std::size_t i = 0; i < kLimits.size(); ++i) {
        if (cells <= kLimits[i]) return static_cast<int>(i);
    }
    return static_cast<int>(kLimits.size());
}

int PreferredCellSize(const MainSettings& settings, int width, int height) {
    const std::optional<int>& size =
        settings.cellSizes[static_cast<std::size_t>(CellSizeClass(width, height))];
    // Both 1 and 75 are excluded; 0 tells the caller to choose its own size.
    return size && *size > 1 && *size < 75 ? *size : 0;
}

void StoreCellSize(MainSettings& settings, int width, int height, int cellSize) {
    // Stored without a range check, whatever cellSize is.
    settings.cellSizes[static_cast<std::size_t>(CellSizeClass(width, height))] = cellSize;
}

std::optional<std::string> ReadFileDir(const KeyValueFile& file) {
    return file.Get(kFileDirKey);
}

void WriteFileDir(const std::string& folder, KeyValueFile& file) {
    file.Set(kFileDirKey, folder);
}

bool RecentFiles::Add(const std::string& path) {
    if (path.empty() || HasLineBreak(path)) return false;
    // Erasing first means a path already listed moves to the top instead of appearing twice.
    std::erase(items_, path);
    items_.insert(items_.begin(), path);
    // Entries pushed out past kMax are not recorded as removals, so a merge does not drop them
    // from the other copy's list.
    if (items_.size() > kMax) items_.resize(kMax);
    // An earlier change of the same path is dropped, so a replay applies only this last one.
    std::erase_if(changes_, [&path](const Change& change) { return change.path == path; });
    changes_.push_back({path, true});
    return true;
}

bool RecentFiles::Remove(const std::string& path) {
    // Recorded even when this list does not hold the path: another copy may have added it.
    std::erase_if(changes_, [&path](const Change& change) { return change.path == path; });
    changes_.push_back({path, false});
    return std::erase(items_, path) > 0;
}

// Replay starts from current's entries, so its order wins for paths neither copy touched.
RecentFiles RecentFiles::MergedInto(const RecentFiles& current) const {
    RecentFiles merged;
    merged.items_ = current.items_;
    for (const Change& change : changes_) {
        if (change.added)
            merged.Add(change.path);
        else
            merged.Remove(change.path);
    }
    // The replayed Add and Remove calls recorded changes of their own; clearing them leaves
    // nothing to replay again.
    merged.changes_.clear();
    return merged;
}

bool RecentFiles::Contains(const std::string& path) const {
    return std::ranges::find(items_, path) != items_.end();
}

RecentFiles RecentFiles::Read(const KeyValueFile& file) {
    RecentFiles recent;
    // Only MRU1 to MRU12 are looked at; an entry numbered higher is ignored, and an empty value is
    // skipped like a gap.
    for (std::size_t n = 1; n <= kMax; ++n) {
        const std::optional<std::string> path = file.Get(std::string(kMruPrefix) + std::to_string(n));
        if (path && !recent.Contains(*path)) recent.items_.push_back(*path);
    }
    return recent;
}

KeyValueFile RecentFiles::Write() const {
    // The file is built fresh with the section label first, and entries are numbered from 1 in
    // list order, closing any gaps.
    KeyValueFile file({std::string(kMruSection)});
    for (std::size_t i = 0; i < items_.size(); ++i)
        file.Set(std::string(kMruPrefix) + std::to_string(i + 1), items_[i]);
    return file;
}

std::optional<ToolbarLayout> ReadToolbarLayout(const KeyValueFile& file) {
    const std::optional<int> version = file.GetInt("Version");
    std::optional<std::string> state = file.Get("State");
    // A layout needs both keys: a version alone, or a state alone, gives nothing.
    if (!version || !state) return std::nullopt;
    return ToolbarLayout{*version, std::move(*state)};
}

KeyValueFile WriteToolbarLayout(const ToolbarLayout& layout) {
    KeyValueFile file({std::string(kToolbarSection)});
    file.SetInt("Version", layout.version);
    file.Set("State", layout.state);
    return file;
}

TunerSettings ReadTunerSettings(const KeyValueFile& file) {
    TunerSettings settings;
    settings.dir = file.Get("dir");
    settings.left = file.GetInt("Left");
    settings.top = file.GetInt("Top");
    settings.width = file.GetInt("Width");
    settings.height = file.GetInt("Height");
    settings.final = file.GetInt("final");
    settings.dpanel = file.GetInt("dpanel");
    settings.scale = file.GetInt("scale");
    return settings;
}

KeyValueFile TunerFolderFile(const std::string& folder) {
    KeyValueFile file;
    file.Set("dir", folder);
    return file;
}

void WriteTunerLayout(const TunerSettings& settings, KeyValueFile& file) {
    // Pairs each key with a pointer to its field so one loop writes them all; unset fields are
    // skipped.
    const std::pair<std::string_view, const std::optional<int>*> keys[] = {
        {"Left", &settings.left},     {"Top", &settings.top},     {"Width", &settings.width},
        {"Height", &settings.height}, {"final", &settings.final}, {"dpanel", &settings.dpanel},
        {"scale", &settings.scale}};
    for (const auto& [key, value] : keys)
        if (*value) file.SetInt(key, **value);
}

bool ReadSizerVisual(const KeyValueFile& file) {
    // Any non-zero number is on; a missing key or a value that is not a number is off.
    return file.GetInt("visual").value_or(0) != 0;
}

KeyValueFile WriteSizerVisual(bool visual) {
    KeyValueFile file;
    file.SetInt("visual", visual ? 1 : 0);
    return file;
}

} // namespace tg
