/*
 * Adds the convert subcommand, which opens a puzzle, takes a conversion record from a numbered
 * preset or a profile file, and runs ConversionEngine to turn clue numbers into symbols. A
 * RefusalText sink receives the engine's events and keeps only a refused message number. The run
 * shares a stop flag with Ctrl+C and the --max-seconds deadline through the SolveState. The end
 * state is applied to the document and printed with every row and column clue as typed. The puzzle
 * is written only when the run ended Converted.
 */
#include "CliSupport.h"
#include "Commands.h"

#include "convert/ConversionDocument.h"
#include "convert/ConversionEngine.h"
#include "convert/ConversionPresets.h"
#include "convert/ConversionProfile.h"
#include "model/DocumentOps.h"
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
namespace {

// The message boxes the workbench shows during a conversion, told on standard error.
struct RefusalText : ConversionEvents {
    // 0 until the engine refuses; after that, the number of the last refusal message, which is
    // reported after the output.
    int message = 0;
    void Progress(int) override {}
    void Refused(int number) override { message = number; }
    void BoardChanged() override {}
    void Ended(const ConversionOutcome&) override {}
};

// Each line's tokens as the clue editor takes them typed.
std::vector<std::vector<std::string>> TypedLines(const ClueTable& table, int lines) {
    // For each of the first `lines` lines, formats LineTokenCount tokens with FormatToken; the
    // table must hold at least that many lines.
    std::vector<std::vector<std::string>> out;
    for (int i = 0; i < lines; ++i) {
        const ClueLine& line = table[static_cast<std::size_t>(i)];
        std::vector<std::string> tokens;
        for (int k = 0; k < LineTokenCount(line); ++k)
            tokens.push_back(FormatToken(line[static_cast<std::size_t>(k)]));
        out.push_back(tokens);
    }
    return out;
}

void PrintLines(const char* title, const std::vector<std::vector<std::string>>& lines) {
    Report() << title << " (" << lines.size() << "):\n";
    for (const auto& tokens : lines) {
        std::string text;
        // Tokens are joined by single spaces, e.g. {"3", "X"} gives "3 X"; a line with no tokens
        // prints as "-".
        for (const std::string& t : tokens)
            text += (text.empty() ? "" : " ") + t;
        Report() << "  " << (text.empty() ? "-" : text) << "\n";
    }
}

std::string ConversionPresetList() {
    std::string text = "Presets (--preset N), as the Conversion menu lists them:\n";
    // Numbers 1 to 9 get one more space than 10 and up, so the captions line up; hidden presets
    // are listed too, marked as such, and the last entry ends without a newline.
    for (int n = 1; n <= PresetCount(PresetMenu::Conversion); ++n) {
        const PresetMenuEntry* e = PresetByNumber(PresetMenu::Conversion, n);
        text += "  " + std::to_string(n) + (n < 10 ? "   " : "  ") + e->caption +
                (e->hidden ? " (hidden)" : "") + (n < PresetCount(PresetMenu::Conversion) ? "\n" : "");
    }
    return text;
}

} // namespace

void RegisterConvertCommand(CLI::App& app) {
    struct Options {
        std::string file;
        std::string output;
        int preset = 1;
        std::string profile;
        std::optional<std::uint64_t> seed;
        bool json = false;
        double maxSeconds = 0;
    };
    auto options = std::make_shared<Options>();
    CLI::App* command = app.add_subcommand(
        "convert",
        "Turn the numbers of a puzzle's clues into symbols while logic alone still solves it, and write "
        "the result (exit 1: stopped or not written, 2: unreadable file, 3: the puzzle cannot be converted)");
    command->footer(
        "A clue becomes a symbol only when the complete logic run still solves the whole puzzle, so\n"
        "the solution stays unique. A puzzle logic cannot solve needs its solution in the file and a\n"
        "preset with numbered position symbols. Beyond 20 x 20 only X, stars and groups are made.\n"
        "The same --seed repeats a conversion exactly.\n"
        "Output: the seed, the status, \"result: N\" (2 converted, 0 stopped or refused, 1 cannot be\n"
        "made logical, 3 error in the clues), the number of symbols and the clues as typed.\n\n" +
        ConversionPresetList());
    command
        ->add_option("file", options->file,
                     "Puzzle file (.tsz, or xml, non, g, mk, nin, cwd, pbm, json); - reads standard input")
        ->required();
    AddPuzzleOutput(command, options->output);
    // The range follows the preset count, so --preset N always names an existing entry.
    CLI::Option* preset = command
                              ->add_option("--preset", options->preset,
                                           "Conversion preset by its number below (default 1, \"X X\")")
                              ->check(CLI::Range(1, PresetCount(PresetMenu::Conversion)));
    // --profile and --preset exclude each other; with neither given, preset 1 is used.
    command
        ->add_option("--profile", options->profile,
                     "Conversion profile (.tsc, as the settings dialog writes it) in place of a preset")
        ->excludes(preset);
    command->add_option("--seed", options->seed, "Seed of the random choices (default: from the clock)");
    command->add_flag("--json", options->json,
                      "One JSON object with keys seed, status, result, symbols, rows and columns");
    AddMaxSeconds(command, options->maxSeconds, "Stop the conversion after this many seconds, like Ctrl+C");

    command->callback([options] {
        const Options& o = *options;
        auto doc = OpenTableOrFail(o.file);
        ConversionRecord record;
        // A failed profile read ends with status 2 and the reader's reason.
        if (!o.profile.empty()) {
            if (const Result<> read = ReadConversionProfile(o.profile, record); !read)
                Fail(2, read.error().reason);
        } else {
            // The preset is looked up by its number, and its record by that entry's tag.
            record =
                *PresetRecord(PresetMenu::Conversion, PresetByNumber(PresetMenu::Conversion, o.preset)->tag);
        }
        // Refusals found before the run end with status 3 without starting the engine.
        if (const ConversionStart start = PrepareConversionStart(*doc, record); start.refusal != 0)
            Fail(3, o.file + ": " + Messages().Message(start.refusal));

        const std::uint64_t seed = o.seed.value_or(BuildRandom::ClockSeed());
        std::atomic<bool> stop{false};
        RefusalText refusal;
        ConversionOutcome outcome;
        {
            // The state works on the document; workerStop points it at the flag that the interrupt
            // guard and the deadline set, and the braces end all of them before the outcome is
            // applied.
            SolveState state(*doc);
            state.workerStop = &stop;
            StopOnInterrupt interrupt(stop);
            Deadline deadline(stop, o.maxSeconds);
            ConversionEngine engine;
            outcome = engine.Run(state, record, seed, &refusal);
        }
        // Applied whatever the run state, so the printed clues and symbol count show where the run
        // ended, even when nothing will be written.
        ApplyConversionEnd(*doc, outcome);

        const std::string status = ConversionEndText(Messages(), outcome);
        // The run state's number as the footer lists it, e.g. 2 for Converted.
        const int result = static_cast<int>(outcome.runState);
        const auto rows = TypedLines(doc->RowClues, doc->height);
        const auto columns = TypedLines(doc->ColumnClues, doc->width);
        if (o.json) {
            const nlohmann::ordered_json out = {{"seed", seed},     {"status", status},
                                                {"result", result}, {"symbols", doc->record.symbolCount},
                                                {"rows", rows},     {"columns", columns}};
            Report() << out.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
        } else {
            Report() << "seed: " << seed << "\n";
            // In text mode an empty status prints no line; JSON always has the key.
            if (!status.empty()) Report() << status << "\n";
            Report() << "result: " << result << "\n"
                     << "symbols: " << doc->record.symbolCount << "\n";
            PrintLines("rows", rows);
            PrintLines("columns", columns);
        }
        // A refusal during the run takes precedence over the run state; after that, Error gives
        // status 3 with the status text and any state but Converted gives 1, so only a converted
        // puzzle is written.
        if (refusal.message != 0) Fail(3, o.file + ": " + Messages().Message(refusal.message));
        if (outcome.runState == ConversionRunState::Error) Fail(3, o.file + ": " + status);
        if (outcome.runState != ConversionRunState::Converted) throw CLI::RuntimeError(1);

        WriteDocumentOrFail(*doc, o.output);
    });
}

} // namespace tg::cli
