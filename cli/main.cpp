#include "CliSupport.h"
#include "Commands.h"
#include "HeapPages.h"

#include <CLI/CLI.hpp>

#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    tg::cli::UseLargeHeapPages();
    CLI::App app{"Teselgrid from the command line: the workbench's engine without its windows.",
                 "teselgrid-cli"};
    app.require_subcommand(1);
    // Options of the whole program, such as --lang, may also follow the command's name.
    app.fallthrough();
    app.add_option_function<std::string>(
        "--lang", tg::cli::UseLanguage,
        "Language of the texts: a name from the Language menu (Russian, English; any case) or a "
        "language file. Without it the workbench's choice is used, else the locale's language");
    app.footer([] {
        const std::string guide = tg::cli::UserGuidePath();
        return std::string(
                   "Exit status:\n"
                   "  0        done\n"
                   "  1        stopped (solve, build, convert: by --max-seconds or Ctrl+C; solve prints\n"
                   "           what it found and result: 0) or not written (new, render, transform, build,\n"
                   "           convert: the output could not be written; build: no cell can be added to\n"
                   "           the picture)\n"
                   "  2        bad input: a file that cannot be read or is no puzzle, a clue that does\n"
                   "           not parse, an unknown language, a cell outside the picture\n"
                   "  3        refused: the puzzle cannot be solved as it stands, (monitor) has symbols\n"
                   "           other than X, (picture-monitor) has no known solution picture,\n"
                   "           (transform, build) has no picture, or (convert) cannot be converted:\n"
                   "           logic cannot solve it, or it has symbols and no solution (the message\n"
                   "           says why)\n"
                   "  70       an internal error (please report it)\n"
                   "  104-114  the command line itself is wrong: 104 a value of the wrong kind, 105 a\n"
                   "           value outside its range, 106 a command or argument missing, 107/108\n"
                   "           options that need or exclude each other, 109 an unexpected argument,\n"
                   "           114 an option without its value") +
               (guide.empty() ? std::string() : "\n\nUser guide: " + guide);
    });

    tg::cli::RegisterVersionCommand(app);
    tg::cli::RegisterInfoCommand(app);
    tg::cli::RegisterShowCommand(app);
    tg::cli::RegisterNewCommand(app);
    tg::cli::RegisterSolveCommand(app);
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

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Also the commands' CLI::RuntimeError, which exits with its code and no further text.
        return app.exit(e);
    } catch (const std::exception& e) {
        // The core promises not to throw across its boundary; if it ever does, say so instead
        // of aborting without a word.
        std::cerr << "teselgrid-cli: internal error: " << e.what() << "\n";
        return 70;
    }
    return 0;
}
