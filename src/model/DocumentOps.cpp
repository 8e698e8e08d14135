/*
 * Keeps a puzzle document's clue tables, counts and solution record in step. CountTable walks a
 * table once and feeds Recount, SymbolTokenCount and SymbolSizeClass, and CluesFromPicture writes
 * the picture's run lengths as clues. RecordSolution and SolutionMatches store those clues in the
 * record and compare against them. LoadRecord and SymbolsToNumbers call Recount after changing the
 * tables, while CluesFromPicture leaves that to its caller. Rows are counted by height and columns
 * by width, both clamped to capacity.
 */
#include "model/DocumentOps.h"

#include "model/MessageNumbers.h"

#include <algorithm>

namespace tg {

namespace {

// What one walk over a clue table learns; every counting rule of the document reads from it.
struct TableCount {
    std::int32_t sum = 0;    // plain numbers added up
    std::int32_t tokens = 0; // tokens, a group counting as its blocks
    int largest = 0;         // the longest line, counted the same way
    int symbols = 0;         // tokens outside 1..120
    int xs = 0;              // "X"
    int stars = 0;           // "*"
    int composites = 0;      // everything above "*"
};

// Line counts are clamped to the capacity so that a damaged size can never walk off the tables.
int RowLines(const PuzzleDocument& doc) {
    return std::clamp<int>(doc.height, 0, kMaxHeight);
}
int ColumnLines(const PuzzleDocument& doc) {
    return std::clamp<int>(doc.width, 0, kMaxWidth);
}

// Reads each of the first `lines` lines up to its end value. A group adds its block count to
// `tokens` and `largest` but counts once among symbols and composites: "3 2&5 X" gives a line
// count of 4, sum 3, symbols 2, xs 1 and composites 1. A group that DecodeToken refuses counts as
// one block.
TableCount CountTable(const ClueTable& table, int lines) {
    TableCount count;
    for (int i = 0; i < lines; ++i) {
        const ClueLine& line = table[static_cast<std::size_t>(i)];
        const int n = LineTokenCount(line);
        int lineCount = 0;
        for (int j = 0; j < n; ++j) {
            const ClueToken t = line[static_cast<std::size_t>(j)];
            TokenInfo info;
            if ((t & GroupFlag) != 0 && DecodeToken(info, t) && info.isGroup)
                lineCount += info.groupCount;
            else
                ++lineCount;
            if (t >= 1 && t <= MaxBlockLength) {
                count.sum += t;
                continue;
            }
            ++count.symbols;
            if (t == TokenX)
                ++count.xs;
            else if (t == TokenStar)
                ++count.stars;
            else if (t > TokenStar)
                ++count.composites;
        }
        // Measured in blocks, like `tokens`; Recount takes it as the clue depth.
        count.largest = std::max(count.largest, lineCount);
        count.tokens += lineCount;
    }
    return count;
}

// Both lines are equal up to their end values and end together; which end value they carry does
// not matter.
bool LinesEqual(const ClueLine& a, const ClueLine& b) {
    // {3, 1, -1} against {3, 1, 0} reaches both ends at index 2 and returns true, while {3, -1}
    // against {3, 1, -1} fails at index 1.
    for (int i = 0; i < kMaxLineTokens; ++i) {
        const ClueToken x = a[static_cast<std::size_t>(i)];
        const ClueToken y = b[static_cast<std::size_t>(i)];
        const bool xEnd = IsLineEnd(x);
        if (xEnd != IsLineEnd(y)) return false;
        if (xEnd) return true;
        if (x != y) return false;
    }
    return true;
}

bool TablesEqual(const ClueTable& a, const ClueTable& b, int lines) {
    for (int i = 0; i < lines; ++i)
        if (!LinesEqual(a[static_cast<std::size_t>(i)], b[static_cast<std::size_t>(i)])) return false;
    return true;
}

// Only the width by height corner is read, so cells past the current size never count.
bool HasFilledCell(const CellGrid& grid, int width, int height) {
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c)
            if (grid[static_cast<std::size_t>(CellIndex(r, c))] != 0) return true;
    return false;
}

void ResetRecord(PuzzleRecord& record) {
    record.SolutionRowClues.fill({});
    record.SolutionColumnClues.fill({});
    record.SolutionPicture.fill(0);
    record.recordWidth = 0;
    record.recordHeight = 0;
    record.type = ModeTable;
    record.hasPicture = false;
    record.symbolCount = 0;
    record.runResult = 0;
    record.runKind = 0;
    record.level = 0;
    record.name.clear();
    record.comment.reset();
    record.gameText.reset();
    record.closed.reset();
    record.notes.clear();
}

// Writes the runs of `lineCount` lines of the picture; `cell(line, i)` reads the i-th cell of a line.
template <typename Cell> void RunsToTable(ClueTable& table, int lineCount, int lineLength, Cell cell) {
    // The index runs up to lineLength so that a run touching the last cell is closed too: the
    // cells 1 1 0 1 give the runs 2 and 1.
    for (int l = 0; l < lineCount; ++l) {
        ClueLine& line = table[static_cast<std::size_t>(l)];
        std::size_t k = 0;
        int run = 0;
        for (int i = 0; i <= lineLength; ++i) {
            if (i < lineLength && cell(l, i) != 0) {
                ++run;
            } else if (run > 0) {
                // At most 60 runs fit in 120 cells, so a line never overflows its slots.
                if (k < line.size()) line[k++] = run;
                run = 0;
            }
        }
        // A line with no filled cell holds only its end value, at slot 0.
        if (k < line.size()) line[k] = l == lineCount - 1 ? EndOfLastLine : EndOfLine;
    }
}

std::string_view FileName(std::string_view path) {
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

} // namespace

// Counts the slots before the first end value; a line with none in kMaxLineTokens slots counts as
// full.
int LineTokenCount(const ClueLine& line) {
    int n = 0;
    while (n < kMaxLineTokens && !IsLineEnd(line[static_cast<std::size_t>(n)]))
        ++n;
    return n;
}

int SymbolTokenCount(const PuzzleDocument& doc) {
    return CountTable(doc.RowClues, RowLines(doc)).symbols +
           CountTable(doc.ColumnClues, ColumnLines(doc)).symbols;
}

// The extension is cut only from names longer than four characters that end in ".tsz" in any ASCII
// case: "dir/Cat.TSZ" gives "Cat", while a bare ".tsz" stays as it is.
std::string DocumentCaption(const std::string& filePath) {
    std::string name(FileName(filePath));
    if (name.size() > 4) {
        std::string ext = name.substr(name.size() - 4);
        std::transform(ext.begin(), ext.end(), ext.begin(),
                       [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
        if (ext == ".tsz") name.resize(name.size() - 4);
    }
    return name;
}

void CreateDocument(PuzzleDocument& doc) {
    doc.width = 20;
    doc.height = 20;
    doc.rowClueDepth = 5;
    doc.columnClueDepth = 5;
    doc.gameWidth = 0;
    doc.gameHeight = 0;
    doc.cellSize = 16;
    doc.mode = ModeNone;
    doc.rowSum = doc.columnSum = 0;
    doc.rowTokenCount = doc.columnTokenCount = 0;
    doc.filePath.clear();
    doc.fileBacked = false;
    doc.copyCounter = 0;
    doc.stopRequested = false;
    doc.RowClues.fill({});
    doc.ColumnClues.fill({});
    doc.RowSolveGrid.fill(0);
    doc.ColumnSolveGrid.fill(0);
    doc.PictureGrid.fill(0);
    doc.WorkGrid.fill(0);
    doc.SavedWorkGrid.fill(0);
    doc.GameRowClueCopy.fill({});
    doc.GameColumnClueCopy.fill({});
    doc.GameRowTokenState.fill({});
    doc.GameColumnTokenState.fill({});
    ResetRecord(doc.record);
}

// Writes the sums and counts every time, then moves the clue depths and reports whether one
// changed. Each depth is at least 1, so an empty table keeps one clue cell.
bool Recount(PuzzleDocument& doc) {
    const TableCount rows = CountTable(doc.RowClues, RowLines(doc));
    const TableCount columns = CountTable(doc.ColumnClues, ColumnLines(doc));
    doc.rowSum = rows.sum;
    doc.columnSum = columns.sum;
    doc.rowTokenCount = rows.tokens;
    doc.columnTokenCount = columns.tokens;
    doc.record.symbolCount = static_cast<std::int16_t>(rows.symbols + columns.symbols);

    const int rowLargest = std::max(rows.largest, 1);
    const int columnLargest = std::max(columns.largest, 1);
    // Depths that already equal the longest lines stay as they are, even in picture mode.
    if (rowLargest == doc.rowClueDepth && columnLargest == doc.columnClueDepth) return false;

    if (doc.mode == ModePicture) {
        // While drawing, clue areas that jump by one cell at every stroke would make the grid
        // dance under the pen: keep a spare cell and shrink only when the clues fall well short.
        bool changed = false;
        const auto follow = [&changed](std::int16_t& depth, int largest) {
            // A depth of 6 stays for longest lines of 4 to 6, becomes 4 when the longest line
            // drops to 3, and becomes 8 when it grows to 7.
            if (largest > depth || largest < depth - 2) {
                depth = static_cast<std::int16_t>(largest + 1);
                changed = true;
            }
        };
        follow(doc.rowClueDepth, rowLargest);
        follow(doc.columnClueDepth, columnLargest);
        return changed;
    }
    // Outside picture mode the depths follow the longest lines exactly, so this path always
    // reports a change.
    doc.rowClueDepth = static_cast<std::int16_t>(rowLargest);
    doc.columnClueDepth = static_cast<std::int16_t>(columnLargest);
    return true;
}

// Both tables are cleared first, so the slots after each new end value hold 0. Columns reuse the
// row routine with the lambda's arguments swapped. In picture mode the record takes the clues,
// picture and size as its solution.
void CluesFromPicture(PuzzleDocument& doc) {
    doc.RowClues.fill({});
    doc.ColumnClues.fill({});
    const int width = ColumnLines(doc);
    const int height = RowLines(doc);
    const CellGrid& picture = doc.PictureGrid;
    RunsToTable(doc.RowClues, height, width,
                [&](int r, int c) { return picture[static_cast<std::size_t>(CellIndex(r, c))]; });
    RunsToTable(doc.ColumnClues, width, height,
                [&](int c, int r) { return picture[static_cast<std::size_t>(CellIndex(r, c))]; });
    if (doc.mode == ModePicture) {
        doc.record.SolutionRowClues = doc.RowClues;
        doc.record.SolutionColumnClues = doc.ColumnClues;
        doc.record.SolutionPicture = doc.PictureGrid;
        doc.record.recordWidth = doc.width;
        doc.record.recordHeight = doc.height;
    }
}

bool SolutionMatches(const PuzzleDocument& doc, bool skipSizeTest) {
    // With skipSizeTest only the tables are compared, over the current number of lines; their end
    // values may differ.
    if (!skipSizeTest && (doc.record.recordWidth != doc.width || doc.record.recordHeight != doc.height))
        return false;
    return TablesEqual(doc.RowClues, doc.record.SolutionRowClues, RowLines(doc)) &&
           TablesEqual(doc.ColumnClues, doc.record.SolutionColumnClues, ColumnLines(doc));
}

void RecordSolution(PuzzleDocument& doc) {
    doc.record.SolutionRowClues = doc.RowClues;
    doc.record.SolutionColumnClues = doc.ColumnClues;
    doc.record.SolutionPicture = doc.PictureGrid;
    // The size belongs to the solution: a table typed from scratch has none recorded yet, and the
    // next check of the solution against the clues would otherwise drop it.
    doc.record.recordWidth = doc.width;
    doc.record.recordHeight = doc.height;
    doc.solutionKnown() = true;
}

// The first Recount refreshes the counts even when no solution is known. Otherwise the clues are
// rebuilt from the picture as plain run lengths, counted again and recorded as the solution with
// runResult 2.
bool SymbolsToNumbers(PuzzleDocument& doc) {
    Recount(doc);
    if (!doc.solutionKnown()) return false;
    CluesFromPicture(doc);
    Recount(doc);
    doc.record.runResult = 2;
    RecordSolution(doc);
    doc.record.recordWidth = doc.width;
    doc.record.recordHeight = doc.height;
    return true;
}

// Gives 3 while a conversion or build runs, and 0 for boards up to 20 by 20 unless strict. With a
// composite, or with no X and no "*", it gives 4 without symbols, 1 when the closed record matches
// and 3 otherwise. Otherwise it gives 3 when strict with a "*", else 2.
int SymbolSizeClass(const PuzzleDocument& doc, bool strict, bool conversionOrBuildRunning) {
    if (conversionOrBuildRunning) return 3;
    if (doc.width <= 20 && doc.height <= 20 && !strict) return 0;
    const TableCount rows = CountTable(doc.RowClues, RowLines(doc));
    const TableCount columns = CountTable(doc.ColumnClues, ColumnLines(doc));
    const int xs = rows.xs + columns.xs;
    const int stars = rows.stars + columns.stars;
    const int composites = rows.composites + columns.composites;
    if (composites > 0 || (xs == 0 && stars == 0)) {
        if (rows.symbols + columns.symbols == 0) return 4;
        return doc.record.closed && ClosedRecordMatches(*doc.record.closed, doc) ? 1 : 3;
    }
    return strict && stars > 0 ? 3 : 2;
}

// The picture is taken before the record is assigned, and the record's solution tables become the
// document's clues. An imported record turns into a picture document with clues derived from its
// picture. Without a filled cell the record loses hasPicture and its solution tables, after the
// document has copied them.
void LoadRecord(PuzzleDocument& doc, const PuzzleRecord& record, int preferredCellSize) {
    doc.PictureGrid = record.SolutionPicture;
    doc.record = record; // safe even when `record` is the document's own
    PuzzleRecord& rec = doc.record;
    doc.RowClues.fill({});
    doc.ColumnClues.fill({});
    // The file reader refuses other sizes; the clamp only keeps a hand-made record inside the arrays.
    doc.width = static_cast<std::int16_t>(std::clamp<int>(rec.recordWidth, 1, kMaxWidth));
    doc.height = static_cast<std::int16_t>(std::clamp<int>(rec.recordHeight, 1, kMaxHeight));
    doc.filePath = rec.name;

    if (rec.type == TypeImported) {
        doc.fileBacked = false;
        doc.mode = ModePicture;
        rec.type = ModePicture;
        CluesFromPicture(doc);
        rec.SolutionRowClues = doc.RowClues;
        rec.SolutionColumnClues = doc.ColumnClues;
    }

    // Sizes outside this span are what an unwritten or damaged preference looks like.
    if (preferredCellSize >= 2 && preferredCellSize <= 74)
        doc.cellSize = static_cast<std::int16_t>(preferredCellSize);

    doc.RowClues = rec.SolutionRowClues;
    doc.ColumnClues = rec.SolutionColumnClues;

    if (!HasFilledCell(rec.SolutionPicture, doc.width, doc.height)) rec.hasPicture = false;
    if (!rec.hasPicture) {
        rec.SolutionRowClues.fill({});
        rec.SolutionColumnClues.fill({});
    }

    Recount(doc);

    // An unknown type falls back to table mode, and the document's mode follows it.
    if (rec.type != ModeTable && rec.type != ModePicture && rec.type != ModeGame) rec.type = ModeTable;
    doc.mode = static_cast<DocumentMode>(rec.type);
}

// Refused in table mode or while busy; switching clears the work grid.
bool ToTable(PuzzleDocument& doc) {
    if (doc.mode == ModeTable || doc.mode == ModeBusy) return false;
    doc.mode = ModeTable;
    doc.record.type = ModeTable;
    doc.WorkGrid.fill(0);
    return true;
}

// Gives kPictureUnknown when some line has clues and no matching solution is recorded, and
// otherwise gives kSymbolsToNumbers when the last Recount left a symbol count.
int PictureEntryQuestion(const PuzzleDocument& doc) {
    bool clues = false;
    for (int r = 0; r < doc.height && !clues; ++r)
        clues = LineTokenCount(doc.RowClues[static_cast<std::size_t>(r)]) > 0;
    for (int c = 0; c < doc.width && !clues; ++c)
        clues = LineTokenCount(doc.ColumnClues[static_cast<std::size_t>(c)]) > 0;
    if (clues && !(doc.solutionKnown() && SolutionMatches(doc))) return msg::kPictureUnknown;
    if (doc.record.symbolCount > 0) return msg::kSymbolsToNumbers;
    return 0;
}

// The source changes too: its copy counter grows with each copy and gives the copy its name.
void CopyDocument(PuzzleDocument& copy, PuzzleDocument& source, bool variant) {
    if (&copy == &source) return;
    ++source.copyCounter;
    // The third copy of "dir/Cat.tsz" gets the caption "Cat'3" and the path "dir/Cat'3.tsz"; a
    // source path without '/' gives only the caption, with no extension.
    const std::string caption = DocumentCaption(source.filePath) + "'" + std::to_string(source.copyCounter);

    copy.width = source.width;
    copy.height = source.height;
    copy.rowClueDepth = source.rowClueDepth;
    copy.columnClueDepth = source.columnClueDepth;
    copy.gameWidth = source.mode == ModeGame ? source.width : source.gameWidth;
    copy.gameHeight = source.mode == ModeGame ? source.height : source.gameHeight;
    copy.cellSize = source.cellSize;
    copy.rowSum = source.rowSum;
    copy.columnSum = source.columnSum;
    copy.rowTokenCount = source.rowTokenCount;
    copy.columnTokenCount = source.columnTokenCount;

    copy.record = source.record;
    copy.RowClues = source.RowClues;
    copy.ColumnClues = source.ColumnClues;
    copy.RowSolveGrid = source.RowSolveGrid;
    copy.ColumnSolveGrid = source.ColumnSolveGrid;
    copy.PictureGrid = source.PictureGrid;
    copy.WorkGrid = source.WorkGrid;
    copy.SavedWorkGrid = source.SavedWorkGrid;
    copy.GameRowClueCopy = source.GameRowClueCopy;
    copy.GameColumnClueCopy = source.GameColumnClueCopy;
    copy.GameRowTokenState = source.GameRowTokenState;
    copy.GameColumnTokenState = source.GameColumnTokenState;

    // A variant makes the cells marked WorkFilled in the work grid the copy's solution and leaves
    // all other cells empty; otherwise a picture-mode source's picture becomes the copy's work
    // grid.
    if (variant) {
        for (std::size_t i = 0; i < copy.WorkGrid.size(); ++i)
            copy.record.SolutionPicture[i] = copy.WorkGrid[i] == WorkFilled ? WorkFilled : 0;
        copy.solutionKnown() = true;
    } else if (source.mode == ModePicture) {
        copy.WorkGrid = source.PictureGrid;
    }

    copy.mode = ModeNone;
    const auto slash = source.filePath.rfind('/');
    copy.filePath =
        slash == std::string::npos ? caption : source.filePath.substr(0, slash + 1) + caption + ".tsz";
    // The copy has never been saved: its record must not name the source's file, or a save could
    // go over the original.
    copy.record.name = copy.filePath;
    copy.fileBacked = false;
    copy.copyCounter = 0;
    copy.stopRequested = false;
}

} // namespace tg
