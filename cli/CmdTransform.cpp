/*
 * Registers "transform", which loads a puzzle with a known picture into a document, applies one
 * picture-editor command to it, and writes the result. The option group requires exactly one of
 * the four flags, so only one of the command calls in the callback runs. The editor is entered,
 * given the command and left, in that order, before the saved game is dropped and the document is
 * written. With --json, a report of what was written follows.
 */
#include "CliSupport.h"
#include "Commands.h"

#include "edit/PictureEditor.h"
#include "model/DocumentOps.h"
#include "model/PuzzleFile.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>
#include <string>

namespace tg::cli {

void RegisterTransformCommand(CLI::App& app) {
    struct Options {
        std::string file, output;
        bool turn = false, mirrorX = false, mirrorY = false, negative = false;
        bool json = false;
    };
    auto options = std::make_shared<Options>();
    CLI::App* command = app.add_subcommand(
        "transform", "Turn, mirror or invert a puzzle's picture as the picture editor does, and write the "
                     "puzzle with the clues of the new picture, in picture mode (exit 3: the puzzle has no "
                     "picture; 2: the file cannot be read; 1: the output was not written)");
    command->add_option("file", options->file, "Puzzle file (.tsz, or another format read) with a picture")
        ->required();
    CLI::Option_group* how = command->add_option_group("transform", "What to do to the picture (one of)");
    how->add_flag("--turn", options->turn, "A quarter turn clockwise: W x H becomes H x W");
    how->add_flag("--mirror-x", options->mirrorX, "Mirror left to right");
    how->add_flag("--mirror-y", options->mirrorY, "Mirror top to bottom");
    how->add_flag("--negative", options->negative, "Black cells white and white cells black");
    // CLI11 rejects zero flags or several flags from this group before the callback runs.
    how->require_option(1);
    AddPuzzleOutput(command, options->output);
    command->add_flag("--json", options->json, "Print what was written as one JSON object");

    command->callback([options] {
        const Options& o = *options;
        const std::unique_ptr<PuzzleRecord> record = ReadPuzzleOrFail(o.file);
        auto doc = std::make_unique<PuzzleDocument>();
        LoadRecord(*doc, *record);
        // Without a known solution there is no picture to change, so the command stops with exit 3
        // before anything is written.
        if (!doc->solutionKnown())
            Fail(3, o.file + ": the puzzle has no picture to transform; solve it completely first");
        // The way the workbench does it: enter picture mode with the known picture, give the
        // command, and leave again, which makes the new picture and its clues the solution.
        auto editor = std::make_unique<PictureEditor>();
        // The picture is taken as a copy, not as a reference into doc->record, because the editor
        // receives the document in the same call.
        const CellGrid known = doc->record.SolutionPicture;
        editor->Enter(*doc, known);
        if (o.turn) editor->Turn(*doc);
        if (o.mirrorX) editor->MirrorLeftRight(*doc);
        if (o.mirrorY) editor->MirrorTopDown(*doc);
        if (o.negative) editor->Negative(*doc);
        editor->Leave(*doc);
        doc->record.gameText.reset(); // a saved game belongs to the picture it was played on

        // The file is written first, and the JSON report describes the document that was written.
        WriteDocumentOrFail(*doc, o.output);
        if (o.json) ReportWrittenJson(o.output, *doc);
    });
}

} // namespace tg::cli
