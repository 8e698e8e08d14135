/*
 * Lists a folder as the file browser orders it, as tab-separated text lines or as a JSON array.
 * ListFolderWithSummaries does the reading and sorting, with the sort word mapped to a sort mode.
 * Entries it had to leave out are reported on standard error. In the text form, every name and
 * comment goes through ShownName so that control characters reach the terminal quoted.
 */
#include "CliSupport.h"
#include "Commands.h"

#include "browse/FolderListing.h"
#include "browse/ItemOrder.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <string>

namespace tg::cli {
namespace {

// A name as a terminal may safely show it: one with a control character (a newline, an escape
// sequence) is written as a shell would quote it, $'a\nb', as ls does; any other is left alone.
std::string ShownName(const std::string& name) {
    // The cast keeps bytes of 0x80 and above, such as UTF-8 letters, from counting as control
    // characters where char is signed.
    const auto control = [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; };
    // Names with no control character come back unchanged, so quotes and backslashes in them are
    // not escaped.
    if (std::none_of(name.begin(), name.end(), control)) return name;
    std::string out = "$'";
    for (const char c : name) {
        switch (c) {
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\'':
            out += "\\'";
            break;
        case '\\':
            out += "\\\\";
            break;
        default:
            // Control characters without a short escape are written as three octal digits. ESC
            // (0x1B) becomes \033, so "a\x1Bb" is shown as $'a\033b'.
            if (control(c)) {
                char octal[8];
                std::snprintf(octal, sizeof octal, "\\%03o", static_cast<unsigned char>(c));
                out += octal;
            } else {
                out += c;
            }
        }
    }
    return out + "'";
}

} // namespace

void RegisterListCommand(CLI::App& app) {
    struct Options {
        std::string folder;
        std::string sort = "name";
        bool json = false;
        bool all = false;
    };
    auto options = std::make_shared<Options>();
    CLI::App* command = app.add_subcommand(
        "list",
        "List a folder as the file browser shows it: folders first, then puzzle files with their size, "
        "symbols and first comment line, then (--all) other files (exit 2: the folder cannot be read)");
    command->add_option("folder", options->folder, "Folder to list")->required();
    command->add_flag(
        "--json", options->json,
        "A JSON array of objects: name, isFile, isPuzzle, width, height, kind (1 plain, 2 "
        "symbolic, 8 symbolic with a certificate that disagrees), status (3 logic solved, 4 "
        "solved with search, 5 variant search, 6 not solved or an error, 8 symbolic over 20 x 20 "
        "that cannot be played with aids, 0 none), symbols, type (101 table, 102 picture, 103 "
        "game), hasPicture, comment (its first line)");
    command->add_option("--sort", options->sort, "Order within folders and files: name, size (area) or type")
        ->check(CLI::IsMember({"name", "size", "type"}));
    command->add_flag("--all", options->all, "Also list files that are not puzzle files (\"*.*\")");
    command->callback([options] {
        const std::map<std::string, int> modes = {
            {"name", SortNameUp}, {"size", SortSizeUp}, {"type", SortTypeUp}};
        // modes.at cannot throw here, because the IsMember check has already limited --sort to the
        // three keys of the map.
        const Result<FolderListing> listing =
            ListFolderWithSummaries(options->folder, options->all, modes.at(options->sort));
        if (!listing) Fail(2, "Cannot list the folder " + listing.error().reason);
        // A left-out entry does not stop the listing. The folder and each skipped name are quoted
        // in the warning in the same way as the main output.
        for (const std::string& skipped : listing.value().skipped)
            std::cerr << "warning: " << ShownName(options->folder) << ": left out " << ShownName(skipped)
                      << "\n";

        if (options->json) {
            nlohmann::ordered_json entries = nlohmann::ordered_json::array();
            for (const FileItem& item : listing.value().items) {
                entries.push_back({
                    {"name", item.name},
                    {"isFile", item.isFile},
                    {"isPuzzle", item.isPuzzle},
                    {"width", item.width},
                    {"height", item.height},
                    {"kind", item.kind},
                    {"status", item.status},
                    {"symbols", item.symbols},
                    {"type", item.isPuzzle ? item.type : 0},
                    {"hasPicture", item.hasPicture},
                    {"comment", FirstCommentLine(item.comment)},
                });
            }
            std::cout << entries.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
            return;
        }
        for (const FileItem& item : listing.value().items) {
            // Folders end in '/'. Other non-puzzle files show only their name. Puzzles add their
            // size text, then their symbols and first comment line when these are not empty.
            if (!item.isFile) {
                std::cout << ShownName(item.name) << "/\n";
            } else if (!item.isPuzzle) {
                std::cout << ShownName(item.name) << "\n";
            } else {
                std::string line = ShownName(item.name) + "\t" + item.sizeText;
                if (!item.symbols.empty()) line += "\t" + item.symbols;
                if (const std::string comment = FirstCommentLine(item.comment); !comment.empty())
                    line += "\t" + ShownName(comment);
                std::cout << line << "\n";
            }
        }
    });
}

} // namespace tg::cli
