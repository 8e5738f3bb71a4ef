/*
 * The saved preference drives the button: OnStart reads it into the sprite and the haptics
 * service, and SwitchHapticActivity flips it, saves it and starts Rotating, the coroutine that
 * spins the image and changes its icon. The first wave start hides the button and ends the
 * subscription made in OnStart.
 */
#include "ui/HapticButton.h"

#include "core/GameStatesManager.h"
#include "platform/math/Euler.h"
#include "platform/outside/Haptics.h"
#include "platform/outside/Platform.h"
#include "platform/scene/Check.h"
#include "platform/scene/Engine.h"

namespace tl {

void HapticButton::Reflect(TypeBuilder<HapticButton>& t) {
    t.Field("_buttonImage", &HapticButton::_buttonImage)
        .Required()
        .Field("_appearer", &HapticButton::_appearer)
        .Required()
        .Field("_activatedSprite", &HapticButton::_activatedSprite)
        .Field("_deactivatedSprite", &HapticButton::_deactivatedSprite)
        .Field("_rotatingDuration", &HapticButton::_rotatingDuration)
        .Min(0)
        .Field("_rotatingAngle", &HapticButton::_rotatingAngle)
        .Field("_rotatingCurve", &HapticButton::_rotatingCurve)
        .Method("SwitchHapticActivity", &HapticButton::SwitchHapticActivity);
}

void HapticButton::OnStart() {
    if (GameStatesManager* states = GameStatesManager::Instance()) {
        states->EnemiesWaveStart.Add(this, &HapticButton::OnEnemiesWaveStart);
        _subscribed = true;
    }
    _rotating =
        std::make_unique<CustomCoroutine<std::string>>(*this, [this](std::string s) { return Rotating(s); });
    PreferenceStore& prefs = GetEngine().Preferences();
    // With nothing saved yet, the authored sprite, the default `_isActive` and the service's own
    // state all stay as they are.
    if (!prefs.HasKey(PREFS_KEY_NAME)) return;
    const int value = prefs.GetInt(PREFS_KEY_NAME, 1);
    if (value == 0) {
        _isActive = false;
        if (_buttonImage) _buttonImage->SetSprite(_deactivatedSprite);
    } else if (value == 1) {
        _isActive = true;
        if (_buttonImage) _buttonImage->SetSprite(_activatedSprite);
    }
    Platform::Current().GetHaptics().SetEnabled(_isActive);
}

void HapticButton::OnDestroy() {
    if (!_subscribed) return;
    if (GameStatesManager* states = GameStatesManager::Instance())
        states->EnemiesWaveStart.Remove(this, &HapticButton::OnEnemiesWaveStart);
}

void HapticButton::SwitchHapticActivity() {
    _isActive = !_isActive;
    // The coroutine exists only from OnStart on; an earlier call skips the spin, and OnStart then
    // sets the sprite from the value saved here.
    if (_rotating) _rotating->Start(_isActive ? _activatedSprite : _deactivatedSprite);
    GetEngine().Preferences().SetInt(PREFS_KEY_NAME, _isActive ? 1 : 0);
    // Switched before the pulse is requested, so that the pulse already falls under the new
    // setting.
    Platform::Current().GetHaptics().SetEnabled(_isActive);
    Platform::Current().GetHaptics().Play(HapticPreset::Selection);
}

// Removes its own handler, so later waves do not reach it, and clears the flag that OnDestroy
// tests.
void HapticButton::OnEnemiesWaveStart() {
    if (GameStatesManager* states = GameStatesManager::Instance())
        states->EnemiesWaveStart.Remove(this, &HapticButton::OnEnemiesWaveStart);
    _subscribed = false;
    AppearController* a = _appearer.Get();
    TL_CHECK(a, "_appearer is not set");
    a->Disable(0);
}

Routine HapticButton::Rotating(std::string activityIcon) {
    Image* image = _buttonImage.Get();
    Transform& rect = image->GetTransform();
    float elapsed = 0.0f;
    co_await NextFrame{};
    for (;;) {
        elapsed += GetEngine().Time().RealDelta();
        const float r = elapsed / _rotatingDuration;
        // Without a curve the swing is a triangle: at 0.3 s and 30 degrees, 0.075 s gives r =
        // 0.25, k = 0.5 and 15 degrees, and 0.15 s gives the full 30.
        const float k = _rotatingCurve.Empty() ? (r < 0.5f ? 2 * r : 2 - 2 * r) : _rotatingCurve.Evaluate(r);
        rect.SetLocalRotation(EulerToQuat({0.0f, 0.0f, _rotatingAngle * k}));
        if (r >= 0.5f) image->SetSprite(activityIcon);
        if (r >= 1.0f) {
            // The last frame can land past r = 1, where the swing need not be 0, so the rotation
            // is set to identity outright.
            rect.SetLocalRotation(glm::quat(1, 0, 0, 0));
            co_return;
        }
        co_await NextFrame{};
    }
}

} // namespace tl
