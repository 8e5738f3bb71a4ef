#pragma once
// The vibration on/off button: flips the haptics switch, stores the choice in the preferences,
// spins briefly, and hides itself at the level's first wave.

#include "core/CustomCoroutine.h"
#include "platform/math/EasingCurve.h"
#include "platform/ui/Graphic.h"
#include "ui/AppearController.h"

#include <memory>

namespace tl {

class HapticButton : public Component {
public:
    static constexpr const char* PREFS_KEY_NAME = "HapticActivity";

    void SwitchHapticActivity();
    bool IsActive() const { return _isActive; }

    static void Reflect(TypeBuilder<HapticButton>& t);

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void OnEnemiesWaveStart();
    Routine Rotating(std::string activityIcon);

    Ref<Image> _buttonImage;
    Ref<AppearController> _appearer;
    std::string _activatedSprite;
    std::string _deactivatedSprite;
    float _rotatingDuration = 0.3f;
    float _rotatingAngle = 30.0f;
    EasingCurve _rotatingCurve;
    bool _isActive = true;
    bool _subscribed = false;
    std::unique_ptr<CustomCoroutine<std::string>> _rotating;
};

} // namespace tl
