/*
 * Prints the hint the game would give for a puzzle file's saved game, as text or as one JSON
 * object. The callback opens the table and replays any saved game onto it. It then refuses, with
 * exit 3, clues that cannot be played or a puzzle that game aids do not allow. Next it checks the
 * board: a wrong line becomes an Error outcome, and anything else goes to HintEngine::Serve. The
 * outcome's kind, line and cells are then turned into message text and 1-based row and column
 * numbers for output.
 */
#include "CliSupport.h"
#include "Commands.h"

#include "game/GameBoard.h"
#include "game/GameHint.h"
#include "game/GameUndo.h"
#include "model/DocumentOps.h"
#include "model/MessageNumbers.h"
#include "model/PuzzleFile.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <iostream>
#include <memory>
#include <string>

namespace tg::cli {

namespace {

// Gives the word shown as "kind" in both outputs. Skipped is reported as "solved", and any kind
// not listed falls to "nothing".
const char* KindName(HintKind kind) {
    switch (kind) {
    case HintKind::Logic:
        return "logic";
    case HintKind::Search:
        return "search";
    case HintKind::Error:
        return "error";
    case HintKind::Skipped:
        return "solved";
    default:
        return "nothing";
    }
}

} // namespace

// Options sits behind a shared_ptr because CLI11 writes the parsed values into its fields and the
// callback reads them later. The lambda holds a copy of the pointer, so the fields stay alive
// after this function returns.
void RegisterHintCommand(CLI::App& app) {
    struct Options {
        std::string file;
        bool json = false;
    };
    auto options = std::make_shared<Options>();
    CLI::App* command = app.add_subcommand(
        "hint",
        "The hint the workbench gives for the saved game of a puzzle file (exit 2: unreadable file, 3: a "
        "symbolic puzzle over 20x20, which has no hint, or clues no game can be played on)");
    command->footer("The board is the file's saved game (empty without one). As the game does, the board is "
                    "checked first:\n"
                    "a wrong line or a solved board gives no hint. Otherwise the first line that decides "
                    "cells the board\n"
                    "leaves open gives them (kind: logic), else the unique-cell search gives one cell (kind: "
                    "search), else\n"
                    "kind: nothing. Cells are listed as row, column (from 1) and filled or empty.");
    command
        ->add_option("file", options->file,
                     "Puzzle file (.tsz, or xml, non, g, mk, nin, cwd, pbm, json); - reads standard input")
        ->required();
    command->add_flag("--json", options->json, "One JSON object with keys kind, line, status and cells");

    command->callback([options] {
        const Options& o = *options;
        auto doc = OpenTableOrFail(o.file);
        if (doc->record.gameText) {
            // The board the hint works on is the saved game. Without a saved game the board stays
            // as the table opened it, and the footer calls that empty.
            if (!DecodeGameLine(*doc->record.gameText, *doc))
                Fail(2, o.file + ": the saved game cannot be read");
        }
        // Clues no game can be played on get no hint either: the same refusal as entering the game.
        if (const GameEntry refused = CheckGameEntry(*doc); refused.text != 0)
            Fail(3,
                 o.file + ": " + Messages().Message(refused.title) + ": " + Messages().Message(refused.text));
        // This check runs after the game-entry refusal, so clues that cannot be played are
        // reported with that refusal's own title and text rather than with the size rule.
        if (!GameAidsAllowed(*doc)) Fail(3, o.file + ": " + Messages().Message(msg::kGameSizeRule));

        GRow row;
        GameStatus status;
        HintOutcome outcome;
        // CheckBoard fills row and status, and Serve takes both. When the check finds a wrong
        // line, the engine never runs and only that line index is carried into the outcome.
        const CheckOutcome check = CheckBoard(*doc, row, status);
        if (check.kind == CheckOutcome::Kind::Error) {
            outcome.kind = HintKind::Error;
            outcome.line = check.line;
        } else {
            HintEngine engine;
            outcome = engine.Serve(*doc, row, status);
        }

        const MessageTable& m = Messages();
        std::string text;
        switch (outcome.kind) {
        case HintKind::Logic:
            text = m.Message(msg::kLogicalCell);
            break;
        case HintKind::Search:
            text = m.Message(msg::kUniqueCell);
            break;
        case HintKind::Error: {
            // The lead, kind and number come from the document, so the error is worded as the game
            // words it. The kind message and the number are joined with no space between them.
            const ErrorLineText e = DescribeErrorLine(*doc, outcome.line);
            text = m.Message(e.lead) + " " + m.Message(e.kind) + std::to_string(e.number);
            break;
        }
        case HintKind::Skipped:
            text = m.Message(msg::kSolvedOk);
            break;
        default:
            text = m.Message(msg::kNothingFound);
            break;
        }
        nlohmann::ordered_json line = nullptr;
        // A negative line means the outcome names no line, and the JSON "line" stays null. Rows
        // take indices 0..height-1 and columns follow them. For example, with height 10, index 12
        // is column 12 - 10 + 1 = 3.
        if (outcome.line >= 0) {
            const bool isRow = outcome.line < doc->height;
            line = {{"kind", isRow ? "row" : "column"},
                    {"number", isRow ? outcome.line + 1 : outcome.line - doc->height + 1}};
        }
        nlohmann::ordered_json cells = nlohmann::ordered_json::array();
        // Cell coordinates are stored from 0 and shown from 1. Any code other than GameHintFilled
        // is reported as "empty".
        for (const HintCell& c : outcome.cells)
            cells.push_back({{"row", c.row + 1},
                             {"column", c.column + 1},
                             {"value", c.code == GameHintFilled ? "filled" : "empty"}});
        if (o.json) {
            const nlohmann::ordered_json out = {
                {"kind", KindName(outcome.kind)}, {"line", line}, {"status", text}, {"cells", cells}};
            // The replace handler puts U+FFFD in place of invalid UTF-8 in the message text
            // instead of letting dump throw. Passing false for ensure_ascii keeps valid non-ASCII
            // text as it is.
            std::cout << out.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
            return;
        }
        std::cout << "kind: " << KindName(outcome.kind) << "\n" << text << "\n";
        // The text output reads the line back from the JSON object built above, so both forms
        // report the same numbering.
        if (!line.is_null())
            std::cout << "line: " << line["kind"].get<std::string>() << " " << line["number"].get<int>()
                      << "\n";
        for (const HintCell& c : outcome.cells)
            std::cout << "  " << c.row + 1 << " " << c.column + 1 << " "
                      << (c.code == GameHintFilled ? "filled" : "empty") << "\n";
    });
}

} // namespace tg::cli
