#pragma once

#include "model/PuzzleDocument.h"

#include <string>

namespace tg {

// Reads a puzzle in the plain format of the public corpus: "W H", then H row clue lines and W
// column clue lines of blank-separated numbers ("0" for an empty line). The document becomes a
// table-mode puzzle with those clues; false (and the document unspecified) for anything else.
bool ReadNinFile(const std::string& path, PuzzleDocument& doc);

} // namespace tg
