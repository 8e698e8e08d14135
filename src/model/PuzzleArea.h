#pragma once

namespace tg {

// The parts of a puzzle window the pointer can be over: the hit test's answer, and what the table
// monitor and the game worker are told of the pointer.
enum HitArea : int { HitNone = 0, HitGrid = 1, HitRowClues = 2, HitColumnClues = 3 };

} // namespace tg
