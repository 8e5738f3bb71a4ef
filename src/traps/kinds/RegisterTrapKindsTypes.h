#pragma once
// Registers the trap kinds and their animation relays (RegisterTrapsTypes calls it).

namespace tl {

void RegisterTrapKindsTypes();

} // namespace tl
