#pragma once

namespace tl {
// Registers the card offer: the selector, the trap and upgrade cards and the row layout they use.
void RegisterCardTypes();
} // namespace tl
