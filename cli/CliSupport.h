#pragma once

#include "model/ClueText.h"
#include "model/MessageTable.h"
#include "model/PuzzleDocument.h"

#include <memory>
#include <string>

namespace tg::cli {

// The program's texts for every command; `--lang FILE` replaces them with a language file's.
MessageTable& Messages();
void UseLanguageFile(const std::string& path);

// Prints `text` on standard error and ends the command with `exitCode`.
[[noreturn]] void Fail(int exitCode, const std::string& text);

// The messages for a typed clue line that cannot be taken (272/273, 270/271), naming `where`.
std::string ClueTextError(const ClueTextResult& result, const std::string& where);

// Reads a puzzle file whole; an unreadable or foreign file ends the command with exit status 2 and
// the text of message 288, followed by where and why.
std::unique_ptr<PuzzleRecord> ReadPuzzleOrFail(const std::string& path);

} // namespace tg::cli
