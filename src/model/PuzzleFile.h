#pragma once

#include "model/PuzzleDocument.h"
#include "model/Result.h"
#include "model/SavePlan.h"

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
    int kind = 1;       // 1 plain, 2 symbolic, 8 symbolic with a certificate that disagrees with the file
    int runMark = 0;    // solving status shown by the file browser
    bool valid = false; // a puzzle file of a size 1..120 each way
};

// Reads the summary of the file at `path`. Fails (message 288) when the file cannot be read, is
// not a puzzle file, ends in the middle of a line or holds a key whose value is not a number that
// fits. On failure `summary` is untouched. A size outside 1..120 reads, but the summary is not
// valid (CheckSummary says why).
Result<> ReadFileSummary(const std::string& path, FileSummary& summary);

// Whether the summary names a puzzle that can be opened; the failure says why not.
Result<> CheckSummary(const FileSummary& summary);

// Reads the whole file named by a valid summary into a free-standing record: clue tables into the
// SolutionRowClues / SolutionColumnClues slots, the picture into SolutionPicture, the saved game
// into gameText, the comment (UTF-8) and the file path as `name`. Fails (message 288) for
// anything the file format does not allow, a clue value the notation cannot give included;
// `record` is then untouched. A damaged saved game does not fail the read: a game running past the
// grid is cut at its end, any other damage drops the game. Clues the table cannot hold (more than
// kMaxLineTokens on a line, values after a line's end value) are left out. Each of these adds a
// note to `notes`, naming the line and what a save will not write back.
Result<> ReadPuzzleFile(const FileSummary& summary, PuzzleRecord& record);

// Writes a free-standing record (size recordWidth x recordHeight) to `path` (see SaveFile); on
// failure the previous file is untouched. A read-only file fails with message 320 and a file
// whose folder takes no new file with message 321: the two questions by which the user may allow
// the save through `consent`.
Result<> WritePuzzleFile(const PuzzleRecord& record, const std::string& path, SaveConsent consent = {});

// The same three on text in memory (a file's bytes), for tools and the fuzzer.
Result<> ParseFileSummary(std::string_view bytes, FileSummary& summary);
Result<> ParsePuzzleText(std::string_view bytes, PuzzleRecord& record);
Result<> FormatPuzzleText(const PuzzleRecord& record, std::string& text);

// The saved game as one run-length line over `height` rows of `width` cells, each cell reduced to
// undecided, empty or filled.
std::string EncodeGameLine(const CellGrid& grid, int width, int height);

// Fills `grid` (WorkGrid codes 0, 1, 2; cells the line does not reach stay undecided) from a game
// line. Fails for a piece that is not a number, a negative run length, runs beyond the grid or a
// size outside 1..120; `grid` is then untouched.
Result<> DecodeGameLine(std::string_view line, int width, int height, CellGrid& grid);
Result<> DecodeGameLine(std::string_view line, PuzzleDocument& doc);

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
Result<> WriteDocument(PuzzleDocument& doc, const std::string& path, SaveConsent consent = {});

} // namespace tg
