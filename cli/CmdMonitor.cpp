/*
 * Runs the table monitor over every clue token of a puzzle and prints one result per token. Rows
 * are checked before columns, and each line's tokens in order, all through one MonitorCheck
 * object. Output is either plain lines or a JSON array that is collected during the loop and
 * printed at the end. Puzzles that MonitorRefusal rejects exit with 3 before any check runs.
 */
#include "CliSupport.h"
#include "Commands.h"

#include "model/DocumentOps.h"
#include "solver/TableMonitor.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <iostream>
#include <memory>
#include <string>

namespace tg::cli {

void RegisterMonitorCommand(CLI::App& app) {
    struct Options {
        std::string file;
        bool json = false;
    };
    auto options = std::make_shared<Options>();
    CLI::App* command = app.add_subcommand(
        "monitor", "Check every clue token as the table monitor does (exit 2: unreadable file, 3: the puzzle "
                   "has symbols other than X)");
    command->footer(
        "Output: one line per token, rows first, \"row|column LINE INDEX TOKEN FLAG [LENGTH]\".\n"
        "LINE counts rows and columns from 1; INDEX counts the tokens of the clue from its start, from 1.\n"
        "FLAG 1: the replacement (a number by X, an X by LENGTH, the run it stands for) keeps the\n"
        "puzzle solvable by logic; 2: it does not; 3: the clues contradict each other.");
    command
        ->add_option("file", options->file,
                     "Puzzle file (.tsz, or xml, non, g, mk, nin, cwd, pbm, json); - reads standard input")
        ->required();
    command->add_flag("--json", options->json,
                      "A JSON array of objects with keys area, line, index, token, flag and length");
    command->callback([options] {
        auto doc = OpenTableOrFail(options->file);
        // MonitorRefusal returns null for a puzzle the monitor can check, and otherwise the reason
        // that is printed.
        if (const char* refusal = MonitorRefusal(*doc)) Fail(3, options->file + ": " + refusal);

        MonitorCheck check;
        nlohmann::ordered_json all = nlohmann::ordered_json::array();
        for (const int area : {HitRowClues, HitColumnClues}) {
            // HitRowClues selects the row table with height lines, and the other area selects the
            // column table with width lines.
            const ClueTable& table = area == HitRowClues ? doc->RowClues : doc->ColumnClues;
            const int lines = area == HitRowClues ? doc->height : doc->width;
            const char* name = area == HitRowClues ? "row" : "column";
            for (int line = 0; line < lines; ++line) {
                // Only the tokens LineTokenCount counts are checked. A line with no tokens
                // produces no output.
                const int count = LineTokenCount(table[line]);
                for (int index = 0; index < count; ++index) {
                    // Run takes area, line and token index from 0. The output shows line and index
                    // from 1, so the first token of the third row is printed as "row 3 1".
                    const MonitorResult result = check.Run(*doc, area, line, index);
                    const std::string token = FormatToken(table[line][index]);
                    const int flag = static_cast<int>(result.flag);
                    if (options->json) {
                        all.push_back({{"area", name},
                                       {"line", line + 1},
                                       {"index", index + 1},
                                       {"token", token},
                                       {"flag", flag},
                                       {"length", result.length}});
                        continue;
                    }
                    std::cout << name << " " << line + 1 << " " << index + 1 << " " << token << " " << flag;
                    // The text form prints a length only when it is positive, while the JSON form
                    // always carries it.
                    if (result.length > 0) std::cout << " " << result.length;
                    std::cout << "\n";
                }
            }
        }
        if (options->json) std::cout << all.dump(2) << "\n";
    });
}

} // namespace tg::cli
