/*
 * Solves a single clue against a row of cells and prints the solved cells or "contradiction". The
 * cells are checked first, because their count sets the line length that ParseClueText uses. A
 * clue that parses but is too long for the cells is kept, and SolveSingleLine then finds it
 * unsolvable.
 */
#include "CliSupport.h"
#include "Commands.h"

#include "model/MessageNumbers.h"
#include "solver/SingleLine.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>
#include <string>

namespace tg::cli {

void RegisterLineCommand(CLI::App& app) {
    struct Options {
        std::string clue;
        std::string cells;
    };
    auto options = std::make_shared<Options>();
    CLI::App* command = app.add_subcommand(
        "line",
        "Solve one line alone and print it, or \"contradiction\" (exit 2: a clue that does not parse)");
    command->add_option("--clue", options->clue, "The clue as typed in the clue editor, e.g. \"3 X <2\"")
        ->required();
    command->add_option("--cells", options->cells, "One character per cell: ? unknown, . empty, # filled")
        ->required();
    command->callback([options] {
        const std::string& cells = options->cells;
        // Accepted input is 1 to kMaxWidth characters drawn only from '?', '.' and '#'. An empty
        // string, a longer one or any other character exits with 2 before the clue is parsed.
        if (cells.empty() || cells.size() > static_cast<std::size_t>(kMaxWidth) ||
            cells.find_first_not_of("?.#") != std::string::npos)
            Fail(2, "--cells: 1 to " + std::to_string(kMaxWidth) + " characters of ?, . and #");
        ClueLine clue;
        // A clue too long for the cells is still solved: the answer is "contradiction".
        const Result<int> parsed =
            ParseClueText(options->clue, static_cast<int>(cells.size()), EndOfLastLine, clue);
        // Any parse error other than kLineTooLong exits with 2. A too-long clue still goes on to
        // the solver with whatever ParseClueText put into clue.
        if (!parsed && parsed.error().message != msg::kLineTooLong)
            Fail(2, ClueTextError(parsed.error(), "--clue"));
        const auto solved = SolveSingleLine(clue, cells);
        // The solved line is printed in the same ?, . and # alphabet as the input.
        std::cout << (solved ? *solved : "contradiction") << "\n";
    });
}

} // namespace tg::cli
