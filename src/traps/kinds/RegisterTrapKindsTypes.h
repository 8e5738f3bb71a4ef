#pragma once
// Registers the trap kinds and their animation relays (after RegisterTrapsTypes: the
// kinds derive from Trap).

namespace tl {

void RegisterTrapKindsTypes();

} // namespace tl
