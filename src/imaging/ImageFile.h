#pragma once

#include "model/Result.h"

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tg {

// Image files larger than this are refused before they are read.
inline constexpr std::size_t kMaxImageFileBytes = std::size_t{256} << 20;
// Images of more pixels than this are refused from the size their header states, before any
// pixel is decoded: a small file may claim a size that would take all the memory there is.
inline constexpr std::int64_t kMaxImagePixels = 50'000'000;

// Decodes an image of any format Qt reads (BMP, JPEG, GIF, PNG, TIFF, WebP, TGA, ICO, ...) into
// 24-bit colour: 32-bit pixels whose alpha is always opaque, transparent parts laid on white. The
// first frame of an animation is taken, and a photo's stored orientation is applied. A failure
// names `name` and says why (not an image, damaged or cut short, too large, no pixels, an SVG
// drawing that refers to something outside itself). `name` also tells a TGA image, which has no
// signature of its own, by its extension.
Result<QImage> DecodeImage(std::string_view bytes, const std::string& name);
// The same for a file, read whole through the one safe reader.
Result<QImage> LoadImageFile(const std::string& path);

// Why bytes that Qt's reader takes for `format` must not reach its decoder, or an empty text:
// framing that is damaged or cut short, or an SVG drawing that refers to something outside itself
// (which Qt's renderer would open, past the safe reader). For every other reader of pictures.
std::string UnsafeImage(std::string_view bytes, const QByteArray& format);

} // namespace tg
