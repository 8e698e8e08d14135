#pragma once

#include "model/ClosedRecord.h"
#include "model/ClueToken.h"
#include "model/Limits.h"
#include "model/Result.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tg {

// Cell grids hold one byte per cell, row-major with a stride of kGridStride whatever the width.
using CellGrid = std::array<std::uint8_t, kGridCells>;
// Solve grids hold signed solver cell codes: 0 unknown, -1 empty, -2 filled, 1..60 block number.
using SolveGrid = std::array<std::int8_t, kGridCells>;
// One clue table: a line per row (or column), kMaxLineTokens slots per line.
using ClueLine = std::array<ClueToken, kMaxLineTokens>;
using ClueTable = std::array<ClueLine, kMaxHeight>;
static_assert(kMaxHeight == kMaxWidth, "one table shape serves rows and columns");

constexpr int CellIndex(int row, int column) {
    return row * kGridStride + column;
}

enum DocumentMode : std::int16_t {
    ModeNone = 0,
    ModeTable = 101,
    ModePicture = 102,
    ModeGame = 103,
    ModeBusy = 104,
    TypeImported = 105, // record type of a puzzle just made from an image
};

// WorkGrid cell codes; the marked variants (3..9) are the game's and the renderer's business.
enum WorkCell : std::uint8_t { WorkUnknown = 0, WorkEmpty = 1, WorkFilled = 2 };

// The unit that open, save, copy and the file browser move around. A free-standing record (as the
// file reader fills it) holds the clue tables in `SolutionClues` and the picture in
// `SolutionPicture`; in a window the record is the document's own, so its scalar fields are the
// document's fields.
struct PuzzleRecord {
    ClueTable SolutionRowClues{};
    ClueTable SolutionColumnClues{};
    CellGrid SolutionPicture{};
    std::int16_t recordWidth = 0;
    std::int16_t recordHeight = 0;
    std::int16_t type = ModeTable;
    bool hasPicture = false; // in a window: solutionKnown
    std::int16_t symbolCount = 0;
    std::int16_t runResult = 0;
    std::int16_t runKind = 0;
    std::int16_t level = 0;
    std::string name; // file path, at most kMaxRecordName characters
    std::optional<std::string> comment;
    std::optional<std::string> gameText;
    std::optional<ClosedRecord> closed;
    // Set by the file reader for what it could not take as it stood, in file order: a saved game
    // dropped (message kSavedGameDropped) or cut at the grid's end (kSavedGameCut), or anything
    // else a save would not write back (kChangedOnSave). The puzzle itself was read; the notes are
    // for telling the user, and are never written.
    std::vector<InputError> notes;
};

inline constexpr int kMaxRecordName = 251;

// The data of one puzzle window. All arrays are fixed members allocated once with the window;
// whole tables and grids are copied as single blocks.
struct PuzzleDocument {
    std::int16_t width = 20;
    std::int16_t height = 20;
    std::int16_t rowClueDepth = 5;
    std::int16_t columnClueDepth = 5;
    std::int16_t gameWidth = 0;
    std::int16_t gameHeight = 0;
    std::int16_t cellSize = 16;
    DocumentMode mode = ModeNone;
    std::int32_t rowSum = 0;
    std::int32_t columnSum = 0;
    std::int32_t rowTokenCount = 0;
    std::int32_t columnTokenCount = 0;
    std::string filePath;
    bool fileBacked = false;
    std::int16_t copyCounter = 0;
    std::atomic<bool> stopRequested{false};

    ClueTable RowClues{};
    ClueTable ColumnClues{};
    SolveGrid RowSolveGrid{};
    SolveGrid ColumnSolveGrid{};
    CellGrid PictureGrid{};
    CellGrid WorkGrid{};
    CellGrid SavedWorkGrid{};
    ClueTable GameRowClueCopy{};
    ClueTable GameColumnClueCopy{};
    std::array<std::array<std::int32_t, kMaxLineTokens>, kMaxHeight> GameRowTokenState{};
    std::array<std::array<std::int32_t, kMaxLineTokens>, kMaxWidth> GameColumnTokenState{};

    // The document's own record: solution snapshot, run results, comment, certificate.
    PuzzleRecord record;

    bool& solutionKnown() { return record.hasPicture; }
    bool solutionKnown() const { return record.hasPicture; }
};

} // namespace tg
