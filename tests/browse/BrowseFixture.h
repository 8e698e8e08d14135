#pragma once

// Puzzle files written for the browser's tests: small texts in the file layout, with only the
// keys a case needs.

#include "model/ClueToken.h"
#include "model/TextCodec.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tg::test {

struct PuzzleSpec {
    std::vector<std::string> rows; // typed clues, blank-separated: "1 X", "<3 +-"
    std::vector<std::string> columns;
    std::string keys = {};    // more key lines, e.g. "[CURRUN]=1\r\n[RESULTRUN]=2\r\n"
    std::string comment = {}; // lines separated by "\r\n"
    bool picture = false;     // a picture section whose first cell is filled
};

inline std::string ClueLineText(const std::string& typed) {
    std::istringstream in(typed);
    std::string piece, line;
    while (in >> piece) {
        ClueToken token = 0;
        EXPECT_TRUE(ParseToken(piece, token)) << piece;
        line += (line.empty() ? "" : ",") + std::to_string(token);
    }
    return line;
}

inline std::string PuzzleText(const PuzzleSpec& spec) {
    std::string text = "KW tesel data file. ver.3  \r\n\r\n";
    text += "[SIZE HORIZONTAL]=" + std::to_string(spec.columns.size()) + "\r\n";
    text += "[SIZE VERTICAL]=" + std::to_string(spec.rows.size()) + "\r\n \r\n[DIGIT MONO]\r\n";
    for (const auto& row : spec.rows)
        text += ClueLineText(row) + "\r\n";
    text += " \r\n";
    for (const auto& column : spec.columns)
        text += ClueLineText(column) + "\r\n";
    text += " \r\n";
    if (spec.picture) text += "[PICTURE MONO]\r\n32768\r\n\r\n";
    int symbols = 0;
    for (const auto* table : {&spec.rows, &spec.columns})
        for (const auto& line : *table) {
            std::istringstream in(line);
            std::string piece;
            while (in >> piece)
                if (piece.find_first_not_of("0123456789") != std::string::npos) ++symbols;
        }
    text += spec.keys + "[SYMBOL]=" + std::to_string(symbols) + "\r\n";
    // Comments are stored in code page 1251, as the program writes them.
    std::string comment;
    EXPECT_TRUE(Utf8ToCp1251(spec.comment, comment));
    if (!spec.comment.empty()) text += "[COMMENT]\r\n" + comment + "\r\n";
    return text;
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// `n` lines of `clue`: a square puzzle's rows or columns.
inline std::vector<std::string> Lines(int n, const std::string& clue) {
    return std::vector<std::string>(static_cast<std::size_t>(n), clue);
}

// A scratch folder that disappears with the test.
class ScratchFolder {
  public:
    ScratchFolder() {
        path_ = std::filesystem::temp_directory_path() /
                ("tg-browse-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

} // namespace tg::test
