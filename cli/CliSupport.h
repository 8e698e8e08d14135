#pragma once

#include "formats/PuzzleFormats.h"
#include "model/ClueText.h"
#include "model/MessageTable.h"
#include "model/PuzzleDocument.h"

#include <atomic>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

namespace CLI {
class App;
class Option;
} // namespace CLI

namespace tg::cli {

// --max-seconds of a long run: a finite number above 0 (not "nan", not "inf"); a deadline past
// any run's length is as good as none.
CLI::Option* AddMaxSeconds(CLI::App* command, double& seconds, const std::string& help);

// The program's texts for every command, in the language the workbench starts in: the one
// stored in its settings, else English unless the locale is Russian.
MessageTable& Messages();
// --lang: a language by its name in the Language menu ("English", "russian": case is ignored) or
// a language file's path. Ends the command with exit status 2 when it is neither.
void UseLanguage(const std::string& nameOrPath);

// The user guide in the language of the texts (the other language's when it ships alone), or an
// empty text when no guide was found.
std::string UserGuidePath();

// Prints `text` on standard error and ends the command with `exitCode`.
[[noreturn]] void Fail(int exitCode, const std::string& text);

// While it lives, Ctrl+C raises `stop` instead of ending the program, so that a long run ends
// as the window's stop command would end it. One at a time.
class StopOnInterrupt {
  public:
    explicit StopOnInterrupt(std::atomic<bool>& stop);
    ~StopOnInterrupt();
    StopOnInterrupt(const StopOnInterrupt&) = delete;
    StopOnInterrupt& operator=(const StopOnInterrupt&) = delete;

  private:
    void (*previous_)(int);
};

// --index: the puzzle of a file that holds several (webpbn XML), from 1; 0 when not given.
void UsePuzzleIndex(int index);

// The bytes of an input file, or of standard input for "-"; an input that cannot be read ends the
// command with exit status 2 and the text of message 288.
std::string InputBytesOrFail(const std::string& path);

// Where a command reports what it did: standard output, or standard error once -o - has claimed
// standard output for the puzzle itself.
std::ostream& Report();

// -o (required): the puzzle file to write, "-" for standard output; and --format, the format to
// write where no file name tells it (it wins over the extension).
void AddPuzzleOutput(CLI::App* command, std::string& output);

// The format a puzzle written to `path` takes: the one --format names, else the one its extension
// names; with `strict`, a path whose extension names no format written is bad input (exit 2), else
// it gets the program's own format.
PuzzleFormat OutputFormatOrFail(const std::string& path, bool strict);

// --json of a command that writes a puzzle and prints nothing else: one JSON object that names
// the file written and the puzzle's size, on Report().
void ReportWrittenJson(const std::string& path, const PuzzleDocument& doc);

// The messages for a typed clue line that cannot be taken (272/273, 270/271), naming `where`.
std::string ClueTextError(const InputError& error, const std::string& where);

// Reads a puzzle file of any format the program reads, whole; this is the one place where a
// command reads a puzzle. An unreadable file or one of no puzzle format ends the command with exit
// status 2 and the text of message 288, followed by where and why.
// Each note of the read (a saved game cut or dropped, clues left out) is told on standard error as
// a warning.
std::unique_ptr<PuzzleRecord> ReadPuzzleOrFail(const std::string& path);

// The puzzle of a file as a window in table mode holds it, read as ReadPuzzleOrFail reads it.
std::unique_ptr<PuzzleDocument> OpenTableOrFail(const std::string& path);
// A read puzzle as a window in table mode holds it.
std::unique_ptr<PuzzleDocument> TableOf(const PuzzleRecord& record);

// Writes the puzzle to `path` (atomically, named after it; "-" is standard output) in the format
// OutputFormatOrFail gives; see FailToWrite for a write that fails.
void WriteDocumentOrFail(PuzzleDocument& doc, const std::string& path);

// Writes a read record as `format` to `path` or standard output ("-"). With
// `lossy`, what the format cannot hold but the puzzle can do without (the comment, a saved game)
// is left out and named on standard error; without it such a refusal names --lossy.
void WriteRecordOrFail(const PuzzleRecord& record, const std::string& path, PuzzleFormat format, bool lossy);

// Ends the command for a write that failed: exit status 3 and message 345 when the format cannot
// hold the puzzle (nothing was written), otherwise exit status 1 and the reason.
// `hint` follows the refusal's text.
[[noreturn]] void FailToWrite(const std::string& path, const InputError& error, const std::string& hint = {});

// The notes of a read, naming the file, a line each; empty when there are none.
std::string ReadNotesText(const PuzzleRecord& record, const std::string& path);

} // namespace tg::cli
