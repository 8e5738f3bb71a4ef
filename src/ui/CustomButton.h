#pragma once
// A button that sinks and shrinks under the finger: pressing moves its rectangle down, can scale
// it and swap in a pressed sprite; releasing undoes that. Down, up and click each invoke their own
// bound list. While IsEnabled is off the button ignores the pointer but stays visible; a click
// counts only when the button was enabled at the press as well as at the release.

#include "platform/scene/CallbackList.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/PointerHandler.h"

#include <glm/vec3.hpp>

#include <string>

namespace tl {

class Image;
class UiRect;

class CustomButton : public PointerHandler {
public:
    // Cards and shop cards switch this to make the button inert without hiding it.
    bool IsEnabled = true;

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnPointerClick(const PointerEvent& e) override;
    // For code that wires a button itself (a screen that decides at start which buttons act).
    CallbackList& PointerClick() { return _pointerClick; }

    static void Reflect(TypeBuilder<CustomButton>& t);

protected:
    void OnCreate() override;

private:
    // The rectangle's own down direction, in its parent's units, for one press depth.
    glm::vec2 PressOffset() const;

    std::string _clickedSprite; // empty: the sprite never changes
    float _pressingDepth = 6.0f;
    bool _useScaling = false;
    glm::vec3 _pressingScale{0.9f, 0.9f, 0.9f};
    CallbackList _pointerClick;
    CallbackList _pointerDown;
    CallbackList _pointerUp;

    // Captured when the component is created.
    Ref<Image> _image;
    std::string _defaultSprite;
    Ref<UiRect> _rectTransform;
    glm::vec3 _defaultScale{1.0f};
    bool _pressTaken = false; // the current press came down while the button was enabled
};

} // namespace tl
