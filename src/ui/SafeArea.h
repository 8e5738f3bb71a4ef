#pragma once
// Fits a UI rectangle into the device's safe area (the screen minus notches and rounded corners)
// by setting its anchors once, when it is created; later changes of orientation are not followed.
// The front end tells it the screen and the insets, which the run's platform keeps; a desktop
// window has no insets.

#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace tl {

// Pixels cut off at each edge of the screen.
struct SafeAreaInsets {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
};

class SafeArea : public Component {
public:
    // Set by the app before scenes load (and whenever the device reports a change).
    static void SetDevice(glm::vec2 screenPixels, SafeAreaInsets insets);
    static glm::vec2 ScreenSize();
    // The safe part of the screen in pixels, origin bottom left: (x, y, width, height).
    static glm::vec4 SafeRect();

    static void Reflect(TypeBuilder<SafeArea>&) {}

protected:
    void OnCreate() override;
};

} // namespace tl
