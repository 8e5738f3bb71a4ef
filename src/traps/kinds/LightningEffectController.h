#pragma once
// The pooled bolt of the tesla: an effect placed at the struck point, facing away from the point
// the bolt came from, whose stretched bolt particle is as long as the jump.

#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"

namespace tl {

class ParticleEffect;

class LightningEffectController : public Component {
public:
    virtual void Play();
    virtual void Stop();
    void SetLightningLength(float length);

    static void Reflect(TypeBuilder<LightningEffectController>& t);

private:
    Ref<ParticleEffect> _ps;
    Ref<ParticleEffect> _lightningPS;
    Ref<ParticleEffect> _psr; // the bolt's stretched renderer, looked up on first use
};

} // namespace tl
