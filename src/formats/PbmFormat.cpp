/*
 * Reads both netpbm bitmap forms, plain P1 and packed P4, into a picture-only PlainPuzzle, and
 * writes P1. HeaderReader walks the header after the two magic bytes, gathering "#" lines as
 * comment text. In P1 the same reader keeps skipping blanks and comments between cells. Reading
 * ends in ToRecord, which derives the clues from the picture; writing starts with FromRecord
 * against kPbm.
 */
#include "formats/FormatCodecs.h"
#include "formats/PlainPuzzle.h"

namespace tg::formats {
namespace {

// No property fields, so every comment line stays free text; pictureOnly makes FromRecord refuse a
// record without a picture.
const FormatHolds kPbm{.name = ".pbm", .picture = true, .pictureOnly = true, .comment = true, .fields = {}};
// A plain bitmap's lines should stay within 70 characters: 35 cells and their blanks.
constexpr int kCellsPerLine = 35;

// Walks a netpbm header: blanks and "#" comments (to the line's end, gathered as the comment)
// between the numbers.
struct HeaderReader {
    std::string_view bytes;
    // Starts past the magic number ParsePbm has already checked.
    std::size_t at = 2;
    CommentParts& comment;

    // Counts line ends from the start each time; only error messages call it.
    int Line() const {
        int line = 1;
        for (std::size_t k = 0; k < at && k < bytes.size(); ++k)
            line += bytes[k] == '\n';
        return line;
    }

    void SkipBlanks() {
        while (at < bytes.size()) {
            const char c = bytes[at];
            if (c == '#') {
                // A comment with no line end runs to the end of the data; the line end itself is
                // left to the blank branch.
                const std::size_t end = std::min(bytes.find_first_of("\r\n", at), bytes.size());
                std::string_view text = bytes.substr(at + 1, end - at - 1);
                // Drops the one space FormatPbm writes after "#".
                if (text.starts_with(' ')) text.remove_prefix(1);
                comment.text.emplace_back(text);
                at = end;
            } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') {
                ++at;
            } else {
                return;
            }
        }
    }

    Result<> Number(const char* what, int& value) {
        SkipBlanks();
        if (at < bytes.size() && bytes[at] == '-') return Unreadable(Line(), std::string("negative ") + what);
        const std::size_t start = at;
        while (at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9')
            ++at;
        // No digits means something else stands where the number belongs; more than nine digits
        // fail ParseCount and are reported as too large.
        if (start == at) return Unreadable(Line(), std::string("no ") + what);
        if (!ParseCount(bytes.substr(start, at - start), value))
            return Unreadable(Line(), std::string("the ") + what + " is too large");
        return {};
    }
};

} // namespace

Result<> ParsePbm(std::string_view bytes, PuzzleRecord& record) {
    const bool plain = bytes.starts_with("P1");
    if (!plain && !bytes.starts_with("P4")) return Unreadable(1, "not a P1 or P4 bitmap");
    PlainPuzzle puzzle;
    HeaderReader header{bytes, 2, puzzle.comment};
    if (auto read = header.Number("width", puzzle.width); !read) return read;
    if (auto read = header.Number("height", puzzle.height); !read) return read;
    // Out-of-range sizes go to ToRecord, whose range checks word the error, before the cell count
    // can grow huge.
    if (puzzle.width < 1 || puzzle.height < 1 || puzzle.width > kMaxWidth || puzzle.height > kMaxHeight)
        return ToRecord(puzzle, record);
    const std::size_t cells =
        static_cast<std::size_t>(puzzle.width) * static_cast<std::size_t>(puzzle.height);
    puzzle.picture.reserve(cells);
    if (plain) {
        // Cells need no blanks between them; comments may stand among them too.
        while (puzzle.picture.size() < cells) {
            header.SkipBlanks();
            if (header.at >= bytes.size())
                return Unreadable(header.Line(), "the bitmap ends after " +
                                                     std::to_string(puzzle.picture.size()) + " of " +
                                                     std::to_string(cells) + " cells");
            const char c = bytes[header.at++];
            if (c != '0' && c != '1') return Unreadable(header.Line(), "a cell that is neither 0 nor 1");
            puzzle.picture.push_back(c == '1' ? 1 : 0);
        }
    } else {
        // One blank ends the header; then each row is packed into whole bytes, first cell highest.
        if (header.at >= bytes.size()) return Unreadable(header.Line(), "the bitmap ends before its cells");
        // Skips the single blank after the height; the packed rows follow it directly.
        ++header.at;
        // Rows are padded to whole bytes: width 10 takes 2 bytes, and cell 9 sits in the second
        // byte at bit 7 - 1 = 6.
        const std::size_t rowBytes = (static_cast<std::size_t>(puzzle.width) + 7) / 8;
        // Checked up front so unpacking never reads past the data; bytes after the last row are
        // ignored.
        if (bytes.size() - header.at < rowBytes * static_cast<std::size_t>(puzzle.height))
            return Unreadable(
                0, "the bitmap ends after " + std::to_string(bytes.size() - header.at) + " of " +
                       std::to_string(rowBytes * static_cast<std::size_t>(puzzle.height)) + " bytes");
        for (int r = 0; r < puzzle.height; ++r)
            for (int c = 0; c < puzzle.width; ++c) {
                const auto byte =
                    static_cast<unsigned char>(bytes[header.at + static_cast<std::size_t>(r) * rowBytes +
                                                     static_cast<std::size_t>(c / 8)]);
                puzzle.picture.push_back((byte >> (7 - c % 8)) & 1);
            }
    }
    return ToRecord(puzzle, record);
}

Result<> FormatPbm(const PuzzleRecord& record, std::string& text) {
    PlainPuzzle puzzle;
    if (auto fits = FromRecord(record, kPbm, puzzle); !fits) return fits;
    std::string out = "P1\n";
    for (const std::string& line : puzzle.comment.text)
        out += line.empty() ? "#\n" : "# " + line + "\n";
    out += std::to_string(puzzle.width) + " " + std::to_string(puzzle.height) + "\n";
    for (int r = 0; r < puzzle.height; ++r)
        for (int c = 0; c < puzzle.width; ++c) {
            // kPbm is picture-only, so FromRecord has refused any record without a full picture.
            out += puzzle.picture[static_cast<std::size_t>(r * puzzle.width + c)] ? '1' : '0';
            // A wider row wraps: width 40 gives 35 cells, a line end, then 5 more.
            out += c + 1 == puzzle.width || (c + 1) % kCellsPerLine == 0 ? '\n' : ' ';
        }
    text = std::move(out);
    return {};
}

} // namespace tg::formats
