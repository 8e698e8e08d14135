#pragma once

// The commands of teselgrid-cli, one Register function per command, each in its own
// Cmd<Name>.cpp. A command adds its subcommand, options and callback to the app.
//
// Output goes to std::cout; a failing command prints its message to std::cerr and throws
// CLI::RuntimeError(exitCode), which main turns into the exit code without further text.

namespace CLI {
class App;
}

namespace tg::cli {

void RegisterVersionCommand(CLI::App& app);
void RegisterInfoCommand(CLI::App& app);
void RegisterShowCommand(CLI::App& app);
void RegisterNewCommand(CLI::App& app);
void RegisterSolveCommand(CLI::App& app);
#ifdef TG_CLI_RENDER
// Needs Qt to draw; built with the workbench only.
void RegisterRenderCommand(CLI::App& app);
// Decodes images with Qt; built with the workbench only.
void RegisterImportCommand(CLI::App& app);
#endif
void RegisterLineCommand(CLI::App& app);
void RegisterMonitorCommand(CLI::App& app);
void RegisterPictureMonitorCommand(CLI::App& app);
void RegisterTransformCommand(CLI::App& app);
void RegisterBuildCommand(CLI::App& app);

} // namespace tg::cli
