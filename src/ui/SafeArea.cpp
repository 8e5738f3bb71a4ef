/*
 * Holds one screen size and one set of insets for all SafeArea components and turns them into
 * anchor fractions.
 */
#include "ui/SafeArea.h"

#include "platform/scene/SceneObject.h"
#include "platform/ui/UiRect.h"

namespace tl {

namespace {
glm::vec2 g_screen{1080.0f, 1920.0f};
SafeAreaInsets g_insets;
} // namespace

void SafeArea::SetDevice(glm::vec2 screenPixels, SafeAreaInsets insets) {
    g_screen = screenPixels;
    g_insets = insets;
}

glm::vec2 SafeArea::ScreenSize() {
    return g_screen;
}

glm::vec4 SafeArea::SafeRect() {
    return {g_insets.left, g_insets.bottom, g_screen.x - g_insets.left - g_insets.right,
            g_screen.y - g_insets.top - g_insets.bottom};
}

void SafeArea::OnCreate() {
    UiRect* rect = Object().Get<UiRect>();
    const glm::vec2 screen = ScreenSize();
    // A zero size would divide by zero below, so the anchors stay untouched.
    if (!rect || screen.x <= 0.0f || screen.y <= 0.0f) return;
    const glm::vec4 safe = SafeRect();
    // On 1080x1920 with top 96 and bottom 48, y runs from 0.025 to 0.95.
    rect->SetAnchors({safe.x / screen.x, safe.y / screen.y},
                     {(safe.x + safe.z) / screen.x, (safe.y + safe.w) / screen.y});
}

} // namespace tl
