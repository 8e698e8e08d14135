#pragma once

// Helpers for the puzzle file tests: records built from puzzle-like text, whole files as lists of
// lines, and a comparison that says which field of two records differs.

#include "DocumentFixture.h"

#include "model/DocumentOps.h"
#include "model/PuzzleFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

namespace tg::test {

// Records are about 72 kilobytes; keep them off the stack.
inline std::unique_ptr<PuzzleRecord> NewRecord() {
    return std::make_unique<PuzzleRecord>();
}

// The file text of `lines`, each ended by CR LF, as the writer produces it.
inline std::string FileText(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines)
        text += line + "\r\n";
    return text;
}

inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Sets a record's clue line from typed tokens.
inline void SetRecordLine(ClueLine& line, const std::string& typed) {
    SetLine(line, typed, EndOfLine);
}

// A free-standing record from typed rows and columns; the size follows the tables.
inline void SetRecordClues(PuzzleRecord& record, const std::vector<std::string>& rows,
                           const std::vector<std::string>& columns) {
    record.recordHeight = static_cast<std::int16_t>(rows.size());
    record.recordWidth = static_cast<std::int16_t>(columns.size());
    record.SolutionRowClues.fill({});
    record.SolutionColumnClues.fill({});
    for (std::size_t i = 0; i < rows.size(); ++i)
        SetRecordLine(record.SolutionRowClues[i], rows[i]);
    for (std::size_t i = 0; i < columns.size(); ++i)
        SetRecordLine(record.SolutionColumnClues[i], columns[i]);
    int symbols = 0;
    for (const ClueTable* table : {&record.SolutionRowClues, &record.SolutionColumnClues})
        for (const ClueLine& line : *table)
            for (int k = 0; k < LineTokenCount(line); ++k)
                if (line[k] < 1 || line[k] > MaxBlockLength) ++symbols;
    record.symbolCount = static_cast<std::int16_t>(symbols);
}

// The tokens of a line up to its end value, as stored integers.
inline std::vector<ClueToken> Tokens(const ClueLine& line) {
    return {line.begin(), line.begin() + LineTokenCount(line)};
}

// '#' filled, '.' empty, over the record's own width.
inline std::vector<std::string> PictureRows(const CellGrid& picture, int width, int height) {
    std::vector<std::string> rows;
    for (int r = 0; r < height; ++r) {
        std::string row;
        for (int c = 0; c < width; ++c)
            row += picture[CellIndex(r, c)] != 0 ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

inline void ExpectSameRecord(const PuzzleRecord& expected, const PuzzleRecord& actual) {
    ASSERT_EQ(expected.recordWidth, actual.recordWidth);
    ASSERT_EQ(expected.recordHeight, actual.recordHeight);
    const int width = expected.recordWidth;
    const int height = expected.recordHeight;
    EXPECT_EQ(expected.type, actual.type);
    EXPECT_EQ(expected.hasPicture, actual.hasPicture);
    EXPECT_EQ(expected.symbolCount, actual.symbolCount);
    EXPECT_EQ(expected.runKind, actual.runKind);
    EXPECT_EQ(expected.runResult, actual.runResult);
    EXPECT_EQ(expected.level, actual.level);
    for (int r = 0; r < height; ++r)
        EXPECT_EQ(Tokens(expected.SolutionRowClues[r]), Tokens(actual.SolutionRowClues[r]))
            << "row " << r + 1;
    for (int c = 0; c < width; ++c)
        EXPECT_EQ(Tokens(expected.SolutionColumnClues[c]), Tokens(actual.SolutionColumnClues[c]))
            << "column " << c + 1;
    if (expected.hasPicture) {
        EXPECT_EQ(PictureRows(expected.SolutionPicture, width, height),
                  PictureRows(actual.SolutionPicture, width, height));
    }
    EXPECT_EQ(expected.comment, actual.comment);
    if (expected.type == ModeGame) {
        EXPECT_EQ(expected.gameText, actual.gameText);
    }
    ASSERT_EQ(expected.closed.has_value(), actual.closed.has_value());
    if (expected.closed) {
        EXPECT_EQ(expected.closed->text, actual.closed->text);
    }
}

// A scratch folder that disappears with the test.
class TempFolder {
  public:
    TempFolder() {
        static int counter = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("tg-files-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    std::vector<std::string> Names() const { return NamesOf(path_); }
    // The sorted names in `folder`, e.g. a folder made inside this one.
    static std::vector<std::string> NamesOf(const std::filesystem::path& folder) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

  private:
    std::filesystem::path path_;
};

} // namespace tg::test
