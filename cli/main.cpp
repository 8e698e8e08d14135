#include "Commands.h"

#include <CLI/CLI.hpp>

#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    CLI::App app{"Teselgrid from the command line: the workbench's engine without its windows.",
                 "teselgrid-cli"};
    app.require_subcommand(1);

    tg::cli::RegisterVersionCommand(app);
    tg::cli::RegisterInfoCommand(app);
    tg::cli::RegisterShowCommand(app);
    tg::cli::RegisterNewCommand(app);
    tg::cli::RegisterSolveCommand(app);
#ifdef TG_CLI_RENDER
    tg::cli::RegisterRenderCommand(app);
#endif
    tg::cli::RegisterLineCommand(app);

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
