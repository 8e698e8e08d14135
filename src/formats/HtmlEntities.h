#pragma once

#include <string>
#include <string_view>

namespace tg::formats {

// Replaces the character references of HTML in a text that other programs write into their files:
// named ones (&amp; &copy; &eacute; ... the common Latin-1 and typographic names) and numeric ones
// (&#169; &#xA9;), as UTF-8. A reference it does not know, or one that names no character, stays
// as it is written.
std::string DecodeHtmlEntities(std::string_view text);

} // namespace tg::formats
