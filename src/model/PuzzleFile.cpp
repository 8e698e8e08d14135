// The puzzle file's reader: the summary the file browser lists, the whole record and the saved game.
#include "model/PuzzleFile.h"

#include "model/DocumentOps.h"
#include "model/MessageNumbers.h"
#include "model/PuzzleFileSyntax.h"
#include "model/RegularFile.h"
#include "model/TextCodec.h"
#include "model/TextLines.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace tg {

using namespace puzzle_file;

namespace {

InputError Unreadable(int line, std::string reason) {
    return Refusal(msg::kUnreadableFile, line, std::move(reason));
}

// A signed decimal integer, blanks around it allowed, within [min, max].
bool ParseInteger(std::string_view text, std::int64_t min, std::int64_t max, std::int64_t& value) {
    text = Trim(text, Blanks::SpaceTab);
    const bool negative = !text.empty() && text.front() == '-';
    if (negative) text.remove_prefix(1);
    if (text.empty() || text.size() > 18) return false;
    std::int64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    value = negative ? -v : v;
    return value >= min && value <= max;
}

// Calls `piece` for every non-empty piece of a line split at commas, periods and blanks, each
// piece trimmed of tabs (the picture's ",\t " separator leaves a tab alone between them). Stops
// early when `piece` returns false.
template <class F> bool ForEachPiece(std::string_view line, F piece) {
    std::size_t start = 0;
    for (std::size_t i = 0; i <= line.size(); ++i) {
        if (i == line.size() || line[i] == ',' || line[i] == '.' || line[i] == ' ') {
            const std::string_view p = Trim(line.substr(start, i - start), Blanks::SpaceTab);
            if (!p.empty() && !piece(p)) return false;
            start = i + 1;
        }
    }
    return true;
}

// The parts of a puzzle file both readers need. Keys and section lines are looked up only above
// the comment, so that a user's comment can never be taken for puzzle data.
struct FileLines {
    std::vector<std::string_view> lines;
    std::size_t commentIndex = 0; // index of the "[COMMENT]" line, or lines.size()

    std::optional<std::size_t> FindSection(std::string_view name) const {
        for (std::size_t i = 1; i < commentIndex; ++i)
            if (EqualsNoCase(Trim(lines[i], Blanks::SpaceTab), name)) return i;
        return std::nullopt;
    }

    // The value of the first line whose text before "=" is `key`: nothing when the key is
    // absent, an empty view for an empty value. Sets `index` to the key's line.
    std::optional<std::string_view> FindKey(std::string_view key, std::size_t* index = nullptr) const {
        for (std::size_t i = 1; i < commentIndex; ++i) {
            const std::size_t eq = lines[i].find('=');
            if (eq != std::string_view::npos &&
                EqualsNoCase(Trim(lines[i].substr(0, eq), Blanks::SpaceTab), key)) {
                if (index) *index = i;
                return Trim(lines[i].substr(eq + 1), Blanks::SpaceTab);
            }
        }
        return std::nullopt;
    }
};

// Reads the keys every reader shares. Values that are not numbers make the file unreadable.
struct FileKeys {
    std::optional<std::int64_t> width, height, curRun, resultRun, level, type, symbol;
    std::string closedText;
};

Result<> ReadKeys(const FileLines& file, FileKeys& keys) {
    const std::pair<std::string_view, std::optional<std::int64_t>*> numeric[] = {
        {kSizeHorizontal, &keys.width}, {kSizeVertical, &keys.height}, {kCurRun, &keys.curRun},
        {kResultRun, &keys.resultRun},  {kLevel, &keys.level},         {kType, &keys.type},
        {kSymbol, &keys.symbol}};
    for (const auto& [key, out] : numeric) {
        std::size_t index = 0;
        const auto value = file.FindKey(key, &index);
        if (!value || value->empty()) continue;
        const int line = static_cast<int>(index) + 1;
        std::int64_t v;
        if (!ParseInteger(*value, std::numeric_limits<std::int64_t>::min() / 10,
                          std::numeric_limits<std::int64_t>::max() / 10, v))
            return Unreadable(line, std::string(key) + " is not a number: " + std::string(*value));
        if (key == kSizeHorizontal || key == kSizeVertical) {
            if (v < std::numeric_limits<std::int16_t>::min() || v > std::numeric_limits<std::int16_t>::max())
                return Unreadable(line, std::string(key == kSizeHorizontal ? "width " : "height ") +
                                            std::string(*value) + " outside 1.." +
                                            std::to_string(key == kSizeHorizontal ? kMaxWidth : kMaxHeight));
        } else if (v < std::numeric_limits<std::int16_t>::min() ||
                   v > std::numeric_limits<std::int16_t>::max()) {
            return Unreadable(line, std::string(key) + " " + std::string(*value) + " is out of range");
        }
        *out = v;
    }
    if (const auto closed = file.FindKey(kClosed)) keys.closedText = std::string(*closed);
    return {};
}

Result<> SplitFile(std::string_view bytes, FileLines& file) {
    if (bytes.size() > kMaxPuzzleFileBytes) return Unreadable(0, "the file is too large for a puzzle file");
    file.lines = SplitTextLines(bytes);
    if (file.lines.empty() || !EqualsNoCase(Trim(file.lines[0], Blanks::SpaceTab), kPuzzleMagicLine))
        return Unreadable(1, "not a puzzle file");
    file.commentIndex = file.lines.size();
    for (std::size_t i = 1; i < file.lines.size(); ++i) {
        if (EqualsNoCase(Trim(file.lines[i], Blanks::SpaceTab), kComment)) {
            file.commentIndex = i;
            break;
        }
    }
    // Every line ends with a line break. A last line without one, above the comment, is where
    // the file was cut short: what is left of it would read as some other value. A comment's
    // last line is only text, and editors often leave its break off.
    if (!EndsWithLineBreak(bytes) && file.commentIndex == file.lines.size())
        return Unreadable(static_cast<int>(file.lines.size()),
                          "the file ends in the middle of line " + std::to_string(file.lines.size()));
    return {};
}

std::string SizeOutside(const std::string& sizeText) {
    return "size " + sizeText + " outside 1.." + std::to_string(kMaxWidth) + " each way";
}

void FillSummary(const FileLines& file, const FileKeys& keys, FileSummary& summary) {
    summary.commentPreview.clear();
    for (std::size_t i = file.commentIndex + 1; i < file.lines.size(); ++i)
        summary.commentPreview += Cp1251ToUtf8(file.lines[i]);
    summary.width = static_cast<int>(keys.width.value_or(0));
    summary.height = static_cast<int>(keys.height.value_or(0));
    summary.hasPicture = file.FindSection(kPictureMono).has_value();
    summary.type = static_cast<int>(keys.type.value_or(ModeTable));
    summary.symbolCount = static_cast<int>(keys.symbol.value_or(0));

    summary.kind = summary.symbolCount != 0 ? 2 : 1;
    if (!keys.closedText.empty() && summary.symbolCount != 0) {
        const auto closed = ReadClosedRecord(keys.closedText);
        const bool agrees = closed && closed->width == summary.width && closed->height == summary.height &&
                            closed->symbolCount == summary.symbolCount;
        summary.kind = agrees ? 2 : 8;
    }

    const std::int64_t curRun = keys.curRun.value_or(0);
    const std::int64_t result = keys.resultRun.value_or(0);
    summary.runMark = 0;
    if (curRun == 1 && result == 2)
        summary.runMark = 3;
    else if (curRun == 2 && result == 2)
        summary.runMark = 4;
    else if (curRun == 3)
        summary.runMark = 5;
    else if ((curRun == 1 || curRun == 2) && (result == 1 || result == 3))
        summary.runMark = 6;

    summary.sizeText = std::to_string(summary.width) + "x" + std::to_string(summary.height);
    // A file of a size no window can hold is listed, but it is no puzzle to open.
    summary.valid = ValidSize(summary.width, summary.height);
}

Result<> LoadFile(const std::string& path, std::string& bytes) {
    FileBytes read = ReadRegularFile(path, kMaxPuzzleFileBytes);
    // The caller names the file: the reason is only what is wrong with it.
    if (!read) return Unreadable(0, read.why);
    bytes = std::move(read.bytes);
    return {};
}

// Reads one clue line into an (already zeroed) table line. Every value before the line's end value
// must be a token the clue notation gives: anything else is damage that would open as a blank
// window or stall the solver, so the file is refused. What the table cannot hold, the tokens past
// kMaxLineTokens and values after the end value, is left out, and a note in `notes` says so,
// since a save would not write it back.
Result<> ReadClueLine(std::string_view text, int lineNumber, ClueLine& line, std::vector<InputError>& notes) {
    if (text.size() > kMaxPuzzleLineLength)
        return Unreadable(lineNumber, "clue line longer than " + std::to_string(kMaxPuzzleLineLength));
    int tokens = 0;   // before the end value
    int stored = 0;   // tokens and the end value in the table line
    int afterEnd = 0; // values after the end value that are not end values themselves
    bool ended = false;
    std::optional<InputError> fault;
    ForEachPiece(text, [&](std::string_view piece) {
        std::int64_t v;
        if (!ParseInteger(piece, std::numeric_limits<ClueToken>::min(), std::numeric_limits<ClueToken>::max(),
                          v)) {
            fault = Unreadable(lineNumber, "clue that is not a number");
            return false;
        }
        const auto token = static_cast<ClueToken>(v);
        if (ended) {
            if (!IsLineEnd(token)) ++afterEnd;
            return true;
        }
        ended = IsLineEnd(token);
        if (!ended) {
            ++tokens;
            if (const std::string_view why = TokenFault(token); !why.empty()) {
                fault = Unreadable(lineNumber, "clue " + std::to_string(tokens) + " (" + std::string(piece) +
                                                   ") is no clue the notation can give: " + std::string(why));
                return false;
            }
        }
        if (stored < kMaxLineTokens) line[stored++] = token;
        return true;
    });
    if (fault) return *fault;
    if (tokens > kMaxLineTokens)
        notes.push_back(Refusal(msg::kChangedOnSave, lineNumber,
                                std::to_string(tokens) + " clues on the line; only the first " +
                                    std::to_string(kMaxLineTokens) + " are kept"));
    if (afterEnd > 0)
        notes.push_back(Refusal(msg::kChangedOnSave, lineNumber,
                                std::to_string(afterEnd) + (afterEnd == 1 ? " value" : " values") +
                                    " after the line's end value " + (afterEnd == 1 ? "is" : "are") +
                                    " not kept"));
    return {};
}

// The picture section: values of 16 cells each, row-major over the puzzle's width. False in
// `read` when a line is too long (the picture then counts as absent). A section that runs short
// where the file ends was cut there: the writer puts ten values on every line but the last, so a
// short section at the end whose last line is full, or that holds no value at all, is refused.
Result<> ReadPicture(const FileLines& file, std::size_t section, int width, int height, CellGrid& picture,
                     bool& read) {
    const int cells = width * height;
    int cell = 0;
    int values = 0;
    int lastLineValues = 0;
    bool sectionEnded = false; // by a blank line or the next part of the file
    read = true;
    const std::size_t end = std::min(file.commentIndex, section + 1 + static_cast<std::size_t>(height));
    std::size_t i = section + 1;
    for (; i < end && cell < cells; ++i) {
        const std::string_view text = file.lines[i];
        // A short picture ends where the next part of the file starts.
        if (Trim(text, Blanks::SpaceTab).empty() || Trim(text, Blanks::SpaceTab).front() == '[') {
            sectionEnded = true;
            break;
        }
        if (text.size() > kMaxPuzzleLineLength) {
            picture.fill(0);
            read = false;
            return {};
        }
        bool numeric = true;
        lastLineValues = 0;
        ForEachPiece(text, [&](std::string_view piece) {
            std::int64_t v;
            if (!ParseInteger(piece, 0, 0xFFFF, v)) return numeric = false;
            ++values;
            ++lastLineValues;
            for (int bit = 15; bit >= 0 && cell < cells; --bit, ++cell)
                if ((v >> bit) & 1) picture[CellIndex(cell / width, cell % width)] = WorkFilled;
            return true;
        });
        if (!numeric)
            return Unreadable(static_cast<int>(i) + 1, "picture value that is not a number 0..65535");
    }
    const bool atEndOfFile = !sectionEnded && i == file.lines.size();
    if (cell < cells && atEndOfFile && (values == 0 || lastLineValues >= kPictureValuesPerLine))
        return Unreadable(static_cast<int>(section) + 1, "the picture ends with the file after " +
                                                             std::to_string(values) + " of " +
                                                             std::to_string((cells / 8 + 2) / 2) + " values");
    return {};
}

bool HasFilledCell(const CellGrid& picture, int width, int height) {
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c)
            if (picture[CellIndex(r, c)] != 0) return true;
    return false;
}

// Tokens outside 1..120, as the document counts them.
int SymbolTokens(const ClueTable& table, int lines) {
    int symbols = 0;
    for (int i = 0; i < lines; ++i)
        for (int k = 0; k < kMaxLineTokens && !IsLineEnd(table[i][k]); ++k)
            if (table[i][k] < 1 || table[i][k] > MaxBlockLength) ++symbols;
    return symbols;
}

void CluesOfPicture(PuzzleRecord& record) {
    auto doc = std::make_unique<PuzzleDocument>();
    doc->width = record.recordWidth;
    doc->height = record.recordHeight;
    doc->mode = ModeNone;
    doc->PictureGrid = record.SolutionPicture;
    CluesFromPicture(*doc);
    record.SolutionRowClues = doc->RowClues;
    record.SolutionColumnClues = doc->ColumnClues;
}

// Decodes a game line into `grid` (zeroed before) and returns what is wrong with it, empty when
// nothing is. A run past the grid's end is a fault unless `cut` is given: then the run fills the
// grid to its end, later runs write nowhere, and `cut` is set. Every piece must still be a class or
// a run length, before or after the end.
std::string DecodeRuns(std::string_view line, int width, int height, CellGrid& grid, bool* cut) {
    const int cells = width * height;
    int cell = 0;
    std::uint8_t cls = WorkUnknown;
    std::string problem;
    ForEachPiece(line, [&](std::string_view piece) {
        std::int64_t v;
        if (!ParseInteger(piece, std::numeric_limits<std::int64_t>::min() / 10,
                          std::numeric_limits<std::int64_t>::max() / 10, v)) {
            problem = "saved game piece that is not a number: " + std::string(piece.substr(0, 20));
        } else if (v == 0 || v == -1 || v == -2) {
            cls = static_cast<std::uint8_t>(-v);
        } else if (v < 0) {
            problem = "negative run length in the saved game: " + std::string(piece);
        } else if (v > cells - cell && !cut) {
            problem = "saved game runs past the end of the grid";
        } else {
            if (v > cells - cell) *cut = true;
            for (const int end = cell + static_cast<int>(std::min<std::int64_t>(v, cells - cell)); cell < end;
                 ++cell)
                grid[CellIndex(cell / width, cell % width)] = cls;
        }
        return problem.empty();
    });
    return problem;
}

// A damaged saved game must not cost the user the puzzle it belongs to. A game that runs past the
// grid is kept up to the grid's end, where the decoding itself stops; one with a piece that is no
// class and no run length, or with no line at all, says nothing trustworthy and is dropped. Either
// way the record carries a note, and what it keeps decodes whole, so a save writes no damage back.
void ReadSavedGame(const FileLines& file, std::size_t section, int width, int height, PuzzleRecord& rec) {
    const int lineNumber = static_cast<int>(section) + 2;
    if (section + 1 >= file.commentIndex) {
        rec.notes.push_back(Refusal(msg::kSavedGameDropped, lineNumber - 1,
                                    "the saved game line after [GAME TASK] is missing"));
        return;
    }
    const std::string_view text = Trim(file.lines[section + 1], Blanks::SpaceTab);
    if (text.empty()) {
        // The writer puts at least one run on the line; an empty one is what is left of a game.
        rec.notes.push_back(Refusal(msg::kSavedGameDropped, lineNumber, "the saved game line is empty"));
        return;
    }
    auto grid = std::make_unique<CellGrid>();
    bool cut = false;
    if (std::string problem = DecodeRuns(text, width, height, *grid, &cut); !problem.empty()) {
        rec.notes.push_back(Refusal(msg::kSavedGameDropped, lineNumber, std::move(problem)));
        return;
    }
    if (cut) {
        rec.gameText = EncodeGameLine(*grid, width, height);
        rec.notes.push_back(
            Refusal(msg::kSavedGameCut, lineNumber, "the saved game runs past the end of the grid"));
        return;
    }
    rec.gameText = std::string(text);
}

Result<> ParseRecord(std::string_view bytes, const std::string& name, PuzzleRecord& record) {
    FileLines file;
    if (auto r = SplitFile(bytes, file); !r) return r;
    FileKeys keys;
    if (auto r = ReadKeys(file, keys); !r) return r;

    auto fresh = std::make_unique<PuzzleRecord>();
    PuzzleRecord& rec = *fresh;
    rec.name = name;
    rec.recordWidth = static_cast<std::int16_t>(keys.width.value_or(0));
    rec.recordHeight = static_cast<std::int16_t>(keys.height.value_or(0));
    rec.type = static_cast<std::int16_t>(keys.type.value_or(0));
    rec.runKind = static_cast<std::int16_t>(keys.curRun.value_or(0));
    rec.runResult = static_cast<std::int16_t>(keys.resultRun.value_or(0));
    rec.level = static_cast<std::int16_t>(keys.level.value_or(0));
    if (!keys.closedText.empty()) {
        // An unreadable certificate is still the user's: it is written back as it came.
        rec.closed = ReadClosedRecord(keys.closedText).value_or(ClosedRecord{});
        rec.closed->text = keys.closedText;
    }

    const auto digits = file.FindSection(kDigitMono);
    const auto pictureSection = file.FindSection(kPictureMono);
    if (!digits && !pictureSection) return Unreadable(0, "neither clues nor a picture");
    const int width = rec.recordWidth;
    const int height = rec.recordHeight;
    if (!ValidSize(width, height))
        return Unreadable(0, SizeOutside(std::to_string(width) + "x" + std::to_string(height)));

    bool cluesRead = false;
    if (digits) {
        const std::size_t k = *digits;
        const std::size_t last = k + static_cast<std::size_t>(height + width) + 1;
        if (last >= file.commentIndex) return Unreadable(static_cast<int>(k) + 1, "clue section cut short");
        for (int r = 0; r < height; ++r) {
            const std::size_t i = k + 1 + static_cast<std::size_t>(r);
            if (auto res =
                    ReadClueLine(file.lines[i], static_cast<int>(i) + 1, rec.SolutionRowClues[r], rec.notes);
                !res)
                return res;
        }
        for (int c = 0; c < width; ++c) {
            const std::size_t i = k + static_cast<std::size_t>(height) + 2 + static_cast<std::size_t>(c);
            if (auto res = ReadClueLine(file.lines[i], static_cast<int>(i) + 1, rec.SolutionColumnClues[c],
                                        rec.notes);
                !res)
                return res;
        }
        cluesRead = true;
    }

    bool pictureRead = false;
    if (pictureSection) {
        if (auto r = ReadPicture(file, *pictureSection, width, height, rec.SolutionPicture, pictureRead); !r)
            return r;
    }
    if (!cluesRead && !pictureRead) return Unreadable(0, "neither clues nor a readable picture");
    if (pictureRead && !cluesRead) CluesOfPicture(rec);
    // Beside clues, an empty picture solves nothing; taking it for a solution would let the next
    // save drop the clues in its favour.
    rec.hasPicture = pictureRead && (!cluesRead || HasFilledCell(rec.SolutionPicture, width, height));
    // The tables decide whether the puzzle is symbolic, not a count someone may have edited.
    rec.symbolCount = static_cast<std::int16_t>(SymbolTokens(rec.SolutionRowClues, height) +
                                                SymbolTokens(rec.SolutionColumnClues, width));

    if (const auto game = file.FindSection(kGameTask)) ReadSavedGame(file, *game, width, height, rec);

    if (file.commentIndex < file.lines.size()) {
        std::string comment;
        for (std::size_t i = file.commentIndex + 1; i < file.lines.size(); ++i) {
            if (i > file.commentIndex + 1) comment += '\n';
            comment += Cp1251ToUtf8(file.lines[i]);
        }
        if (!comment.empty()) rec.comment = std::move(comment);
    }

    record = std::move(rec);
    return {};
}

} // namespace

Result<> ParseFileSummary(std::string_view bytes, FileSummary& summary) {
    FileLines file;
    if (auto r = SplitFile(bytes, file); !r) return r;
    FileKeys keys;
    if (auto r = ReadKeys(file, keys); !r) return r;
    FillSummary(file, keys, summary);
    return {};
}

Result<> ReadFileSummary(const std::string& path, FileSummary& summary) {
    std::string bytes;
    if (auto r = LoadFile(path, bytes); !r) return r;
    FileSummary fresh;
    if (auto r = ParseFileSummary(bytes, fresh); !r) return r;
    fresh.path = path;
    summary = std::move(fresh);
    return {};
}

Result<> ParsePuzzleText(std::string_view bytes, PuzzleRecord& record) {
    return ParseRecord(bytes, {}, record);
}

Result<> CheckSummary(const FileSummary& summary) {
    if (summary.sizeText.empty()) return Unreadable(0, "not a puzzle file");
    if (!summary.valid) return Unreadable(0, SizeOutside(summary.sizeText));
    return {};
}

Result<> ReadPuzzleFile(const FileSummary& summary, PuzzleRecord& record) {
    if (auto r = CheckSummary(summary); !r) return r;
    std::string bytes;
    if (auto r = LoadFile(summary.path, bytes); !r) return r;
    return ParseRecord(bytes, summary.path, record);
}

Result<> DecodeGameLine(std::string_view line, int width, int height, CellGrid& grid) {
    if (!ValidSize(width, height)) return Unreadable(0, "saved game for a size outside 1..120");
    auto decoded = std::make_unique<CellGrid>();
    if (std::string problem = DecodeRuns(line, width, height, *decoded, nullptr); !problem.empty())
        return Unreadable(0, problem);
    grid = *decoded;
    return {};
}

Result<> DecodeGameLine(std::string_view line, PuzzleDocument& doc) {
    return DecodeGameLine(line, doc.width, doc.height, doc.WorkGrid);
}

} // namespace tg
