#include "CliSupport.h"
#include "Commands.h"

#include "formats/PuzzleFormats.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <iostream>
#include <memory>
#include <string>

namespace tg::cli {
namespace {

std::string WritableNames() {
    std::string names;
    for (const PuzzleFormatInfo& info : PuzzleFormats())
        if (info.writable) names += (names.empty() ? "" : ", ") + std::string(info.name);
    return names;
}

} // namespace

void RegisterExportCommand(CLI::App& app) {
    struct Options {
        std::string file, output, format;
        bool json = false;
    };
    auto options = std::make_shared<Options>();
    CLI::App* command = app.add_subcommand(
        "export",
        "Write a puzzle of any format read into another puzzle format (exit 1: not written, 2: unreadable "
        "file or unknown format, 3: the format cannot hold the puzzle, and nothing was written)");
    command->add_option("file", options->file, "Puzzle file (.tsz, or xml, non, g, mk, nin, cwd, pbm, json)")
        ->required();
    command->add_option("-o,--output", options->output, "File to write")->required();
    command->add_option("--format", options->format,
                        "Format to write (" + WritableNames() + "); else the output's extension");
    command->add_flag("--json", options->json, "Print what was written as one JSON object");
    command->callback([options] {
        const std::string& name = options->format;
        const std::optional<PuzzleFormat> format =
            name.empty() ? FormatOfPath(options->output) : FormatNamed(name);
        if (!format || !FormatInfo(*format).writable)
            Fail(2, (name.empty() ? "the extension of " + options->output : "--format " + name) +
                        " names no format written: " + WritableNames());
        const auto record = ReadPuzzleOrFail(options->file);
        if (const Result<> written = WriteAnyPuzzle(*record, options->output, *format); !written)
            FailToWrite(options->output, written.error());
        const std::string formatName(FormatInfo(*format).name);
        if (options->json)
            std::cout << nlohmann::ordered_json{{"written", options->output}, {"format", formatName}}.dump(2)
                      << "\n";
        else
            std::cout << "written: " << options->output << " (" << formatName << ")\n";
    });
}

} // namespace tg::cli
