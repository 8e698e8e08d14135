#pragma once

#include <string>
#include <string_view>

namespace tg {

// Structural checks of an image file before a decoder sees it. Qt's decoders take a file that
// ends early without complaint (the missing rows come out black, grey or white), and libpng
// believes a chunk length before it has looked at the file's size. These walks read only the
// framing of the file, never a pixel, and say why the bytes are not a whole image.

// Why the bytes of a file that Qt's reader takes for `format` ("png", "jpeg", "gif", "bmp",
// "tga", "ico", ...) are damaged or cut short; an empty text when the framing is whole, and for formats
// that are not checked here (their decoders refuse damage themselves).
std::string ImageDamage(std::string_view bytes, std::string_view format);

// True when the bytes start like an uncompressed true-colour TGA image, the one kind Qt's reader
// takes. TGA has no signature, so this is only asked of a file whose name says TGA.
bool LooksLikeTga(std::string_view bytes);
// The TGA 2.0 footer Qt's reader insists on; older writers leave it out.
bool HasTgaFooter(std::string_view bytes);
inline constexpr std::string_view kTgaFooter{"\0\0\0\0\0\0\0\0TRUEVISION-XFILE.\0", 26};

} // namespace tg
