#pragma once
// The highlight of a free post: swells a model and shows a marker in repeated pulses on real time,
// and settles back when switched off.

#include "platform/math/EasingCurve.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"

#include <glm/vec3.hpp>

namespace tl {

class SceneObject;

class PostPulsator : public Component {
public:
    // Starts a further pulsing loop after `delay` real seconds (loops are not restartable).
    void Enable(float delay);
    // Ends every routine, then settles: model back to its default scale, marker hidden.
    void Disable();
    // Ends every routine and leaves the scales where they are.
    // A taken post shows no free-post ring: the ring is switched off for good.
    void HideRing();
    void BreakPulsating();

    glm::vec3 DefaultModelScale() const { return _defaultModelScale; }
    glm::vec3 HiddenSpriteScale() const { return _finalSpriteScale; }

    static void Reflect(TypeBuilder<PostPulsator>& t);

protected:
    void OnStart() override;
    void OnSwitchOff() override;

private:
    Routine Pulsating(float delay);
    Routine Scaling(glm::vec3 finalModelScale, glm::vec3 finalSpriteScale, float duration,
                    const EasingCurve& curve);
    void Capture();

    Ref<SceneObject> _pulsatingModel;
    float _targetModelScaleMult = 1.1f;
    Ref<SceneObject> _pulsatingSprite;
    float _targetSpriteScaleMult = 0.05f;
    float _pulsatingDuration = 1.0f;
    EasingCurve _pulsatingCurve;
    float _disappearDuration = 0.3f;
    EasingCurve _disappearCurve;

    glm::vec3 _defaultModelScale{1.0f};
    glm::vec3 _defaultSpriteScale{1.0f};
    glm::vec3 _finalModelScale{1.0f};
    glm::vec3 _finalSpriteScale{1.0f};
    bool _captured = false;
};

} // namespace tl
