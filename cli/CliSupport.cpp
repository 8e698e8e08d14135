#include "CliSupport.h"

#include "formats/PuzzleFormats.h"
#include "model/DocumentOps.h"
#include "model/HelpFile.h"
#include "model/InputErrorText.h"
#include "model/MessageNumbers.h"
#include "model/PuzzleFile.h"
#include "model/Settings.h"
#include "model/SettingsFolders.h"

#include <CLI/CLI.hpp>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace tg::cli {
namespace {

namespace fs = std::filesystem;

std::atomic<bool>* gInterruptStop = nullptr;
static_assert(std::atomic<bool>::is_always_lock_free, "the stop flag is set from a signal handler");

extern "C" void RaiseStopOnInterrupt(int) {
    if (gInterruptStop) gInterruptStop->store(true);
}

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The folders the workbench would use when started by this user from here.
SettingsFolders ProcessFolders() {
    FolderEnvironment environment;
    std::error_code ec;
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
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (std::string value = Environment(name); !value.empty()) return value.substr(0, 2);
    return {};
}

// The languages the Language menu offers. The workbench copies the shipped files into the
// settings folder on its first start; until then the command line reads them where they ship.
std::vector<LanguageFile> OfferedLanguages(const SettingsFolders& folders) {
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
    table.SetLanguageFiles(std::move(files));
    static_cast<void>(table.ChooseLanguage(index));
}

} // namespace

std::string UserGuidePath() {
    return HelpFilePath(ProcessFolders(), !Messages().IsBuiltin()).string();
}

MessageTable& Messages() {
    struct Started {
        MessageTable table;
        Started() { UseStartLanguage(table); }
    };
    static Started started;
    return started.table;
}

void UseLanguage(const std::string& nameOrPath) {
    MessageTable& table = Messages();
    const int index = FindLanguageByName(table.LanguageFiles(), nameOrPath);
    if (index != kNoLanguage) {
        if (const Result<> chosen = table.ChooseLanguage(index); !chosen)
            Fail(2, "--lang " + nameOrPath + ": " + chosen.error().reason);
        return;
    }
    std::error_code ec;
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
    throw CLI::RuntimeError(exitCode);
}

std::string ClueTextError(const InputError& error, const std::string& where) {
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

std::unique_ptr<PuzzleRecord> ReadPuzzleOrFail(const std::string& path) {
    auto record = std::make_unique<PuzzleRecord>();
    if (const Result<> read = ReadAnyPuzzle(path, *record); !read)
        Fail(2, UnreadableFileText(Messages(), path, read.error()));
    for (const InputError& note : record->notes)
        std::cerr << "warning: " << FileNoteText(Messages(), path, note) << "\n";
    return record;
}

std::unique_ptr<PuzzleDocument> OpenTableOrFail(const std::string& path) {
    const auto record = ReadPuzzleOrFail(path);
    auto doc = std::make_unique<PuzzleDocument>();
    CreateDocument(*doc);
    LoadRecord(*doc, *record);
    doc->mode = ModeTable;
    return doc;
}

StopOnInterrupt::StopOnInterrupt(std::atomic<bool>& stop) {
    gInterruptStop = &stop;
    previous_ = std::signal(SIGINT, RaiseStopOnInterrupt);
}

StopOnInterrupt::~StopOnInterrupt() {
    std::signal(SIGINT, previous_);
    gInterruptStop = nullptr;
}

void WriteDocumentOrFail(PuzzleDocument& doc, const std::string& path) {
    std::error_code ec;
    doc.filePath = std::filesystem::absolute(path, ec).string();
    if (ec) doc.filePath = path;
    PrepareRecord(doc);
    if (const Result<> written = WriteDocumentAs(doc, path); !written) FailToWrite(path, written.error());
}

void FailToWrite(const std::string& path, const InputError& error) {
    if (error.message == msg::kFormatCannotHold)
        Fail(3, Messages().Message(msg::kFormatCannotHold) + "\n" + path + ": " + error.reason);
    Fail(1, path + ": " + error.reason);
}

std::string ReadNotesText(const PuzzleRecord& record, const std::string& path) {
    return FileNotesText(Messages(), path, record.notes);
}

CLI::Option* AddMaxSeconds(CLI::App* command, double& seconds, const std::string& help) {
    const CLI::Validator finitePositive(
        [](const std::string& text) -> std::string {
            double value = 0;
            if (!CLI::detail::lexical_cast(text, value) || !std::isfinite(value) || value <= 0)
                return "a number of seconds above 0 is needed, not " + text;
            return {};
        },
        "SECONDS>0");
    return command->add_option("--max-seconds", seconds, help)->check(finitePositive);
}

} // namespace tg::cli
