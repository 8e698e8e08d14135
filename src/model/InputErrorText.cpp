/*
 * Formats file errors and notes for the user: an optional numbered message, then the path, line
 * and reason joined by colons.
 */
#include "model/InputErrorText.h"

namespace tg {

namespace {

std::string Where(const std::string& path, const InputError& error) {
    std::string text = path;
    if (error.line > 0) text += ":" + std::to_string(error.line);
    if (!error.reason.empty()) text += ": " + error.reason;
    return text;
}

} // namespace

std::string UnreadableFileText(const MessageTable& messages, const std::string& path,
                               const InputError& error) {
    // Message 0 means there is no numbered text, so the result starts with the location.
    return (error.message != 0 ? messages.Message(error.message) + "\n" : std::string()) + Where(path, error);
}

std::string FileNoteText(const MessageTable& messages, const std::string& path, const InputError& note) {
    return (note.message != 0 ? messages.Message(note.message) + " " : std::string()) + Where(path, note);
}

std::string FileNotesText(const MessageTable& messages, const std::string& path,
                          const std::vector<InputError>& notes) {
    std::string text;
    for (const InputError& note : notes) {
        // A newline goes only between notes, so the text never starts or ends with one.
        if (!text.empty()) text += '\n';
        text += FileNoteText(messages, path, note);
    }
    return text;
}

} // namespace tg
