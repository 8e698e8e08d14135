/*
 * Registers "version", which prints the program name followed by TG_VERSION_TEXT, joined at
 * compile time into one string literal.
 */
#include "Commands.h"

#include <CLI/CLI.hpp>

#include <iostream>

namespace tg::cli {

void RegisterVersionCommand(CLI::App& app) {
    CLI::App* command = app.add_subcommand("version", "Print the program's version");
    command->callback([] { std::cout << "teselgrid-cli " TG_VERSION_TEXT "\n"; });
}

} // namespace tg::cli
