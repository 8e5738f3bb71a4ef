#include "ui/CustomButton.h"

#include "platform/scene/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiRect.h"
#include "ui/GameSounds.h"

namespace tl {

void CustomButton::Reflect(TypeBuilder<CustomButton>& t) {
    t.Field("IsEnabled", &CustomButton::IsEnabled)
        .Field("_clickedSprite", &CustomButton::_clickedSprite)
        .Field("_pressingDepth", &CustomButton::_pressingDepth)
        .Min(0)
        .Field("_useScaling", &CustomButton::_useScaling)
        .Field("_pressingScale", &CustomButton::_pressingScale)
        .Field("_pointerClick", &CustomButton::_pointerClick)
        .Field("_pointerDown", &CustomButton::_pointerDown)
        .Field("_pointerUp", &CustomButton::_pointerUp);
}

void CustomButton::OnCreate() {
    _image = Object().Get<Image>();
    if (Image* image = _image.Get()) _defaultSprite = image->Sprite();
    _rectTransform = Object().Get<UiRect>();
    _defaultScale = GetTransform().LocalScale();
}

// With a depth of 6 an unrotated button moves by (0, -6), and one turned 90 degrees
// counter-clockwise by (6, 0).
glm::vec2 CustomButton::PressOffset() const {
    const glm::vec3 down = GetTransform().LocalRotation() * glm::vec3(0.0f, -1.0f, 0.0f);
    return glm::vec2(down.x, down.y) * _pressingDepth;
}

void CustomButton::OnPointerDown(const PointerEvent&) {
    _pressTaken = IsEnabled;
    if (!IsEnabled) return;
    if (UiRect* rect = _rectTransform.Get())
        rect->SetAnchoredPosition(rect->AnchoredPosition() + PressOffset());
    if (_useScaling) GetTransform().SetLocalScale(_pressingScale);
    if (!_clickedSprite.empty())
        if (Image* image = _image.Get()) image->SetSprite(_clickedSprite);
    _pointerDown.Invoke();
}

void CustomButton::OnPointerUp(const PointerEvent&) {
    // Only a press the button took sank it: a button switched on under a held finger has nothing
    // to undo (and one switched off under it stays down and quiet).
    if (!IsEnabled || !_pressTaken) return;
    if (UiRect* rect = _rectTransform.Get())
        rect->SetAnchoredPosition(rect->AnchoredPosition() - PressOffset());
    if (_useScaling) GetTransform().SetLocalScale(_defaultScale);
    if (!_clickedSprite.empty())
        if (Image* image = _image.Get()) image->SetSprite(_defaultSprite);
    _pointerUp.Invoke();
}

void CustomButton::OnPointerClick(const PointerEvent&) {
    // A click needs the press as well as the release: a finger that came down while the button
    // was inert does not click it by lifting after it turned live.
    const bool taken = _pressTaken;
    _pressTaken = false;
    if (!IsEnabled || !taken) return;
    if (GameSounds* sounds = GameSounds::Instance()) sounds->Play(SoundCue::Button);
    _pointerClick.Invoke();
}

} // namespace tl
