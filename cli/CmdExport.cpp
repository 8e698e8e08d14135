/*
 * Adds the export subcommand, which reads a puzzle in any readable format, writes it in the format
 * the output path selects, and names what was written as text or JSON. The output format is
 * settled before the input is read, so an unusable output name fails without reading the input.
 */
#include "CliSupport.h"
#include "Commands.h"

#include "formats/PuzzleFormats.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <iostream>
#include <memory>
#include <string>

namespace tg::cli {

void RegisterExportCommand(CLI::App& app) {
    struct Options {
        std::string file, output;
        bool json = false;
        bool lossy = false;
    };
    auto options = std::make_shared<Options>();
    CLI::App* command = app.add_subcommand(
        "export",
        "Write a puzzle of any format read into another puzzle format (exit 1: not written, 2: unreadable "
        "file or unknown format, 3: the format cannot hold the puzzle, and nothing was written)");
    command
        ->add_option("file", options->file,
                     "Puzzle file (.tsz, or xml, non, g, mk, nin, cwd, pbm, json); - reads standard input")
        ->required();
    AddPuzzleOutput(command, options->output);
    command->add_flag("--lossy", options->lossy,
                      "Leave out what the format cannot hold but the puzzle can do without (the comment, a "
                      "saved game) and name it on standard error");
    command->add_flag("--json", options->json, "Print what was written as one JSON object");
    command->callback([options] {
        const PuzzleFormat format = OutputFormatOrFail(options->output, true);
        const auto record = ReadPuzzleOrFail(options->file);
        // --lossy is passed through and decides whether parts the format cannot hold may be
        // dropped.
        WriteRecordOrFail(*record, options->output, format, options->lossy);
        // The format's name as FormatInfo gives it; text mode prints it in parentheses after the
        // path.
        const std::string formatName(FormatInfo(format).name);
        if (options->json)
            Report() << nlohmann::ordered_json{{"written", options->output}, {"format", formatName}}.dump(2)
                     << "\n";
        else
            Report() << "written: " << options->output << " (" << formatName << ")\n";
    });
}

} // namespace tg::cli
