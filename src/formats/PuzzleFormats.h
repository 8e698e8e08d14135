#pragma once

#include "model/PuzzleDocument.h"
#include "model/PuzzleFile.h"
#include "model/Result.h"
#include "model/SavePlan.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tg {

// Every puzzle file the program reads: its own and those of other nonogram programs.
enum class PuzzleFormat { Tsz, Xml, Non, G, Mk, Nin, Cwd, Pbm, Json };

struct PuzzleFormatInfo {
    PuzzleFormat format;
    std::string_view name;        // for --format, and the extension written
    std::string_view description; // for the file dialogs: "webpbn XML"
    bool writable;
};

// In the order the file dialogs list them, the program's own first.
std::span<const PuzzleFormatInfo> PuzzleFormats();
const PuzzleFormatInfo& FormatInfo(PuzzleFormat format);
// By its name ("nin", case ignored), or nothing.
std::optional<PuzzleFormat> FormatNamed(std::string_view name);
// By the extension of a path, or nothing when it names no puzzle format.
std::optional<PuzzleFormat> FormatOfPath(const std::string& path);

// Picks the format of a file by its content; the file's name only settles what the content
// leaves open. Fails with "not a puzzle file" and the reason (message 288).
Result<PuzzleFormat> SniffFormat(std::string_view bytes, const std::string& path = {});

// Reads bytes of a known format into a free-standing record (see ReadPuzzleFile); `record` is left
// as it was on failure. Notes (several puzzles in one file, what a save will not write back) go
// to record.notes.
Result<> ParsePuzzle(PuzzleFormat format, std::string_view bytes, PuzzleRecord& record);

// Writes a free-standing record as `format`, or refuses (message kFormatCannotHold, naming the
// first thing the format cannot hold: a symbol, a saved game, the comment) and leaves `text` as
// it was.
Result<> FormatPuzzle(PuzzleFormat format, const PuzzleRecord& record, std::string& text);

// What FormatPuzzleLossy may leave out.
enum class DroppedPart { Comment, SavedGame };

// FormatPuzzle, but a format that cannot hold the comment or the saved game gets the puzzle
// without them, and `dropped` says what was left out (empty when nothing was). Still refuses what
// cannot be left out: a symbol the format has no token for, or a picture it needs and lacks.
Result<> FormatPuzzleLossy(PuzzleFormat format, const PuzzleRecord& record, std::string& text,
                           std::vector<DroppedPart>& dropped);

// Reads any puzzle file: the whole file (at most kMaxPuzzleFileBytes), its format sniffed. On
// success the record's name is `path` and `format`, when given, the format found. `index` picks
// a puzzle of a file that holds several (webpbn XML), from 1; 0 opens the first with a note.
Result<> ReadAnyPuzzle(const std::string& path, PuzzleRecord& record, PuzzleFormat* format = nullptr,
                       int index = 0);
// The same for bytes already read (standard input); `name` stands for the file in the messages
// and settles what the content leaves open, as a path does.
Result<> ReadPuzzleBytes(std::string_view bytes, const std::string& name, PuzzleRecord& record,
                         PuzzleFormat* format = nullptr, int index = 0);

// The summary of any puzzle file for the file browser and Open, as ReadFileSummary gives it for
// the program's own files (a foreign file is read whole: they are small).
Result<> ReadAnySummary(const std::string& path, FileSummary& summary);
// The same for bytes already read; `path` names them.
Result<> ReadSummaryBytes(std::string_view bytes, const std::string& path, FileSummary& summary);

// Writes a free-standing record to `path` as `format`, atomically (see WritePuzzleFile); nothing
// is written when the format cannot hold the record.
Result<> WriteAnyPuzzle(const PuzzleRecord& record, const std::string& path, PuzzleFormat format,
                        SaveConsent consent = {});

// A puzzle of any format as a window in table mode holds it (benchmarks, tests and tools).
Result<> ReadPuzzleTable(const std::string& path, PuzzleDocument& doc);

// Whether Save writes a file read as `read` back to its own path: only when its name says the
// format it holds and the program writes that format. Otherwise Save asks for a place, so that a
// file is never rewritten in a format other than the one it had.
bool SavesInPlace(const std::string& path, PuzzleFormat read);

// The format a save to `path` writes: the one its extension names, else the program's own.
PuzzleFormat SaveFormatOf(const std::string& path);

// Save and Save As of a window's prepared document (see WriteDocument), in the format of the path.
Result<> WriteDocumentAs(PuzzleDocument& doc, const std::string& path, SaveConsent consent = {});

} // namespace tg
