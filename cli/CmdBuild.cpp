/*
 * Adds the build subcommand, which reads a puzzle that has a picture, loads it into a fresh
 * document set up as a drawing, and hands the picture grid to BuildEngine to make it solvable by
 * logic. A seed chosen once feeds BuildRandom. A shared stop flag lets Ctrl+C or the --max-seconds
 * deadline end the run early. The outcome is always reported, as text or JSON. The document is
 * updated and written only when the build ended Built or AlreadyLogical; otherwise the command
 * exits with status 1.
 */
#include "CliSupport.h"
#include "Commands.h"

#include "model/DocumentOps.h"
#include "model/PuzzleFile.h"
#include "solver/Build.h"
#include "solver/BuildRandom.h"
#include "solver/Deadline.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdint>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tg::cli {

// Option values live in a shared Options object because CLI11 writes into its fields while
// parsing, after this function has returned; the callback's copy of the shared pointer keeps that
// object alive.
void RegisterBuildCommand(CLI::App& app) {
    struct Options {
        std::string file;
        std::string output;
        std::optional<std::uint64_t> seed;
        int level = kBuildCommandMode;
        bool json = false;
        // Left at 0 unless --max-seconds is given, and passed to the Deadline as it is.
        double maxSeconds = 0;
    };
    auto options = std::make_shared<Options>();
    CLI::App* command = app.add_subcommand(
        "build",
        "Make the picture of a puzzle solvable by logic, changing it as little as possible, and write "
        "the result (exit 1: stopped or not written, 2: unreadable file, 3: the puzzle has no picture)");
    command->footer(
        "Cells are added until logic solves the puzzle, then as many as possible are taken away again;\n"
        "the cells of the picture are never removed. An empty or nearly empty picture is first filled\n"
        "with random shapes. The same --seed repeats a build exactly.\n"
        "Output: the seed, the status, \"result: N\" (2 built, 4 the picture was logical already, 0\n"
        "stopped, 3 no cell can be added), the counts of solving attempts, cells added and cells\n"
        "removed, and the picture ('#' filled, '.' empty).");
    command->add_option("file", options->file, "Puzzle file (.tsz, or another format read) with a picture")
        ->required();
    AddPuzzleOutput(command, options->output);
    command->add_option("--seed", options->seed, "Seed of the random choices (default: from the clock)");
    command
        ->add_option("--level", options->level,
                     "1..3 as a new game of that level builds (1 keeps long straight runs of random shapes); "
                     "default 2, the build command")
        ->check(CLI::Range(1, 3));
    command->add_flag("--json", options->json,
                      "One JSON object with keys seed, status, result, added, removed, attempts and picture");
    AddMaxSeconds(command, options->maxSeconds, "Stop the build after this many seconds, like Ctrl+C");

    command->callback([options] {
        const Options& o = *options;
        const auto record = ReadPuzzleOrFail(o.file);
        // The build is refused only when the record both lacks a picture and is not a picture-mode
        // record; either one is enough to go on.
        if (!record->hasPicture && record->type != ModePicture)
            Fail(3, o.file + ": the puzzle has no picture to build from (solve it first)");

        auto doc = std::make_unique<PuzzleDocument>();
        CreateDocument(*doc);
        LoadRecord(*doc, *record);
        // The picture as the picture editor holds it, so that the result is saved as a drawing.
        doc->mode = ModePicture;
        // Copies the record's solution picture into both grids, one cell per index, as WorkFilled
        // or 0; SolutionPicture is read at every index of PictureGrid, so it must be at least that
        // long.
        for (std::size_t i = 0; i < doc->PictureGrid.size(); ++i)
            doc->WorkGrid[i] = doc->PictureGrid[i] = record->SolutionPicture[i] ? WorkFilled : 0;
        // The clues are derived only after the grids hold the picture, and Recount then runs over
        // the updated document.
        CluesFromPicture(*doc);
        Recount(*doc);

        // The seed is fixed here and printed in the output, so passing it back with --seed gives
        // the same random choices.
        const std::uint64_t seed = o.seed.value_or(BuildRandom::ClockSeed());
        BuildRandom random(seed);
        BuildEngine engine;
        std::atomic<bool> stop{false};
        BuildOutcome outcome;
        {
            // Both guards share `stop` with the engine; the braces end their lifetimes right after
            // Run returns, before anything is reported or written.
            StopOnInterrupt interrupt(stop);
            Deadline deadline(stop, o.maxSeconds);
            outcome = engine.Run(doc->PictureGrid, doc->width, doc->height, o.level, random, &stop);
        }
        // The command line keeps what the build made: the added cells become ordinary cells.
        const bool done =
            outcome.result == BuildResult::Built || outcome.result == BuildResult::AlreadyLogical;
        // Only these two results change the document; any other result leaves it as it was loaded,
        // and nothing is written.
        if (done) {
            ApplyBuildResult(*doc, outcome);
            SettleBuild(*doc, true);
        }

        std::vector<std::string> picture;
        for (int r = 0; r < doc->height; ++r) {
            std::string row;
            for (int c = 0; c < doc->width; ++c)
                row += outcome.picture[static_cast<std::size_t>(CellIndex(r, c))] ? '#' : '.';
            picture.push_back(row);
        }
        const std::string status = BuildEndText(Messages(), outcome.result);
        // The enum's number, as the footer lists it: for example Built prints result: 2 and
        // AlreadyLogical prints result: 4.
        const int result = static_cast<int>(outcome.result);
        if (o.json) {
            const nlohmann::ordered_json out = {{"seed", seed},
                                                {"status", status},
                                                {"result", result},
                                                {"added", outcome.counters.added},
                                                {"removed", outcome.counters.removed},
                                                {"attempts", outcome.totalAttempts},
                                                {"picture", picture}};
            // The replace handler lets invalid UTF-8 in the status text be written with
            // replacement characters instead of making dump throw.
            Report() << out.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
        } else {
            Report() << "seed: " << seed << "\n"
                     << status << "\n"
                     << "result: " << result << "\n"
                     << "attempts: " << outcome.totalAttempts << "\n"
                     << "added: " << outcome.counters.added << "\n"
                     << "removed: " << outcome.counters.removed << "\n"
                     << "picture:\n";
            for (const std::string& row : picture)
                Report() << "  " << row << "\n";
        }
        // Reporting comes first, so a stopped or failed build still prints its seed and counts
        // before exiting with status 1 and writing nothing.
        if (!done) throw CLI::RuntimeError(1);

        WriteDocumentOrFail(*doc, o.output);
    });
}

} // namespace tg::cli
