#pragma once

#include "convert/ConversionRecord.h"
#include "game/NewGame.h"

#include <cstdint>

namespace tg {

// The symbolic step of a new game: the conversion engine with the game's record, seeded so that
// the same seed makes the same game. Used by the Play menu and by teselgrid-cli newgame.
SymbolStep ConversionSymbolStep(const ConversionRecord& record, std::uint64_t seed);

} // namespace tg
