#pragma once
// Small switches the trap kinds flip on their authored parts; a part missing from the model is
// skipped.

#include "platform/particles/ParticleEffect.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"

namespace tl::TrapParts {

inline void SetColliderEnabled(const Ref<Collider>& collider, bool enabled) {
    if (Collider* c = collider.Get()) c->SetEnabled(enabled);
}

inline void SetPlaying(const Ref<ParticleEffect>& effect, bool playing) {
    if (ParticleEffect* e = effect.Get()) playing ? e->Play() : e->Stop();
}

inline void SetActive(const Ref<SceneObject>& object, bool active) {
    if (SceneObject* o = object.Get()) o->SetActive(active);
}

inline void SetEffectObjectActive(const Ref<ParticleEffect>& effect, bool active) {
    if (ParticleEffect* e = effect.Get()) e->Object().SetActive(active);
}

} // namespace tl::TrapParts
