#pragma once

namespace tl {
// Registers the UI widget components (canvas, rectangles, images, texts, group opacity).
void RegisterUiTypes();
} // namespace tl
