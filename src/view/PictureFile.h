#pragma once

#include <QImage>

#include <cstddef>
#include <string>

namespace tg {

// Decodes the picture file at `path` (any format Qt reads, found by its content) of at most
// `maxBytes`. A null image when the file is missing, is no regular file (a pipe would never end),
// is larger than the limit or cannot be decoded; `why`, when given, then says which.
QImage ReadPictureFile(const std::string& path, std::size_t maxBytes, std::string* why = nullptr);

} // namespace tg
