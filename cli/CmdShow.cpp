/*
 * Registers the "show" subcommand, which reads one puzzle file and prints its size, type, run
 * data, row and column clues, solution picture, saved game and comment, as indented text or as one
 * JSON object. The callback reads the record once, cuts each clue table to its stored tokens with
 * TableTokens and turns each grid into one string per row with GridRows. The text and JSON paths
 * then format these same values. The picture appears only when the record has one, and the game
 * only when its saved line decodes for the puzzle's width and height.
 */
#include "CliSupport.h"
#include "Commands.h"

#include "model/ClueToken.h"
#include "model/DocumentOps.h"
#include "model/MessageNumbers.h"
#include "model/PuzzleFile.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace tg::cli {
namespace {

// A token as the clue editor shows it; one that does not decode shows its stored value in braces.
std::string TokenText(ClueToken token) {
    const std::string text = FormatToken(token, false);
    return text.empty() ? "{" + std::to_string(token) + "}" : text;
}

// Copies the first `lines` lines of the table, each cut to LineTokenCount tokens, so the slots
// after a line's end are left out. The caller passes the height for row clues and the width for
// column clues.
std::vector<std::vector<ClueToken>> TableTokens(const ClueTable& table, int lines) {
    std::vector<std::vector<ClueToken>> out;
    for (int i = 0; i < lines; ++i)
        out.emplace_back(table[i].begin(), table[i].begin() + LineTokenCount(table[i]));
    return out;
}

std::vector<std::string> GridRows(const CellGrid& grid, int width, int height, const char* symbols) {
    std::vector<std::string> rows;
    for (int r = 0; r < height; ++r) {
        std::string row;
        for (int c = 0; c < width; ++c)
            row += symbols[std::min<int>(grid[CellIndex(r, c)], 2)];
        rows.push_back(row);
    }
    return rows;
}

// The lines of a table as the user types them: "X", "*", "<2", not the stored numbers.
std::vector<std::vector<std::string>> TableTexts(const std::vector<std::vector<ClueToken>>& lines) {
    std::vector<std::vector<std::string>> out;
    for (const auto& line : lines) {
        // A line with no tokens still adds an empty array, so the JSON keeps one entry per line in
        // order.
        out.emplace_back();
        for (ClueToken token : line)
            out.back().push_back(TokenText(token));
    }
    return out;
}

void PrintTable(const char* title, const std::vector<std::vector<ClueToken>>& lines) {
    // The count in parentheses is the number of lines, not of tokens. A line without tokens prints
    // "-" so that every line keeps its own output row.
    std::cout << title << " (" << lines.size() << "):\n";
    for (const auto& line : lines) {
        std::string text;
        for (ClueToken token : line)
            text += (text.empty() ? "" : " ") + TokenText(token);
        std::cout << "  " << (text.empty() ? "-" : text) << "\n";
    }
}

void PrintRows(const char* title, const std::vector<std::string>& rows) {
    std::cout << title << ":\n";
    for (const auto& row : rows)
        std::cout << "  " << row << "\n";
}

} // namespace

void RegisterShowCommand(CLI::App& app) {
    struct Options {
        std::string file;
        bool json = false;
    };
    // The options live in a shared_ptr because CLI11 writes into them during parsing and runs the
    // callback after this function has returned. The lambda's copy of the pointer keeps the object
    // alive.
    auto options = std::make_shared<Options>();
    CLI::App* command = app.add_subcommand(
        "show", "Print a puzzle: clues, picture and saved game (exit 2: unreadable or foreign file)");
    command
        ->add_option("file", options->file,
                     "Puzzle file (.tsz, or xml, non, g, mk, nin, cwd, pbm, json); - reads standard input")
        ->required();
    command->add_flag("--json", options->json, "One JSON object instead of text");
    command->callback([options] {
        const auto record = ReadPuzzleOrFail(options->file);

        const int width = record->recordWidth;
        const int height = record->recordHeight;
        const auto rows = TableTokens(record->SolutionRowClues, height);
        const auto columns = TableTokens(record->SolutionColumnClues, width);
        // Both stay empty unless filled below, and an empty one becomes null in the JSON and is
        // skipped in the text.
        std::optional<std::vector<std::string>> picture, game;
        if (record->hasPicture) picture = GridRows(record->SolutionPicture, width, height, ".##");
        if (record->gameText) {
            // If DecodeGameLine fails, `game` stays empty and the saved game is reported as
            // absent, just as if none had been saved.
            auto board = std::make_unique<CellGrid>();
            if (DecodeGameLine(*record->gameText, width, height, *board))
                game = GridRows(*board, width, height, "?.#");
        }

        if (options->json) {
            // ordered_json keeps the keys in the order written here. A missing comment becomes an
            // empty string, and "closed" only tells whether a closed value exists.
            nlohmann::ordered_json out = {
                {"width", width},
                {"height", height},
                {"type", record->type},
                {"runKind", record->runKind},
                {"runResult", record->runResult},
                {"symbolCount", record->symbolCount},
                {"rows", TableTexts(rows)},
                {"columns", TableTexts(columns)},
                {"picture", picture ? nlohmann::ordered_json(*picture) : nullptr},
                {"game", game ? nlohmann::ordered_json(*game) : nullptr},
                {"comment", record->comment.value_or("")},
                {"closed", record->closed.has_value()},
            };
            // The "warning" key is added only when reading the file left notes.
            if (!record->notes.empty()) out["warning"] = ReadNotesText(*record, options->file);
            // Indents by 2 and keeps non-ASCII text as UTF-8. Invalid UTF-8 is replaced rather
            // than making the dump throw.
            std::cout << out.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
            return;
        }

        std::cout << "size: " << width << " x " << height << "\n"
                  << "type: " << record->type << "\n"
                  << "symbols: " << record->symbolCount << "\n"
                  << "run: kind " << record->runKind << ", result " << record->runResult << "\n"
                  << "closed: " << (record->closed ? "yes" : "no") << "\n";
        PrintTable("rows", rows);
        PrintTable("columns", columns);
        if (picture) PrintRows("picture", *picture);
        if (game) PrintRows("game", *game);
        if (record->comment) {
            std::cout << "comment:\n";
            std::size_t start = 0;
            const std::string& comment = *record->comment;
            // Using `<=` prints every line, including an empty last one. For "a\n", the first pass
            // prints "a" and sets start to 2. The second pass finds no newline, so end is 2 and it
            // prints an empty line. An empty comment prints one empty indented line.
            while (start <= comment.size()) {
                const std::size_t end = std::min(comment.find('\n', start), comment.size());
                std::cout << "  " << comment.substr(start, end - start) << "\n";
                start = end + 1;
            }
        }
    });
}

} // namespace tg::cli
