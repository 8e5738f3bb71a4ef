#pragma once
// Keeps the GL driver's libraries (loaded by the GL loader behind the context) in memory until the
// process ends. Unloading them at shutdown gains nothing, and it would leave the leak checker of
// sanitizer builds with driver allocations it can no longer attribute to any library, so they
// could not be told apart from ours (tests/support/lsan.supp names the driver libraries).

namespace tl {

// Call once a GL context exists; later calls are cheap and harmless.
void KeepGlDriverLoaded();

} // namespace tl
