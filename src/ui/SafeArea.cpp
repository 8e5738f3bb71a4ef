/*
 * Keeps the last reported screen size and insets in one platform slot and turns them into anchors
 * when a component is created, so SetDevice has to come before that.
 */
#include "ui/SafeArea.h"

#include "platform/outside/Platform.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiRect.h"

namespace tl {

namespace {
// What the platform keeps for the run: the device as last reported.
struct Device {
    glm::vec2 screen{1080.0f, 1920.0f};
    SafeAreaInsets insets;
};
Device& Reported() {
    return Platform::Current().Slot<Device>();
}
} // namespace

void SafeArea::SetDevice(glm::vec2 screenPixels, SafeAreaInsets insets) {
    Reported() = Device{screenPixels, insets};
}

glm::vec2 SafeArea::ScreenSize() {
    return Reported().screen;
}

glm::vec4 SafeArea::SafeRect() {
    const Device& d = Reported();
    return {d.insets.left, d.insets.bottom, d.screen.x - d.insets.left - d.insets.right,
            d.screen.y - d.insets.top - d.insets.bottom};
}

void SafeArea::OnCreate() {
    UiRect* rect = Object().Get<UiRect>();
    const glm::vec2 screen = ScreenSize();
    if (!rect || screen.x <= 0.0f || screen.y <= 0.0f) return;
    const glm::vec4 safe = SafeRect();
    // Anchors are fractions of the screen: on 1080 x 1920 with only a top inset of 96, they are
    // (0, 0) and (1, 0.95).
    rect->SetAnchors({safe.x / screen.x, safe.y / screen.y},
                     {(safe.x + safe.z) / screen.x, (safe.y + safe.w) / screen.y});
}

} // namespace tl
