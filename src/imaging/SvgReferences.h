#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tg {

// Qt's SVG renderer opens whatever a drawing names, past the program's own safe reader: the file
// of an <image> (a named pipe blocks it for good, a private picture ends up in the puzzle) or the
// style sheet of an xml-stylesheet instruction. A drawing is therefore drawn only when it carries
// everything in itself:
// - an <image> holds its picture as a data: URI (Qt takes any other text, "#id" included, for a
//   file name);
// - every other href / xlink:href is a fragment of the drawing (#id) or a data: URI, but for the
//   link of an <a>, which only a reader clicking it follows;
// - url(...) in any attribute or <style> names a fragment or a data: URI, and <style> has no
//   @import;
// - no external entity is declared and no style sheet is linked.
// Returns why the drawing is refused, or an empty text. The bytes of each embedded base64 picture
// go to `embedded`, which answers the same way (the picture may itself be a drawing).
std::string SvgOutsideReference(std::string_view drawing,
                                const std::function<std::string(std::string_view)>& embedded);

} // namespace tg
