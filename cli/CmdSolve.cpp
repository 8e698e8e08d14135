/*
 * Registers "solve", which opens a puzzle as a table, refuses it with exit 3 when CheckRunStart
 * objects, and otherwise runs RunSolver in logic, full-search or step mode. During the run an
 * interrupt guard and a deadline share one stop flag, so Ctrl+C and --max-seconds end it the same
 * way. Status, verdict and counts are then worked out once and printed by one of four branches:
 * JSON, full search, steps, or the plain logic summary. A run that RunAnswered does not accept
 * exits 1, after its output has been printed.
 */
#include "CliSupport.h"
#include "Commands.h"
#include "SolveRun.h"

#include "model/DocumentOps.h"
#include "model/MessageNumbers.h"
#include "solver/Deadline.h"
#include "solver/LogicRun.h"
#include "solver/Row.h"
#include "solver/SolveVerdict.h"
#include "solver/Step.h"
#include "solver/Variant.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace tg::cli {
namespace {

char CellSymbol(int code) {
    // Every code other than CellEmpty prints '#'. Line steps turn code 0 into '-' before calling
    // this.
    return code == CellEmpty ? '.' : '#';
}

// One step as a line of text: its kind, where, and what it decided ('#' filled, '.' empty; a line
// step shows its whole line with '-' for the cells it left alone). Rows and columns count from 1.
std::string StepText(const HANDATOM& step) {
    // A direction of 1 means a row, and any other value a column. The cells show the line as the
    // step left it, for example "line row 3 -##.-".
    if (step.kind == StepLine) {
        std::string text = std::string("line ") + (step.direction == 1 ? "row " : "column ") +
                           std::to_string(step.lineIndex + 1) + " ";
        for (int i = 0; i < step.lineLength; ++i)
            text += step.cells[i] == 0 ? '-' : CellSymbol(step.cells[i]);
        return text;
    }
    // Only StepNewEmpty and StepEmptyAfter print '.', and every other value prints '#'. A cell at
    // row index 2, column index 4, with one consequence at 2,5 set to StepEmptyAfter, prints "cell
    // 3:5 # 3:6.".
    std::string text = "cell " + std::to_string(step.uniqueRow + 1) + ":" +
                       std::to_string(step.uniqueColumn + 1) + " " +
                       (step.uniqueValue == StepNewEmpty ? '.' : '#');
    for (const StepConsequence& c : step.consequences)
        text += " " + std::to_string(c.row + 1) + ":" + std::to_string(c.column + 1) +
                (c.code == StepEmptyAfter ? '.' : '#');
    return text;
}

// Carries the same content as StepText, with rows and columns again counted from 1 and each value
// as a one-character string, so a script can read the fields without parsing the line.
nlohmann::ordered_json StepJson(const HANDATOM& step) {
    if (step.kind == StepLine) {
        std::string cells;
        for (int i = 0; i < step.lineLength; ++i)
            cells += step.cells[i] == 0 ? '-' : CellSymbol(step.cells[i]);
        return {{"kind", "line"},
                {"direction", step.direction == 1 ? "row" : "column"},
                {"index", step.lineIndex + 1},
                {"cells", cells}};
    }
    nlohmann::ordered_json consequences = nlohmann::ordered_json::array();
    for (const StepConsequence& c : step.consequences)
        consequences.push_back({{"row", c.row + 1},
                                {"column", c.column + 1},
                                {"value", std::string(1, c.code == StepEmptyAfter ? '.' : '#')}});
    return {{"kind", "cell"},
            {"row", step.uniqueRow + 1},
            {"column", step.uniqueColumn + 1},
            {"value", std::string(1, step.uniqueValue == StepNewEmpty ? '.' : '#')},
            {"consequences", consequences}};
}

} // namespace

void RegisterSolveCommand(CLI::App& app) {
    struct Options {
        std::string file;
        bool grid = false;
        bool json = false;
        bool full = false;
        bool steps = false;
        double maxSeconds = 0;
        int maxVariants = kMaxVariants;
    };
    auto options = std::make_shared<Options>();
    CLI::App* command = app.add_subcommand(
        "solve", "Solve a puzzle by logic (or fully, or step by step) and print the result "
                 "(exit 2: unreadable file, 3: refused)");
    command
        ->add_option("file", options->file,
                     "Puzzle file (.tsz, or xml, non, g, mk, nin, cwd, pbm, json); - reads standard input")
        ->required();
    command->add_flag("--grid", options->grid,
                      "Also print the grid: # filled, . empty, ? unknown; with --full every variant");
    command->add_flag("--json", options->json,
                      "One JSON object instead of text, with the verdict (unique, multiple, none: the clues "
                      "contradict each other, unknown: stopped, or logic alone left cells open) and the "
                      "solutions found");
    // The --full option is kept so that --steps can exclude it and --max-variants can require it.
    // CLI11 rejects those combinations before the callback runs.
    auto* full =
        command->add_flag("--full", options->full,
                          "Full solution: unique cells, then the search for every variant (at most 1000)");
    command
        ->add_flag(
            "--steps", options->steps,
            "Step by step: print every recorded step (line steps, unique cells), rows and columns from 1")
        ->excludes(full);
    command
        ->add_option("--max-variants", options->maxVariants,
                     "With --full: stop once this many variants are stored and another is found, as the "
                     "store does at 1000; 2 checks that the solution is unique (verdict unique or multiple). "
                     "Meeting the limit is an answer: exit 0")
        ->check(CLI::Range(1, kMaxVariants))
        ->needs(full);
    AddMaxSeconds(command, options->maxSeconds, "Stop the run after this many seconds, like Ctrl+C");
    command->callback([options] {
        auto doc = OpenTableOrFail(options->file);
        // The refusal converts to true when the puzzle may not be run, and its title and text are
        // message numbers looked up in Messages().
        if (const RunRefusal refusal = CheckRunStart(*doc)) {
            const std::string text =
                Messages().Message(refusal.title) + ": " + Messages().Message(refusal.text);
            // A script reads the verdict of a refused puzzle too; the reason goes to standard error.
            if (options->json)
                std::cout << nlohmann::ordered_json{{"status", Messages().Message(refusal.title)},
                                                    {"verdict", std::string(VerdictWord(
                                                                    AnswerOfRefusal(refusal).verdict))},
                                                    {"solutions", 0}}
                                 .dump(2, ' ', false, nlohmann::json::error_handler_t::replace)
                          << "\n";
            // Fail prints the reason and gives exit 3. Any JSON has already gone to standard
            // output, so a script gets both.
            Fail(3, text);
        }

        // The flag is declared outside the braces so that the run can read it for its whole
        // length, while the guards that raise it end with the braces.
        std::atomic<bool> stop{false};
        SolveRun run;
        {
            // Ctrl+C asks the running solve to stop, exactly as the window's stop command does.
            StopOnInterrupt interrupt(stop);
            // The interrupt guard and the deadline exist only inside these braces, so both are
            // gone before any output is printed.
            Deadline deadline(stop, options->maxSeconds);
            // --full is tested first, but --steps excludes it, so at most one of the two modes is
            // ever set.
            run = RunSolver(*doc,
                            options->full    ? RunKind::Full
                            : options->steps ? RunKind::Steps
                                             : RunKind::Logic,
                            options->maxVariants, stop);
        }
        const SolveState* state = run.state.get();
        const RunOutcome& outcome = run.outcome;
        // A search that met the variant limit asked for has answered; the window's text would call
        // it interrupted.
        const bool capped = outcome.result == RunResult::Stopped && outcome.variantCapReached;
        // A capped search prints the limit message followed by the number of stored variants, for
        // example the message and " 2" for --max-variants 2. Every other outcome uses the window's
        // run status text.
        const std::string status =
            capped ? Messages().Message(msg::kVariantLimitMet) + " " + std::to_string(outcome.variantCount)
                   : RunStatusText(Messages(), outcome);
        const SolveAnswer answer = AnswerOf(outcome);
        // The count is taken from the document after RunSolver has accepted a solved or partly
        // solved result into it, so it shows the cells still open.
        const int unknown = CountUnknown(*doc);
        // This pointer is used only inside loops that run variantCount times, so a run that stored
        // no variant never uses it.
        const DEPOZIT* variants = state->variants.get();
        // A run that recorded no steps has no step store and reports 0.
        const int stepCount = state->steps ? state->steps->Count() : 0;

        // What the run found is printed whether it finished or not; a stopped run then exits 1.
        [&] {
            if (options->json) {
                nlohmann::ordered_json out = {{"status", status},
                                              {"verdict", std::string(VerdictWord(answer.verdict))},
                                              {"solutions", answer.solutions},
                                              {"result", outcome.result},
                                              {"level", outcome.level},
                                              {"linesSolved", outcome.linesSolved},
                                              {"unknown", unknown}};
                if (options->grid) out["grid"] = SolveGridText(*doc);
                if (options->full) {
                    out["variants"] = outcome.variantCount;
                    if (options->grid) {
                        nlohmann::ordered_json grids = nlohmann::ordered_json::array();
                        // Variants are numbered from 1, and each one is a list of row strings.
                        for (int n = 1; n <= outcome.variantCount; ++n)
                            grids.push_back(variants->VariantText(n));
                        out["variantGrids"] = grids;
                    }
                }
                if (options->steps) {
                    nlohmann::ordered_json steps = nlohmann::ordered_json::array();
                    for (int n = 1; n <= stepCount; ++n)
                        steps.push_back(StepJson(state->steps->Step(n)));
                    out["steps"] = steps;
                }
                std::cout << out.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
                return;
            }
            if (options->full) {
                std::cout << status << "\n"
                          << "result: " << static_cast<int>(outcome.result) << "\n"
                          << "variants: " << outcome.variantCount << "\n";
                if (options->grid) {
                    // A run that never stored a variant (logic finished it, or nothing fits) shows its grid.
                    if (outcome.variantCount == 0)
                        for (const std::string& row : SolveGridText(*doc))
                            std::cout << row << "\n";
                    for (int n = 1; n <= outcome.variantCount; ++n) {
                        // A blank line separates the variant grids, but none comes before the
                        // first.
                        if (n > 1) std::cout << "\n";
                        for (const std::string& row : variants->VariantText(n))
                            std::cout << row << "\n";
                    }
                }
                return;
            }
            if (options->steps) {
                // The status line is printed only when it is not empty.
                if (!status.empty()) std::cout << status << "\n";
                std::cout << "result: " << static_cast<int>(outcome.result) << "\n"
                          << "steps: " << stepCount << "\n";
                for (int n = 1; n <= stepCount; ++n)
                    std::cout << StepText(state->steps->Step(n)) << "\n";
                if (options->grid)
                    for (const std::string& row : SolveGridText(*doc))
                        std::cout << row << "\n";
                return;
            }
            std::cout << status << "\n"
                      << "result: " << static_cast<int>(outcome.result) << "\n"
                      << "level: " << outcome.level << "\n"
                      << "lines-solved: " << outcome.linesSolved << "\n"
                      << "unknown: " << unknown << "\n";
            if (options->grid)
                for (const std::string& row : SolveGridText(*doc))
                    std::cout << row << "\n";
        }();
        // The output has already been printed. Throwing the error with code 1 lets main end the
        // process with exit 1 and no further text.
        if (!RunAnswered(outcome)) throw CLI::RuntimeError(1);
    });
}

} // namespace tg::cli
