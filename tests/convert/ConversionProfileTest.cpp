/*
 * Checks that conversion profiles are read and written as key=value text. ParseConversionProfile
 * turns text into a ConversionRecord. Out-of-range values read as 0, and missing or unparsable
 * ones read as -1. ReadConversionProfile loads a file and, on any failure, resets the record to
 * ProfileDefaults and puts the path at the start of the reason. WriteConversionProfile and
 * ConversionProfileText emit every field in kConversionFields order. ConvertFolder gives each test
 * its own temporary folder.
 */
#include "convert/ConversionProfile.h"
#include "convert/ConversionFields.h"
#include "model/MessageNumbers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace tg::test {
namespace {

namespace fs = std::filesystem;

// A scratch convert folder that disappears with the test.
class ConvertFolder {
  public:
    ConvertFolder() {
        // The process id and a static counter make each folder name distinct within a run and
        // across parallel test processes. remove_all clears leftovers from an earlier run that had
        // the same id.
        static int counter = 0;
        path_ = fs::temp_directory_path() /
                ("tg-convert-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~ConvertFolder() {
        std::error_code ec;
        // The error_code overload keeps the destructor from throwing if removal fails.
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }
    fs::path Write(const std::string& name, std::string_view bytes) const {
        const fs::path file = path_ / name;
        // Binary mode and truncation write the bytes exactly, with no newline translation.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        return file;
    }

  private:
    fs::path path_;
};

// The profile the settings dialog writes for "X X": every key present.
constexpr std::string_view kFullProfile = "TotalDefined=2\nDefined=2\nPrefixPlace=0\nPrefixSize=0\n"
                                          "PrefixSize_single=1\nPrefixSize_double=0\nGroupdef=0\n"
                                          "TotalUndefined=0\nGroupundef=0\nDigitPlace=0\nTotalLimit=7\n"
                                          "SortMode=0\nReplaceMode=1\n";

TEST(ConversionProfile, FieldValuesAsRead) {
    struct Case {
        const char* what;
        std::string line; // replaces the file's TotalLimit line
        std::int16_t totalLimit;
    };
    // The keys match in any case, and blanks around the value are trimmed. A blank before '='
    // becomes part of the key, so TotalLimit counts as missing and reads -1.
    const std::vector<Case> cases = {
        {"in range", "TotalLimit=5", 5},
        {"above 7 forbids every symbol", "TotalLimit=9", 0},
        {"negative", "TotalLimit=-2", 0},
        {"key in another case", "totallimit=6", 6},
        {"blanks around the number", "TotalLimit= 4 ", 4},
        {"missing key", "", -1},
        {"empty value", "TotalLimit=", -1},
        {"not a number", "TotalLimit=any", -1},
        {"number with trailing text", "TotalLimit=7x", -1},
        {"too large for any integer", "TotalLimit=99999999999", -1},
        {"blank before the equals sign is part of the key", "TotalLimit =3", -1},
    };
    for (const Case& c : cases) {
        std::string text(kFullProfile);
        const std::size_t at = text.find("TotalLimit=7\n");
        // 13 is the length of "TotalLimit=7\n". An empty case line deletes the key entirely.
        text.replace(at, 13, c.line.empty() ? "" : c.line + "\n");
        const Result<ConversionRecord> read = ParseConversionProfile(text);
        // Every case must still parse, because the other keys of the full profile remain readable.
        ASSERT_TRUE(read) << c.what << ": " << read.error().reason;
        EXPECT_EQ(read.value().TotalLimit, c.totalLimit) << c.what;
        EXPECT_EQ(read.value().ReplaceMode, 1) << c.what; // the other lines are unaffected
    }
}

TEST(ConversionProfile, OtherEditorsLineBreaksAndMarks) {
    // A profile saved by a Windows editor: CR LF, a byte-order mark, a comment, a key twice.
    const Result<ConversionRecord> read = ParseConversionProfile("\xEF\xBB\xBF"
                                                                 "TotalDefined=4\r\n"
                                                                 "; my profile\r\n"
                                                                 "Defined=1\r\n"
                                                                 "Defined=6\r\n");
    ASSERT_TRUE(read) << read.error().reason;
    EXPECT_EQ(read.value().TotalDefined, 4);
    EXPECT_EQ(read.value().Defined, 1); // the first line of a key wins
    EXPECT_EQ(read.value().TotalLimit, -1);
}

TEST(ConversionProfile, TextThatIsNoProfileIsRefused) {
    // None of these texts gives a readable setting. The cases are empty text, lines without '=',
    // only an unknown key, a known key with an empty value, and "TotalDefined=2" followed by a NUL
    // byte (16 bytes in all). An empty value was accepted above only because other keys were
    // readable.
    for (const std::string& text : {std::string(), std::string("hello\nworld\n"), std::string("Other=3\n"),
                                    std::string("TotalDefined=\n"), std::string("TotalDefined=2\0\n", 16)}) {
        const Result<ConversionRecord> read = ParseConversionProfile(text);
        EXPECT_FALSE(read) << text;
        EXPECT_EQ(read.error().message, msg::kUnreadableFile) << text;
    }
}

TEST(ConversionProfile, FailedReadKeepsTheDefaultsAndNamesTheFile) {
    // The defaults are a default-constructed record with TotalDefined 3, Defined 3 and TotalLimit
    // 7.
    const ConvertFolder folder;
    ConversionRecord defaults;
    defaults.TotalDefined = 3;
    defaults.Defined = 3;
    defaults.TotalLimit = 7;
    EXPECT_EQ(ProfileDefaults(), defaults);

    // A folder named game.tsc makes the path exist without being a regular file.
    fs::create_directory(folder.path() / "game.tsc");
    const fs::path foreign = folder.Write("foreign.tsc", "[SIZE HORIZONTAL]\n20\n");
    // kMaxProfileBytes plus one newline puts the file exactly one byte over the size limit.
    const fs::path huge = folder.Write("huge.tsc", std::string(kMaxProfileBytes + 1, '\n'));
    struct Case {
        fs::path path;
        int message;
        std::string why;
    };
    const std::vector<Case> cases = {
        {folder.path() / "user.tsc", msg::kCannotOpenFile, "No such file"},
        {folder.path() / "game.tsc", msg::kCannotOpenFile, "not a regular file"},
        {foreign, msg::kUnreadableFile, "no conversion setting"},
        {huge, msg::kUnreadableFile, "larger than 64 KB"},
    };
    for (const Case& c : cases) {
        ConversionRecord record;
        // SortMode 2 differs from the defaults, so the check below proves a failed read overwrites
        // the record rather than leaving it as it was.
        record.SortMode = 2; // whatever the record held before
        const Result<> read = ReadConversionProfile(c.path.string(), record);
        ASSERT_FALSE(read) << c.path;
        EXPECT_EQ(record, defaults) << c.path;
        EXPECT_EQ(read.error().message, c.message) << c.path;
        // rfind with start 0 returns 0 only when the reason begins with the path followed by ": ".
        EXPECT_EQ(read.error().reason.rfind(c.path.string() + ": ", 0), 0u) << read.error().reason;
        EXPECT_NE(read.error().reason.find(c.why), std::string::npos) << read.error().reason;
    }
}

TEST(ConversionProfile, WriteThenReadGivesTheRecordBack) {
    const ConvertFolder folder;
    ConversionRecord record;
    std::int16_t value = 0;
    // value++ % 8 gives the fields 0, 1, ..., 7, 0, ... in table order, so a key written under the
    // wrong name would read back wrong.
    for (const ConversionField& f : kConversionFields) // every field a different value
        record.*f.field = static_cast<std::int16_t>(value++ % 8);
    record.TotalLimit = -1; // a key an older file lacked is written as read

    // The folder-and-profile overload writes to user.tsc in that folder, as the next check shows.
    ASSERT_TRUE(WriteConversionProfile(folder.path(), kUserProfile, record));
    EXPECT_TRUE(fs::is_regular_file(folder.path() / "user.tsc"));
    ConversionRecord back;
    ASSERT_TRUE(ReadConversionProfile(folder.path(), kUserProfile, back));
    // -1 is outside 0..7, so it reads back as 0: a forbidden kind either way.
    record.TotalLimit = 0;
    EXPECT_EQ(back, record);
}

TEST(ConversionProfile, WrittenInTableOrder) {
    ConversionRecord record;
    record.TotalDefined = 2;
    record.ReplaceMode = 1;
    // Even zero fields are written, each on its own line, in the same key order as the full
    // profile above.
    EXPECT_EQ(ConversionProfileText(record),
              "TotalDefined=2\nDefined=0\nPrefixPlace=0\nPrefixSize=0\nPrefixSize_single=0\n"
              "PrefixSize_double=0\nGroupdef=0\nTotalUndefined=0\nGroupundef=0\nDigitPlace=0\n"
              "TotalLimit=0\nSortMode=0\nReplaceMode=1\n");
}

TEST(ConversionProfile, FailedWriteKeepsThePreviousFile) {
    const ConvertFolder folder;
    const fs::path blocked = folder.path() / "user.tsc";
    // A directory at the file's path makes the write fail. The test then checks that the error
    // starts with the path and that the directory is still there.
    fs::create_directory(blocked); // a folder where the file should be
    const Result<> written = WriteConversionProfile(blocked.string(), ConversionRecord{});
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().reason.rfind(blocked.string() + ": ", 0), 0u) << written.error().reason;
    EXPECT_TRUE(fs::is_directory(blocked));
}

} // namespace
} // namespace tg::test
