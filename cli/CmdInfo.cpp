/*
 * Prints the summary fields a puzzle file gives without loading the puzzle, as "name: value" lines
 * or as one JSON object. The input bytes are read once and used both for the summary and, when the
 * summary passes CheckSummary, for a full read whose notes become a "warning" field. The fields
 * are printed even for a summary that fails CheckSummary. That failure then ends the command with
 * exit 2 after the output.
 */
#include "CliSupport.h"
#include "Commands.h"

#include "formats/PuzzleFormats.h"
#include "model/InputErrorText.h"
#include "model/PuzzleFile.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <iostream>
#include <memory>
#include <string>

namespace tg::cli {

void RegisterInfoCommand(CLI::App& app) {
    struct Options {
        std::string file;
        bool json = false;
    };
    auto options = std::make_shared<Options>();
    CLI::App* command = app.add_subcommand(
        "info",
        "Print what a puzzle file tells without loading the puzzle (exit 2: unreadable or foreign file, "
        "or one of a size no puzzle has, which is printed with valid: false)");
    command
        ->add_option("file", options->file,
                     "Puzzle file (.tsz, or xml, non, g, mk, nin, cwd, pbm, json); - reads standard input")
        ->required();
    command->add_flag("--json", options->json, "One JSON object instead of name: value lines");
    command->callback([options] {
        FileSummary summary;
        const std::string bytes = InputBytesOrFail(options->file);
        // A file whose summary cannot be read at all prints nothing and exits with 2.
        if (const Result<> read = ReadSummaryBytes(bytes, options->file, summary); !read)
            Fail(2, UnreadableFileText(Messages(), options->file, read.error()));
        nlohmann::ordered_json fields = {
            {"path", summary.path},         {"commentPreview", summary.commentPreview},
            {"sizeText", summary.sizeText}, {"width", summary.width},
            {"height", summary.height},     {"hasPicture", summary.hasPicture},
            {"type", summary.type},         {"symbolCount", summary.symbolCount},
            {"kind", summary.kind},         {"runMark", summary.runMark},
            {"valid", summary.valid},
        };
        // The summary cannot know that the saved game is damaged; only a read of the puzzle can.
        std::string note;
        if (CheckSummary(summary)) {
            auto record = std::make_unique<PuzzleRecord>();
            // The full read reuses the bytes already taken from the input, which matters when the
            // input is standard input and cannot be read twice.
            if (ReadPuzzleBytes(bytes, options->file, *record)) note = ReadNotesText(*record, options->file);
        }
        // One warning a line, each named as one, when the fields are printed as lines.
        if (!note.empty() && !options->json)
            for (std::size_t at = note.find('\n'); at != std::string::npos; at = note.find('\n', at + 1))
                note.insert(at + 1, "warning: ");
        if (!note.empty()) fields["warning"] = note;
        if (options->json) {
            std::cout << fields.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
        } else {
            // Strings are printed without JSON quotes. Numbers and booleans are printed in compact
            // JSON form, such as 30 or false.
            for (const auto& [name, value] : fields.items())
                std::cout << name << ": "
                          << (value.is_string()
                                  ? value.get<std::string>()
                                  : value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace))
                          << "\n";
        }
        // Printed all the same: what the file holds is what one needs to mend it.
        if (const Result<> usable = CheckSummary(summary); !usable)
            Fail(2, UnreadableFileText(Messages(), options->file, usable.error()));
    });
}

} // namespace tg::cli
