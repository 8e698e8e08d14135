#pragma once

#include <string>

namespace CLI {
class App;
class ParseError;
} // namespace CLI

namespace tg::cli {

// Exit status of a command line that is itself wrong: an unknown command or option, a missing or
// malformed value, options that exclude each other.
inline constexpr int kUsageExit = 2;

// Tells a parse error of the command line in one line on standard error, naming the word at fault
// and the help to read, and returns the exit status: 0 for --help and --version (printed on
// standard output), the command's own status for a command that failed, kUsageExit otherwise.
int ReportParseError(const CLI::App& app, const CLI::ParseError& error, int argc, char** argv);

// The exit statuses as the help's footer lists them, in the language of the texts.
std::string ExitStatusText();

} // namespace tg::cli
