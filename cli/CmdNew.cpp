/*
 * Builds a puzzle file from typed row and column clues, a solution picture, a saved game board and
 * a comment, all parsed into a fresh PuzzleDocument and then written out. Every parsing helper
 * refuses input by throwing BadInput. The callback catches it in one place, prints its text to
 * standard error and exits with status 2. A picture is turned into clues on a second scratch
 * document. Those clues either fill in the missing clues or, when typed clues hold no symbols,
 * check them. Writing happens after that catch, so its failures keep their own exit status.
 */
#include "CliSupport.h"
#include "Commands.h"

#include "model/ClueText.h"
#include "model/ClueToken.h"
#include "model/DocumentOps.h"
#include "model/MessageNumbers.h"
#include "model/PuzzleFile.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tg::cli {
namespace {

// Input the command cannot use; the text is printed as it stands.
struct BadInput {
    std::string text;
};

// Splits on every '/' and keeps empty pieces, so the result always holds one more entry than there
// are slashes: "" gives one empty line, "1 2//3" gives three with an empty middle, and a trailing
// slash adds an empty last line.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = text.find('/', start);
        lines.push_back(text.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) return lines;
        start = slash + 1;
    }
}

// Parses one typed line into `line`, ending it with `end`; a parse failure becomes BadInput
// carrying ClueTextError's text for `where`, such as "row 3".
void ParseClueLine(const std::string& typed, int length, ClueToken end, const std::string& where,
                   ClueLine& line) {
    if (const Result<int> read = ParseClueText(typed, length, end, line); !read)
        throw BadInput{ClueTextError(read.error(), where)};
}

// The count of '/'-separated pieces must equal `lines` exactly, with no padding or truncation, so
// "3/1 1" for a height of 3 is refused as 2 lines for 3 rows. Only the last line ends with
// EndOfLastLine; the others end with EndOfLine.
void ParseTable(const std::string& typed, int lines, int length, const char* what, ClueTable& table) {
    const auto texts = SplitLines(typed);
    if (static_cast<int>(texts.size()) != lines)
        throw BadInput{std::string("--") + what + "s: " + std::to_string(texts.size()) + " lines for " +
                       std::to_string(lines) + " " + what + "s"};
    // The whole table is cleared first, so lines past `lines` hold no tokens.
    table.fill({});
    for (int i = 0; i < lines; ++i)
        ParseClueLine(texts[i], length, i == lines - 1 ? EndOfLastLine : EndOfLine,
                      std::string(what) + " " + std::to_string(i + 1), table[i]);
}

// Rows of `symbols` (first symbol code 0, and so on), separated by "/".
void ParseGrid(const std::string& typed, int width, int height, const std::string& symbols, const char* what,
               CellGrid& grid) {
    const auto rows = SplitLines(typed);
    if (static_cast<int>(rows.size()) != height)
        throw BadInput{std::string("--") + what + ": " + std::to_string(rows.size()) +
                       " rows for a height of " + std::to_string(height)};
    // Cells outside width x height stay 0. A cell's code is its symbol's position in `symbols`:
    // with ".#" a '.' is 0 and '#' is 1; with "?.#" '?' is 0, '.' is 1 and '#' is 2.
    grid.fill(0);
    for (int r = 0; r < height; ++r) {
        // Rows are compared by byte count, so each row must be exactly `width` single-byte
        // symbols.
        if (static_cast<int>(rows[r].size()) != width)
            throw BadInput{std::string("--") + what + ": row " + std::to_string(r + 1) + " is not " +
                           std::to_string(width) + " cells of \"" + symbols + "\""};
        for (int c = 0; c < width; ++c) {
            const std::size_t code = symbols.find(rows[r][c]);
            if (code == std::string::npos)
                throw BadInput{std::string("--") + what + ": row " + std::to_string(r + 1) + " holds '" +
                               rows[r][c] + "', not one of \"" + symbols + "\""};
            grid[CellIndex(r, c)] = static_cast<std::uint8_t>(code);
        }
    }
}

// True when each of the first `lines` lines has the same token count and the same tokens in order;
// entries past a line's count are not compared.
bool SameLines(const ClueTable& a, const ClueTable& b, int lines) {
    for (int i = 0; i < lines; ++i) {
        const int n = LineTokenCount(a[i]);
        if (n != LineTokenCount(b[i]) || !std::equal(a[i].begin(), a[i].begin() + n, b[i].begin()))
            return false;
    }
    return true;
}

} // namespace

void RegisterNewCommand(CLI::App& app) {
    struct Options {
        int width = 0;
        int height = 0;
        std::optional<std::string> rows, columns, picture, game, comment, type;
        std::string output;
        bool json = false;
    };
    // Held by shared_ptr and captured by the callback, so the fields the options write into live
    // as long as the subcommand.
    auto options = std::make_shared<Options>();
    CLI::App* command = app.add_subcommand(
        "new",
        "Make a puzzle file from typed clues and/or a picture (exit 2: input refused, 1: file not written)");
    command->add_option("--width", options->width, "Columns, 1..120")
        ->required()
        ->check(CLI::Range(1, kMaxWidth));
    command->add_option("--height", options->height, "Rows, 1..120")
        ->required()
        ->check(CLI::Range(1, kMaxHeight));
    command->add_option("--rows", options->rows,
                        "Row clues as typed in the clue editor, rows separated by \"/\"");
    command->add_option("--columns", options->columns, "Column clues, columns separated by \"/\"");
    command->add_option("--picture", options->picture,
                        "The solution: rows of '#' and '.', separated by \"/\"");
    command->add_option("--game", options->game,
                        "A saved game: rows of '?', '.' and '#', separated by \"/\"");
    command->add_option("--comment", options->comment, "Comment (UTF-8; \\n starts a new line)");
    command
        ->add_option("--type", options->type,
                     "table, picture or game (default: game with --game, picture "
                     "with a picture and no clues, else table)")
        ->check(CLI::IsMember({"table", "picture", "game"}));
    AddPuzzleOutput(command, options->output);
    command->add_flag("--json", options->json, "Print what was written as one JSON object");

    command->callback([options] {
        const Options& o = *options;
        auto doc = std::make_unique<PuzzleDocument>();
        CreateDocument(*doc);
        doc->width = static_cast<std::int16_t>(o.width);
        doc->height = static_cast<std::int16_t>(o.height);
        try {
            if (o.rows.has_value() != o.columns.has_value())
                throw BadInput{"--rows and --columns go together"};
            if (!o.rows && !o.picture)
                throw BadInput{"give the clues (--rows and --columns), a --picture, or both"};
            if (o.rows) {
                ParseTable(*o.rows, o.height, o.width, "row", doc->RowClues);
                ParseTable(*o.columns, o.width, o.height, "column", doc->ColumnClues);
            }
            // Default mode: game whenever --game is given, picture for a picture with no typed
            // clues, else table. --type then overrides it, so --picture with --rows defaults to
            // table but can be made a game.
            DocumentMode mode = o.game ? ModeGame : (o.picture && !o.rows ? ModePicture : ModeTable);
            if (o.type) mode = *o.type == "game" ? ModeGame : *o.type == "picture" ? ModePicture : ModeTable;
            if (mode == ModePicture && !o.picture) throw BadInput{"--type picture needs a --picture"};

            if (o.picture) {
                ParseGrid(*o.picture, o.width, o.height, ".#", "picture", doc->PictureGrid);
                // A scratch document holding only the size and the picture, from which
                // CluesFromPicture derives the clues the picture implies; doc's typed clues stay
                // untouched.
                auto drawn = std::make_unique<PuzzleDocument>();
                CreateDocument(*drawn);
                drawn->width = doc->width;
                drawn->height = doc->height;
                drawn->PictureGrid = doc->PictureGrid;
                CluesFromPicture(*drawn);
                // With no typed clues the derived ones are copied in, so the comparison below
                // matches by construction.
                if (!o.rows) {
                    doc->RowClues = drawn->RowClues;
                    doc->ColumnClues = drawn->ColumnClues;
                }
                Recount(*doc);
                // Plain clues can be checked against the picture here; symbolic ones need the solver.
                const bool plain = doc->record.symbolCount == 0;
                if (plain && !(SameLines(doc->RowClues, drawn->RowClues, o.height) &&
                               SameLines(doc->ColumnClues, drawn->ColumnClues, o.width)))
                    throw BadInput{"the picture does not solve the clues"};
                if (mode == ModePicture && !plain)
                    throw BadInput{"a picture-mode puzzle has plain clues only"};
                RecordSolution(*doc);
                doc->record.recordWidth = doc->width;
                doc->record.recordHeight = doc->height;
                // In picture mode the board starts as the picture itself: WorkFilled where the
                // picture is set, 0 elsewhere.
                if (mode == ModePicture)
                    for (int i = 0; i < kGridCells; ++i)
                        doc->WorkGrid[i] = doc->PictureGrid[i] ? WorkFilled : 0;
            }
            // --game is parsed after the picture step, so its board replaces the picture-mode
            // board; Recount then runs once more over the final grids.
            if (o.game) ParseGrid(*o.game, o.width, o.height, "?.#", "game", doc->WorkGrid);
            Recount(*doc);
            doc->mode = mode;
            if (o.comment) {
                std::string comment;
                // Only the two-character sequence backslash-n becomes a newline; any other
                // backslash is kept, so "a\nb" gives two lines and "a\tb" stays as typed.
                for (std::size_t i = 0; i < o.comment->size(); ++i) {
                    if ((*o.comment)[i] == '\\' && i + 1 < o.comment->size() && (*o.comment)[i + 1] == 'n') {
                        comment += '\n';
                        ++i;
                    } else {
                        comment += (*o.comment)[i];
                    }
                }
                // A comment that ends up empty leaves the record's comment as CreateDocument set
                // it.
                if (!comment.empty()) doc->record.comment = comment;
            }
        } catch (const BadInput& bad) {
            std::cerr << bad.text << "\n";
            throw CLI::RuntimeError(2);
        }

        // Writing is outside the try, so its failures do not become exit 2.
        WriteDocumentOrFail(*doc, o.output);
        if (o.json) ReportWrittenJson(o.output, *doc);
    });
}

} // namespace tg::cli
