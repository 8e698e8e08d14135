#include "CliSupport.h"
#include "Commands.h"

#include "model/DocumentOps.h"
#include "solver/LogicRun.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <atomic>
#include <csignal>
#include <iostream>
#include <memory>
#include <string>

namespace tg::cli {
namespace {

// Ctrl+C asks the running solve to stop, exactly as the window's stop command does.
std::atomic<bool>* gStopFlag = nullptr;
static_assert(std::atomic<bool>::is_always_lock_free, "the stop flag is set from a signal handler");

extern "C" void StopOnInterrupt(int) {
    if (gStopFlag) gStopFlag->store(true);
}

// The CLI has no window: events need no answer.
struct NoWindow : WorkerEvents {
    void Post(const WorkerEvent&) override {}
    void Send(const WorkerEvent&) override {}
};

} // namespace

void RegisterSolveCommand(CLI::App& app) {
    struct Options {
        std::string file;
        std::string language;
        bool grid = false;
        bool json = false;
    };
    auto options = std::make_shared<Options>();
    CLI::App* command = app.add_subcommand(
        "solve", "Solve a puzzle by logic and print the result (exit 2: unreadable file, 3: refused)");
    command->add_option("file", options->file, "Puzzle file (.tsz)")->required();
    command->add_flag("--grid", options->grid, "Also print the grid: # filled, . empty, ? unknown");
    command->add_flag("--json", options->json, "One JSON object instead of text");
    command->add_option("--lang", options->language, "Language file for the texts");
    command->callback([options] {
        if (!options->language.empty()) UseLanguageFile(options->language);
        const auto record = ReadPuzzleOrFail(options->file);
        auto doc = std::make_unique<PuzzleDocument>();
        CreateDocument(*doc);
        LoadRecord(*doc, *record);
        doc->mode = ModeTable;
        if (const RunRefusal refusal = CheckRunStart(*doc))
            Fail(3, Messages().Message(refusal.title) + ": " + Messages().Message(refusal.text));

        auto state = std::make_unique<SolveState>(*doc);
        state->runKind = RunLogic;
        NoWindow window;
        TSTREAM run(*state, &window);
        gStopFlag = &doc->stopRequested;
        auto previous = std::signal(SIGINT, StopOnInterrupt);
        run.Execute();
        std::signal(SIGINT, previous);
        gStopFlag = nullptr;

        RunOutcome outcome;
        outcome.kind = state->runKind;
        outcome.lastPhase = state->runPhase;
        outcome.result = state->runResult;
        outcome.symbolic = doc->record.symbolCount > 0;
        outcome.linesSolved = state->linesSolved;
        if (outcome.result == RunCellsRemain || outcome.result == RunSolved)
            outcome.level = AcceptRunResult(*state, *doc);
        const std::string status = RunStatusText(Messages(), outcome);
        const int unknown = CountUnknown(*doc);

        if (options->json) {
            nlohmann::ordered_json out = {{"status", status},
                                          {"result", outcome.result},
                                          {"level", outcome.level},
                                          {"linesSolved", outcome.linesSolved},
                                          {"unknown", unknown}};
            if (options->grid) out["grid"] = SolveGridText(*doc);
            std::cout << out.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
            return;
        }
        std::cout << status << "\n"
                  << "result: " << outcome.result << "\n"
                  << "level: " << outcome.level << "\n"
                  << "lines-solved: " << outcome.linesSolved << "\n"
                  << "unknown: " << unknown << "\n";
        if (options->grid)
            for (const std::string& row : SolveGridText(*doc)) std::cout << row << "\n";
    });
}

} // namespace tg::cli
