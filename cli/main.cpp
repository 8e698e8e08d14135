/*
 * Builds the command-line parser, registers the whole-program options and every command on it,
 * then parses, which runs the chosen command. A parse failure goes to ReportParseError, which
 * returns 0 for --help and --version, the command's own status for a command that failed, and
 * kUsageExit otherwise. Any other std::exception becomes exit status 70. With TG_CLI_FORWARD_QT
 * defined, a command whose name is on the line is handed to RunDrawingProgram before parsing
 * starts.
 */
#include "CliSupport.h"
#include "Commands.h"
#include "HeapPages.h"
#include "UsageErrors.h"

#include <CLI/CLI.hpp>

#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    tg::cli::UseLargeHeapPages();
    CLI::App app{"Teselgrid from the command line: the workbench's engine without its windows.",
                 "teselgrid-cli"};
    // Exactly one command is needed. With none, the parser throws a RequiredError, which
    // ReportParseError turns into "unknown command" when a word was given and into the list of
    // grouped command names when none was.
    app.require_subcommand(1);
    // Options of the whole program, such as --lang, may also follow the command's name.
    app.fallthrough();
    // The function runs during parsing, as soon as the option is read, not after the command has
    // run.
    app.add_option_function<std::string>(
        "--lang", tg::cli::UseLanguage,
        "Language of the texts: a name from the Language menu (Russian, English; any case) or a "
        "language file. Without it the workbench's choice is used, else the locale's language");
    // A value outside 1..1000000 fails validation and is reported as a usage error with
    // kUsageExit.
    app.add_option_function<int>(
           "--index", tg::cli::UsePuzzleIndex,
           "The puzzle of a file that holds several (webpbn XML), from 1; without it the "
           "first, with a warning")
        ->check(CLI::Range(1, 1000000));
    // The flag throws an error whose exit code is 0, so ReportParseError prints the version on
    // standard output and returns 0.
    app.set_version_flag("--version", "teselgrid-cli " TG_VERSION_TEXT,
                         "Print the program's version and exit");
    // The text is computed only when help is printed, so it uses the texts' language at that
    // moment.
    app.footer([] {
        const std::string guide = tg::cli::UserGuidePath();
        // The "User guide" paragraph is left out when no guide path is found.
        return tg::cli::ExitStatusText() + (guide.empty() ? std::string() : "\n\nUser guide: " + guide);
    });

    tg::cli::RegisterVersionCommand(app);
    tg::cli::RegisterInfoCommand(app);
    tg::cli::RegisterShowCommand(app);
    tg::cli::RegisterNewCommand(app);
    tg::cli::RegisterSolveCommand(app);
    tg::cli::RegisterCheckCommand(app);
#if defined(TG_CLI_QT)
#define TG_CLI_REGISTER(Name, name, summary) tg::cli::Register##Name##Command(app);
    TG_CLI_QT_COMMANDS(TG_CLI_REGISTER)
#undef TG_CLI_REGISTER
#elif defined(TG_CLI_FORWARD_QT)
#define TG_CLI_FORWARD(Name, name, summary)                                                                  \
    if (tg::cli::CommandNamed(argc, argv) == name) tg::cli::RunDrawingProgram(argc, argv);                   \
    tg::cli::RegisterForwardedCommand(app, name, summary);
    TG_CLI_QT_COMMANDS(TG_CLI_FORWARD)
#undef TG_CLI_FORWARD
#endif
    tg::cli::RegisterLineCommand(app);
    tg::cli::RegisterMonitorCommand(app);
    tg::cli::RegisterPictureMonitorCommand(app);
    tg::cli::RegisterTransformCommand(app);
    tg::cli::RegisterBuildCommand(app);
    tg::cli::RegisterConvertCommand(app);
    tg::cli::RegisterNewGameCommand(app);
    tg::cli::RegisterHintCommand(app);
    tg::cli::RegisterListCommand(app);
    tg::cli::RegisterExportCommand(app);
    tg::cli::RegisterGenerateCommand(app);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Also the commands' CLI::RuntimeError, which exits with its code and no further text.
        return tg::cli::ReportParseError(app, e, argc, argv);
    } catch (const std::exception& e) {
        // The core promises not to throw across its boundary; if it ever does, say so instead
        // of aborting without a word.
        std::cerr << "teselgrid-cli: internal error: " << e.what() << "\n";
        return 70;
    }
    // Reached only when parsing and the command's callback both return without throwing.
    return 0;
}
