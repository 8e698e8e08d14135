#include "UsageErrors.h"

#include "CliSupport.h"
#include "Commands.h"

#include "model/MessageNumbers.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <string>
#include <vector>

namespace tg::cli {
namespace {

// The deepest command the parser reached, or the program itself.
const CLI::App* ReachedCommand(const CLI::App& app) {
    const CLI::App* reached = &app;
    for (std::vector<CLI::App*> below = app.get_subcommands(); !below.empty();
         below = below.front()->get_subcommands())
        reached = below.front();
    return reached;
}

std::string HelpCommand(const CLI::App& app) {
    std::string words = "--help";
    for (const CLI::App* at = ReachedCommand(app); at && at->get_parent(); at = at->get_parent())
        words = at->get_name() + " " + words;
    return app.get_name() + " " + words;
}

std::string CommandNames(const CLI::App& app) {
    std::string names;
    for (const CLI::App* command : app.get_subcommands({}))
        if (!command->get_group().empty()) names += " " + command->get_name();
    return names;
}

// The first word the parser left over, from the deepest command up.
std::string FirstExtra(const CLI::App& app) {
    for (const CLI::App* at = ReachedCommand(app); at; at = at->get_parent())
        if (const std::vector<std::string> extras = at->remaining(); !extras.empty()) return extras.front();
    return {};
}

// The error in words of the program's language, naming the word at fault where the parser's
// class tells which word it is; the parser's own English text otherwise.
std::string UsageText(const CLI::App& app, const CLI::ParseError& error, int argc, char** argv) {
    const MessageTable& m = Messages();
    if (dynamic_cast<const CLI::RequiredError*>(&error) && app.get_subcommands().empty()) {
        const std::string word = CommandNamed(argc, argv);
        if (!word.empty()) return m.Message(msg::kUnknownCommand) + " '" + word + "'";
        return m.Message(msg::kCommandNeeded) + CommandNames(app);
    }
    if (dynamic_cast<const CLI::ExtrasError*>(&error)) {
        const std::string word = FirstExtra(app);
        if (!word.empty())
            return m.Message(word[0] == '-' && word.size() > 1 ? msg::kUnknownOption
                                                               : msg::kUnexpectedArgument) +
                   " '" + word + "'";
    }
    return m.Message(msg::kBadCommandLine) + " " + error.what();
}

} // namespace

int ReportParseError(const CLI::App& app, const CLI::ParseError& error, int argc, char** argv) {
    // --help and --version, and a command that failed after telling why.
    if (error.get_exit_code() == 0 || error.get_name() == "RuntimeError") return app.exit(error);
    std::cerr << app.get_name() << ": " << UsageText(app, error, argc, argv) << "; "
              << Messages().Message(msg::kSeeHelp) << " " << HelpCommand(app) << "\n";
    return kUsageExit;
}

std::string ExitStatusText() {
    return Messages().Message(msg::kExitStatus) + "\n\n" + Messages().Message(msg::kHelpInEnglish);
}

} // namespace tg::cli
