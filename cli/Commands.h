#pragma once

// The commands of teselgrid-cli, one Register function per command, each in its own
// Cmd<Name>.cpp. A command adds its subcommand, options and callback to the app.
//
// Output goes to std::cout; a failing command prints its message to std::cerr and throws
// CLI::RuntimeError(exitCode), which main turns into the exit code without further text.

#include <string>

namespace CLI {
class App;
}

namespace tg::cli {

void RegisterVersionCommand(CLI::App& app);
void RegisterInfoCommand(CLI::App& app);
void RegisterShowCommand(CLI::App& app);
void RegisterNewCommand(CLI::App& app);
void RegisterSolveCommand(CLI::App& app);
void RegisterCheckCommand(CLI::App& app);
void RegisterLineCommand(CLI::App& app);
void RegisterMonitorCommand(CLI::App& app);
void RegisterPictureMonitorCommand(CLI::App& app);
void RegisterTransformCommand(CLI::App& app);
void RegisterBuildCommand(CLI::App& app);
void RegisterConvertCommand(CLI::App& app);
void RegisterNewGameCommand(CLI::App& app);
void RegisterHintCommand(CLI::App& app);
void RegisterListCommand(CLI::App& app);
void RegisterExportCommand(CLI::App& app);
// Hidden: writes the manual page and the shell completions from the registered commands.
void RegisterGenerateCommand(CLI::App& app);

// The commands that draw, as X(Name, "name", "summary for the help"): their Register<Name>Command
// needs Qt, so they live in teselgrid-cli-qt (built with the workbench only). teselgrid-cli lists
// them in its help and runs teselgrid-cli-qt for them with the same arguments.
#define TG_CLI_QT_COMMANDS(X)                                                                                \
    X(Render, "render", "Draw a puzzle's clue areas and grid into a PNG file")                               \
    X(Import, "import", "Turn an image into a puzzle picture of the size given, as the Tuner's Apply does")  \
    X(Print, "print", "Lay puzzles out on A4 sheets as the print window does and write a PDF, SVG or PNG")

#ifdef TG_CLI_QT
#define TG_CLI_DECLARE_QT_COMMAND(Name, name, summary) void Register##Name##Command(CLI::App& app);
TG_CLI_QT_COMMANDS(TG_CLI_DECLARE_QT_COMMAND)
#undef TG_CLI_DECLARE_QT_COMMAND
#endif

// The command a command line names: its first word that is neither an option nor the value of
// --lang or --index.
std::string CommandNamed(int argc, char** argv);
// Replaces this process by teselgrid-cli-qt (beside this program) with the same arguments; fails
// with exit 3 if it cannot be run.
[[noreturn]] void RunDrawingProgram(int argc, char** argv);
// Lists a command of teselgrid-cli-qt in this program's help.
void RegisterForwardedCommand(CLI::App& app, const char* name, const char* summary);

} // namespace tg::cli
