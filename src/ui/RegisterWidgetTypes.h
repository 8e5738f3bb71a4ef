#pragma once

namespace tl {
// Registers the buttons and small widgets (buttons, icons, tap areas, labels, pulses, spins,
// billboards, dotted lines, the safe-area fitter, the frame-rate readout, the contact relay).
void RegisterWidgetTypes();
} // namespace tl
