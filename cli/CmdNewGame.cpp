/*
 * Makes a random game with one solution the way the Play menu does, then prints it and saves it.
 * The callback parses the WxH size and picks a seed. For a nonzero preset it builds the symbol
 * step from that preset's record. MakeNewGame then runs with a stop flag that both Ctrl+C and the
 * time limit can raise. Once a game is made, its clues and picture are printed as text or JSON,
 * and the document is written in game mode.
 */
#include "CliSupport.h"
#include "Commands.h"

#include "convert/ConversionPresets.h"
#include "game/NewGame.h"
#include "model/DocumentOps.h"
#include "session/NewGameSymbols.h"
#include "solver/BuildRandom.h"
#include "solver/Deadline.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tg::cli {

namespace {

// "--preset" as the Play menu lists it: 0 the plain game, 1.. the presets in menu order.
std::string PlayPresetList() {
    std::string text = "Presets of the Play menu:\n";
    for (const PresetMenuEntry& entry : PresetMenuEntries(PresetMenu::Play))
        if (std::string_view(entry.name) == "GameClassic")
            text += "  0  " + std::string(entry.caption) + " (a plain game; the default)\n";
    for (int n = 1; n <= PresetCount(PresetMenu::Play); ++n)
        if (const PresetMenuEntry* entry = PresetByNumber(PresetMenu::Play, n))
            text += "  " + std::to_string(n) + "  " + entry->caption + "\n";
    return text;
}

// Copies only the tokens LineTokenCount counts, dropping the unused rest of the fixed-size line.
std::vector<int> LineTokens(const ClueLine& line) {
    return {line.begin(), line.begin() + LineTokenCount(line)};
}

} // namespace

void RegisterNewGameCommand(CLI::App& app) {
    struct Options {
        std::string size;
        int preset = 0;
        std::optional<std::uint64_t> seed;
        std::string output;
        bool json = false;
        double maxSeconds = 0;
    };
    auto options = std::make_shared<Options>();
    CLI::App* command = app.add_subcommand(
        "newgame",
        "Make a new game as the Play menu does and write it (exit 1: stopped or not written, 2: bad "
        "size or preset, 3: the symbols found an error in the clues)");
    command->footer(
        "Each side of the size is clamped to 5..20 as the workbench clamps the game size. The picture\n"
        "is random and then made solvable by logic at level 3, so the puzzle has one solution; the same\n"
        "--seed gives the same puzzle. Output: the seed, the size, the clues and the picture.\n\n" +
        PlayPresetList());
    command->add_option("--size", options->size, "Game size as WxH, e.g. 15x10")->required();
    command->add_option("--preset", options->preset, "Play menu preset number (see below); 0 a plain game")
        ->check(CLI::NonNegativeNumber);
    command->add_option("--seed", options->seed, "Seed of the random choices (default: from the clock)");
    AddPuzzleOutput(command, options->output);
    command->add_flag("--json", options->json,
                      "One JSON object with keys width, height, rows, columns and picture");
    AddMaxSeconds(command, options->maxSeconds, "Stop after this many seconds, like Ctrl+C");

    command->callback([options] {
        const Options& o = *options;
        int width = 0, height = 0;
        char x = 0, rest = 0;
        // sscanf must fill exactly three fields, because a trailing character makes a fourth:
        // "15x10" passes, while "15x10 ", "15x" and "15-10" are refused.
        if (std::sscanf(o.size.c_str(), "%d%c%d%c", &width, &x, &height, &rest) != 3 ||
            (x != 'x' && x != 'X') || width < 1 || height < 1)
            Fail(2, "--size " + o.size + ": give the size as WxH, e.g. 20x20");
        // Without --seed the clock supplies one; it is printed so the same puzzle can be made
        // again.
        const std::uint64_t seed = o.seed.value_or(BuildRandom::ClockSeed());
        SymbolStep symbols;
        // Preset 0 keeps a default SymbolStep; any other number must name a Play menu entry, whose
        // record and the seed build the step.
        if (o.preset != 0) {
            const PresetMenuEntry* entry = PresetByNumber(PresetMenu::Play, o.preset);
            if (!entry)
                Fail(2, "--preset " + std::to_string(o.preset) + ": the Play menu has no such preset");
            symbols = ConversionSymbolStep(*PresetRecord(PresetMenu::Play, entry->tag), seed);
        }
        auto doc = std::make_unique<PuzzleDocument>();
        std::atomic<bool> stop{false};
        NewGameStatus status;
        {
            // Both guards live in this block only, so Ctrl+C and the deadline can raise `stop`
            // just while MakeNewGame runs; the 3 is the logic level the footer describes.
            StopOnInterrupt interrupt(stop);
            Deadline deadline(stop, o.maxSeconds);
            status = MakeNewGame(*doc, width, height, 3, seed, symbols, &stop);
        }
        // A clue error gives exit 3; any other status that is not Ready, such as a stop, gives
        // exit 1.
        if (status == NewGameStatus::ClueError) Fail(3, "the symbols found an error in the clues: no game");
        if (status != NewGameStatus::Ready) Fail(1, "the new game was stopped before it was made");

        // Sides are read from the document, not from --size, so the output shows the size the game
        // was made at.
        std::vector<std::vector<int>> rows, columns;
        for (int r = 0; r < doc->height; ++r)
            rows.push_back(LineTokens(doc->RowClues[r]));
        for (int c = 0; c < doc->width; ++c)
            columns.push_back(LineTokens(doc->ColumnClues[c]));
        std::vector<std::string> picture;
        for (int r = 0; r < doc->height; ++r) {
            std::string row;
            for (int c = 0; c < doc->width; ++c)
                row += doc->PictureGrid[CellIndex(r, c)] ? '#' : '.';
            picture.push_back(row);
        }
        if (o.json) {
            const nlohmann::ordered_json out = {{"width", doc->width}, {"height", doc->height},
                                                {"seed", seed},        {"rows", rows},
                                                {"columns", columns},  {"picture", picture}};
            // Invalid UTF-8 in any string is replaced instead of making dump throw.
            Report() << out.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
        } else {
            Report() << "seed: " << seed << "\nsize: " << doc->width << "x" << doc->height << "\n";
            auto print = [](const char* title, const std::vector<std::vector<int>>& lines) {
                Report() << title << ":\n";
                for (const auto& line : lines) {
                    // Tokens are joined with single spaces through FormatToken; a line with no
                    // tokens prints as "-".
                    std::string text;
                    for (int t : line)
                        text += (text.empty() ? "" : " ") + FormatToken(t);
                    Report() << "  " << (text.empty() ? "-" : text) << "\n";
                }
            };
            print("rows", rows);
            print("columns", columns);
            Report() << "picture:\n";
            for (const auto& row : picture)
                Report() << "  " << row << "\n";
        }
        // Saved as a game that has not begun: the window opens it in game mode with an empty board.
        doc->mode = ModeGame;
        // The record's type is set as well, so both the document and its record say game.
        doc->record.type = ModeGame;
        WriteDocumentOrFail(*doc, o.output);
    });
}

} // namespace tg::cli
