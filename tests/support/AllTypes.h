#pragma once
// Registers every component type of the engine layer and the game, through the program's own list.

#include "app/AllTypes.h"

namespace tl::test {

inline void RegisterGameTypes() {
    RegisterAllTypesOnce();
}

} // namespace tl::test
