#pragma once

#include "model/PuzzleDocument.h"

#include <optional>
#include <string>
#include <string_view>

namespace tg {

// Solves one line on its own, as the table monitor would (no write-back): `cells` holds '?'
// unknown, '.' empty, '#' filled, one character per cell (1..120). Returns the line after solving
// in the same characters, or nothing when the clue cannot fit the known cells.
std::optional<std::string> SolveSingleLine(const ClueLine& clue, std::string_view cells);

} // namespace tg
