// The puzzle file's writer: the record as file text, the saved game line and the save of a document.
#include "model/PuzzleFile.h"

#include "model/AtomicFile.h"
#include "model/DocumentOps.h"
#include "model/MessageNumbers.h"
#include "model/PuzzleFileSyntax.h"
#include "model/TextCodec.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace tg {

using namespace puzzle_file;

namespace {

// The written first line is kPuzzleMagicLine followed by two spaces.
constexpr std::string_view kMagicLineAsWritten = "KW tesel data file. ver.3  ";
constexpr std::string_view kCrLf = "\r\n";
// Symbolic puzzles up to this size need no certificate.
constexpr int kFreeSymbolicSize = 20;

// Both numbers of the refusal are zero, so it carries only the reason text and asks the user no
// question.
InputError WriteFailure(std::string reason) {
    return Refusal(0, 0, std::move(reason));
}

void AppendLine(std::string& out, std::string_view line) {
    out += line;
    out += kCrLf;
}

// Writes the tokens up to the first line-end marker or kMaxLineTokens, joined by commas. Tokens 3,
// 1 and then the end marker give "3,1". A line with no tokens is written as "0".
std::string ClueLineText(const ClueLine& line) {
    std::string text;
    for (int i = 0; i < kMaxLineTokens && !IsLineEnd(line[i]); ++i) {
        if (i > 0) text += ',';
        text += std::to_string(line[i]);
    }
    return text.empty() ? "0" : text;
}

// Cells are taken row by row, one bit per cell, with the first cell in a byte's high bit. Each
// pair of bytes forms one value, 256 * first + second. For 20 x 15 = 300 cells, (300 / 8 + 2) / 2
// = 19 values, which is 38 bytes.
void AppendPicture(std::string& out, const CellGrid& picture, int width, int height) {
    const int cells = width * height;
    const int values = (cells / 8 + 2) / 2;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(values) * 2, 0);
    for (int i = 0; i < cells; ++i)
        if (picture[CellIndex(i / width, i % width)] != 0)
            bytes[i / 8] |= static_cast<std::uint8_t>(0x80 >> (i % 8));
    std::string line;
    for (int v = 0; v < values; ++v) {
        // A comma, a tab and a space go before every value except the first on a line.
        if (v % kPictureValuesPerLine != 0) line += ",\t ";
        line += std::to_string(256 * bytes[2 * v] + bytes[2 * v + 1]);
        if (v % kPictureValuesPerLine == kPictureValuesPerLine - 1 || v == values - 1) {
            AppendLine(out, line);
            line.clear();
        }
    }
}

// Reduces a cell code to its run class: -1 for codes 1, 3, 6 and 9, -2 for codes 2, 4, 5 and 8,
// and 0 for any other code. PrepareRecord treats -2 as filled.
int GameClass(std::uint8_t code) {
    switch (code) {
    case 1:
    case 3:
    case 6:
    case 9:
        return -1;
    case 2:
    case 4:
    case 5:
    case 8:
        return -2;
    default:
        return 0;
    }
}

} // namespace

// All text is built in a local string and moved into `text` only at the end, so `text` is left
// unchanged on any failure.
Result<> FormatPuzzleText(const PuzzleRecord& record, std::string& text) {
    const int width = record.recordWidth;
    const int height = record.recordHeight;
    if (!ValidSize(width, height))
        return WriteFailure("size " + std::to_string(width) + "x" + std::to_string(height) +
                            " outside 1..120");

    std::string out;
    out.reserve(4096);
    AppendLine(out, kMagicLineAsWritten);
    AppendLine(out, "");
    AppendLine(out, std::string(kSizeHorizontal) + "=" + std::to_string(width));
    AppendLine(out, std::string(kSizeVertical) + "=" + std::to_string(height));
    AppendLine(out, " ");
    // Clue tables are written for symbolic puzzles or when there is no picture, so a plain puzzle
    // with a picture is stored as its picture alone.
    if (record.symbolCount != 0 || !record.hasPicture) {
        AppendLine(out, kDigitMono);
        const auto table = [&](const ClueTable& clues, int lines, const char* what) -> Result<> {
            for (int i = 0; i < lines; ++i) {
                const std::string line = ClueLineText(clues[i]);
                // The reader refuses longer lines: better no file than one that cannot be opened.
                if (line.size() > kMaxPuzzleLineLength)
                    return WriteFailure(std::string(what) + " " + std::to_string(i + 1) +
                                        ": its clues take more than " + std::to_string(kMaxPuzzleLineLength) +
                                        " characters in the file");
                AppendLine(out, line);
            }
            return {};
        };
        if (auto r = table(record.SolutionRowClues, height, "row"); !r) return r;
        AppendLine(out, " ");
        if (auto r = table(record.SolutionColumnClues, width, "column"); !r) return r;
    }
    AppendLine(out, " ");
    if (record.type == ModePicture || record.hasPicture) {
        AppendLine(out, kPictureMono);
        AppendPicture(out, record.SolutionPicture, width, height);
    }
    if (record.type == ModeGame) {
        auto grid = std::make_unique<CellGrid>();
        // Without a game text, the value-initialized grid is written as a board that is entirely
        // undecided. Decoding and then encoding again rewrites a stored game in this writer's form
        // and refuses a game that does not fit the size.
        if (record.gameText) {
            if (auto r = DecodeGameLine(*record.gameText, width, height, *grid); !r)
                return WriteFailure("the saved game does not fit the puzzle: " + r.error().reason);
        }
        AppendLine(out, "");
        AppendLine(out, kGameTask);
        AppendLine(out, EncodeGameLine(*grid, width, height));
    }
    AppendLine(out, "");
    if (record.closed) AppendLine(out, std::string(kClosed) + "=" + record.closed->text);
    AppendLine(out, "");
    AppendLine(out, std::string(kCurRun) + "=" + std::to_string(record.runKind));
    AppendLine(out, std::string(kResultRun) + "=" + std::to_string(record.runResult));
    // The level key is written only for non-symbolic puzzles.
    if (record.symbolCount == 0) AppendLine(out, std::string(kLevel) + "=" + std::to_string(record.level));
    AppendLine(out, std::string(kType) + "=" + std::to_string(record.type));
    AppendLine(out, std::string(kSymbol) + "=" + std::to_string(record.symbolCount));
    AppendLine(out, " ");
    if (record.comment && !record.comment->empty()) {
        std::string comment;
        // The comment is stored in CP1251, and text that does not convert refuses the whole write.
        if (!Utf8ToCp1251(*record.comment, comment))
            return WriteFailure("the comment is not valid UTF-8 text");
        AppendLine(out, kComment);
        // Any of CR LF, LF or CR ends a comment line; the file always uses CR LF.
        // A break at the very end gives an empty last line, so the reader gets the break back.
        std::size_t start = 0;
        for (;;) {
            const std::size_t end = comment.find_first_of("\r\n", start);
            if (end == std::string::npos) {
                AppendLine(out, std::string_view(comment).substr(start));
                break;
            }
            AppendLine(out, std::string_view(comment).substr(start, end - start));
            // A CR LF pair counts as one break and a lone CR or LF as one break each, so
            // "a\r\nb\n" gives the lines "a", "b" and "".
            start = end + (comment.compare(end, 2, kCrLf) == 0 ? 2 : 1);
        }
    }
    text = std::move(out);
    return {};
}

// The text is formatted before any file is touched, so a formatting failure leaves the disk
// unchanged. Only ReadOnly and NoRename map to a question number; any other save problem gets 0.
Result<> WritePuzzleFile(const PuzzleRecord& record, const std::string& path, SaveConsent consent) {
    std::string text;
    if (auto r = FormatPuzzleText(record, text); !r) return r;
    if (const SaveOutcome saved = SaveFile(path, text, consent); !saved) {
        const int question = saved.problem == SaveProblem::ReadOnly   ? msg::kWriteReadOnlyFile
                             : saved.problem == SaveProblem::NoRename ? msg::kWriteInPlace
                                                                      : 0;
        return Refusal(question, 0, "cannot save " + path + ": " + saved.why);
    }
    return {};
}

// The size is clamped to the grid's limits so the loops stay inside the grid. Cells are read row
// by row and a run continues past a row's end. Three undecided cells followed by two filled cells
// give "0,3,-2,2", and a size of zero gives an empty line.
std::string EncodeGameLine(const CellGrid& grid, int width, int height) {
    width = std::clamp(width, 0, kMaxWidth);
    height = std::clamp(height, 0, kMaxHeight);
    std::string line;
    int runClass = 0;
    int runLength = 0;
    const auto flush = [&] {
        if (runLength == 0) return;
        if (!line.empty()) line += ',';
        line += std::to_string(runClass) + "," + std::to_string(runLength);
    };
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            const int cls = GameClass(grid[CellIndex(r, c)]);
            // A new run starts only when the class changes.
            if (runLength > 0 && cls != runClass) {
                flush();
                runLength = 0;
            }
            runClass = cls;
            ++runLength;
        }
    }
    flush();
    return line;
}

void PrepareRecord(PuzzleDocument& doc, const std::string& lastFolder) {
    PuzzleRecord& record = doc.record;
    if (doc.mode == ModeTable || doc.mode == ModePicture || doc.mode == ModeGame) record.type = doc.mode;
    // A run status of zero is given the defaults 1 for runResult and 2 for runKind.
    if (record.runResult == 0) record.runResult = 1;
    if (record.runKind == 0) record.runKind = 2;
    // In table and game modes, a solution that no longer matches resets both run values to 0 and
    // clears the picture flag.
    if ((doc.mode == ModeTable || doc.mode == ModeGame) && !SolutionMatches(doc, true)) {
        record.runResult = 0;
        record.runKind = 0;
        record.hasPicture = false;
    }
    if (doc.mode == ModePicture) {
        // Marked cells keep their class; 9 (a marked empty in the game) counts as empty here too.
        doc.PictureGrid.fill(0);
        for (int r = 0; r < doc.height; ++r) {
            for (int c = 0; c < doc.width; ++c) {
                const int i = CellIndex(r, c);
                doc.PictureGrid[i] = GameClass(doc.WorkGrid[i]) == -2 ? WorkFilled : 0;
            }
        }
        record.SolutionPicture = doc.PictureGrid;
        record.hasPicture = true;
    }

    namespace fs = std::filesystem;
    // Absolute paths are kept as they are. A relative path is joined to lastFolder when one is
    // given, and the extension is compared case-insensitively, so "a.TSZ" gets no second ".tsz".
    if (!doc.filePath.empty() && !fs::path(doc.filePath).is_absolute()) {
        std::string path = lastFolder.empty() ? doc.filePath : (fs::path(lastFolder) / doc.filePath).string();
        const std::string_view extension = ".tsz";
        if (path.size() < extension.size() ||
            !EqualsNoCase(std::string_view(path).substr(path.size() - extension.size()), extension))
            path += extension;
        doc.filePath = path;
    }
    // The name is set even when the path is empty.
    record.name = doc.filePath;

    // The puzzle counts as large when either side is over 20.
    const bool large = doc.width > kFreeSymbolicSize || doc.height > kFreeSymbolicSize;
    if (record.closed && record.symbolCount != 0 && large && !ClosedRecordMatches(*record.closed, doc))
        record.closed.reset();
}

// The copy of doc.record keeps its other fields, and the clue tables and the size then replace the
// copied ones.
void MakeFileRecord(const PuzzleDocument& doc, PuzzleRecord& record) {
    record = doc.record;
    record.SolutionRowClues = doc.RowClues;
    record.SolutionColumnClues = doc.ColumnClues;
    record.recordWidth = doc.width;
    record.recordHeight = doc.height;
    // A game read from the file but not yet resumed is still in its text; otherwise the board is.
    if (record.type == ModeGame && !record.gameText)
        record.gameText = EncodeGameLine(doc.WorkGrid, doc.width, doc.height);
}

// The document's record size changes only after the write succeeds, so a failed save leaves it as
// it was.
Result<> WriteDocument(PuzzleDocument& doc, const std::string& path, SaveConsent consent) {
    auto record = std::make_unique<PuzzleRecord>();
    MakeFileRecord(doc, *record);
    if (auto r = WritePuzzleFile(*record, path, consent); !r) return r;
    doc.record.recordWidth = doc.width;
    doc.record.recordHeight = doc.height;
    return {};
}

} // namespace tg
