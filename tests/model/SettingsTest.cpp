/*
 * Exercises the settings layer through its public calls. KeyValueFile parses, looks up, edits,
 * loads and saves key=value text. SettingsFile refuses to overwrite a file it could not read.
 * MergeKeyValues and the MainSettings change writer let two processes sharing one folder keep each
 * other's edits. Smaller readers and writers cover cell sizes, the file folder, tuner, sizer,
 * recent files and toolbar layout. Inputs are built as text or inside a TempFolder, and results
 * written to disk are read back as raw bytes so exact line endings can be compared.
 */
#include "model/Settings.h"

#include "PuzzleFileFixture.h" // TempFolder

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace tg::test {
namespace {

namespace fs = std::filesystem;

// Reads the whole file in binary mode so CR, LF and byte order mark bytes reach the comparison
// unchanged.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Truncates and rewrites the file in binary mode, creating it if absent, so the bytes given land
// on disk exactly.
void WriteAll(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// One parsed text holds every lookup rule at once; each case pairs a key with the expected Get
// text and GetInt number, where nullopt means absent.
TEST(KeyValueFile, LookupRules) {
    const KeyValueFile file = KeyValueFile::Parse("[Section]\r\n"
                                                  "width=640\r\n"
                                                  "WIDTH=800\n"
                                                  "Empty=\n"
                                                  "Blank= 12 \n"
                                                  "Path=/a=b/c.tsz\n"
                                                  " Left=5\n"
                                                  "Top = 7\n"
                                                  "Word=12x\n"
                                                  "Huge=99999999999\n"
                                                  "Sign=-3\n"
                                                  "no equals sign\n"
                                                  "Last=1");
    struct Case {
        std::string key;
        std::optional<std::string> text;
        std::optional<int> number;
    };
    // Further traces: "Top" misses because the stored key is "Top " with its trailing blank;
    // "Huge" overflows int, so GetInt is absent while Get still returns the text; "Sign" shows a
    // leading minus is accepted.
    const std::vector<Case> cases = {
        {"Width", "640", 640},                 // the first line of the key wins, case ignored
        {"Empty", std::nullopt, std::nullopt}, // an empty value is no value
        {"Blank", " 12 ", 12},                 // blanks around a number are allowed
        {"Path", "/a=b/c.tsz", std::nullopt},  // only the first "=" splits
        {"Left", std::nullopt, std::nullopt},  // the key is the text before "=", blank and all
        {"Top", std::nullopt, std::nullopt},
        {"Word", "12x", std::nullopt}, // not a number: absent as a number
        {"Huge", "99999999999", std::nullopt},
        {"Sign", "-3", -3},
        {"no equals sign", std::nullopt, std::nullopt},
        {"[Section]", std::nullopt, std::nullopt},
        {"Last", "1", 1}, // the last line needs no line break
        {"Missing", std::nullopt, std::nullopt},
    };
    // Streaming the key into each expectation names the failing case, since all cases share one
    // loop.
    for (const Case& c : cases) {
        EXPECT_EQ(file.Get(c.key), c.text) << c.key;
        EXPECT_EQ(file.GetInt(c.key), c.number) << c.key;
    }
}

// Set and SetInt rewrite the first line whose key matches regardless of case and append unmatched
// keys at the end; comment and unknown lines keep their places.
TEST(KeyValueFile, SetReplacesInPlaceAndKeepsOtherLines) {
    KeyValueFile file = KeyValueFile::Parse("// mine\nA=1\nunknown=keep me\na=2\n");
    EXPECT_TRUE(file.SetInt("A", 5));
    EXPECT_TRUE(file.Set("New", "x"));
    // "a=2" is untouched because only the first case-insensitive match of "A" is rewritten.
    EXPECT_EQ(file.Lines(), (std::vector<std::string>{"// mine", "A=5", "unknown=keep me", "a=2", "New=x"}));

    // Refused: the line would not read back as written. Nothing changes.
    for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
             {"", "1"}, {"a=b", "1"}, {"A", "two\nlines"}, {"A", "cr\r"}, {"x\ny", "1"}}) {
        // Each refused pair would break the format: an empty key, a key holding "=" that would
        // split earlier on reading, or a line break or carriage return in key or value.
        EXPECT_FALSE(file.Set(key, value)) << key;
    }
    // Text ends every line, the last included, with a single LF.
    EXPECT_EQ(file.Text(), "// mine\nA=5\nunknown=keep me\na=2\nNew=x\n");
}

// Covers reading from disk, writing back, and how Load and Save report folders, oversized files
// and unreachable targets.
TEST(KeyValueFile, LoadAndSave) {
    TempFolder folder;
    KeyValueFile file;
    // A missing file is simply no settings.
    EXPECT_TRUE(file.Load((folder / "absent.ini").string()));
    EXPECT_TRUE(file.Lines().empty());

    const fs::path path = folder / "main.ini";
    // The content opens with a UTF-8 byte order mark and uses CRLF endings; the expected bytes
    // after Save show that neither the mark nor CR is written back.
    WriteAll(path, "\xEF\xBB\xBFWidth=10\r\nOther=yes\r\n");
    ASSERT_TRUE(file.Load(path.string()));
    EXPECT_EQ(file.GetInt("Width"), 10); // the byte order mark is not part of the first key
    file.SetInt("Width", 11);
    ASSERT_TRUE(file.Save(path.string()));
    EXPECT_EQ(ReadAll(path), "Width=11\nOther=yes\n");

    // A folder, or a file far too large, is reported and gives no lines.
    file = KeyValueFile::Parse("A=1");
    // The content was set to "A=1" just before, so the empty Lines check proves a failed Load
    // clears old content rather than keeping it.
    EXPECT_FALSE(file.Load(folder.path().string()));
    EXPECT_TRUE(file.Lines().empty());
    // One byte past kMaxSettingsFileBytes is already refused.
    WriteAll(folder / "big.ini", std::string(kMaxSettingsFileBytes + 1, 'x'));
    EXPECT_FALSE(file.Load((folder / "big.ini").string()));

    // A failed write keeps the previous file.
    const Result<> failed = KeyValueFile::Parse("A=1").Save((folder / "no" / "such" / "x.ini").string());
    // The target folder does not exist, so Save fails, and the reason must name the file.
    EXPECT_FALSE(failed);
    EXPECT_NE(failed.error().reason.find("x.ini"), std::string::npos);
}

// Only a missing file counts as empty settings; every other failure to read keeps the file as it
// is on disk.
TEST(SettingsFile, UseOfEachReadOutcome) {
    const std::vector<std::pair<FileRead, SettingsFileUse>> cases = {
        {FileRead::Done, SettingsFileUse::Read},       {FileRead::Missing, SettingsFileUse::Empty},
        {FileRead::NotRegular, SettingsFileUse::Keep}, {FileRead::TooLarge, SettingsFileUse::Keep},
        {FileRead::Failed, SettingsFileUse::Keep},
    };
    // Casting the enum lets a failing case print which status it was.
    for (const auto& [status, use] : cases)
        EXPECT_EQ(UseOfSettingsFile(status), use) << static_cast<int>(status);
}

// A settings file that is there but cannot be read keeps every byte: it is reported at Load and
// never written over, whether it was so from the start or became so before the write.
TEST(SettingsFile, AnUnreadableFileIsNeverWrittenOver) {
    struct Case {
        std::string what;
        std::function<void(const fs::path&)> spoil; // turns a readable file into an unreadable one
        std::string reason;
        std::string bytes; // what a regular file must still hold afterwards
        bool needsNonRoot = false;
    };
    // Ten per cent past the limit, so the file is clearly oversized; with the "Width=640\n" prefix
    // those exact bytes must survive Update.
    const std::string big(kMaxSettingsFileBytes + kMaxSettingsFileBytes / 10, 'x');
    const std::vector<Case> cases = {
        {"oversized", [&big](const fs::path& p) { WriteAll(p, "Width=640\n" + big); }, "larger than 1 MB",
         "Width=640\n" + big},
        {"a folder",
         [](const fs::path& p) {
             // The existing file has to go before a folder can take its name.
             fs::remove(p);
             fs::create_directory(p);
         },
         "not a regular file", ""},
        {"a named pipe",
         [](const fs::path& p) {
             fs::remove(p);
             // An ASSERT inside this lambda only returns from the lambda on failure; the test
             // itself carries on.
             ASSERT_EQ(mkfifo(p.c_str(), 0644), 0);
         },
         "not a regular file", ""},
        {"no permission", [](const fs::path& p) { fs::permissions(p, fs::perms::none); }, "Permission denied",
         "Width=640\n", true},
    };
    // Takes the content by value and returns the edited copy, which is what Update writes if it
    // writes at all.
    const auto change = [](KeyValueFile current) {
        current.SetInt("Width", 800);
        return current;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsNonRoot && geteuid() == 0) continue; // root reads it anyway
        // With fromStart true the file is spoiled before Load, so Load fails and Kept is set; with
        // false it is spoiled after a good Load, so only Update can notice.
        for (const bool fromStart : {true, false}) {
            TempFolder folder;
            const fs::path path = folder / "main.ini";
            WriteAll(path, "Width=640\n");
            SettingsFile file(path.string());
            if (fromStart) {
                c.spoil(path);
                const Result<> loaded = file.Load();
                ASSERT_FALSE(loaded);
                // The reason must contain the path, ": " and the case's text, e.g.
                // "<folder>/main.ini: not a regular file".
                EXPECT_NE(loaded.error().reason.find(path.string() + ": " + c.reason), std::string::npos)
                    << loaded.error().reason;
                // Kept reports a file that exists but was not read; its content stays empty
                // instead of being guessed.
                EXPECT_TRUE(file.Kept());
                EXPECT_TRUE(file.Content().Lines().empty());
            } else {
                ASSERT_TRUE(file.Load());
                c.spoil(path);
            }
            // The file type is taken before Update so that it can be shown afterwards that a
            // folder or pipe was not replaced by a regular file.
            const auto before = fs::status(path).type();
            const Result<> updated = file.Update(change);
            EXPECT_FALSE(updated);
            EXPECT_NE(updated.error().reason.find(path.string()), std::string::npos);
            EXPECT_EQ(fs::status(path).type(), before);
            // Gives the owner access back so the bytes can be read and TempFolder can clean up in
            // the permission case; for the other cases it only adds bits.
            fs::permissions(path, fs::perms::owner_all, fs::perm_options::add);
            if (before == fs::file_type::regular) {
                EXPECT_EQ(ReadAll(path), c.bytes);
            }
            EXPECT_EQ(folder.Names(), std::vector<std::string>{"main.ini"}); // no temporary left
        }
    }

    // A missing file is no problem: it is simply written; one deleted meanwhile is written anew.
    TempFolder folder;
    SettingsFile file((folder / "new.ini").string());
    // Loading a missing file succeeds without setting Kept, so the first Update creates the file.
    EXPECT_TRUE(file.Load());
    EXPECT_FALSE(file.Kept());
    EXPECT_TRUE(file.Update(change));
    EXPECT_EQ(ReadAll(folder / "new.ini"), "Width=800\n");
    // After a successful Update, Content holds what was written.
    EXPECT_EQ(file.Content().GetInt("Width"), 800);
}

// Each case is a three-way merge. base is what both copies first read, ours is this copy's edit,
// and current is what is on disk now. The result keeps current's lines and applies only keys whose
// first value in ours differs from base; such keys are appended when current lacks them.
TEST(MergeKeyValues, LastWriterWinsPerKey) {
    struct Case {
        std::string what, base, ours, current, merged;
    };
    const std::vector<Case> cases = {
        {"a key only the other copy changed survives", "A=1\nB=1", "A=1\nB=1", "A=1\nB=2", "A=1\nB=2\n"},
        {"each copy's own key", "A=1\nB=1", "A=5\nB=1", "A=1\nB=2", "A=5\nB=2\n"},
        {"both changed one key: ours, the later write", "A=1", "A=5", "A=7", "A=5\n"},
        {"a key the file lacks takes our value", "B=2", "A=1\nB=2", "X=9\nB=3", "X=9\nB=3\nA=1\n"},
        {"other lines stay where they are", "A=1", "A=2", "; note\nfuture=7\nA=1\nlast",
         "; note\nfuture=7\nA=2\nlast\n"},
        {"keys are found without regard to case", "width=1", "Width=1", "WIDTH=3", "WIDTH=3\n"},
        {"an emptied value is a change", "Language=English", "Language=", "Language=English", "Language=\n"},
        {"only the first line of a key counts", "A=1\nA=2", "A=1\nA=9", "A=3\nA=4", "A=3\nA=4\n"},
    };
    for (const Case& c : cases) {
        const KeyValueFile merged = MergeKeyValues(KeyValueFile::Parse(c.base), KeyValueFile::Parse(c.ours),
                                                   KeyValueFile::Parse(c.current));
        // The merged text ends every line with LF even where the inputs lack a final line break.
        EXPECT_EQ(merged.Text(), c.merged) << c.what;
    }
}

// Two workbenches share one settings folder: A loads, B loads, B writes, A writes.
TEST(MainSettings, TwoWritersKeepEachOthersChanges) {
    TempFolder folder;
    const fs::path path = folder / "main.ini";
    WriteAll(path, "; mine\nhintflag=1\ndxfont=-2\nWidth=900\nHeight=700\n");
    // Each Copy stands for one process: before is what it last read or wrote, now is its edited
    // state. WriteMainSettingsChanges gets both and the disk content Update hands in, so only
    // fields this copy changed are written.
    struct Copy {
        SettingsFile file;
        MainSettings before, now;
        explicit Copy(const fs::path& p) : file(p.string()) {
            EXPECT_TRUE(file.Load());
            before = now = ReadMainSettings(file.Content());
        }
        void Write() {
            ASSERT_TRUE(file.Update([this](KeyValueFile current) {
                WriteMainSettingsChanges(before, now, current);
                return current;
            }));
            // Moving before forward makes the next Write count only edits made after this one.
            before = now;
        }
    };
    Copy a(path);
    Copy b(path);
    b.now.hintflag = 0;
    b.now.cellSizes[0] = 24;
    b.Write();
    a.now.dxfont = 3;
    a.now.cellSizes[0] = 30; // both changed it: A writes last
    a.Write();
    // Reads the file fresh from disk, apart from both copies' in-memory state.
    const MainSettings merged = ReadMainSettings(KeyValueFile::Parse(ReadAll(path)));
    EXPECT_EQ(merged.hintflag, 0); // changed only by B: survives A's write
    EXPECT_EQ(merged.dxfont, 3);
    EXPECT_EQ(merged.cellSizes[0], 30);
    // Neither copy changed Width, so the original 900 stays.
    EXPECT_EQ(merged.width, 900);
    // The leading comment line survives both merges in its place.
    EXPECT_TRUE(ReadAll(path).starts_with("; mine\n"));

    // A's next write changes nothing of B's again.
    b.now.hintflag = 1;
    b.Write();
    a.now.dxfont = 4;
    a.Write();
    // B's second change to hintflag is kept because A's before already equals its now for that
    // field, so A's next write leaves it alone.
    EXPECT_EQ(ReadMainSettings(KeyValueFile::Parse(ReadAll(path))).hintflag, 1);
}

// An empty KeyValueFile gives every default: geometry absent, hint flags on except hintfly, 20 for
// both play sizes, an empty language and no cell size preference.
TEST(MainSettings, DefaultsWhenNothingIsStored) {
    const MainSettings s = ReadMainSettings(KeyValueFile());
    EXPECT_FALSE(s.width || s.height || s.left || s.top);
    EXPECT_EQ(s.hintflag, 1);
    EXPECT_EQ(s.hintside, 1);
    EXPECT_EQ(s.hintfly, 0);
    EXPECT_EQ(s.hintmark, 1);
    EXPECT_EQ(s.playsizehor, 20);
    EXPECT_EQ(s.playsizever, 20);
    EXPECT_EQ(s.picmonwid, 5);
    EXPECT_EQ(s.dxfont, -2);
    EXPECT_EQ(s.winStyle, 0);
    EXPECT_EQ(s.language, "");
    for (const auto& size : s.cellSizes)
        EXPECT_FALSE(size);
}

// Every key of the table is read into its own field and written back under its own name.
TEST(MainSettings, EveryKeyRoundTrips) {
    // Keys come in the order WriteMainSettings writes them, 38 in all, from Width to Celxx.
    const std::vector<std::string_view> keys = MainSettingsKeys();
    ASSERT_EQ(keys.size(), 38u);
    EXPECT_EQ(keys.front(), "Width");
    EXPECT_EQ(keys.back(), "Celxx");

    // A distinct value per key, so that two keys sharing a field would show.
    KeyValueFile stored;
    // Key i stores i + 2, so each field gets a value no other key has: Width at 0 stores 2, Height
    // 3, dxfont at index 31 stores 33, and Celxx at 37 stores 39, which lands in cellSizes[5].
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // Language and HelpFile hold text, so they get text values instead of numbers.
        if (keys[i] == "Language" || keys[i] == "HelpFile")
            stored.Set(keys[i], std::string(keys[i]) + "-value");
        else
            stored.SetInt(keys[i], static_cast<int>(i) + 2);
    }
    const MainSettings s = ReadMainSettings(stored);
    EXPECT_EQ(s.width, 2);
    EXPECT_EQ(s.height, 3);
    EXPECT_EQ(s.dxfont, 33);
    EXPECT_EQ(s.language, "Language-value");
    EXPECT_EQ(s.helpFile, ""); // written only, never read
    EXPECT_EQ(s.cellSizes[5], 39);

    // Writing into an empty file appends one line per key.
    KeyValueFile written;
    WriteMainSettings(s, written);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // HelpFile is skipped because reading left it empty, so its written value cannot equal the
        // stored one.
        if (keys[i] == "HelpFile") continue;
        // A key mapped to the wrong field would show here as a mismatch.
        EXPECT_EQ(written.Get(keys[i]), stored.Get(keys[i])) << keys[i];
    }
    EXPECT_EQ(written.Lines().size(), keys.size()); // in table order, one line each
    EXPECT_EQ(written.Lines().front(), "Width=2");
}

// WriteMainSettings edits lines in place: unknown lines keep their index, and an empty language is
// written as "Language=" rather than dropped.
TEST(MainSettings, WriteKeepsUnknownLinesAndEmptyLanguage) {
    KeyValueFile file = KeyValueFile::Parse("; written by a newer version\n"
                                            "futurekey=42\n"
                                            "Language=English\n"
                                            "hintflag=1\n");
    MainSettings s = ReadMainSettings(file);
    EXPECT_EQ(s.language, "English");
    s.language.clear(); // back to the built-in Russian
    s.hintflag = 0;
    WriteMainSettings(s, file);
    EXPECT_EQ(file.Lines()[0], "; written by a newer version");
    EXPECT_EQ(file.Lines()[1], "futurekey=42");
    EXPECT_EQ(file.Lines()[2], "Language=");
    EXPECT_EQ(file.Lines()[3], "hintflag=0");
    // The empty value reads back as absent, leaving language empty.
    EXPECT_EQ(ReadMainSettings(file).language, "");
}

// Width doubles as a frame state: -1 means maximised and -2 minimised, and then Height is not
// read. Height is only read along with an ordinary width, so a missing or non-numeric Width leaves
// both absent.
TEST(MainSettings, FrameGeometry) {
    struct Case {
        std::string text;
        std::optional<int> width, height;
        bool maximized, minimized;
    };
    const std::vector<Case> cases = {
        {"Width=900\nHeight=700", 900, 700, false, false},
        {"Width=-1\nHeight=-1", -1, std::nullopt, true, false}, // the height only with a size
        {"Width=-2\nHeight=600", -2, std::nullopt, false, true},
        {"Height=600", std::nullopt, std::nullopt, false, false},
        {"Width=wide\nHeight=600", std::nullopt, std::nullopt, false, false},
    };
    for (const Case& c : cases) {
        const MainSettings s = ReadMainSettings(KeyValueFile::Parse(c.text));
        EXPECT_EQ(s.width, c.width) << c.text;
        EXPECT_EQ(s.height, c.height) << c.text;
        EXPECT_EQ(s.FrameMaximized(), c.maximized) << c.text;
        EXPECT_EQ(s.FrameMinimized(), c.minimized) << c.text;
    }
    // A frame without geometry of its own writes none.
    KeyValueFile file;
    // A default MainSettings has no width, so neither Width nor Left is written.
    WriteMainSettings(MainSettings{}, file);
    EXPECT_FALSE(file.Get("Width"));
    EXPECT_FALSE(file.Get("Left"));
}

TEST(MainSettings, CellSizePreferencePerAreaClass) {
    struct Case {
        int width, height, cls;
    };
    // An area of 20x20 or smaller is class 0, up to 25x25 class 1, then 30, 35 and 40 give 2 to 4,
    // and anything past 40x40 is 5. For example, 20x21 is already past 20x20 and so lands in class
    // 1.
    const std::vector<Case> classes = {
        {20, 20, 0}, {1, 1, 0},   {20, 21, 1}, {25, 25, 1},   {30, 30, 2},
        {35, 35, 3}, {40, 40, 4}, {41, 40, 5}, {120, 120, 5},
    };
    for (const Case& c : classes)
        EXPECT_EQ(CellSizeClass(c.width, c.height), c.cls) << c.width << "x" << c.height;

    MainSettings s = ReadMainSettings(KeyValueFile::Parse("Cel20=1\nCel25=2\nCel30=74\nCel35=75\nCel40=x"));
    EXPECT_EQ(PreferredCellSize(s, 20, 20), 0); // 1 is outside the usable span
    EXPECT_EQ(PreferredCellSize(s, 25, 25), 2);
    EXPECT_EQ(PreferredCellSize(s, 30, 30), 74);
    // 75 is refused where 74 above was kept, so 74 is the top of the usable span.
    EXPECT_EQ(PreferredCellSize(s, 35, 35), 0);
    EXPECT_EQ(PreferredCellSize(s, 40, 40), 0);
    // 100x100 is class 5 and no Celxx is stored, so there is no preference.
    EXPECT_EQ(PreferredCellSize(s, 100, 100), 0);

    // A 60x50 area is class 5, the same class as 120x120, and that class is stored under Celxx.
    StoreCellSize(s, 60, 50, 12);
    EXPECT_EQ(PreferredCellSize(s, 120, 120), 12);
    KeyValueFile file;
    WriteMainSettings(s, file);
    EXPECT_EQ(file.GetInt("Celxx"), 12);
}

TEST(FileDir, ReadAndWrite) {
    KeyValueFile file = KeyValueFile::Parse("other=1\nfiledir=/home/u/puzzles/\n");
    EXPECT_EQ(ReadFileDir(file), "/home/u/puzzles/");
    WriteFileDir("/tmp/x/", file);
    // The matched line is replaced whole, so its key takes the writer's spelling "FileDir" instead
    // of "filedir".
    EXPECT_EQ(file.Text(), "other=1\nFileDir=/tmp/x/\n");
    // An empty FileDir counts as no folder.
    EXPECT_FALSE(ReadFileDir(KeyValueFile::Parse("FileDir=")));
}

TEST(TunerSettings, FolderFirstThenLayoutOnClose) {
    // Opening an image leaves the folder alone in the file; closing adds the layout to it.
    KeyValueFile file = TunerFolderFile("/home/u/pictures");
    EXPECT_EQ(file.Text(), "dir=/home/u/pictures\n");
    TunerSettings layout;
    layout.left = 10, layout.top = -4, layout.width = 611, layout.height = 563, layout.final = 120;
    WriteTunerLayout(layout, file);
    EXPECT_EQ(file.Text(), "dir=/home/u/pictures\nLeft=10\nTop=-4\nWidth=611\nHeight=563\nfinal=120\n");

    const TunerSettings read = ReadTunerSettings(file);
    EXPECT_EQ(read.dir, "/home/u/pictures");
    EXPECT_EQ(read.top, -4);
    EXPECT_EQ(read.final, 120);
    EXPECT_FALSE(read.dpanel); // never written: the designed layout
    // A non-numeric Width leaves width absent without stopping other keys such as scale from being
    // read.
    EXPECT_FALSE(ReadTunerSettings(KeyValueFile::Parse("Width=wide\nscale=40")).width);
    EXPECT_EQ(ReadTunerSettings(KeyValueFile::Parse("Width=wide\nscale=40")).scale, 40);
}

TEST(SizerSettings, VisualSwitch) {
    // A missing or non-numeric visual reads as off; "visual=1" reads as on.
    EXPECT_FALSE(ReadSizerVisual(KeyValueFile()));
    EXPECT_FALSE(ReadSizerVisual(KeyValueFile::Parse("visual=x")));
    EXPECT_TRUE(ReadSizerVisual(KeyValueFile::Parse("visual=1")));
    EXPECT_EQ(WriteSizerVisual(true).Text(), "visual=1\n");
    EXPECT_FALSE(ReadSizerVisual(WriteSizerVisual(false)));

    // Written atomically through the settings file like every other.
    TempFolder folder;
    const std::string path = (folder / "sizer.ini").string();
    // The sizer's file is written with Save and read back with Load, like every other settings
    // file.
    ASSERT_TRUE(WriteSizerVisual(true).Save(path));
    KeyValueFile back;
    ASSERT_TRUE(back.Load(path));
    EXPECT_TRUE(ReadSizerVisual(back));
}

// Add puts a path first and keeps at most twelve: after adding 1 to 14, the list runs from 14 down
// to 3, with 1 and 2 dropped.
TEST(RecentFiles, LatestFirstAtMostTwelve) {
    RecentFiles recent;
    for (int i = 1; i <= 14; ++i)
        EXPECT_TRUE(recent.Add("/p/" + std::to_string(i) + ".tsz"));
    ASSERT_EQ(recent.Items().size(), 12u);
    EXPECT_EQ(recent.Items().front(), "/p/14.tsz");
    EXPECT_EQ(recent.Items().back(), "/p/3.tsz");

    // An entry already listed moves to the top instead of appearing twice.
    recent.Add("/p/5.tsz");
    EXPECT_EQ(recent.Items().front(), "/p/5.tsz");
    EXPECT_EQ(recent.Items().size(), 12u);

    // Remove reports whether the path was listed, so the second call returns false.
    EXPECT_TRUE(recent.Remove("/p/5.tsz"));
    EXPECT_FALSE(recent.Remove("/p/5.tsz"));
    EXPECT_FALSE(recent.Contains("/p/5.tsz"));

    // Empty paths and paths with a line break are refused, leaving the eleven entries left after
    // the removal.
    EXPECT_FALSE(recent.Add(""));
    EXPECT_FALSE(recent.Add("/p/new\nline.tsz"));
    EXPECT_EQ(recent.Items().size(), 11u);
}

TEST(RecentFiles, FileRoundTripAndDamagedEntries) {
    RecentFiles recent;
    recent.Add("/b.tsz");
    recent.Add("/a = b.tsz");
    // Write lists the latest path as MRU1 under a [MruList] header; the " = " inside the path is
    // kept because only the first "=" splits a line.
    const KeyValueFile file = recent.Write();
    EXPECT_EQ(file.Text(), "[MruList]\nMRU1=/a = b.tsz\nMRU2=/b.tsz\n");
    EXPECT_EQ(RecentFiles::Read(file).Items(), recent.Items());

    // Number order counts, not line order; gaps, repeats, empty values and numbers past 12 are
    // dropped.
    const RecentFiles read = RecentFiles::Read(KeyValueFile::Parse("[MruList]\n"
                                                                   "MRU3=/c.tsz\n"
                                                                   "mru1=/a.tsz\n"
                                                                   "MRU4=/a.tsz\n"
                                                                   "MRU5=\n"
                                                                   "MRU6=/f.tsz\n"
                                                                   "MRU13=/m.tsz\n"));
    // Trace: mru1 gives /a and MRU3 gives /c; MRU4 repeats /a, MRU5 is empty, MRU6 gives /f, and
    // MRU13 is past twelve.
    EXPECT_EQ(read.Items(), (std::vector<std::string>{"/a.tsz", "/c.tsz", "/f.tsz"}));
}

// Two workbenches share one settings folder: A and B read the list, B writes first, then A.
TEST(RecentFiles, TwoWritersMergeTheirLists) {
    struct Case {
        std::string what;
        std::vector<std::string> disk, a, b; // "+path" adds, "-path" removes
        std::vector<std::string> merged;
    };
    std::vector<std::string> twelve;
    for (int i = 1; i <= 12; ++i)
        twelve.push_back("/" + std::to_string(i));
    std::vector<std::string> full = {"/a", "/b"};
    full.insert(full.end(), twelve.begin(), twelve.end() - 2);
    // Expected lists follow from replaying A's Adds and Removes, in order, onto the list B left.
    // In "order of A's own changes", B leaves [/s], and +/p, +/q, -/p, +/r give [/r, /q, /s]. A
    // re-add that only moves an entry is replayed too, so A's +/x puts /x above B's /w.
    const std::vector<Case> cases = {
        {"both adds kept, A's first", {}, {"+/y"}, {"+/x"}, {"/y", "/x"}},
        {"B's removal survives A's write", {"/x", "/y"}, {"+/z"}, {"-/x"}, {"/z", "/y"}},
        {"A's removal of an entry B kept", {"/x", "/y"}, {"-/y"}, {"+/z"}, {"/z", "/x"}},
        {"A moves an entry up", {"/x"}, {"+/x"}, {"+/w"}, {"/x", "/w"}},
        {"order of A's own changes", {}, {"+/p", "+/q", "-/p", "+/r"}, {"+/s"}, {"/r", "/q", "/s"}},
        {"at most twelve, the oldest drop out", twelve, {"+/a"}, {"+/b"}, full},
        {"nothing changed by A: B's list stands", {"/x"}, {}, {"+/y", "-/x"}, {"/y"}},
    };
    // Runs a "+path"/"-path" script in order through Add and Remove.
    const auto apply = [](RecentFiles& list, const std::vector<std::string>& changes) {
        for (const std::string& change : changes) {
            if (change[0] == '+')
                list.Add(change.substr(1));
            else
                list.Remove(change.substr(1));
        }
    };
    for (const Case& c : cases) {
        RecentFiles disk;
        // Adding in reverse makes the list's first entry the first one given for the disk.
        for (auto it = c.disk.rbegin(); it != c.disk.rend(); ++it)
            disk.Add(*it);
        disk = RecentFiles::Read(disk.Write()); // as read from the file: no changes of its own
        RecentFiles a = disk;
        RecentFiles b = disk;
        apply(a, c.a);
        apply(b, c.b);
        // B merges first; A then merges into B's result.
        disk = b.MergedInto(disk);
        // The result is first passed through Write and Read, so A's changes are replayed onto a
        // list carrying no change log of its own, as one read from the file would.
        disk = a.MergedInto(RecentFiles::Read(disk.Write()));
        EXPECT_EQ(disk.Items(), c.merged) << c.what;
        EXPECT_EQ(disk.MergedInto(RecentFiles()).Items(), std::vector<std::string>{})
            << c.what; // no log left
    }
}

// Reading needs both Version and State, with Version numeric; otherwise ReadToolbarLayout gives
// nothing.
TEST(ToolbarLayout, RoundTrip) {
    const KeyValueFile file = WriteToolbarLayout({3, "AAAA/w=="});
    const std::optional<ToolbarLayout> layout = ReadToolbarLayout(file);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->version, 3);
    EXPECT_EQ(layout->state, "AAAA/w=="); // "=" inside the value survives
    EXPECT_FALSE(ReadToolbarLayout(KeyValueFile::Parse("Version=3")));
    EXPECT_FALSE(ReadToolbarLayout(KeyValueFile::Parse("Version=x\nState=AAAA")));
}

} // namespace
} // namespace tg::test
