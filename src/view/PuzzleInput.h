#pragma once

#include "session/SessionCommand.h"

namespace tg {

// Where a puzzle view sends what the user does: the pointer and key events it has turned into
// inputs, and the commands of its own buttons. The puzzle window's door implements it; the view
// decides nothing about what they mean.
class PuzzleInput {
  public:
    virtual ~PuzzleInput() = default;
    // Returns whether the window used a key (otherwise it goes on to the window's holder).
    virtual bool Input(const SessionInput& input) = 0;
    virtual void Execute(const Command& command) = 0;
};

} // namespace tg
