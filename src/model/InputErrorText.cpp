#include "model/InputErrorText.h"

namespace tg {

std::string UnreadableFileText(const MessageTable& messages, const std::string& path,
                               const InputError& error) {
    std::string text = error.message != 0 ? messages.Message(error.message) + "\n" : std::string();
    text += path;
    if (error.line > 0) text += ":" + std::to_string(error.line);
    if (!error.reason.empty()) text += ": " + error.reason;
    return text;
}

} // namespace tg
