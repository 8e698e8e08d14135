#pragma once

#include <string_view>
#include <vector>

namespace tg {

inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// The text without the UTF-8 byte-order marks at its start; some editors put one there.
std::string_view SkipByteOrderMark(std::string_view text);

// The lines of a text file as other editors write them, without their breaks. A UTF-8 byte-order
// mark at the start is skipped (SkipByteOrderMark). A break is "\r\r\n" (what a CR LF file becomes after a
// second conversion), "\r\n", "\n" or a lone "\r", the longest first. A break at the very end starts no
// further line.
std::vector<std::string_view> SplitTextLines(std::string_view text);

// Whether the text's last line is ended by a break. A lone CR at the end counts only where the
// text has no LF at all.
bool EndsWithLineBreak(std::string_view text);

// What counts as blank round a value, by the file it is read from.
enum class Blanks : unsigned char {
    SpaceTab,     // spaces and tabs: the fields of a puzzle file's or a settings file's line
    LineSpace,    // spaces, tabs, CR and LF: a value that may carry its line's end
    PlainText,    // spaces, tabs, VT and FF: the lines of other programs' plain text formats
    ControlSpace, // every byte up to the space: theme files and theme rules
};

// The text without the blanks at either end.
std::string_view Trim(std::string_view text, Blanks blanks);

} // namespace tg
