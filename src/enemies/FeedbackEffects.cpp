/*
 * Answers game events with sounds, pooled effects and screen feedback. Taps, kills and shredder
 * hits are fired once and then left to their pooled objects. A lost star point instead sets two
 * countdowns, which OnFrame steps down to fade the screen edge and shake the camera. Sounds,
 * bursts and rings are each skipped when their source is missing.
 */
#include "enemies/FeedbackEffects.h"

#include "enemies/GroundRing.h"
#include "enemies/PoolManager.h"
#include "platform/particles/ParticleEffect.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "ui/GameSounds.h"

#include <algorithm>
#include <cmath>

namespace tl {

void FeedbackEffects::Reflect(TypeBuilder<FeedbackEffects>& t) {
    t.Field("_tapRings", &FeedbackEffects::_tapRings)
        .Required()
        .Field("_pushBursts", &FeedbackEffects::_pushBursts)
        .Required()
        .Field("_sliceBursts", &FeedbackEffects::_sliceBursts)
        .Required()
        .Field("_burnBursts", &FeedbackEffects::_burnBursts)
        .Required()
        .Field("_zapBursts", &FeedbackEffects::_zapBursts)
        .Field("_shredderBursts", &FeedbackEffects::_shredderBursts)
        .Required()
        .Field("_shredderPoint", &FeedbackEffects::_shredderPoint)
        .Required()
        .Field("_edgeFlash", &FeedbackEffects::_edgeFlash)
        .Required()
        .Field("_flashDuration", &FeedbackEffects::_flashDuration)
        .Min(0)
        .Field("_flashAlpha", &FeedbackEffects::_flashAlpha)
        .Range(0, 1)
        .Field("_shakeDuration", &FeedbackEffects::_shakeDuration)
        .Min(0)
        .Field("_shakeAmplitude", &FeedbackEffects::_shakeAmplitude)
        .Min(0)
        .Field("_shakeFrequency", &FeedbackEffects::_shakeFrequency)
        .Min(0);
}

void FeedbackEffects::Burst(EffectPool* pool, const glm::vec3& position) {
    ParticleEffect* effect = pool ? pool->GetObject() : nullptr;
    if (!effect) return;
    effect->GetTransform().SetPosition(position);
    effect->Object().SetActive(true);
}

void FeedbackEffects::GroundTap(const glm::vec3& point) {
    if (GameSounds* sounds = GameSounds::Instance()) sounds->Play(SoundCue::Tap);
    GroundRingPool* pool = _tapRings.Get();
    if (GroundRing* ring = pool ? pool->GetObject() : nullptr) ring->Show(point);
}

// Push sparks are the default: an unknown verb gets them, and so does a zap when no zap pool is
// set.
void FeedbackEffects::Kill(std::string_view verb, const glm::vec3& position) {
    if (verb == "clear") return; // the wave's leftovers, not the player's kills
    if (GameSounds* sounds = GameSounds::Instance()) sounds->PlayKill(verb);
    EffectPool* pool = _pushBursts.Get();
    if (verb == "slice")
        pool = _sliceBursts.Get();
    else if (verb == "burn")
        pool = _burnBursts.Get();
    else if (verb == "zap" && _zapBursts)
        pool = _zapBursts.Get();
    Burst(pool, position);
}

void FeedbackEffects::ShredderHit() {
    if (GameSounds* sounds = GameSounds::Instance()) sounds->Play(SoundCue::Shredder);
    Burst(_shredderBursts.Get(), _shredderPoint->GetTransform().Position());
}

void FeedbackEffects::StarPointLost() {
    if (GameSounds* sounds = GameSounds::Instance()) sounds->Play(SoundCue::StarLost);
    _flashLeft = _flashDuration;
    // The resting position is read only when no shake is running. Read in the middle of one, it
    // would take in the current offset and leave the camera displaced for good.
    if (_shakeLeft <= 0.0f)
        if (Camera* camera = Camera::Main(GetScene())) _shakeBase = camera->GetTransform().LocalPosition();
    _shakeLeft = _shakeDuration;
    _edgeFlash->Object().SetActive(true);
}

void FeedbackEffects::OnFrame() {
    // Real time, so the flash and the shake still play out while game time is slowed or stopped.
    const float dt = GetEngine().Time().RealDelta();
    if (_flashLeft > 0.0f) StepFlash(dt);
    if (_shakeLeft > 0.0f) StepShake(dt);
}

void FeedbackEffects::StepFlash(float dt) {
    _flashLeft = std::max(0.0f, _flashLeft - dt);
    Image* flash = _edgeFlash.Get();
    const float p = _flashLeft / std::max(_flashDuration, 1e-3f); // 1 at the loss, 0 when gone
    Color c = flash->GetColor();
    // Squared, so the edge drops quickly at first and then trails off: with half the time left and
    // the default alpha of 0.85 it is down to about 0.21.
    c.a = _flashAlpha * p * p;
    flash->SetColor(c);
    if (_flashLeft <= 0.0f) flash->Object().SetActive(false);
}

void FeedbackEffects::StepShake(float dt) {
    Camera* camera = Camera::Main(GetScene());
    // Without a main camera the countdown waits and resumes once there is one.
    if (!camera) return;
    _shakeLeft = std::max(0.0f, _shakeLeft - dt);
    _shakeTime += dt;
    glm::vec3 offset(0.0f);
    if (_shakeLeft > 0.0f) {
        // Two detuned waves per axis: a shake, not a wobble; fixed, so runs stay repeatable.
        const float k = _shakeAmplitude * (_shakeLeft / std::max(_shakeDuration, 1e-3f));
        const float w = _shakeFrequency * _shakeTime;
        offset = k * glm::vec3(std::sin(w) * 0.7f + std::sin(w * 2.3f) * 0.3f,
                               std::sin(w * 1.3f + 1.0f) * 0.7f + std::sin(w * 2.9f) * 0.3f, 0.0f);
    } else {
        // Resetting the time also makes the next shake start from the same phase.
        _shakeTime = 0.0f; // over: the camera is back exactly where it stood
    }
    camera->GetTransform().SetLocalPosition(_shakeBase + offset);
}

} // namespace tl
