#include "model/TextLines.h"

namespace tg {

std::string_view SkipByteOrderMark(std::string_view text) {
    // Every one of them: a tool that adds a mark each time it converts leaves several, and a mark
    // left on the first line would come back as the only one when the file is written and read.
    while (text.starts_with(kUtf8ByteOrderMark))
        text.remove_prefix(kUtf8ByteOrderMark.size());
    return text;
}

std::vector<std::string_view> SplitTextLines(std::string_view text) {
    text = SkipByteOrderMark(text);
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        if (text.compare(end, 3, "\r\r\n") == 0)
            start = end + 3;
        else if (text.compare(end, 2, "\r\n") == 0)
            start = end + 2;
        else
            start = end + 1;
    }
    return lines;
}

bool EndsWithLineBreak(std::string_view text) {
    if (text.empty()) return false;
    if (text.back() == '\n') return true;
    // A CR at the end ends a line only in a file of CR breaks alone: in a file that has LFs it is
    // a CR LF that lost its LF when the file was cut.
    return text.back() == '\r' && text.find('\n') == std::string_view::npos;
}

namespace {

bool IsBlank(char c, Blanks blanks) {
    switch (blanks) {
    case Blanks::SpaceTab:
        return c == ' ' || c == '\t';
    case Blanks::LineSpace:
        return c == ' ' || c == '\t' || c == '\r' || c == '\n';
    case Blanks::PlainText:
        return c == ' ' || c == '\t' || c == '\v' || c == '\f';
    case Blanks::ControlSpace:
        return static_cast<unsigned char>(c) <= ' ';
    }
    return false;
}

} // namespace

std::string_view Trim(std::string_view text, Blanks blanks) {
    while (!text.empty() && IsBlank(text.front(), blanks))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back(), blanks))
        text.remove_suffix(1);
    return text;
}

} // namespace tg
