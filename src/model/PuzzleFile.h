#pragma once

#include "model/PuzzleDocument.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace tg {

inline constexpr std::string_view kPuzzleMagicLine = "KW tesel data file. ver.3";
// Clue and picture lines longer than this are not read.
inline constexpr std::size_t kMaxPuzzleLineLength = 300;
// Even the largest puzzle with a saved game stays far below this; anything bigger is not ours.
inline constexpr std::size_t kMaxPuzzleFileBytes = 16u << 20;

// The outcome of reading or writing a puzzle file. A failure carries the numbered message the user
// sees (288 for an unreadable or foreign file; 0 where no numbered text fits, such as a failed
// write, and `what` is then the text to show), the file line where it happened and what went
// wrong.
struct FileResult {
    bool ok = true;
    int message = 0;
    int line = 0; // 1-based line of the file, 0 when the failure is not tied to a line
    std::string what;

    explicit operator bool() const { return ok; }
    static FileResult Success() { return {}; }
    static FileResult Failure(int message, int line, std::string what) {
        return {false, message, line, std::move(what)};
    }
};

// What the file browser and Open learn from a puzzle file without loading the puzzle.
struct FileSummary {
    std::string path;
    std::string commentPreview; // UTF-8, the comment lines run together
    std::string sizeText;       // "20x15"
    int width = 0;
    int height = 0;
    bool hasPicture = false;
    int type = ModeTable;
    int symbolCount = 0;
    int kind = 1;    // 1 plain, 2 symbolic, 8 symbolic with a certificate that disagrees with the file
    int runMark = 0; // solving status shown by the file browser
    bool valid = false;
};

// Reads the summary of the file at `path`. Fails (message 288) when the file cannot be read, is
// not a puzzle file or holds a key whose value is not a number. On failure `summary` is
// untouched.
FileResult ReadFileSummary(const std::string& path, FileSummary& summary);

// Reads the whole file named by a valid summary into a free-standing record: clue tables into the
// SolutionRowClues / SolutionColumnClues slots, the picture into SolutionPicture, the saved game
// into gameText, the comment (UTF-8) and the file path as `name`. Fails (message 288) for
// anything the file format does not allow; `record` is then untouched.
FileResult ReadPuzzleFile(const FileSummary& summary, PuzzleRecord& record);

// Writes a free-standing record (size recordWidth x recordHeight) to `path`, replacing any file
// there in one step; on failure the previous file is untouched.
FileResult WritePuzzleFile(const PuzzleRecord& record, const std::string& path);

// The same three on text in memory (a file's bytes), for tools and the fuzzer.
FileResult ParseFileSummary(std::string_view bytes, FileSummary& summary);
FileResult ParsePuzzleText(std::string_view bytes, PuzzleRecord& record);
FileResult FormatPuzzleText(const PuzzleRecord& record, std::string& text);

// The saved game as one run-length line over `height` rows of `width` cells, each cell reduced to
// undecided, empty or filled.
std::string EncodeGameLine(const CellGrid& grid, int width, int height);

// Fills `grid` (WorkGrid codes 0, 1, 2; cells the line does not reach stay undecided) from a game
// line. Fails for a piece that is not a number, a negative run length, runs beyond the grid or a
// size outside 1..120; `grid` is then untouched.
FileResult DecodeGameLine(std::string_view line, int width, int height, CellGrid& grid);
FileResult DecodeGameLine(std::string_view line, PuzzleDocument& doc);

// The record preparation before Save and Save As: the record type follows the mode, run defaults
// and the clearing rule are applied, a picture-mode drawing is committed as the solution picture,
// a path without a folder is completed with `lastFolder` and ".tsz" and becomes the record's
// name, and a certificate that no longer matches a symbolic puzzle over 20 x 20 is dropped. The
// window refuses the save before this while its solver, conversion or build thread runs.
void PrepareRecord(PuzzleDocument& doc, const std::string& lastFolder = {});

// Fills a free-standing record from the window's document: the current clue tables go to the
// clue slots, the saved game (game mode) is encoded from WorkGrid.
void MakeFileRecord(const PuzzleDocument& doc, PuzzleRecord& record);

// Writes the prepared document to `path`; on success the record's size becomes the written size.
FileResult WriteDocument(PuzzleDocument& doc, const std::string& path);

} // namespace tg
