/*
 * Finds the command a command line names and hands the whole line to the teselgrid-cli-qt program
 * next to this executable; the forwarded commands are registered only so that help lists them.
 */
#include "CliSupport.h"
#include "Commands.h"

#include <CLI/CLI.hpp>

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace tg::cli {

std::string CommandNamed(int argc, char** argv) {
    // Returns the first argument not starting with '-', skipping the value after --lang or
    // --index: "--lang de check x" gives "check", and a line with no such argument gives an empty
    // string.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--lang" || arg == "--index") {
            ++i; // its value
            continue;
        }
        if (!arg.empty() && arg[0] == '-') continue;
        return arg;
    }
    return {};
}

void RunDrawingProgram(int argc, char** argv) {
    std::error_code ec;
    // The running executable's path, read from /proc, so the drawing program is looked up in the
    // same folder; if the link cannot be read, the path is just the bare program name.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::string drawing = (self.parent_path() / "teselgrid-cli-qt").string();
    std::vector<char*> args(argv, argv + argc);
    args[0] = const_cast<char*>(drawing.c_str());
    args.push_back(nullptr);
    // execv returns only when it fails, and the failure is then reported with errno's text.
    execv(drawing.c_str(), args.data());
    Fail(3, "cannot run " + drawing + ": " + std::strerror(errno));
}

void RegisterForwardedCommand(CLI::App& app, const char* name, const char* summary) {
    // Only for the help: main hands the command to the drawing program before parsing.
    CLI::App* command = app.add_subcommand(name, std::string(summary) + " (run by teselgrid-cli-qt)");
    // allow_extras lets the help parser accept any arguments after the command name.
    command->allow_extras();
}

} // namespace tg::cli
