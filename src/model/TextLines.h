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

} // namespace tg
