/*
 * Routes puzzle files of every supported format through one set of entry points. A fixed table
 * lists the formats, SniffFormat picks a format from a file's content, and ParsePuzzle and
 * FormatPuzzle dispatch to each format's reader and writer. The readers parse into a fresh record
 * and move it into the caller's record only on success, so a failed read leaves the caller's
 * record as it was. Writes produce the whole text before any file is touched, and
 * FormatPuzzleLossy retries a refused write with the comment, the saved game or both removed.
 */
#include "formats/PuzzleFormats.h"

#include "formats/FormatCodecs.h"
#include "formats/PlainPuzzle.h"

#include "model/AtomicFile.h"
#include "model/DocumentOps.h"
#include "model/MessageNumbers.h"
#include "model/RegularFile.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>

namespace tg {
namespace {

using namespace formats;

// FormatInfo indexes this array by the enum's value, so the entries must stay in the order of
// PuzzleFormat; each name is also what FormatNamed and FormatOfPath compare against.
constexpr std::array kFormats{
    PuzzleFormatInfo{PuzzleFormat::Tsz, "tsz", "Teselgrid puzzle", true},
    PuzzleFormatInfo{PuzzleFormat::Xml, "xml", "webpbn XML", true},
    PuzzleFormatInfo{PuzzleFormat::Non, "non", "Simpson .non", true},
    PuzzleFormatInfo{PuzzleFormat::G, "g", "Olšák .g", true},
    PuzzleFormatInfo{PuzzleFormat::Mk, "mk", ".mk clues", true},
    PuzzleFormatInfo{PuzzleFormat::Nin, "nin", ".nin clues", true},
    PuzzleFormatInfo{PuzzleFormat::Cwd, "cwd", ".cwd clues", true},
    PuzzleFormatInfo{PuzzleFormat::Pbm, "pbm", "netpbm bitmap", true},
    PuzzleFormatInfo{PuzzleFormat::Json, "json", "JSON clues", true},
};

// Lowers only ASCII A to Z and leaves every other byte unchanged, so the result does not depend on
// the locale.
std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return out;
}

// Accepts the line only if ParseClueLine does, then counts runs of digits in the raw text rather
// than the parsed clues, because a zero is dropped as no clue: "0 5" parses to one clue but counts
// 2.
bool IsNumberLine(std::string_view line, int& count) {
    std::vector<ClueToken> numbers;
    if (!ParseClueLine(line, 0, numbers)) return false;
    count = 0;
    for (std::size_t i = 0; i < line.size(); ++i)
        if (line[i] >= '0' && line[i] <= '9' && (i == 0 || line[i - 1] < '0' || line[i - 1] > '9')) ++count;
    return true;
}

// The words that open a line of a .non file.
bool IsNonKeyword(std::string_view line) {
    line = TrimBlanks(line);
    // The first word ends at a blank or tab; a line with neither is compared whole, so "Width 20"
    // and "rows" both count as keywords.
    const std::string word = Lower(line.substr(0, line.find_first_of(" \t")));
    for (const char* keyword : {"width", "height", "rows", "columns", "title", "by", "catalogue", "copyright",
                                "license", "goal", "saved"})
        if (word == keyword) return true;
    return false;
}

// Whether the bytes are UTF-16 text (with or without a byte order mark) that opens with "<": the
// XML reader takes that encoding, the other formats are 8-bit text.
bool IsUtf16Xml(std::string_view bytes) {
    // With no byte order mark, a NUL second byte means little-endian; otherwise little-endian is
    // assumed and the nonzero high byte fails the check below, so 8-bit "<?xml" gives false here.
    bool little = true;
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        little = bytes[0] == '\xFF';
        bytes.remove_prefix(2);
    } else if (bytes.size() >= 2) {
        little = bytes[1] == '\0';
    }
    // Walks 16-bit units and skips whitespace; the first other unit decides and must be "<" with a
    // zero high byte, as in "<\0?\0".
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const char low = little ? bytes[i] : bytes[i + 1];
        const char high = little ? bytes[i + 1] : bytes[i];
        if (high != '\0') return false;
        if (low == ' ' || low == '\t' || low == '\r' || low == '\n') continue;
        return low == '<';
    }
    return false;
}

InputError NotAPuzzle(std::string reason) {
    return Refusal(msg::kUnreadableFile, 0, "not a puzzle file: " + std::move(reason));
}

} // namespace

std::span<const PuzzleFormatInfo> PuzzleFormats() {
    return kFormats;
}

const PuzzleFormatInfo& FormatInfo(PuzzleFormat format) {
    return kFormats[static_cast<std::size_t>(format)];
}

std::optional<PuzzleFormat> FormatNamed(std::string_view name) {
    const std::string lower = Lower(name);
    for (const PuzzleFormatInfo& info : kFormats)
        if (info.name == lower) return info.format;
    return std::nullopt;
}

std::optional<PuzzleFormat> FormatOfPath(const std::string& path) {
    const std::string extension = std::filesystem::path(path).extension().string();
    if (extension.size() < 2) return std::nullopt;
    return FormatNamed(std::string_view(extension).substr(1));
}

// A UTF-8 byte order mark is dropped before every test, so it cannot hide the netpbm magic or the
// opening line.
Result<PuzzleFormat> SniffFormat(std::string_view bytes, const std::string& path) {
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    if (bytes.empty()) return NotAPuzzle("the file is empty");
    if (bytes.starts_with("P1") || bytes.starts_with("P4")) return PuzzleFormat::Pbm;
    // This comes before the NUL test because UTF-16 text is full of zero bytes and would otherwise
    // be refused as binary data.
    if (IsUtf16Xml(bytes)) return PuzzleFormat::Xml;
    if (std::find(bytes.begin(), bytes.end(), '\0') != bytes.end()) return NotAPuzzle("binary data");
    const std::vector<std::string_view> lines = SplitLines(bytes);
    std::size_t first = 0;
    while (first < lines.size() && IsBlank(lines[first]))
        ++first;
    if (first == lines.size()) return NotAPuzzle("only blank lines");
    const std::string_view opening = TrimBlanks(lines[first]);
    if (Lower(opening) == Lower(kPuzzleMagicLine)) return PuzzleFormat::Tsz;
    if (opening.starts_with('<')) return PuzzleFormat::Xml;
    if (opening.starts_with('{')) return PuzzleFormat::Json;

    // These flags look at every line, not just the opening one: any line starting with ":" makes
    // the file .g, else any .non keyword line makes it .non, so .g wins when both appear. Only a
    // line that is exactly "#" sets `hash`.
    bool hash = false, section = false, keyword = false;
    for (const std::string_view line : lines) {
        section = section || line.starts_with(':');
        hash = hash || TrimBlanks(line) == "#";
        keyword = keyword || IsNonKeyword(line);
    }
    if (section) return PuzzleFormat::G;
    if (keyword) return PuzzleFormat::Non;
    // Lines opening with "#" other than the bare "#" are skipped to reach the size line. Its count
    // of numbers then decides: any "#" line means .mk, one number means .cwd, and two mean .nin
    // unless the path says .mk.
    std::size_t sizeLine = first;
    while (sizeLine < lines.size() && TrimBlanks(lines[sizeLine]).starts_with('#') &&
           TrimBlanks(lines[sizeLine]) != "#")
        ++sizeLine;
    int numbers = 0;
    if (sizeLine < lines.size() && IsNumberLine(lines[sizeLine], numbers)) {
        if (hash) return PuzzleFormat::Mk;
        if (numbers == 1) return PuzzleFormat::Cwd;
        if (numbers == 2) {
            // Both begin with two numbers; only an .mk file has the "#" line, so the name decides
            // for a damaged one.
            const std::optional<PuzzleFormat> named = FormatOfPath(path);
            return named == PuzzleFormat::Mk ? PuzzleFormat::Mk : PuzzleFormat::Nin;
        }
    }
    return NotAPuzzle(
        "neither a puzzle of this program nor one of the formats XML, .non, .g, .mk, .nin, .cwd, "
        ".pbm or JSON");
}

Result<> ParsePuzzle(PuzzleFormat format, std::string_view bytes, PuzzleRecord& record) {
    switch (format) {
    case PuzzleFormat::Tsz:
        return ParsePuzzleText(bytes, record);
    case PuzzleFormat::Xml:
        return ParseXml(bytes, record);
    case PuzzleFormat::Non:
        return ParseNon(bytes, record);
    case PuzzleFormat::G:
        return ParseG(bytes, record);
    case PuzzleFormat::Mk:
        return ParseMk(bytes, record);
    case PuzzleFormat::Nin:
        return ParseNin(bytes, record);
    case PuzzleFormat::Cwd:
        return ParseCwd(bytes, record);
    case PuzzleFormat::Pbm:
        return ParsePbm(bytes, record);
    case PuzzleFormat::Json:
        return ParseJson(bytes, record);
    }
    return NotAPuzzle("unknown format");
}

Result<> FormatPuzzle(PuzzleFormat format, const PuzzleRecord& record, std::string& text) {
    switch (format) {
    case PuzzleFormat::Tsz:
        return FormatPuzzleText(record, text);
    case PuzzleFormat::Xml:
        return FormatXml(record, text);
    case PuzzleFormat::Non:
        return FormatNon(record, text);
    case PuzzleFormat::G:
        return FormatG(record, text);
    case PuzzleFormat::Mk:
        return FormatMk(record, text);
    case PuzzleFormat::Nin:
        return FormatNin(record, text);
    case PuzzleFormat::Pbm:
        return FormatPbm(record, text);
    case PuzzleFormat::Json:
        return FormatJson(record, text);
    case PuzzleFormat::Cwd:
        return FormatCwd(record, text);
    }
    return Refusal(msg::kFormatCannotHold, 0, "unknown format");
}

Result<> FormatPuzzleLossy(PuzzleFormat format, const PuzzleRecord& record, std::string& text,
                           std::vector<DroppedPart>& dropped) {
    // Cleared first so that `dropped` is empty on every return except a lighter try that succeeds.
    dropped.clear();
    const Result<> whole = FormatPuzzle(format, record, text);
    // Only the cannot-hold refusal is worth retrying; success and every other error return at
    // once.
    if (whole || whole.error().message != msg::kFormatCannotHold) return whole;
    const bool hasComment = record.comment && !record.comment->empty();
    const bool hasGame = record.type == ModeGame && record.gameText;
    // The fewest parts first: a format that holds the comment keeps it when the game alone is in
    // the way.
    const std::vector<std::vector<DroppedPart>> tries = {
        {DroppedPart::Comment}, {DroppedPart::SavedGame}, {DroppedPart::Comment, DroppedPart::SavedGame}};
    Result<> last = whole;
    // Each try copies the whole record and removes its parts. A try is skipped when a part it
    // removes is absent, since it would only repeat an earlier failure: a record with a comment
    // and no game tries only the first set. When nothing fits, the last failure is returned, and
    // that is the original refusal if every try was skipped.
    for (const std::vector<DroppedPart>& parts : tries) {
        auto lighter = std::make_unique<PuzzleRecord>(record);
        bool changed = true;
        for (const DroppedPart part : parts) {
            if (part == DroppedPart::Comment) {
                changed = changed && hasComment;
                lighter->comment.reset();
            } else {
                changed = changed && hasGame;
                lighter->gameText.reset();
                // Dropping the game also sets the type to table mode, so the record does not claim
                // game mode without game text.
                lighter->type = ModeTable;
            }
        }
        if (!changed) continue;
        last = FormatPuzzle(format, *lighter, text);
        if (last) {
            dropped = parts;
            return {};
        }
    }
    return last;
}

Result<> ReadAnyPuzzle(const std::string& path, PuzzleRecord& record, PuzzleFormat* format, int index) {
    const FileBytes file = ReadRegularFile(path, kMaxPuzzleFileBytes);
    if (!file) return Refusal(msg::kUnreadableFile, 0, file.why);
    return ReadPuzzleBytes(file.bytes, path, record, format, index);
}

Result<> ReadPuzzleBytes(std::string_view bytes, const std::string& name, PuzzleRecord& record,
                         PuzzleFormat* format, int index) {
    const Result<PuzzleFormat> sniffed = SniffFormat(bytes, name);
    if (!sniffed) return sniffed.error();
    // Only webpbn XML holds several puzzles, so an index above 1 on any other format is refused
    // before parsing.
    if (index > 1 && sniffed.value() != PuzzleFormat::Xml)
        return Refusal(msg::kUnreadableFile, 0,
                       "no puzzle " + std::to_string(index) + ": the file holds one");
    // XML is given the index; the other formats are parsed without one.
    auto read = std::make_unique<PuzzleRecord>();
    if (auto parsed = sniffed.value() == PuzzleFormat::Xml ? ParseXml(bytes, *read, index)
                                                           : ParsePuzzle(sniffed.value(), bytes, *read);
        !parsed)
        return parsed;
    read->name = name;
    record = std::move(*read);
    if (format) *format = sniffed.value();
    return {};
}

Result<> ReadAnySummary(const std::string& path, FileSummary& summary) {
    const FileBytes file = ReadRegularFile(path, kMaxPuzzleFileBytes);
    if (!file) return Refusal(msg::kUnreadableFile, 0, file.why);
    return ReadSummaryBytes(file.bytes, path, summary);
}

Result<> ReadSummaryBytes(std::string_view bytes, const std::string& path, FileSummary& summary) {
    const Result<PuzzleFormat> sniffed = SniffFormat(bytes, path);
    if (!sniffed) return sniffed.error();
    FileSummary read;
    // The program's own files go to ParseFileSummary; every other format is parsed whole and the
    // summary is filled from the record, with kind 2 when it has symbols and 1 otherwise.
    if (sniffed.value() == PuzzleFormat::Tsz) {
        if (auto parsed = ParseFileSummary(bytes, read); !parsed) return parsed;
    } else {
        auto record = std::make_unique<PuzzleRecord>();
        if (auto parsed = ParsePuzzle(sniffed.value(), bytes, *record); !parsed) return parsed;
        read.width = record->recordWidth;
        read.height = record->recordHeight;
        read.hasPicture = record->hasPicture;
        read.type = record->type;
        read.symbolCount = record->symbolCount;
        read.kind = record->symbolCount ? 2 : 1;
        // The newlines are dropped with nothing in their place, so "ab\ncd" previews as "abcd".
        if (record->comment)
            std::remove_copy(record->comment->begin(), record->comment->end(),
                             std::back_inserter(read.commentPreview), '\n');
        read.sizeText = std::to_string(read.width) + "x" + std::to_string(read.height);
        read.valid = true;
    }
    read.path = path;
    summary = std::move(read);
    return {};
}

Result<> WriteAnyPuzzle(const PuzzleRecord& record, const std::string& path, PuzzleFormat format,
                        SaveConsent consent) {
    // Other formats are formatted fully in memory before SaveFile runs, so a refusal writes
    // nothing.
    if (format == PuzzleFormat::Tsz) return WritePuzzleFile(record, path, consent);
    std::string text;
    if (auto formatted = FormatPuzzle(format, record, text); !formatted) return formatted;
    const SaveOutcome saved = SaveFile(path, text, consent);
    if (saved) return {};
    // A read-only file or one that cannot be replaced by a rename maps to its own message; any
    // other save failure carries message 0 and only its reason.
    const int question = saved.problem == SaveProblem::ReadOnly   ? msg::kWriteReadOnlyFile
                         : saved.problem == SaveProblem::NoRename ? msg::kWriteInPlace
                                                                  : 0;
    return Refusal(question, 0, saved.why);
}

Result<> ReadPuzzleTable(const std::string& path, PuzzleDocument& doc) {
    auto record = std::make_unique<PuzzleRecord>();
    if (auto read = ReadAnyPuzzle(path, *record); !read) return read;
    CreateDocument(doc);
    LoadRecord(doc, *record);
    // The mode is set after LoadRecord, so the document is in table mode whatever the record's
    // type.
    doc.mode = ModeTable;
    return {};
}

// Both tests must agree with the format read. For example "a.txt" read as the program's own format
// saves in place, because the extension names no format, while "a.nin" read as .mk does not.
bool SavesInPlace(const std::string& path, PuzzleFormat read) {
    return SaveFormatOf(path) == read && FormatOfPath(path).value_or(PuzzleFormat::Tsz) == read;
}

PuzzleFormat SaveFormatOf(const std::string& path) {
    const std::optional<PuzzleFormat> named = FormatOfPath(path);
    // An extension naming no format, or one the program cannot write, falls back to the program's
    // own format.
    return named && FormatInfo(*named).writable ? *named : PuzzleFormat::Tsz;
}

Result<> WriteDocumentAs(PuzzleDocument& doc, const std::string& path, SaveConsent consent) {
    const PuzzleFormat format = SaveFormatOf(path);
    if (format == PuzzleFormat::Tsz) return WriteDocument(doc, path, consent);
    auto record = std::make_unique<PuzzleRecord>();
    MakeFileRecord(doc, *record);
    if (auto written = WriteAnyPuzzle(*record, path, format, consent); !written) return written;
    // The record's size is set to the window's size only after the foreign write succeeds.
    doc.record.recordWidth = doc.width;
    doc.record.recordHeight = doc.height;
    return {};
}

} // namespace tg
