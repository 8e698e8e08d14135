/*
 * Support shared by the command-line commands: the texts in the workbench's start language, puzzle
 * input from a file or standard input, the choice of output format, writing, and where reports go.
 * Each failure prints on standard error and throws CLI::RuntimeError carrying the exit status.
 * Option callbacks and setters fill file-level state that later calls read: -o sets gOutputClaimed
 * for Report, --format sets gOutputFormat for OutputFormatOrFail, and UsePuzzleIndex sets
 * gPuzzleIndex for ReadPuzzleOrFail. These calls therefore come after parsing. StopOnInterrupt
 * lends its flag to the SIGINT handler through gInterruptStop.
 */
#include "CliSupport.h"

#include "formats/PuzzleFormats.h"
#include "model/AtomicFile.h"
#include "model/DocumentOps.h"
#include "model/HelpFile.h"
#include "model/InputErrorText.h"
#include "model/MessageNumbers.h"
#include "model/PuzzleFile.h"
#include "model/RegularFile.h"
#include "model/Settings.h"
#include "model/SettingsFolders.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <vector>

namespace tg::cli {
namespace {

namespace fs = std::filesystem;

// The flag of the living StopOnInterrupt, null when there is none; the handler checks for null.
std::atomic<bool>* gInterruptStop = nullptr;
// Handed to ReadPuzzleBytes; 0 until UsePuzzleIndex is called.
int gPuzzleIndex = 0;
bool gOutputClaimed = false; // -o -: the puzzle goes to standard output
std::string gOutputFormat;   // --format of a command that writes a puzzle
static_assert(std::atomic<bool>::is_always_lock_free, "the stop flag is set from a signal handler");

// Declared extern "C" because it is installed with std::signal; it only stores into the atomic
// flag.
extern "C" void RaiseStopOnInterrupt(int) {
    if (gInterruptStop) gInterruptStop->store(true);
}

// "the comment, the saved game" in the language of the texts.
std::string DroppedText(const std::vector<DroppedPart>& parts) {
    // Joined with ", ": {Comment, SavedGame} gives the comment text, ", ", then the saved-game
    // text. Any part other than Comment gives the saved-game text.
    std::string text;
    for (const DroppedPart part : parts)
        text +=
            (text.empty() ? "" : ", ") +
            Messages().Message(part == DroppedPart::Comment ? msg::kDroppedComment : msg::kDroppedSavedGame);
    return text;
}

// An unset variable and an empty one both give "".
std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The folders the workbench would use when started by this user from here.
SettingsFolders ProcessFolders() {
    FolderEnvironment environment;
    std::error_code ec;
    // If the link cannot be read, programDir keeps its default.
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) environment.programDir = program.parent_path();
    environment.xdgConfigHome = Environment("XDG_CONFIG_HOME");
    environment.home = Environment("HOME");
    environment.dataDirOverride = Environment(kDataDirVariable);
#ifdef TG_BUILD_DATA_DIR
    environment.buildDataDir = TG_BUILD_DATA_DIR;
#endif
    return ResolveSettingsFolders(environment);
}

// The language part of the locale, as the C library takes it: LC_ALL, then LC_MESSAGES, then
// LANG ("en_GB.UTF-8" gives "en").
std::string LocaleLanguage() {
    // Empty values are skipped, so an empty LC_ALL falls through to LC_MESSAGES. A value of "C"
    // gives "C".
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (std::string value = Environment(name); !value.empty()) return value.substr(0, 2);
    return {};
}

// The languages the Language menu offers. The workbench copies the shipped files into the
// settings folder on its first start; until then the command line reads them where they ship.
std::vector<LanguageFile> OfferedLanguages(const SettingsFolders& folders) {
    // The shipped folder is tried only when the settings folder offers none and a data folder is
    // known.
    std::vector<LanguageFile> files = ScanLanguageFolder(folders.languageDir);
    if (files.empty() && !folders.dataDir.empty()) files = ScanLanguageFolder(folders.dataDir / "language");
    return files;
}

// The start language of the workbench: its stored choice, then the locale. A language that
// cannot be read leaves the built-in Russian, as it does in the workbench.
void UseStartLanguage(MessageTable& table) {
    const SettingsFolders folders = ProcessFolders();
    KeyValueFile mainIni;
    // No main.ini yet: the defaults.
    static_cast<void>(mainIni.Load(folders.File("main.ini").string()));
    std::vector<LanguageFile> files = OfferedLanguages(folders);
    const int index = PickStartLanguage(ReadMainSettings(mainIni).language, LocaleLanguage(), files);
    // The files move into the table after the index is picked, so the index refers to this same
    // list in this order.
    table.SetLanguageFiles(std::move(files));
    static_cast<void>(table.ChooseLanguage(index));
}

} // namespace

std::string UserGuidePath() {
    // The second argument tells HelpFilePath whether a language other than the built-in one is in
    // use.
    return HelpFilePath(ProcessFolders(), !Messages().IsBuiltin()).string();
}

MessageTable& Messages() {
    struct Started {
        MessageTable table;
        Started() { UseStartLanguage(table); }
    };
    // Built on the first call only, which is when the start language is chosen; UseLanguage
    // changes it later.
    static Started started;
    return started.table;
}

void UseLanguage(const std::string& nameOrPath) {
    MessageTable& table = Messages();
    // Names are tried first; a path is considered only when no offered language has that name, so
    // a file named like a language is never read as a file.
    const int index = FindLanguageByName(table.LanguageFiles(), nameOrPath);
    if (index != kNoLanguage) {
        if (const Result<> chosen = table.ChooseLanguage(index); !chosen)
            Fail(2, "--lang " + nameOrPath + ": " + chosen.error().reason);
        return;
    }
    std::error_code ec;
    // The listed names start with the built-in language, followed by each offered file's menu
    // name.
    if (!fs::is_regular_file(nameOrPath, ec)) {
        std::string names = std::string(kBuiltinLanguageName);
        for (const LanguageFile& file : table.LanguageFiles())
            names += ", " + file.mainMenuName;
        Fail(2, "--lang " + nameOrPath + ": neither a language (" + names + ") nor a language file");
    }
    if (const Result<> read = table.LoadLanguageFile(nameOrPath); !read) Fail(2, read.error().reason);
}

void Fail(int exitCode, const std::string& text) {
    std::cerr << text << "\n";
    // Throwing unwinds the stack, so destructors such as StopOnInterrupt's still run; the text is
    // printed first.
    throw CLI::RuntimeError(exitCode);
}

std::string ClueTextError(const InputError& error, const std::string& where) {
    // The two clue-line refusals get their title and text from the message table. Any other
    // refusal is shown as "where: reason".
    switch (error.message) {
    case msg::kWrongEntry:
        return Messages().Message(msg::kWrongEntryTitle) + "\n" + Messages().Message(msg::kWrongEntry) + " " +
               error.reason + "\n(" + where + ")";
    case msg::kLineTooLong:
        return Messages().Message(msg::kLineTooLongTitle) + "\n" + Messages().Message(msg::kLineTooLong) +
               " (" + where + ")";
    default:
        return where + ": " + error.reason;
    }
}

void UsePuzzleIndex(int index) {
    gPuzzleIndex = index;
}

std::string InputBytesOrFail(const std::string& path) {
    if (path != "-") {
        // For a file, the size limit is passed to ReadRegularFile.
        FileBytes file = ReadRegularFile(path, kMaxPuzzleFileBytes);
        if (!file) Fail(2, UnreadableFileText(Messages(), path, Refusal(msg::kUnreadableFile, 0, file.why)));
        return std::move(file.bytes);
    }
    std::string bytes;
    char buffer[1 << 16];
    // Reads in 64 KiB pieces; a final short read still has gcount() > 0. For example, 100000 bytes
    // give a full 65536-byte read, then a failed read with 34464 bytes, then a read of 0 bytes
    // that ends the loop.
    while (std::cin.read(buffer, sizeof buffer) || std::cin.gcount() > 0) {
        bytes.append(buffer, static_cast<std::size_t>(std::cin.gcount()));
        // The limit is checked after appending, so up to one piece past it is held before the
        // command fails; `>> 20` gives whole MB.
        if (bytes.size() > kMaxPuzzleFileBytes)
            Fail(2, UnreadableFileText(Messages(), path,
                                       Refusal(msg::kUnreadableFile, 0,
                                               "more than " + std::to_string(kMaxPuzzleFileBytes >> 20) +
                                                   " MB on standard input")));
    }
    return bytes;
}

void ReportWrittenJson(const std::string& path, const PuzzleDocument& doc) {
    // The format comes from OutputFormatOrFail(path, false), the same call WriteDocumentOrFail
    // makes, so the report names what was written. The replace handler turns bytes that are not
    // valid UTF-8 into replacement characters instead of throwing.
    Report() << nlohmann::ordered_json{{"written", path},
                                       {"format",
                                        std::string(FormatInfo(OutputFormatOrFail(path, false)).name)},
                                       {"width", doc.width},
                                       {"height", doc.height}}
                    .dump(2, ' ', false, nlohmann::json::error_handler_t::replace)
             << "\n";
}

std::ostream& Report() {
    return gOutputClaimed ? std::cerr : std::cout;
}

void AddPuzzleOutput(CLI::App* command, std::string& output) {
    command
        ->add_option("-o,--output", output,
                     "Puzzle file to write, in the format its extension names (.tsz for any other); - writes "
                     "standard output, and the report goes to standard error")
        ->required()
        ->each([](const std::string& value) { gOutputClaimed = value == "-"; });
    std::string names;
    for (const PuzzleFormatInfo& info : PuzzleFormats())
        if (info.writable) names += (names.empty() ? "" : ", ") + std::string(info.name);
    command->add_option("--format", gOutputFormat,
                        "Format to write (" + names + "), where the output's name does not tell it");
}

PuzzleFormat OutputFormatOrFail(const std::string& path, bool strict) {
    const std::string& name = gOutputFormat;
    // Precedence: --format, then "-" (always Tsz), then the path's extension.
    const std::optional<PuzzleFormat> format = !name.empty() ? FormatNamed(name)
                                               : path == "-" ? PuzzleFormat::Tsz
                                                             : FormatOfPath(path);
    if (format && FormatInfo(*format).writable) return *format;
    // Without strict and without --format, an unknown extension gives Tsz: "out.xyz" is written as
    // Tsz. A --format that names no writable format fails even without strict.
    if (!strict && name.empty()) return PuzzleFormat::Tsz;
    std::string names;
    for (const PuzzleFormatInfo& info : PuzzleFormats())
        if (info.writable) names += (names.empty() ? "" : ", ") + std::string(info.name);
    Fail(2, (name.empty() ? "the extension of " + path : "--format " + name) +
                " names no format written: " + names);
}

std::unique_ptr<PuzzleRecord> ReadPuzzleOrFail(const std::string& path) {
    auto record = std::make_unique<PuzzleRecord>();
    const std::string bytes = InputBytesOrFail(path);
    // gPuzzleIndex picks the puzzle within a file that holds several.
    if (const Result<> read = ReadPuzzleBytes(bytes, path, *record, nullptr, gPuzzleIndex); !read)
        Fail(2, UnreadableFileText(Messages(), path, read.error()));
    for (const InputError& note : record->notes)
        std::cerr << "warning: " << FileNoteText(Messages(), path, note) << "\n";
    return record;
}

std::unique_ptr<PuzzleDocument> TableOf(const PuzzleRecord& record) {
    auto doc = std::make_unique<PuzzleDocument>();
    // The document is created before the record is loaded into it; table mode is set last.
    CreateDocument(*doc);
    LoadRecord(*doc, record);
    doc->mode = ModeTable;
    return doc;
}

std::unique_ptr<PuzzleDocument> OpenTableOrFail(const std::string& path) {
    return TableOf(*ReadPuzzleOrFail(path));
}

StopOnInterrupt::StopOnInterrupt(std::atomic<bool>& stop) {
    // The pointer is set before the handler is installed, so an interrupt arriving at once reaches
    // this flag. A single global allows only one instance at a time.
    gInterruptStop = &stop;
    previous_ = std::signal(SIGINT, RaiseStopOnInterrupt);
}

StopOnInterrupt::~StopOnInterrupt() {
    // The previous handler is restored before the pointer is cleared.
    std::signal(SIGINT, previous_);
    gInterruptStop = nullptr;
}

void WriteDocumentOrFail(PuzzleDocument& doc, const std::string& path) {
    const PuzzleFormat format = OutputFormatOrFail(path, false);
    std::error_code ec;
    // Standard output leaves filePath empty. If the path cannot be made absolute, the path is kept
    // as given.
    doc.filePath = path == "-" ? std::string() : std::filesystem::absolute(path, ec).string();
    if (ec) doc.filePath = path;
    PrepareRecord(doc);
    auto record = std::make_unique<PuzzleRecord>();
    MakeFileRecord(doc, *record);
    // Always written without loss: a format that cannot hold the puzzle ends with exit status 3.
    WriteRecordOrFail(*record, path, format, false);
}

void WriteRecordOrFail(const PuzzleRecord& record, const std::string& path, PuzzleFormat format, bool lossy) {
    std::string text;
    std::vector<DroppedPart> dropped;
    Result<> formatted =
        lossy ? FormatPuzzleLossy(format, record, text, dropped) : FormatPuzzle(format, record, text);
    if (!formatted) {
        std::string hint;
        // A failed exact write is retried as lossy only to learn what would be dropped; the lossy
        // text is never written, and the hint names those parts.
        if (!lossy && formatted.error().message == msg::kFormatCannotHold &&
            FormatPuzzleLossy(format, record, text, dropped))
            hint = "\n" + Messages().Message(msg::kLossyWouldDrop) + " " + DroppedText(dropped);
        FailToWrite(path, formatted.error(), hint);
    }
    if (!dropped.empty())
        std::cerr << "warning: " << path << ": " << Messages().Message(msg::kLossyDropped) << " "
                  << DroppedText(dropped) << "\n";
    if (path == "-") {
        std::cout << text << std::flush;
        // Flushed so that a failed write to standard output shows in the stream's state and ends
        // with exit status 1.
        if (!std::cout) Fail(1, "-: " + Messages().Message(msg::kStandardOutputFailed));
        return;
    }
    // The save error goes through Refusal with message 0, so it can never match kFormatCannotHold
    // and always gives exit status 1.
    if (const SaveOutcome saved = SaveFile(path, text, {}); !saved)
        FailToWrite(path, Refusal(0, 0, saved.why));
}

// Exit status 3 only for kFormatCannotHold; every other error gives exit status 1.
void FailToWrite(const std::string& path, const InputError& error, const std::string& hint) {
    if (error.message == msg::kFormatCannotHold)
        Fail(3, Messages().Message(msg::kFormatCannotHold) + "\n" + path + ": " + error.reason + hint);
    Fail(1, path + ": " + error.reason);
}

std::string ReadNotesText(const PuzzleRecord& record, const std::string& path) {
    return FileNotesText(Messages(), path, record.notes);
}

CLI::Option* AddMaxSeconds(CLI::App* command, double& seconds, const std::string& help) {
    const CLI::Validator finitePositive(
        [](const std::string& text) -> std::string {
            double value = 0;
            // "0.5" passes, while "0", "-1", "nan", "inf" and text that is not a number are
            // refused with the given text.
            if (!CLI::detail::lexical_cast(text, value) || !std::isfinite(value) || value <= 0)
                return "a number of seconds above 0 is needed, not " + text;
            return {};
        },
        "SECONDS>0");
    return command->add_option("--max-seconds", seconds, help)->check(finitePositive);
}

} // namespace tg::cli
