/*
 * Runs the picture monitor's test from the command line on a puzzle with a known solution picture.
 * The logic runs over that picture, and over each copy with one cell flipped inside a square
 * around a chosen cell. PictureScan is given the picture, TestedSquare picks the square, and Run
 * does the work. base() and result() are read only after Run reports Done. Results come out row by
 * row as text lines or as one JSON object.
 */
#include "CliSupport.h"
#include "Commands.h"

#include "model/DocumentOps.h"
#include "solver/PictureMonitor.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <iostream>
#include <memory>
#include <string>
#include <utility>

namespace tg::cli {

void RegisterPictureMonitorCommand(CLI::App& app) {
    struct Options {
        std::string file;
        std::pair<int, int> cell{0, 0};
        // Kept as text so that "full" can be given; the IsMember check limits it to the listed
        // sizes.
        std::string square = "5";
        bool json = false;
    };
    auto options = std::make_shared<Options>();
    CLI::App* command = app.add_subcommand(
        "picture-monitor",
        "Test single-cell changes of the solution picture around a cell as the picture monitor does "
        "(exit 2: unreadable file or a cell outside the picture, 3: no known solution picture)");
    command->footer(
        "Output: \"base RESULT\" for the picture as it stands, then one line per cell of the square,\n"
        "row by row, \"ROW COLUMN RESULT\" (rows and columns count from 1) for the picture with that\n"
        "one cell flipped. RESULT > 0: solved by logic alone, at that level (at least 1);\n"
        "RESULT < 0: logic leaves -RESULT cells undecided.");
    command
        ->add_option("file", options->file,
                     "Puzzle file (.tsz, or xml, non, g, mk, nin, cwd, pbm, json); - reads standard input")
        ->required();
    command->add_option("--cell", options->cell, "The cell under the pointer, ROW,COLUMN from 1")
        ->required()
        ->delimiter(',');
    command
        ->add_option("--square", options->square,
                     "Size of the tested square around the cell, or full for the whole picture "
                     "(default 5, as before a size is chosen)")
        ->check(CLI::IsMember({"3", "5", "7", "11", "21", "full"}));
    command->add_flag("--json", options->json,
                      "A JSON object {base, cells: [{row, column, result}]} in place of the lines");
    command->callback([options] {
        const auto doc = OpenTableOrFail(options->file);
        if (!doc->solutionKnown())
            Fail(3, options->file + ": the puzzle has no known solution picture (solve it first)");
        // The typed cell counts from 1 and is shifted to count from 0, so --cell 1,1 is the
        // top-left cell.
        const PictureCell cell{options->cell.first - 1, options->cell.second - 1};
        // A cell past the last row or column is refused here, as is any cell for which none()
        // holds.
        if (cell.none() || cell.row >= doc->height || cell.column >= doc->width)
            Fail(2, options->file + ": the cell " + std::to_string(options->cell.first) + "," +
                        std::to_string(options->cell.second) + " lies outside the " +
                        std::to_string(doc->width) + " x " + std::to_string(doc->height) + " picture");
        // stoi only ever sees one of the checked digit strings.
        const int size = options->square == "full" ? kPictureMonitorWholeGrid : std::stoi(options->square);

        PictureScan scan;
        scan.SetPicture(doc->record.SolutionPicture, doc->width, doc->height);
        const PictureSquare square = TestedSquare(doc->width, doc->height, cell, size);
        if (scan.Run(square) != ScanStatus::Done)
            Fail(3, options->file + ": the logic run over the picture could not be made");

        nlohmann::ordered_json cells = nlohmann::ordered_json::array();
        if (!options->json) std::cout << "base " << scan.base() << "\n";
        // The square is walked from its top-left corner, and each cell is printed back counting
        // from 1.
        for (int r = square.top; r < square.top + square.rows; ++r)
            for (int c = square.left; c < square.left + square.columns; ++c) {
                if (options->json)
                    cells.push_back({{"row", r + 1}, {"column", c + 1}, {"result", scan.result(r, c)}});
                else
                    std::cout << r + 1 << " " << c + 1 << " " << scan.result(r, c) << "\n";
            }
        // In JSON mode nothing is printed until every cell is collected, so the output is a single
        // object.
        if (options->json) {
            nlohmann::ordered_json all = {{"base", scan.base()}, {"cells", cells}};
            std::cout << all.dump(2) << "\n";
        }
    });
}

} // namespace tg::cli
