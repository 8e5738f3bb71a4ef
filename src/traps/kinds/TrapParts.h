#pragma once
// Small switches the trap kinds flip on their authored parts: required references, which the
// load has made sure are set.

#include "platform/particles/ParticleEffect.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"

namespace tl::TrapParts {

inline void SetColliderEnabled(const Ref<Collider>& collider, bool enabled) {
    collider->SetEnabled(enabled);
}

inline void SetPlaying(const Ref<ParticleEffect>& effect, bool playing) {
    playing ? effect->Play() : effect->Stop();
}

inline void SetActive(const Ref<SceneObject>& object, bool active) {
    object->SetActive(active);
}

inline void SetEffectObjectActive(const Ref<ParticleEffect>& effect, bool active) {
    effect->Object().SetActive(active);
}

} // namespace tl::TrapParts
