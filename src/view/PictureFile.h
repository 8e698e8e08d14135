#pragma once

#include "model/Result.h"

#include <QImage>

#include <cstddef>
#include <string>

namespace tg {

// Decodes the picture file at `path` (any format Qt reads, found by its content) of at most
// `maxBytes`. Refused, with the reason, when the file is missing, is no regular file (a pipe would
// never end), is larger than the limit or cannot be decoded.
Result<QImage> ReadPictureFile(const std::string& path, std::size_t maxBytes);

} // namespace tg
