#include "CliSupport.h"

#include "model/MessageNumbers.h"
#include "model/PuzzleFile.h"

#include <CLI/CLI.hpp>

#include <iostream>

namespace tg::cli {

MessageTable& Messages() {
    static MessageTable table;
    return table;
}

void UseLanguageFile(const std::string& path) {
    if (const LanguageResult result = Messages().LoadLanguageFile(path); !result) Fail(2, result.what);
}

void Fail(int exitCode, const std::string& text) {
    std::cerr << text << "\n";
    throw CLI::RuntimeError(exitCode);
}

std::string ClueTextError(const ClueTextResult& result, const std::string& where) {
    switch (result.status) {
    case ClueTextStatus::BadToken:
        return Messages().Message(msg::kWrongEntryTitle) + "\n" + Messages().Message(msg::kWrongEntry) + " " +
               result.piece + "\n(" + where + ")";
    case ClueTextStatus::TooManyTokens:
        return where + ": more than " + std::to_string(kMaxTypedTokens) + " tokens";
    case ClueTextStatus::TooLong:
        return Messages().Message(msg::kLineTooLongTitle) + "\n" + Messages().Message(msg::kLineTooLong) +
               " (" + where + ")";
    case ClueTextStatus::Ok:
        break;
    }
    return {};
}

std::unique_ptr<PuzzleRecord> ReadPuzzleOrFail(const std::string& path) {
    FileSummary summary;
    auto record = std::make_unique<PuzzleRecord>();
    FileResult result = ReadFileSummary(path, summary);
    if (result) result = ReadPuzzleFile(summary, *record);
    if (!result)
        Fail(2, Messages().Message(msg::kUnreadableFile) + "\n" + path +
                    (result.line > 0 ? ":" + std::to_string(result.line) : "") + ": " + result.what);
    return record;
}

} // namespace tg::cli
