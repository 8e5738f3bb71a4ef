#pragma once
// What the player sees and hears when something happens in the level: the ring of a ground tap,
// the burst of a kill (sparks for a push, a cut flash for a slice, embers for a burn), the burst at
// the rollers when a stickman goes into the shredder, and the red screen edge and short camera
// shake of a lost star point. Bursts and rings come from pools; nothing is made per frame.

#include "core/SceneInstance.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"

#include <glm/vec3.hpp>

#include <string_view>

namespace tl {

class EffectPool;
class GroundRingPool;
class Image;
class SceneObject;

class FeedbackEffects : public Component, public SceneInstance<FeedbackEffects> {
public:
    using SceneInstance::Instance;

    // A ground tap landed at `point` (hit or not).
    void GroundTap(const glm::vec3& point);
    // A stickman was killed at `position`; `verb` as the events record names it.
    void Kill(std::string_view verb, const glm::vec3& position);
    // A stickman went into the shredder.
    void ShredderHit();
    // The shredder lost a star point.
    void StarPointLost();

    static void Reflect(TypeBuilder<FeedbackEffects>& t);

protected:
    void OnCreate() override { SetInstance(this); }
    void OnFrame() override;

private:
    static void Burst(EffectPool* pool, const glm::vec3& position);
    void StepFlash(float dt);
    void StepShake(float dt);

    Ref<GroundRingPool> _tapRings;
    Ref<EffectPool> _pushBursts;
    Ref<EffectPool> _sliceBursts;
    Ref<EffectPool> _burnBursts;
    Ref<EffectPool> _zapBursts; // optional: without it a zap kill bursts as a push does
    Ref<EffectPool> _shredderBursts;
    Ref<SceneObject> _shredderPoint;
    Ref<Image> _edgeFlash;
    float _flashDuration = 0.6f;
    float _flashAlpha = 0.85f;
    float _shakeDuration = 0.35f;
    float _shakeAmplitude = 0.18f; // metres at the start, easing to nothing
    float _shakeFrequency = 31.0f;

    float _flashLeft = 0.0f;
    float _shakeLeft = 0.0f;
    float _shakeTime = 0.0f;
    glm::vec3 _shakeBase{0.0f}; // where the camera stood when the shake began
};

} // namespace tl
