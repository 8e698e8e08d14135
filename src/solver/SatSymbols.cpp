#include "solver/SatLine.h"

namespace tg {

std::unique_ptr<LineRules> SymbolicLineRules(const ClueToken*, int, int) {
    return nullptr;
}

} // namespace tg
