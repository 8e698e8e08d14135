/*
 * Adds the hidden generate-docs subcommand, which reads the parser's own commands and options into
 * a flat CommandTable. From that table it renders a roff manual page and bash, zsh and fish
 * completion scripts. Entry 0 holds the program's own options, and each later entry holds one
 * listed command. Every renderer walks the same table. Each requested output is written through
 * SaveFile, and an output whose option is absent is skipped.
 */
#include "CliSupport.h"
#include "Commands.h"
#include "UsageErrors.h"

#include "model/AtomicFile.h"

#include <CLI/CLI.hpp>

#include <memory>
#include <string>
#include <vector>

namespace tg::cli {
namespace {

// An option as the help shows it: its names, whether it takes a value, its description.
struct OptionEntry {
    std::vector<std::string> longNames, shortNames;
    std::string positional; // the name of a positional argument, else empty
    std::string value;      // the value's kind ("TEXT", "INT"), empty for a flag
    std::string description;
};

struct CommandEntry {
    std::string name, description;
    std::vector<OptionEntry> options;
};

// The options of a command and of its option groups (which the parser keeps as nameless
// commands of their own), --help included.
void CollectOptions(const CLI::App& command, std::vector<OptionEntry>& out) {
    // A positional argument without names keeps its name for display; an option whose type size is
    // 0 is a flag and gets no value text.
    for (const CLI::Option* option : command.get_options()) {
        OptionEntry entry;
        entry.longNames = option->get_lnames();
        entry.shortNames = option->get_snames();
        if (option->get_positional() && entry.longNames.empty() && entry.shortNames.empty())
            entry.positional = option->get_name(true);
        if (option->get_type_size() != 0) entry.value = option->get_type_name();
        entry.description = option->get_description();
        out.push_back(entry);
    }
    // Nameless subcommands are option groups, so their options are folded into the command's own
    // list.
    for (const CLI::App* group : command.get_subcommands({}))
        if (group->get_name().empty()) CollectOptions(*group, out);
}

// The program's own entry (named "") first, then every command the help lists.
std::vector<CommandEntry> CommandTable(const CLI::App& app) {
    // Entry 0 is the program itself with an empty name; hidden commands are skipped, generate-docs
    // among them, since its group is cleared below.
    std::vector<CommandEntry> table(1);
    table[0].description = app.get_description();
    CollectOptions(app, table[0].options);
    for (const CLI::App* command : app.get_subcommands({})) {
        if (command->get_name().empty() || command->get_group().empty()) continue; // hidden
        CommandEntry entry{command->get_name(), command->get_description(), {}};
        CollectOptions(*command, entry.options);
        table.push_back(entry);
    }
    return table;
}

// Text for roff: "\" and "-" escaped, and every line opened with a zero-width "\&" so that none
// starts as a request ("." or "'").
std::string Roff(const std::string& text) {
    // For example, the text a-b, a newline and .x becomes \&a\-b, a newline and \&.x, so the
    // second line is printed rather than read as a request; a backslash becomes \e, which roff
    // prints as a backslash.
    std::string out = "\\&";
    for (const char c : text) {
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
        if (c == '\n') out += "\\&";
    }
    return out;
}

std::string ManPage(const std::vector<CommandEntry>& table, const std::string& exitStatus) {
    // TG_VERSION_TEXT is joined to the neighbouring literals at compile time, so it must expand to
    // a string literal.
    std::string page =
        ".TH TESELGRID\\-CLI 1 \"\" \"teselgrid\\-cli " TG_VERSION_TEXT "\" \"User Commands\"\n"
        ".SH NAME\nteselgrid\\-cli \\- " +
        Roff(table[0].description) +
        "\n.SH SYNOPSIS\n.B teselgrid\\-cli\n[\\fIOPTIONS\\fR] \\fICOMMAND\\fR [\\fIARGUMENTS\\fR]\n";
    // Appends one tagged paragraph per option to `page`: short names first, then long ones, then
    // the value kind in italics; an option with no names shows its positional name in italics.
    const auto options = [&](const CommandEntry& command) {
        for (const OptionEntry& option : command.options) {
            std::string names;
            for (const std::string& name : option.shortNames)
                names += (names.empty() ? "" : ", ") + Roff("-" + name);
            for (const std::string& name : option.longNames)
                names += (names.empty() ? "" : ", ") + Roff("--" + name);
            if (names.empty()) names = "\\fI" + Roff(option.positional) + "\\fR";
            page += ".TP\n.B " + names + (option.value.empty() ? "" : " \\fI" + Roff(option.value) + "\\fR") +
                    "\n" + Roff(option.description) + "\n";
        }
    };
    page += ".SH OPTIONS\nOptions of the whole program; they may also follow the command's name.\n";
    options(table[0]);
    page += ".SH COMMANDS\n";
    for (std::size_t i = 1; i < table.size(); ++i) {
        page += ".SS " + Roff(table[i].name) + "\n" + Roff(table[i].description) + "\n";
        options(table[i]);
    }
    // .nf keeps the exit-status text's own line breaks.
    page += ".SH \"EXIT STATUS\"\n.nf\n" + Roff(exitStatus) + "\n.fi\n";
    return page;
}

std::string OptionWords(const CommandEntry& command) {
    // Each name gets a leading space, e.g. " -h --help"; the callers drop the first space with
    // substr(1).
    std::string words;
    for (const OptionEntry& option : command.options) {
        for (const std::string& name : option.shortNames)
            words += " -" + name;
        for (const std::string& name : option.longNames)
            words += " --" + name;
    }
    return words;
}

// Completes commands and their options; file names wherever a value or a file is due.
std::string BashCompletion(const std::vector<CommandEntry>& table) {
    std::string commands;
    for (std::size_t i = 1; i < table.size(); ++i)
        commands += " " + table[i].name;
    std::string cases;
    for (std::size_t i = 1; i < table.size(); ++i)
        cases += "        " + table[i].name + ") words=\"" + OptionWords(table[i]).substr(1) + "\" ;;\n";
    // The script finds the command the same way CommandNamed does, skipping option words and the
    // value after --lang or --index. Before a command it offers the program's options and the
    // command names. After one, it offers that command's options for a word starting with '-', and
    // file names otherwise.
    return "# bash completion for teselgrid-cli\n"
           "_teselgrid_cli() {\n"
           "    local cur=${COMP_WORDS[COMP_CWORD]} command= i words\n"
           "    for ((i = 1; i < COMP_CWORD; i++)); do\n"
           "        case ${COMP_WORDS[i]} in\n"
           "            --lang | --index) ((i++)) ;;\n"
           "            -*) ;;\n"
           "            *) command=${COMP_WORDS[i]}; break ;;\n"
           "        esac\n"
           "    done\n"
           "    case $command in\n"
           "        '') words=\"" +
           OptionWords(table[0]).substr(1) + commands + "\" ;;\n" + cases +
           "    esac\n"
           "    if [[ -z $command || $cur == -* ]]; then\n"
           "        COMPREPLY=($(compgen -W \"$words\" -- \"$cur\"))\n"
           "    else\n"
           "        COMPREPLY=($(compgen -f -- \"$cur\"))\n"
           "    fi\n"
           "}\n"
           "complete -o default -o filenames -F _teselgrid_cli teselgrid-cli\n";
}

// zsh runs the bash function through its bash completion layer.
std::string ZshCompletion(const std::vector<CommandEntry>& table) {
    // bashcompinit makes complete and compgen available in zsh, so the bash script runs unchanged.
    return "#compdef teselgrid-cli\n"
           "autoload -U +X bashcompinit && bashcompinit\n" +
           BashCompletion(table);
}

std::string FishQuoted(const std::string& text) {
    std::string out = "'";
    for (const char c : text) {
        if (c == '\'' || c == '\\') out += '\\';
        out += c == '\n' ? ' ' : c;
    }
    return out + "'";
}

std::string FishCompletion(const std::vector<CommandEntry>& table) {
    // -f turns off file completion for the program as a whole; positional arguments turn it back
    // on with -F.
    std::string text = "# fish completion for teselgrid-cli\ncomplete -c teselgrid-cli -f\n";
    for (std::size_t i = 1; i < table.size(); ++i)
        text += "complete -c teselgrid-cli -n __fish_use_subcommand -a " + table[i].name + " -d " +
                FishQuoted(table[i].description) + "\n";
    // Program options (entry 0) carry no condition; a command's options apply only once that
    // command has been seen, and -r marks an option that needs a value.
    for (std::size_t i = 0; i < table.size(); ++i)
        for (const OptionEntry& option : table[i].options) {
            std::string line = "complete -c teselgrid-cli";
            line += i == 0 ? "" : " -n '__fish_seen_subcommand_from " + table[i].name + "'";
            if (option.positional.empty()) {
                for (const std::string& name : option.shortNames)
                    line += " -s " + name;
                for (const std::string& name : option.longNames)
                    line += " -l " + name;
                if (!option.value.empty()) line += " -r";
            } else {
                line += " -F"; // a file
            }
            text += line + " -d " + FishQuoted(option.description) + "\n";
        }
    return text;
}

void WriteOrFail(const std::string& path, const std::string& text) {
    // An empty path means the option was not given, so only requested files are written; a failed
    // save ends with status 1 and SaveFile's reason.
    if (path.empty()) return;
    if (const SaveOutcome saved = SaveFile(path, text); !saved) Fail(1, path + ": " + saved.why);
}

} // namespace

void RegisterGenerateCommand(CLI::App& app) {
    struct Options {
        std::string man, bash, zsh, fish;
    };
    auto options = std::make_shared<Options>();
    // Hidden (no group): the build runs it to write the manual page and the shell completions from
    // the same command table that --help prints, so that they never drift apart.
    CLI::App* command = app.add_subcommand("generate-docs", "Write the manual page and shell completions");
    // An empty group hides the command from help and from CommandTable.
    command->group("");
    command->add_option("--man", options->man, "Manual page to write");
    command->add_option("--bash", options->bash, "bash completion to write");
    command->add_option("--zsh", options->zsh, "zsh completion to write");
    command->add_option("--fish", options->fish, "fish completion to write");
    // app is captured by reference; it is the parser that runs this callback, so it is still alive
    // when the table is built.
    command->callback([options, &app] {
        const std::vector<CommandEntry> table = CommandTable(app);
        WriteOrFail(options->man, ManPage(table, ExitStatusText()));
        WriteOrFail(options->bash, BashCompletion(table));
        WriteOrFail(options->zsh, ZshCompletion(table));
        WriteOrFail(options->fish, FishCompletion(table));
    });
}

} // namespace tg::cli
